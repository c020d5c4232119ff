#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "odds/poker_classify.h"
#include "poker/evaluate.h"

namespace zolvena::odds {
namespace {

std::size_t NameIndex(std::string_view name) {
    return static_cast<std::size_t>(std::find(kCombinationNames.begin(), kCombinationNames.end(), name) -
                                    kCombinationNames.begin());
}

// Under the sanitizers every fourth hand and every hand of one suit (so that
// each combination is still met); otherwise every hand.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t kEveryNth = 4;
#else
constexpr std::int64_t kEveryNth = 1;
#endif

// Every five-card hand, each laid out in one of the 120 orders (changing from
// hand to hand), named by the table's own evaluation and by the classifier,
// both from the codes and from the summed keys of the card numbers.
TEST(PokerClassifier, NamesEveryHandAsTheTableDoes) {
    const PokerClassifier& classifier = PokerClassifier::Instance();
    std::vector<std::array<int, 5>> orders;
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    do orders.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));

    std::int64_t hands = 0;
    std::int64_t wrong = 0;
    std::string firstWrong;
    std::array<std::int64_t, kPokerCombinationCount> named{};
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        ++hands;
                        const bool oneSuit = a % 4 == b % 4 && a % 4 == c % 4 && a % 4 == d % 4 && a % 4 == e % 4;
                        if (hands % kEveryNth != 0 && !oneSuit) continue;
                        const std::array<int, 5> indices = {a, b, c, d, e};
                        const auto& o = orders[static_cast<std::size_t>((hands * 7) % 120)];
                        std::array<TCardCode, 5> laid{};
                        for (std::size_t i = 0; i < 5; ++i) laid[i] = CardAtIndex(indices[static_cast<std::size_t>(o[i])]);
                        const std::size_t expected = NameIndex(EvaluatePokerHand(laid));
                        const auto byCodes = static_cast<std::size_t>(classifier.Classify(laid));
                        const auto byKeys = static_cast<std::size_t>(classifier.FromKeys(
                            classifier.CardKey(a) + classifier.CardKey(b) + classifier.CardKey(c) + classifier.CardKey(d) +
                            classifier.CardKey(e)));
                        if ((byCodes != expected || byKeys != expected) && wrong++ == 0) {
                            for (const TCardCode code : laid) firstWrong += std::to_string(code) + " ";
                            firstWrong += "is " + std::string(kCombinationNames[expected]);
                        }
                        ++named[expected];
                    }
    EXPECT_EQ(hands, 2598960);
    EXPECT_EQ(wrong, 0) << "first: " << firstWrong;
    // every combination was met, so no part of the table went untried
    for (std::size_t c = 0; c < named.size(); ++c) EXPECT_GT(named[c], 0) << kCombinationNames[c];
}

// Every five ranks (none more than four times), laid out in suits that make
// no flush and, where the ranks all differ, in one suit: named from their
// counts as the table's own evaluation names the cards.
TEST(PokerClassifier, RankCountsNameEveryRankSetAsTheTableDoes) {
    int rankSets = 0;
    std::array<std::int64_t, kPokerCombinationCount> named{};
    std::array<int, 5> r{};
    for (r[0] = 1; r[0] <= 13; ++r[0])
        for (r[1] = r[0]; r[1] <= 13; ++r[1])
            for (r[2] = r[1]; r[2] <= 13; ++r[2])
                for (r[3] = r[2]; r[3] <= 13; ++r[3])
                    for (r[4] = r[3]; r[4] <= 13; ++r[4]) {
                        if (r[0] == r[4]) continue;
                        ++rankSets;
                        const bool allDiffer = std::adjacent_find(r.begin(), r.end()) == r.end();
                        std::uint64_t counts = 0;
                        std::array<TCardCode, 5> mixed{};
                        std::array<TCardCode, 5> suited{};
                        for (std::size_t i = 0; i < 5; ++i) {
                            counts += RankCount(r[i]);
                            // the n-th card of a rank takes suit n; five ranks that differ, clubs but one
                            const int sameBefore = static_cast<int>(std::count(r.begin(), r.begin() + static_cast<std::ptrdiff_t>(i), r[i]));
                            mixed[i] = MakeCard(r[i], allDiffer && i == 0 ? 2 : sameBefore + 1);
                            suited[i] = MakeCard(r[i], 1);
                        }
                        const std::string text = std::to_string(r[0]) + " " + std::to_string(r[1]) + " " + std::to_string(r[2]) +
                                                 " " + std::to_string(r[3]) + " " + std::to_string(r[4]);
                        const std::size_t plain = NameIndex(EvaluatePokerHand(mixed));
                        EXPECT_EQ(static_cast<std::size_t>(CombinationOfRanks(counts, false)), plain) << text;
                        ++named[plain];
                        if (!allDiffer) continue;
                        const std::size_t flush = NameIndex(EvaluatePokerHand(suited));
                        EXPECT_EQ(static_cast<std::size_t>(CombinationOfRanks(counts, true)), flush) << text << " suited";
                        ++named[flush];
                    }
    EXPECT_EQ(rankSets, 6175);
    for (std::size_t c = 0; c < named.size(); ++c) EXPECT_GT(named[c], 0) << kCombinationNames[c];
}

TEST(PokerClassifier, CardNumbersFollowTheBaseDeck) {
    TBaseDeck deck;
    FillBaseDeck(deck);
    for (int slot = 1; slot <= 52; ++slot) {
        EXPECT_EQ(CardAtIndex(slot - 1), deck[slot]) << "slot " << slot;
        EXPECT_EQ(CardIndex(deck[slot]), slot - 1) << "slot " << slot;
    }
}

TEST(PokerClassifier, PaysWhatTheTablePays) {
    // the pay table as the rules print it, Nothing .. Royal Flush
    const std::array<int, kPokerCombinationCount> expected = {0, 1, 2, 3, 4, 5, 7, 20, 50, 250};
    for (std::size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(PokerMultiplier(static_cast<PokerCombination>(c)), expected[c]) << kCombinationNames[c];
}

}  // namespace
}  // namespace zolvena::odds
