// A Black Jack decision as the engine takes it: the seen cards less both
// hands, and cards from before a refill given back to the shoe.

#include <gtest/gtest.h>

#include "advice/decision_cards.h"

namespace zolvena::testing {
namespace {

// A code packs rank and suit: code / 10 + 1 is the rank, code % 10 the suit from 1 to 4. So 41 is
// a five of suit 1, and kTen + 1 is a ten of the next suit, still worth ten.
constexpr TCardCode kTwo = 11, kThree = 21, kFive = 41, kSix = 51, kSeven = 61, kTen = 91;

TEST(DecisionCards, TheHandsLeaveTheSeenCardsAndCardsFromBeforeARefillGoBackToTheShoe) {
    BlackJackDecisionPoint point;
    point.dealer = kSix;
    point.player = {kTwo, kThree, kFive};
    point.first = false;
    point.bet = 500;
    struct Case {
        const char* name;
        std::vector<TCardCode> seen;
        int unseen;
    };
    // Both counts come from a shoe of 260. In the first row all four hand cards are among the
    // seven seen, leaving two tens and a seven as other cards: 260 - 3 - 4 = 253. In the second
    // only the five left the refilled shoe, so the six, two and three must not lower the count:
    // 260 - 1 = 259.
    const Case cases[] = {
        {"all from this shoe, after another game", {kTen, kTen + 1, kSeven, kTwo, kSix, kThree, kFive}, 253},
        {"the shoe refilled before the five", {kFive}, 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point.seen = c.seen;
        const advice::DecisionCards cards = advice::DecisionCardsOf(point);
        EXPECT_EQ(cards.dealer, 6);
        EXPECT_EQ(cards.player, (std::vector<int>{2, 3, 5}));
        const std::optional<odds::Decision> decision = advice::AnalyseDecisionAt(cards);
        ASSERT_TRUE(decision.has_value());
        EXPECT_EQ(decision->unseenCards, c.unseen);
    }
}

TEST(DecisionCards, ADoubleIsOfferedOnlyWhenTheTableAllowsIt) {
    BlackJackDecisionPoint point;
    point.dealer = kSix;
    point.player = {kSeven, kThree + 1};
    point.seen = {kSeven, kSix, kThree + 1};
    point.first = true;
    // Only canDouble differs between the two passes, so the hand (7 + 3 against a six) cannot be
    // what removes the double.
    for (const bool canDouble : {true, false}) {
        SCOPED_TRACE(canDouble);
        point.canDouble = canDouble;
        const std::optional<odds::Decision> decision = advice::AnalyseDecisionAt(advice::DecisionCardsOf(point));
        ASSERT_TRUE(decision.has_value());
        const bool offered = std::any_of(decision->actions.begin(), decision->actions.end(),
                                         [](const odds::ActionValue& a) { return a.action == odds::Action::Double; });
        EXPECT_EQ(offered, canDouble);
    }
}

// A hand that has no decision (two cards making 21, a hand over 21) is
// nothing to value, not an error.
TEST(DecisionCards, AHandWithNoDecisionHasNoValues) {
    // Ten and ace make 21 in two cards; ten, ten and two make 22. The suits differ so that no card
    // code appears twice.
    const std::vector<std::vector<TCardCode>> hands = {{kTen, 131}, {kTen, kTen + 1, kTwo + 1}};
    for (const std::vector<TCardCode>& hand : hands) {
        BlackJackDecisionPoint point;
        point.dealer = kSix;
        point.player = hand;
        point.seen = hand;
        point.seen.push_back(kSix);
        EXPECT_FALSE(advice::AnalyseDecisionAt(advice::DecisionCardsOf(point)).has_value()) << hand.size();
    }
}

TEST(DecisionCards, TheTablesMovesAreTheEnginesAndTheirLettersTheHistorys) {
    const std::pair<BlackJackAction, char> moves[] = {{BlackJackAction::Hit, 'H'},
                                                      {BlackJackAction::Stand, 'S'},
                                                      {BlackJackAction::Double, 'D'},
                                                      {BlackJackAction::Surrender, 'R'}};
    // Each move goes to the engine's action and back, and its letter leads to the same action. A
    // move mapped wrongly in one direction only would fail here.
    for (const auto& [move, letter] : moves) {
        EXPECT_EQ(odds::ActionLetter(advice::EngineAction(move)), letter) << letter;
        EXPECT_EQ(advice::TableAction(advice::EngineAction(move)), move) << letter;
        EXPECT_EQ(advice::ActionOfLetter(letter), advice::EngineAction(move)) << letter;
    }
    // A letter is matched exactly: lower case is no move, and an unknown letter gives an empty
    // result, not a default move.
    EXPECT_EQ(advice::ActionOfLetter('?'), std::nullopt);
    EXPECT_EQ(advice::ActionOfLetter('h'), std::nullopt);
}

}  // namespace
}  // namespace zolvena::testing
