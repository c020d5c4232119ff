/*
 * Checks the naming of five-card poker hands in two ways: picked hands with known names, and a
 * count over the whole deck. Each picked hand is evaluated in every order of its cards, so a
 * result that depends on position shows up. The deck test evaluates each possible hand once, in an
 * order that changes from hand to hand, and compares the tally with figures worked out by formula.
 * Those figures are first checked against the number of five-card hands, so a wrong formula can't
 * pass for a wrong evaluation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "card_text.h"
#include "poker/evaluate.h"

namespace zolvena {
namespace {

using testing::Cards;

// `cards` must be five cards with single spaces, 14 characters, or Cards<5> throws. `name` is
// compared by its text, not its address.
struct Case {
    const char* what;
    const char* cards;
    std::string_view name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what << " (" << c.cards << ')'; }

// Many cases sit next to a rule's edge: a pair of jacks counts but a pair of tens is nothing, and
// the ace is high only, so A-2-3-4-5 is nothing in mixed suits and a plain flush in one suit.
const Case kCases[] = {
    {"two to six mixed", "2c 3d 4h 5s 6c", kStraight},
    {"ten to ace mixed", "Tc Jd Qh Ks Ac", kStraight},
    {"straight laid out of order", "9h Kd Jc Ts Qh", kStraight},
    {"ace to five mixed is no straight", "Ac 2d 3h 4s 5c", kNothing},
    {"ace to five suited is a flush", "Ah 2h 3h 4h 5h", kFlush},
    {"nine to king suited", "9s Ts Js Qs Ks", kStraightFlush},
    {"two to six suited", "6d 2d 4d 3d 5d", kStraightFlush},
    {"ten to ace suited", "Th Jh Qh Kh Ah", kRoyalFlush},
    {"royal flush laid out of order", "Ac Qc Tc Kc Jc", kRoyalFlush},
    {"flush with a gap", "2c 4c 6c 8c Tc", kFlush},
    {"flush of four in a row and an ace", "2s 3s 4s 5s As", kFlush},
    {"pair of jacks and three lower", "Jc Jd 2h 5s 8c", kJacksOrBetter},
    {"pair of queens", "Qc 3d Qh 7s 9c", kJacksOrBetter},
    {"pair of kings", "Kh 4d 9c Ks 2c", kJacksOrBetter},
    {"pair of aces", "Ac Ad 2h 5s 8c", kJacksOrBetter},
    {"pair of tens with ace king queen", "Tc Td Ah Ks Qc", kNothing},
    {"pair of twos", "2c 2d 9h Ks Ac", kNothing},
    {"two low pairs", "2c 2d 3h 3s 9c", kTwoPair},
    {"two high pairs", "Ac Ad Kh Ks 2c", kTwoPair},
    {"king king three three king", "Kc Kd 3h 3s Kh", kFullHouse},
    {"full house low triple", "2c 2d 2h As Ac", kFullHouse},
    {"four twos and an ace", "2c 2d 2h 2s Ac", kFourOfAKind},
    {"four aces and a two", "Ac Ad 2c Ah As", kFourOfAKind},
    {"two two two ace king", "2c 2d 2h As Kc", kThreeOfAKind},
    {"three aces", "Ac 5d Ah As Kc", kThreeOfAKind},
    {"high card, four in a row", "2c 3d 4h 5s 7c", kNothing},
    {"high card, gaps", "2c 5d 9h Js Kc", kNothing},
};

class EvaluateCases : public ::testing::TestWithParam<Case> {};

TEST_P(EvaluateCases, NamesTheHandInEveryOrderOnTheTable) {
    std::array<TCardCode, 5> hand = Cards<5>(GetParam().cards);
    // std::next_permutation only moves on to larger orders, so it must start from the sorted one
    // to reach them all.
    std::sort(hand.begin(), hand.end());
    int orders = 0;
    do {
        ASSERT_EQ(EvaluatePokerHand(hand), GetParam().name) << "order " << orders;
        ++orders;
    } while (std::next_permutation(hand.begin(), hand.end()));
    // Five different cards have 120 orders. A card typed twice in the table would give only 60 and
    // fail here.
    EXPECT_EQ(orders, 120);
}

INSTANTIATE_TEST_SUITE_P(Hands, EvaluateCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Counts of each name over all five-card hands, worked out by combinatorics
// for these rules (the ace high only: nine straights, 2-6 up to T-A).
std::int64_t Choose(std::int64_t n, std::int64_t k) {
    std::int64_t result = 1;
    // Multiplying before dividing keeps each division exact, as the result after step i is itself
    // a binomial coefficient. Choose(5, 2) goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (std::int64_t i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return result;
}

std::map<std::string_view, std::int64_t> ExpectedCounts() {
    const std::int64_t straights = 9;                // lowest card two .. ten
    const std::int64_t suitPatterns = 1024 - 4;      // 4^5 suit choices, not all one suit
    const std::int64_t kickers3 = Choose(12, 3) * 64;  // three other ranks, any suits
    std::map<std::string_view, std::int64_t> counts;
    counts[kRoyalFlush] = 4;
    // The straight up to the ace is left out, as in one suit it is the royal flush: 8 * 4 = 32.
    counts[kStraightFlush] = (straights - 1) * 4;
    counts[kFourOfAKind] = 13 * 48;
    counts[kFullHouse] = 13 * Choose(4, 3) * 12 * Choose(4, 2);
    // 1287 sets of five ranks less the nine straights, in four suits: 1278 * 4 = 5112. The suited
    // A-2-3-4-5 stays in.
    counts[kFlush] = 4 * (Choose(13, 5) - straights);
    counts[kStraight] = straights * suitPatterns;
    counts[kThreeOfAKind] = 13 * Choose(4, 3) * Choose(12, 2) * 16;
    // Two ranks, two suits for each, and a fifth card from the 44 of the other ranks: 78 * 6 * 6 *
    // 44 = 123552.
    counts[kTwoPair] = Choose(13, 2) * Choose(4, 2) * Choose(4, 2) * 44;
    counts[kJacksOrBetter] = 4 * Choose(4, 2) * kickers3;
    counts[kNothing] = 9 * Choose(4, 2) * kickers3                     // a pair of twos .. tens
                       + (Choose(13, 5) - straights) * suitPatterns;  // five ranks, no straight, no flush
    return counts;
}

TEST(EvaluateAllHands, EveryHandOfTheDeckCountsAsCombinatoricsSays) {
    const auto expected = ExpectedCounts();
    std::int64_t expectedTotal = 0;
    for (const auto& [name, count] : expected) expectedTotal += count;
    // The counts must add up to 2598960; if not, the test stops before the long loop.
    ASSERT_EQ(expectedTotal, Choose(52, 5));

    // every hand laid out in one of the 120 orders, changing from hand to hand
    std::vector<std::array<int, 5>> orders;
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    do orders.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));

    std::vector<TCardCode> deck;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit) deck.push_back(MakeCard(rank, suit));

    std::map<std::string_view, std::int64_t> counted;
    std::int64_t hands = 0;
    std::array<TCardCode, 5> sorted{};
    std::array<TCardCode, 5> laid{};
    // Each index starts above the one before it, so a set of five cards comes up once only.
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        sorted = {deck[a], deck[b], deck[c], deck[d], deck[e]};
                        // 7 has no common factor with 120, so 120 hands in a row use all 120
                        // orders: hand 17 takes order 119, hand 18 takes 126 % 120 = 6.
                        const auto& o = orders[static_cast<std::size_t>((hands * 7) % 120)];
                        for (std::size_t i = 0; i < 5; ++i) laid[i] = sorted[static_cast<std::size_t>(o[i])];
                        // The map keeps the returned view as its key, so the name's text must
                        // outlive the map.
                        ++counted[EvaluatePokerHand(laid)];
                        ++hands;
                    }
    EXPECT_EQ(hands, Choose(52, 5));
    EXPECT_EQ(counted, expected);
    // Ties the count to the list of names: a name added there without a hand that earns it fails
    // here.
    EXPECT_EQ(counted.size(), kCombinationNames.size());
}

}  // namespace
}  // namespace zolvena
