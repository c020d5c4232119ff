#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include <random>
#include <vector>

#include "brute_force.h"
#include "card_text.h"
#include "odds/poker_holds.h"

namespace zolvena::odds {
namespace {

using zolvena::testing::BruteForceHolds;
using zolvena::testing::Cards;
using zolvena::testing::FullDeckCards;

struct HandCase {
    const char* what;
    const char* cards;
    // the best hold where the answer is plain without counting; 0xFF: let the counts decide
    unsigned best;
};

const HandCase kHands[] = {
    {"made royal flush", "Ts Js Qs Ks As", 0b11111},
    {"four to a royal with a made flush", "Ts Js Qs Ks 3s", 0b01111},
    {"four to a royal laid out of order", "Kh 9h Ah Jh Qh", 0b11101},
    {"low pair against four to a flush", "5h 8s 5s Js 2s", 0b11110},
    {"ace to five is no straight", "Ac 2d 3h 4s 5c", 0xFF},
    {"three to a royal", "Qd 4c Kd 8h Ad", 0xFF},
    {"nothing at all", "2c 7d 9h 4s 3c", 0xFF},
    {"made four of a kind keeps its kicker", "9c 9d 9h 9s 2c", 0b11111},
    {"made straight flush", "6c 2c 4c 3c 5c", 0b11111},
    {"made full house", "Kc 3d Kh 3s Kd", 0b11111},
    {"two pair draws one", "Ac Ad 7h 7s 2c", 0b01111},
    {"pair of jacks", "Jc Jd 2h 5s 8c", 0b00011},
    {"made straight", "9c Td Jh Qs Kc", 0b11111},
    {"made flush", "2h 5h 9h Jh Kh", 0b11111},
    {"made three of a kind", "7c Ks 7h 2d 7d", 0b10101},
    {"four to an inside royal", "Ts Js Qs As 5d", 0b01111},
    {"open straight flush draw", "5h 6h 7h 8h Kc", 0b01111},
    {"inside straight flush draw", "5h 6h 8h 9h 2c", 0xFF},
    {"four to a flush ace to four", "As 2s 3s 4s Kd", 0b01111},
    {"ace to four with a king is no straight draw", "Ac 2d 3h 4s Kc", 0xFF},
    {"two to five, open at six only", "2c 3d 4h 5s Jd", 0xFF},
    {"low pair and four to a straight", "6c 6d 7h 8s 9c", 0xFF},
    {"three of a suit with a pair of queens", "Qh Qc 9h 4h 2d", 0b00011},
};

// Under the sanitizers the slow way takes long: there only the holds of two
// cards or more are counted (the game tests on small decks count the rest).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLeastHeld = 2;
#else
constexpr int kLeastHeld = 0;
#endif

void PrintTo(const HandCase& hand, std::ostream* out) { *out << hand.cards; }

// Every field of every hold, hold by hold in the order given.
void ExpectSameHolds(const std::array<PokerHold, 32>& got, const std::array<PokerHold, 32>& want) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("place " + std::to_string(i) + ", hold " + std::to_string(want[i].boxes));
        EXPECT_EQ(got[i].boxes, want[i].boxes);
        EXPECT_EQ(got[i].held, want[i].held);
        EXPECT_EQ(got[i].draws, want[i].draws);
        EXPECT_EQ(got[i].finals, want[i].finals);
        EXPECT_EQ(got[i].payout, want[i].payout);
        EXPECT_EQ(got[i].Ev(), want[i].Ev());
    }
}

class PokerHoldsCases : public ::testing::TestWithParam<HandCase> {};

TEST_P(PokerHoldsCases, EveryHoldMatchesEveryDrawCounted) {
    const auto shown = Cards<5>(GetParam().cards);
    const PokerHoldAnalysis analysis = AnalysePokerHolds(shown);
    const auto brute = BruteForceHolds(shown, FullDeckCards(), kLeastHeld);

    EXPECT_EQ(analysis.shown, shown);
    EXPECT_EQ(analysis.unseen, 47);
    std::set<unsigned> seen;
    for (const PokerHold& hold : analysis.holds) {
        SCOPED_TRACE("hold " + std::to_string(hold.boxes));
        ASSERT_LT(hold.boxes, 32u);
        EXPECT_TRUE(seen.insert(hold.boxes).second) << "the same hold twice";
        const auto& expected = brute[hold.boxes];
        EXPECT_EQ(hold.held, std::popcount(static_cast<unsigned>(hold.boxes)));
        if (hold.held < kLeastHeld) continue;
        EXPECT_EQ(hold.draws, expected.draws);
        for (std::size_t c = 0; c < 10; ++c) EXPECT_EQ(hold.finals[c], expected.finals[c]) << kCombinationNames[c];
        EXPECT_EQ(hold.payout, expected.payout);
        const std::uint64_t divisor = std::gcd(expected.payout, expected.draws);
        EXPECT_EQ(hold.Ev().Numerator(), expected.payout / divisor);
        EXPECT_EQ(hold.Ev().Denominator(), expected.draws / divisor);
    }

    // best first: each expectation at most the one before, ties holding no more cards
    for (std::size_t i = 1; i < analysis.holds.size(); ++i) {
        const PokerHold& before = analysis.holds[i - 1];
        const PokerHold& after = analysis.holds[i];
        const auto left = static_cast<UInt128>(before.payout) * after.draws;
        const auto right = static_cast<UInt128>(after.payout) * before.draws;
        ASSERT_GE(left, right) << "place " << i + 1;
        if (left == right) {
            EXPECT_GE(before.held, after.held) << "place " << i + 1;
        }
    }
    if (GetParam().best != 0xFF) {
        EXPECT_EQ(analysis.holds[0].boxes, GetParam().best);
    }

    // and the draw table's count of the same hand, place for place
    const PokerHoldAnalysis fromTable = AnalysePokerHolds(PokerDrawTable::FullDeck(), shown);
    EXPECT_EQ(fromTable.unseen, analysis.unseen);
    ExpectSameHolds(analysis.holds, fromTable.holds);
}

INSTANTIATE_TEST_SUITE_P(Hands, PokerHoldsCases,
                         ::testing::ValuesIn(kHands),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRandomDeals = 300;
#else
constexpr int kRandomDeals = 5000;
#endif

// Counted rank by rank or from the draw table: the same analysis, order and
// all, for deals in random order of the boxes.
TEST(PokerHoldsWithoutTable, RandomDealsCountAsTheDrawTableDoes) {
    std::mt19937_64 random(20240611);
    std::vector<TCardCode> deck = FullDeckCards();
    for (int deal = 0; deal < kRandomDeals; ++deal) {
        std::array<TCardCode, 5> shown{};
        for (std::size_t i = 0; i < 5; ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, deck.size() - 1);
            std::swap(deck[i], deck[pick(random)]);
            shown[i] = deck[i];
        }
        SCOPED_TRACE("deal " + std::to_string(deal));
        const PokerHoldAnalysis byRanks = AnalysePokerHolds(shown);
        const PokerHoldAnalysis fromTable = AnalysePokerHolds(PokerDrawTable::FullDeck(), shown);
        ExpectSameHolds(byRanks.holds, fromTable.holds);
        if (::testing::Test::HasFailure()) break;
    }
}

// Decks of a few ranks and suits, some of them uneven, where a deal can see
// most of a rank or of a suit: every deal of each, boxes in a changing order.
struct SmallDeck {
    const char* what;
    std::vector<std::pair<const char*, const char*>> groups;  // ranks x suits
    std::vector<PokerCombination> makes;  // met among the full redraws, so the case tries them
};

using enum PokerCombination;
const SmallDeck kSmallDecks[] = {
    {"ace and two to six in three suits", {{"A23456", "chs"}}, {kStraight, kStraightFlush, kFlush, kFullHouse}},
    {"ten to ace in three suits and the nines of two",
     {{"TJQKA", "cdh"}, {"9", "cs"}},
     {kRoyalFlush, kStraightFlush, kStraight, kFlush, kJacksOrBetter}},
    {"two to five in four suits", {{"2345", "cdhs"}}, {kFourOfAKind, kFullHouse, kTwoPair, kNothing}},
    {"queen to ace in four suits, sevens in one, two in all",
     {{"QKA", "cdhs"}, {"7", "d"}, {"2", "cdhs"}},
     {kFourOfAKind, kFlush, kJacksOrBetter, kThreeOfAKind}},
};

void PrintTo(const SmallDeck& deck, std::ostream* out) { *out << deck.what; }

class PokerHoldsSmallDecks : public ::testing::TestWithParam<SmallDeck> {};

TEST_P(PokerHoldsSmallDecks, EveryDealCountsAsTheDeckTableDoes) {
    std::vector<TCardCode> cards;
    for (const auto& [ranks, suits] : GetParam().groups)
        for (const char* r = ranks; *r != '\0'; ++r)
            for (const char* s = suits; *s != '\0'; ++s) cards.push_back(zolvena::testing::Card(*r, *s));
    const PokerDeck deck(cards);
    const PokerDrawTable table(deck, 1);
    std::vector<std::array<int, 5>> orders;
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    do orders.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));

    const int n = deck.Size();
    int deals = 0;
    std::array<std::uint64_t, kPokerCombinationCount> met{};
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        const std::array<int, 5> ascending = {a, b, c, d, e};
                        const auto& o = orders[static_cast<std::size_t>(deals++ * 7 % 120)];
                        std::array<int, 5> positions{};
                        for (std::size_t i = 0; i < 5; ++i) positions[i] = ascending[static_cast<std::size_t>(o[i])];
                        const auto byRanks = CountPokerHoldsByRanks(deck, positions);
                        const auto fromTable = CountPokerHolds(table, positions);
                        SCOPED_TRACE("deal " + std::to_string(deals));
                        ExpectSameHolds(byRanks, fromTable);
                        if (::testing::Test::HasFailure()) return;
                        for (std::size_t k = 0; k < kPokerCombinationCount; ++k) met[k] += byRanks[0].finals[k];
                    }
    EXPECT_EQ(static_cast<std::uint64_t>(deals), Choose(n, 5));
    for (const PokerCombination combination : GetParam().makes)
        EXPECT_GT(met[static_cast<std::size_t>(combination)], 0u) << CombinationName(combination);
}

INSTANTIATE_TEST_SUITE_P(Decks, PokerHoldsSmallDecks, ::testing::ValuesIn(kSmallDecks), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(PokerHoldsOrder, EqualExpectationsGoByCardsHeldThenByTheBoxes) {
    // Four nines: holding all five or the four nines both pay 20 for sure.
    const PokerHoldAnalysis quads = AnalysePokerHolds(Cards<5>("9c 9d 9h 9s 2c"));
    EXPECT_EQ(quads.holds[0].boxes, 0b11111u);
    EXPECT_EQ(quads.holds[1].boxes, 0b01111u);
    EXPECT_EQ(quads.holds[0].Ev(), quads.holds[1].Ev());

    // 2c and 2d against the same other cards (two other suits), so holding one
    // or the other two is the same hold with the suits renamed: box 1 comes first.
    const PokerHoldAnalysis twins = AnalysePokerHolds(Cards<5>("2c 2d 8h 9s 4h"));
    std::optional<std::size_t> first;
    std::optional<std::size_t> second;
    for (std::size_t i = 0; i < twins.holds.size(); ++i) {
        if (twins.holds[i].boxes == 0b00001u) first = i;
        if (twins.holds[i].boxes == 0b00010u) second = i;
    }
    ASSERT_TRUE(first && second);
    EXPECT_EQ(twins.holds[*first].Ev(), twins.holds[*second].Ev());
    EXPECT_EQ(twins.holds[*first].finals, twins.holds[*second].finals);
    EXPECT_LT(*first, *second);

    // 4d 5d and 4c 6c: two cards each, the same expectation by chance, but
    // not the same draws; still the boxes decide: 4c 6c holds box 1.
    const PokerHoldAnalysis apart = AnalysePokerHolds(Cards<5>("4c 4d 5c 5d 6c"));
    auto place = [&](unsigned boxes) {
        return std::find_if(apart.holds.begin(), apart.holds.end(), [&](const PokerHold& h) { return h.boxes == boxes; });
    };
    const auto middle = place(0b01010u);
    const auto outer = place(0b10001u);
    ASSERT_NE(middle, apart.holds.end());
    ASSERT_NE(outer, apart.holds.end());
    EXPECT_EQ(middle->Ev(), outer->Ev());
    ASSERT_NE(middle->finals, outer->finals);
    EXPECT_LT(outer, middle);
}

TEST(PokerHoldsInput, RefusesWhatIsNoHand) {
    const std::array<TCardCode, 5> bad[] = {
        {94, 104, 114, 124, 94},  // a card twice
        {94, 104, 114, 124, 15},  // no suit 5
        {94, 104, 114, 124, 10},  // no suit 0
        {94, 104, 114, 124, 141}, // no rank 14
        {94, 104, 114, 124, 0},
    };
    for (const auto& hand : bad) EXPECT_THROW(AnalysePokerHolds(hand), std::invalid_argument) << int(hand[4]);
}

}  // namespace
}  // namespace zolvena::odds
