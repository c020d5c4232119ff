#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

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
};

// Under the sanitizers the slow way takes long: there only the holds of two
// cards or more are counted (the game tests on small decks count the rest).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLeastHeld = 2;
#else
constexpr int kLeastHeld = 0;
#endif

void PrintTo(const HandCase& hand, std::ostream* out) { *out << hand.cards; }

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
}

INSTANTIATE_TEST_SUITE_P(Hands, PokerHoldsCases,
                         ::testing::ValuesIn(kHands),
                         [](const auto& info) {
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
