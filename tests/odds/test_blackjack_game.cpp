#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "blackjack/blackjack_table.h"
#include "naive_blackjack.h"
#include "null_blackjack_view.h"
#include "odds/blackjack_game.h"
#include "recording_services.h"
#include "scripted_slots.h"
#include "temp_folder.h"

namespace zolvena::odds {
namespace {

constexpr double kExact = 1e-12;

naive::Move MoveOf(Action a) {
    switch (a) {
        case Action::Stand: return naive::Move::Stand;
        case Action::Hit: return naive::Move::Hit;
        case Action::Double: return naive::Move::Double;
        case Action::Surrender: return naive::Move::Surrender;
    }
    return naive::Move::Stand;
}

naive::Strategy Follow(const TotalsStrategy& s) {
    return [s](bool first, bool soft, int total, int up) {
        return MoveOf(s.Get(first ? Phase::First : Phase::Later, soft, total, up));
    };
}

TEST(PlayerBlackJack, ThreeToTwoUnlessTheExtraCardMakesTheDealers) {
    struct Row {
        const char* name;
        int up;
        Counts unseen;
        double value;
    };
    const Row rows[] = {
        {"a_nine_takes_no_card", 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, 1.5},
        {"a_ten_among_aces_ties", 10, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {"an_ace_among_tens_ties", 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 0.0},
        {"a_ten_with_one_ace_in_four", 10, {1, 0, 0, 0, 1, 0, 0, 0, 0, 2}, 1.5 * 3 / 4},
        {"an_ace_with_an_ace_left_wins", 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1.5},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(PlayerBlackJackValue(row.up, row.unseen), row.value, kExact) << row.name;
    // Nothing unseen: the extra card comes from a fresh shoe, a ten in 80 of 260.
    EXPECT_NEAR(PlayerBlackJackValue(1, Counts{}), 1.5 * 180 / 260, kExact);
}

// Tiny shoes: a few cards of the values that make the rules' paths (two
// aces, so a player's black jack can meet the dealer's), and one so small
// that every game goes on from a fresh shoe.
struct TinyShoe {
    const char* name;
    Counts shoe;
};
void PrintTo(const TinyShoe& c, std::ostream* os) { *os << c.name; }

class GameAgainstNaive : public ::testing::TestWithParam<TinyShoe> {
protected:
    static std::string Rule(Phase phase, bool soft, int total, int up) {
        return std::string(phase == Phase::First ? "first " : "later ") + (soft ? "soft " : "hard ") +
               std::to_string(total) + " against " + std::to_string(up);
    }
};

TEST_P(GameAgainstNaive, EveryFigureAsCardByCard) {
    const Counts& shoe = GetParam().shoe;
    const GameOdds odds = AnalyseGame(shoe);
    EXPECT_NEAR(odds.compositionDependent, naive::BestGame(shoe), kExact);
    EXPECT_NEAR(odds.hitBelow17, naive::StrategyGame(shoe, Follow(TotalsStrategy::HitBelow17())), kExact);
    EXPECT_NEAR(odds.totalDependent, naive::StrategyGame(shoe, Follow(odds.chart)), kExact);
    EXPECT_LE(odds.hitBelow17, odds.totalDependent + kExact);
    EXPECT_LE(odds.totalDependent, odds.compositionDependent + kExact);
}

// No single rule of the chart that comes up can be changed for the better,
// and the rules marked as never coming up, all changed at once, change nothing.
TEST_P(GameAgainstNaive, NoOneRuleOfTheChartImproves) {
    const Counts& shoe = GetParam().shoe;
    const GameOdds odds = AnalyseGame(shoe);
    const auto allowed = [](Phase phase, Action a) {
        return phase == Phase::First || a == Action::Stand || a == Action::Hit;
    };
    int reached = 0;
    std::array<TotalsStrategy, 4> allUnreached{odds.chart, odds.chart, odds.chart, odds.chart};
    for (const Phase phase : {Phase::First, Phase::Later})
        for (const bool soft : {false, true})
            for (int total = 4; total <= 20; ++total)
                for (int up = 1; up <= kValueCount; ++up)
                    for (const Action a : {Action::Stand, Action::Hit, Action::Double, Action::Surrender}) {
                        if (!allowed(phase, a)) continue;
                        if (!odds.chart.Reached(phase, soft, total, up)) {
                            allUnreached[static_cast<int>(a)].Set(phase, soft, total, up, a);
                            continue;
                        }
                        reached += a == Action::Stand;
                        if (a == odds.chart.Get(phase, soft, total, up)) continue;
                        TotalsStrategy changed = odds.chart;
                        changed.Set(phase, soft, total, up, a);
                        EXPECT_LE(naive::StrategyGame(shoe, Follow(changed)), odds.totalDependent + kExact)
                            << Rule(phase, soft, total, up) << ": " << ActionName(a);
                    }
    EXPECT_GT(reached, 0);
    for (const TotalsStrategy& s : allUnreached)
        EXPECT_NEAR(naive::StrategyGame(shoe, Follow(s)), odds.totalDependent, kExact);
}

INSTANTIATE_TEST_SUITE_P(
    Shoes, GameAgainstNaive,
    ::testing::Values(TinyShoe{"aces_tens_and_small_cards", {2, 1, 0, 0, 1, 1, 0, 0, 0, 3}},
                      TinyShoe{"a_few_of_each_kind", {2, 0, 0, 1, 0, 1, 0, 1, 1, 2}},
                      TinyShoe{"three_cards_refilled_every_game", {1, 0, 0, 0, 1, 0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the same figure through the real table --------------------------------

using NullView = testing::NullBlackJackView;

// Every order of a tiny shoe, each stacked in the table's shoe and played by
// "hit below 17" through the table's own buttons and settlement: the mean
// of the money won is the exact figure, with no removal chances at all.
TEST(GameThroughTheTable, HitBelow17OverEveryOrderOfATinyShoe) {
    // One card of each value stands for its value; suits do not matter.
    const std::vector<TCardCode> codeOf{0, 131, 11, 21, 31, 41, 51, 61, 71, 81, 91};
    std::vector<int> order{1, 1, 2, 5, 7, 10, 10, 10};
    Counts shoe{};
    for (const int v : order) ++shoe[v - 1];

    testing::TempFolder folder;
    TableState state;
    state.SetAppPath(folder.WithSlash());
    state.PlayerFile.EnsurePlayerFile();
    state.PlayerFile.AppendPlayer("Ann");
    state.PlayerName = "Ann";
    testing::RecordingMoney money;
    testing::RecordingErrors errors;
    Bankroll bankroll{state, money, errors};
    NullView view;
    testing::RecordingBoxes boxes;
    testing::RecordingSounds sounds;
    testing::ScriptedSlots slots;
    BlackJackTable table{{state, bankroll, boxes, errors, sounds, slots}, view};
    constexpr TMoney kBet = 100;
    constexpr TMoney kPurse = 1'000'000;
    state.BlackJackBet = kBet;

    std::sort(order.begin(), order.end());
    long games = 0;
    double won = 0;
    do {
        state.Shoe.Clear();
        for (std::size_t i = 0; i < order.size(); ++i) state.Shoe[static_cast<int>(i) + 1] = codeOf[order[i]];
        state.ShoePos = 1;
        state.Money = kPurse;
        table.Button2Click();
        while (view.hitLive && state.PlayerScore < 17) table.Button5Click();
        if (view.standLive) table.Button6Click();
        ASSERT_LE(state.ShoePos, static_cast<int>(order.size()) + 1) << "a game ran past the tiny shoe";
        won += static_cast<double>(state.Money - kPurse) / kBet;
        ++games;
    } while (std::next_permutation(order.begin(), order.end()));
    ASSERT_EQ(games, 8 * 7 * 6 * 5 * 4 / 2);  // 8! / (2! 3!) orders
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_NEAR(AnalyseGame(shoe).hitBelow17, won / games, kExact);
}

// ---- the full shoe ----------------------------------------------------------

TEST(GameOffTheTop, FullShoeFiguresInOrder) {
    const GameOdds odds = AnalyseGame();
    EXPECT_LT(odds.hitBelow17, odds.totalDependent);
    EXPECT_LT(odds.totalDependent, odds.compositionDependent);
    // Rules every chart must reach: the first decision on hard 16 against a
    // ten, later ones on hard 12 against a six and on soft 18 against a nine.
    EXPECT_TRUE(odds.chart.Reached(Phase::First, false, 16, 10));
    EXPECT_TRUE(odds.chart.Reached(Phase::Later, false, 12, 6));
    EXPECT_TRUE(odds.chart.Reached(Phase::Later, true, 18, 9));
    EXPECT_FALSE(odds.chart.Reached(Phase::Later, false, 4, 6)) << "no three-card hard 4";
    EXPECT_EQ(odds.chart.Get(Phase::First, false, 11, 6), Action::Double);
    EXPECT_EQ(odds.chart.Get(Phase::First, false, 20, 6), Action::Stand);
}

TEST(BlackJackGame, ACountCancelledStops) {
    const std::atomic<bool> cancelled{true};
    EXPECT_THROW(AnalyseGame(FullShoe(), &cancelled), Cancelled);
}

}  // namespace
}  // namespace zolvena::odds
