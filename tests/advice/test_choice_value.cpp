// What a choice is worth against the best, as the advisor shows it and the
// history keeps it.

#include <gtest/gtest.h>

#include "advice/choice_value.h"
#include "advice/decision_cards.h"

namespace zolvena::testing {
namespace {

// T J Q K of spades and the three of spades: the flush held whole pays 5,
// the four to the royal 363/47 on average, each less the stake. Four deuces
// and a three: holding the three or not is worth the same 20 less the stake.
TEST(ChoiceValue, AHoldIsValuedAgainstTheBestAndEqualWorthIsBest) {
    struct Case {
        const char* name;
        std::array<TCardCode, 5> shown;
        PokerBoxes held;
        double best, chosen;
        bool isBest;
    };
    const Case cases[] = {
        {"the flush kept whole", {94, 104, 114, 124, 24}, 0b11111, 316.0 / 47.0, 4.0, false},
        {"four to the royal", {94, 104, 114, 124, 24}, 0b01111, 316.0 / 47.0, 316.0 / 47.0, true},
        {"all changed", {94, 104, 114, 124, 24}, 0, 316.0 / 47.0, -2.0, false},
        {"four of a kind without its kicker", {11, 12, 13, 14, 21}, 0b01111, 19.0, 19.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const advice::ChoiceValue value = advice::ValueHold(odds::AnalysePokerHolds(c.shown), c.held);
        EXPECT_NEAR(value.best, c.best, 1e-12);
        if (c.chosen >= -1) {
            EXPECT_NEAR(value.chosen, c.chosen, 1e-12);
        }
        EXPECT_LE(value.chosen, value.best);
        EXPECT_EQ(value.isBest, c.isBest);
        EXPECT_EQ(value.isBest, value.Cost() == 0);
    }
}

BlackJackDecisionPoint TenSixAgainstTen(bool canDouble) {
    BlackJackDecisionPoint point;
    point.dealer = 101;
    point.player = {91, 51};
    point.seen = {91, 51, 101};
    point.first = true;
    point.canDouble = canDouble;
    return point;
}

// Ten and six against a ten on a full shoe: surrender (−0.5) is best, a
// hit −0.5699238359, as the odds tool says.
TEST(ChoiceValue, AnActionIsValuedAgainstTheBestAndOneNotAllowedIsNot) {
    const std::optional<odds::Decision> decision = advice::AnalyseDecisionAt(advice::DecisionCardsOf(TenSixAgainstTen(false)));
    ASSERT_TRUE(decision.has_value());
    const std::optional<advice::ChoiceValue> hit = advice::ValueAction(*decision, BlackJackAction::Hit);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->best, -0.5, 1e-12);
    EXPECT_NEAR(hit->chosen, -0.569923835901, 1e-9);
    EXPECT_NEAR(hit->Cost(), 0.069923835901, 1e-9);
    EXPECT_FALSE(hit->isBest);
    const std::optional<advice::ChoiceValue> surrender = advice::ValueAction(*decision, BlackJackAction::Surrender);
    ASSERT_TRUE(surrender.has_value());
    EXPECT_TRUE(surrender->isBest);
    EXPECT_EQ(surrender->Cost(), 0);
    EXPECT_FALSE(advice::ValueAction(*decision, BlackJackAction::Double).has_value());
}

}  // namespace
}  // namespace zolvena::testing
