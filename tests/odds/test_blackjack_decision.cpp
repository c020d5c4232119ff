#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "naive_blackjack.h"
#include "odds/blackjack_decision.h"

namespace zolvena::odds {
namespace {

constexpr double kExact = 1e-12;

const Counts kSmallShoe{2, 2, 2, 2, 2, 2, 2, 2, 2, 6};  // 24 cards
const Counts kFewShoe{1, 1, 0, 1, 1, 0, 1, 0, 1, 3};    // 9 cards: a game can use them up

struct DecisionCase {
    const char* name;
    Counts shoe;
    int dealer;
    std::vector<int> player;
    Counts seen;  // besides the dealer's and the player's cards
};
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

Counts Unseen(const DecisionCase& c) {
    Counts unseen = c.shoe;
    for (int k = 0; k < kValueCount; ++k) unseen[k] -= c.seen[k];
    --unseen[c.dealer - 1];
    for (const int v : c.player) --unseen[v - 1];
    return unseen;
}

double ValueOf(const Decision& d, Action a) {
    for (const ActionValue& v : d.actions)
        if (v.action == a) return v.value;
    ADD_FAILURE() << ActionName(a) << " is not offered";
    return 0;
}

class DecisionAgainstNaive : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DecisionAgainstNaive, EveryActionAsCardByCard) {
    const DecisionCase& c = GetParam();
    const Decision d = AnalyseDecision(c.dealer, c.player, c.seen, c.shoe);
    const naive::Hand hand{c.player};
    const Counts unseen = Unseen(c);
    EXPECT_EQ(d.total, hand.Total());
    EXPECT_EQ(d.soft, hand.Soft());
    EXPECT_NEAR(ValueOf(d, Action::Stand), naive::Stand(hand, c.dealer, unseen, c.shoe), kExact);
    EXPECT_NEAR(ValueOf(d, Action::Hit), naive::Hit(hand, c.dealer, unseen, c.shoe), kExact);
    const bool first = c.player.size() == 2;
    EXPECT_EQ(d.firstDecision, first);
    EXPECT_EQ(d.actions.size(), first ? 4u : 2u);
    if (first) {
        EXPECT_NEAR(ValueOf(d, Action::Double), naive::Double(hand, c.dealer, unseen, c.shoe), kExact);
        EXPECT_EQ(ValueOf(d, Action::Surrender), -0.5);
    }
    double best = -2;
    for (const ActionValue& a : d.actions) best = std::max(best, a.value);
    EXPECT_EQ(ValueOf(d, d.best), best);
}

INSTANTIATE_TEST_SUITE_P(
    SmallShoes, DecisionAgainstNaive,
    ::testing::Values(
        DecisionCase{"stiff_sixteen_against_a_ten", kSmallShoe, 10, {10, 6}, {}},
        DecisionCase{
            "eleven_against_an_ace_after_tens_went", kSmallShoe, 1, {7, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 4}},
        DecisionCase{"soft_seventeen_against_a_six", kSmallShoe, 6, {1, 6}, {}},
        DecisionCase{"three_cards_to_twelve_against_a_five", kSmallShoe, 5, {3, 4, 5}, {}},
        DecisionCase{
            "hard_fourteen_in_four_cards", kSmallShoe, 9, {2, 3, 7, 2}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        DecisionCase{"twelve_against_a_two", kSmallShoe, 2, {10, 2}, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0}},
        DecisionCase{"twenty_against_a_six", kSmallShoe, 6, {10, 10}, {}},
        DecisionCase{"pair_of_aces_against_a_seven", kSmallShoe, 7, {1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        // Six unseen cards or fewer: the hand and the dealer can use them up
        // and go on from a fresh shoe.
        DecisionCase{"twelve_against_a_nine_near_the_end", kFewShoe, 9, {10, 2}, {}},
        DecisionCase{
            "soft_fifteen_with_four_cards_left", kFewShoe, 10, {1, 4}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
        DecisionCase{"seven_with_no_card_left", kFewShoe, 10, {5, 2}, {1, 0, 0, 1, 0, 0, 1, 0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only tens are left: a hit makes 21 and stands, and the dealer's ace then
// takes a ten: a black jack, which beats the three-card 21.
TEST(DecisionRules, DealersBlackJackBeatsAThreeCard21) {
    const Counts shoe{1, 0, 0, 0, 1, 1, 0, 0, 0, 3};
    const Decision d = AnalyseDecision(kAceValue, {5, 6}, {}, shoe);
    EXPECT_EQ(ValueOf(d, Action::Stand), -1.0);
    EXPECT_EQ(ValueOf(d, Action::Hit), -1.0);
    EXPECT_EQ(ValueOf(d, Action::Double), -2.0);
    EXPECT_EQ(d.best, Action::Surrender);
}

// The same hit to 21 against a dealer's ten with only tens left: the
// dealer makes 20, and the 21 wins at twice the stake when doubled.
TEST(DecisionRules, ThreeCard21BeatsTheDealersTwenty) {
    const Counts shoe{0, 0, 0, 0, 1, 1, 0, 0, 0, 4};
    const Decision d = AnalyseDecision(kTenValue, {5, 6}, {}, shoe);
    EXPECT_EQ(ValueOf(d, Action::Hit), 1.0);
    EXPECT_EQ(ValueOf(d, Action::Double), 2.0);
    EXPECT_EQ(d.best, Action::Double);
}

TEST(DecisionRules, FullShoeAnswers) {
    const Decision eleven = AnalyseDecision(6, {5, 6}, {});
    EXPECT_GT(ValueOf(eleven, Action::Double), ValueOf(eleven, Action::Hit));
    EXPECT_EQ(eleven.best, Action::Double);

    const Decision twenty = AnalyseDecision(6, {10, 10}, {});
    EXPECT_EQ(twenty.best, Action::Stand);
    EXPECT_GT(ValueOf(twenty, Action::Stand), 0.5);

    const Decision sixteen = AnalyseDecision(10, {10, 6}, {});
    EXPECT_EQ(ValueOf(sixteen, Action::Surrender), -0.5);
    EXPECT_EQ(sixteen.unseenCards, 257);
    double sum = 0;
    for (const double p : sixteen.dealerOnStand) sum += p;
    EXPECT_NEAR(sum, 1.0, kExact);

    const Decision later = AnalyseDecision(10, {2, 3, 4, 3}, {});
    EXPECT_FALSE(later.firstDecision);
    ASSERT_EQ(later.actions.size(), 2u);
    EXPECT_EQ(later.actions[0].action, Action::Stand);
    EXPECT_EQ(later.actions[1].action, Action::Hit);
}

// Hitting a hand that cannot bust is never worse than standing on it; the
// engine leaves out the hands where hitting cannot win, so check its hit
// on a low hand against the stand, where the two come closest.
TEST(DecisionRules, HittingALowHandBeatsStanding) {
    for (int up = 1; up <= kValueCount; ++up) {
        const Decision d = AnalyseDecision(up, {2, 3}, {});
        EXPECT_GE(ValueOf(d, Action::Hit), ValueOf(d, Action::Stand)) << "up card " << up;
    }
}

TEST(DecisionRules, HandsWithNoDecisionAreRefused) {
    struct Row {
        const char* name;
        int dealer;
        std::vector<int> player;
        Counts seen;
    };
    const Row rows[] = {
        {"one_card", 10, {10}, {}},
        {"a_black_jack", 10, {1, 10}, {}},
        {"a_hit_to_21", 10, {5, 6, 10}, {}},
        {"over_21", 10, {10, 6, 8}, {}},
        {"cards_after_the_21", 10, {5, 6, 10, 2}, {}},
        {"a_value_of_eleven", 10, {11, 2}, {}},
        {"a_dealer_of_zero", 0, {10, 2}, {}},
        {"a_twenty_first_ace", 1, {1, 2}, {19, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a_negative_count", 5, {10, 2}, {0, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_THROW(AnalyseDecision(row.dealer, row.player, row.seen), std::invalid_argument) << row.name;
}

}  // namespace
}  // namespace zolvena::odds
