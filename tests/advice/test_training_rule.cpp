// "Тренировка": which choices cost enough to ask about, and what the question
// says. Values are made up where a threshold is tested exactly, and taken
// from the engine where the words are.

#include <gtest/gtest.h>

#include "advice/decision_cards.h"
#include "advice/training_rule.h"

namespace zolvena::testing {
namespace {

using advice::TrainingRule;

// An analysis of two holds that matter: `best` first at payout/draws, and
// every other hold worth nothing.
odds::PokerHoldAnalysis TwoHolds(std::uint8_t best, std::uint64_t bestPayout, std::uint8_t chosen,
                                 std::uint64_t chosenPayout, std::uint32_t draws = 1'000'000) {
    // Builds the smallest analysis the rule can work on. The two holds that matter take the first
    // two entries, best first, and each remaining entry gets a mask of its own at payout 0, so a
    // lookup by mask finds one entry for each hold. The caller must pass two different masks.
    odds::PokerHoldAnalysis analysis;
    // The order here is the bit order of every mask below: bit 0 is the jack of spades and bit 4
    // the nine of hearts, so 0b00011 keeps both jacks.
    analysis.shown = {104, 103, 11, 42, 83};  // J♠ J♥ 2♣ 5♦ 9♥
    analysis.holds[0] = {best, 2, draws, {}, bestPayout};
    analysis.holds[1] = {chosen, 5, draws, {}, chosenPayout};
    std::uint8_t next = 0;
    // The inner loop steps over the two masks already placed. With 0b00011 and 0b11111 the fill
    // runs 0, 1, 2, 4 and onwards, so neither is entered twice with a payout of 0.
    for (std::size_t i = 2; i < analysis.holds.size(); ++i) {
        while (next == best || next == chosen) ++next;
        analysis.holds[i] = {next++, 0, draws, {}, 0};
    }
    return analysis;
}

// The player keeps all five cards while the pair of jacks is best. The cost is the payout
// difference over a million draws, times the bet: 500 / 1'000'000 * 10 is $0.005 and asks, 499
// gives $0.00499 and stays silent. A difference of 30 comes to $0.006 at $200 but $0.003 at $100.
TEST(TrainingRule, AHoldIsCostlyFromHalfACentAtTheBetAndATieNever) {
    struct Case {
        const char* name;
        std::uint64_t bestPayout, chosenPayout;  // per million draws
        TMoney bet;
        bool asks;
    };
    const Case cases[] = {
        {"exactly half a cent: 0.0005 a dollar at $10", 1'000'500, 1'000'000, 10, true},
        {"a millionth of a dollar below it", 1'000'499, 1'000'000, 10, false},
        {"just above it", 1'000'501, 1'000'000, 10, true},
        {"the same difference counts at a larger bet", 1'000'030, 1'000'000, 200, true},
        {"and not at a smaller one", 1'000'030, 1'000'000, 100, false},
        {"a tie with the best", 1'000'000, 1'000'000, 200, false},
        {"far worse", 2'000'000, 0, 10, true},
    };
    const TrainingRule rule;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto analysis = TwoHolds(0b00011, c.bestPayout, 0b11111, c.chosenPayout);
        const auto warning = rule.Hold(analysis.shown, analysis, 0b11111, c.bet);
        EXPECT_EQ(warning.has_value(), c.asks);
        // Costly over ValueHold must give the same verdict as Hold, so the two ways to the
        // threshold cannot drift apart.
        EXPECT_EQ(rule.Costly(advice::ValueHold(analysis, 0b11111), c.bet), c.asks);
        EXPECT_FALSE(rule.Hold(analysis.shown, analysis, 0b00011, c.bet).has_value()) << "the best hold itself";
        if (warning) {
            // The payouts are unsigned, so they become doubles before the subtraction. Dividing by
            // 1e6 matches the default draws of TwoHolds and has to change with it.
            EXPECT_NEAR(warning->cost, (double(c.bestPayout) - double(c.chosenPayout)) / 1e6 * c.bet, 1e-9);
        }
    }
}

TEST(TrainingRule, TheHoldQuestionNamesTheBestCardsInWordsAndTheDollars) {
    struct Case {
        const char* name;
        std::uint8_t best;
        std::uint64_t bestPayout, chosenPayout;
        TMoney bet;
        const char* question;
    };
    // With the default million draws, 1'500'000 against 1'000'000 is 0.5 a dollar, or $5,00 at a
    // bet of $10. The 60'000'000 row makes 60 * 200 = 12000, which brings in the no-break space
    // between thousands. The first row costs $0.005 and must be shown rounded up.
    const Case cases[] = {
        {"the pair of jacks, at exactly half a cent, said as a cent", 0b00011, 1'000'500, 1'000'000, 10,
         "Лучше оставить валета пик и валета червей.\nЭто в среднем на $0,01 выгоднее при ставке $10.\n"
         "Всё равно сыграть так?"},
        {"three cards: the last joined by и", 0b00111, 1'500'000, 1'000'000, 10,
         "Лучше оставить валета пик, валета червей и двойку треф.\nЭто в среднем на $5,00 выгоднее при ставке $10.\n"
         "Всё равно сыграть так?"},
        {"one card, thousands apart", 0b10000, 60'000'000, 0, 200,
         "Лучше оставить девятку червей.\nЭто в среднем на $12\u00A0000,00 выгоднее при ставке $200.\n"
         "Всё равно сыграть так?"},
        {"all changed", 0b00000, 1'500'000, 1'000'000, 10,
         "Лучше поменять все пять карт.\nЭто в среднем на $5,00 выгоднее при ставке $10.\nВсё равно сыграть так?"},
        {"none changed", 0b11111, 1'500'000, 1'000'000, 10,
         "Лучше ничего не менять.\nЭто в среднем на $5,00 выгоднее при ставке $10.\nВсё равно сыграть так?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hold chosen must differ from the best one, or TwoHolds would enter one mask twice
        // and nothing would be asked. The question does not name the chosen cards, so any other
        // mask serves.
        const std::uint8_t chosen = c.best == 0b01100 ? 0b00001 : 0b01100;
        const auto analysis = TwoHolds(c.best, c.bestPayout, chosen, c.chosenPayout);
        const auto warning = TrainingRule().Hold(analysis.shown, analysis, chosen, c.bet);
        ASSERT_TRUE(warning.has_value());
        EXPECT_EQ(warning->question, c.question);
    }
}

// The engine's own figures: J♠ J♥ 2♣ 5♦ 9♥ all kept pays the jacks, 1 a
// dollar; the pair alone is worth more.
TEST(TrainingRule, TheEngineValuesTheJacksKeptWholeAsCostly) {
    // These are the cards of TwoHolds in the same order, so the masks mean the same here.
    const std::array<TCardCode, 5> shown = {104, 103, 11, 42, 83};
    const odds::PokerHoldAnalysis analysis = odds::AnalysePokerHolds(shown);
    // The checks below take the first entry as the best hold, so the test stops here if the engine
    // ranks another one first.
    ASSERT_EQ(analysis.holds.front().boxes, 0b00011);
    const auto warning = TrainingRule().Hold(shown, analysis, 0b11111, 100);
    ASSERT_TRUE(warning.has_value());
    const double best = analysis.holds.front().Ev().ToDouble();
    // Keeping all five cards draws nothing and pays exactly 1 a dollar, so the expected cost is
    // the engine's best value less 1.0, times the bet of 100.
    EXPECT_NEAR(warning->cost, (best - 1.0) * 100, 1e-9);
    // Only the first line is compared, because the second carries a dollar figure that depends on
    // the engine's value.
    EXPECT_EQ(warning->question.substr(0, warning->question.find('\n')), "Лучше оставить валета пик и валета червей.");
}

// The best action is taken as given and not worked out from the values, so each case must name the
// one with the highest value, and the earlier one in a tie.
odds::Decision Made(std::vector<odds::ActionValue> actions, odds::Action best) {
    odds::Decision decision;
    decision.actions = std::move(actions);
    decision.best = best;
    return decision;
}

// The cost is the best value less the value of the move made, times the bet: 0.3 - 0.05 at $200
// gives $50, and -0.3 against -0.5 at $10 gives $2. A move absent from the decision's actions has
// no value to compare, so it raises no warning.
TEST(TrainingRule, AMoveIsCostlyFromHalfACentAtTheOriginalBet) {
    using A = odds::Action;
    using M = BlackJackAction;
    struct Case {
        const char* name;
        odds::Decision decision;
        M move;
        TMoney bet;
        bool asks;
        // Read only when a warning is expected; the zeros in the silent rows are not compared.
        double cost;
    };
    const Case cases[] = {
        {"exactly half a cent", Made({{A::Stand, -0.1}, {A::Hit, -0.1005}}, A::Stand), M::Hit, 10, true, 0.005},
        {"below it", Made({{A::Stand, -0.1}, {A::Hit, -0.1004}}, A::Stand), M::Hit, 10, false, 0},
        {"above it", Made({{A::Stand, -0.1}, {A::Hit, -0.1006}}, A::Stand), M::Hit, 10, true, 0.006},
        {"the best move", Made({{A::Stand, -0.1}, {A::Hit, -0.3}}, A::Stand), M::Stand, 500, false, 0},
        {"a tie goes to the earlier, the later is no mistake", Made({{A::Stand, 0.2}, {A::Hit, 0.2}}, A::Stand),
         M::Hit, 500, false, 0},
        // The double's value is per unit of the bet before it: the cost is
        // not doubled again.
        {"a double at $200", Made({{A::Stand, 0.3}, {A::Hit, 0.1}, {A::Double, 0.05}}, A::Stand), M::Double, 200,
         true, 50},
        {"not doubling when it is best", Made({{A::Stand, 0.1}, {A::Hit, 0.2}, {A::Double, 0.4}}, A::Double), M::Hit,
         10, true, 2},
        {"a double the money cannot cover is not valued", Made({{A::Stand, 0.3}, {A::Hit, 0.1}}, A::Stand), M::Double,
         10, false, 0},
        {"surrender when it is best",
         Made({{A::Stand, -0.54}, {A::Hit, -0.57}, {A::Double, -1.1}, {A::Surrender, -0.5}}, A::Surrender),
         M::Surrender, 10, false, 0},
        {"surrender when standing is better",
         Made({{A::Stand, -0.3}, {A::Hit, -0.4}, {A::Double, -0.8}, {A::Surrender, -0.5}}, A::Stand), M::Surrender, 10,
         true, 2},
        {"no surrender after a hit", Made({{A::Stand, -0.6}, {A::Hit, -0.4}}, A::Hit), M::Surrender, 10, false, 0},
    };
    const TrainingRule rule;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto warning = rule.Move(c.decision, c.move, c.bet);
        // A mismatch ends the whole test, so the rows after it are not tried.
        ASSERT_EQ(warning.has_value(), c.asks);
        if (warning) {
            EXPECT_NEAR(warning->cost, c.cost, 1e-9);
        }
    }
}

TEST(TrainingRule, TheMoveQuestionNamesTheBestMoveAsItsButtonDoes) {
    using A = odds::Action;
    struct Case {
        odds::Action best;
        BlackJackAction move;
        const char* question;
        const char* tableQuestion;  // asked first in the same box
    };
    // A double and a surrender have the table's own question: one box asks both.
    const Case cases[] = {
        {A::Stand, BlackJackAction::Hit,
         "Лучший ход здесь: «Хватит!».\nЭто в среднем на $5,00 выгоднее при ставке $10.\nВсё равно взять ещё карту?", ""},
        {A::Hit, BlackJackAction::Stand,
         "Лучший ход здесь: «Ещё карту».\nЭто в среднем на $5,00 выгоднее при ставке $10.\nВсё равно остановиться?", ""},
        {A::Surrender, BlackJackAction::Double,
         "Удвоить ставку?\n\nЛучший ход здесь: «Сдаюсь».\nЭто в среднем на $5,00 выгоднее при ставке $10.",
         "Удвоить ставку?"},
        {A::Double, BlackJackAction::Surrender,
         "Отказаться от игры за половину ставки?\n\nЛучший ход здесь: «Удвоить».\n"
         "Это в среднем на $5,00 выгоднее при ставке $10.",
         "Отказаться от игры за половину ставки?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        std::vector<odds::ActionValue> actions;
        // The best action is worth 0.5, the move made 0.0 and the other two -1.0. The gap is thus
        // 0.5 in every row, which is $5,00 at the bet of $10, whichever pair of moves is tested.
        for (A a : {A::Stand, A::Hit, A::Double, A::Surrender})
            actions.push_back({a, a == c.best ? 0.5 : a == advice::EngineAction(c.move) ? 0.0 : -1.0});
        const auto warning = TrainingRule().Move(Made(actions, c.best), c.move, 10);
        ASSERT_TRUE(warning.has_value());
        EXPECT_EQ(warning->question, c.question);
        // When the table has a question of its own, the full text starts with it and a blank line,
        // and the closing "Всё равно" line is left out. For a hit or a stand the table question is
        // empty.
        EXPECT_EQ(warning->tableQuestion, c.tableQuestion);
    }
}

// Ten and six against a ten on a full shoe, no money to double: surrender
// −0.5 is best, a hit −0.5699 costs $0,70 at $10, as the odds tool says.
TEST(TrainingRule, TheEngineValuesAHitOfSixteenAgainstATenAsCostly) {
    // The seen cards repeat the player's two and the dealer's one, so nothing else has left the
    // shoe. The point is marked as the first decision, where surrender may still be chosen.
    BlackJackDecisionPoint point;
    point.dealer = 101;
    point.player = {91, 51};
    point.seen = {91, 51, 101};
    point.first = true;
    const auto decision = advice::AnalyseDecisionAt(advice::DecisionCardsOf(point));
    ASSERT_TRUE(decision.has_value());
    const auto warning = TrainingRule().Move(*decision, BlackJackAction::Hit, 10);
    ASSERT_TRUE(warning.has_value());
    // Surrender at -0.5 less the hit at about -0.569924 leaves 0.069924 a dollar, which is $0.699
    // at $10 and reads as $0,70 in the question.
    EXPECT_NEAR(warning->cost, 0.69923835901, 1e-8);
    EXPECT_EQ(warning->question,
              "Лучший ход здесь: «Сдаюсь».\nЭто в среднем на $0,70 выгоднее при ставке $10.\nВсё равно взять ещё карту?");
    // Surrender is the best move here, so making it asks nothing.
    EXPECT_FALSE(TrainingRule().Move(*decision, BlackJackAction::Surrender, 10).has_value());
}

}  // namespace
}  // namespace zolvena::testing
