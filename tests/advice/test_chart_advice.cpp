// What the advisor says of the strategy chart for a dealt hand: the line,
// its hold, and against the exact holds whether it is an exception and what
// following the chart costs there.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "advice/chart_advice.h"
#include "chart_exceptions.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"

namespace zolvena::testing {
namespace {

using advice::ChartVerdict;

// Hands whose line a player tells at a glance, and which the chart plays
// as well as best play: the four to the royal over the flush, the pair of
// jacks; the four of a kind holds its four, and keeping the kicker too is
// worth the same.
TEST(ChartAdvice, PlainHandsGetTheirLineAndHoldAndAgreeWithBestPlay) {
    struct Case {
        const char* what;
        std::array<TCardCode, 5> shown;
        int line;
        const char* name;
        PokerBoxes hold;
        ChartVerdict verdict;
    };
    const Case cases[] = {
        {"four to the royal in a flush", {94, 104, 114, 124, 24}, 7, "4 к флеш-роялю", 0b01111, ChartVerdict::kBest},
        {"jacks", {101, 32, 103, 44, 71}, 11, "Старшая пара (валеты и выше)", 0b00101, ChartVerdict::kBest},
        {"four nines and a two", {81, 82, 11, 83, 84}, 3, "Каре", 0b11011, ChartVerdict::kAsGood},
        {"nothing at all", {11, 62, 83, 34, 23}, 30, "Сбросить все", 0, ChartVerdict::kBest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const odds::PokerHoldAnalysis analysis = odds::AnalysePokerHolds(c.shown);
        const std::optional<advice::ChartAdvice> advice = advice::AdviseByChart(c.shown, &analysis);
        ASSERT_TRUE(advice.has_value());
        EXPECT_EQ(advice->line, c.line);
        EXPECT_EQ(advice->name, c.name);
        EXPECT_EQ(advice->hold, c.hold);
        EXPECT_EQ(advice->verdict, c.verdict);
        EXPECT_EQ(advice->cost, 0);
        EXPECT_EQ(advice->verdict == ChartVerdict::kBest, analysis.holds.front().boxes == c.hold);

        // Before the holds are valued: the same line and hold, no verdict yet.
        const std::optional<advice::ChartAdvice> early = advice::AdviseByChart(c.shown, nullptr);
        ASSERT_TRUE(early.has_value());
        EXPECT_EQ(early->line, c.line);
        EXPECT_EQ(early->hold, c.hold);
        EXPECT_EQ(early->verdict, ChartVerdict::kNotValued);
    }
}

// Exceptions found by the engine: the chart's hold exactly worth less than
// the best, and the cost is the difference of the two holds' expectations.
TEST(ChartAdvice, AnExceptionSaysSoWithWhatFollowingTheChartCostsPerUnitBet) {
    const std::vector<ChartException> exceptions = FindChartExceptions(4);
    ASSERT_EQ(exceptions.size(), 4u) << "the chart plays some deals worse than best play";
    for (const ChartException& e : exceptions) {
        const std::array<TCardCode, 5> shown = e.Dealt();
        SCOPED_TRACE(::testing::PrintToString(shown));
        const std::optional<advice::ChartAdvice> advice = advice::AdviseByChart(shown, &e.analysis);
        ASSERT_TRUE(advice.has_value());
        EXPECT_EQ(advice->verdict, ChartVerdict::kException);
        EXPECT_EQ(advice->line, e.choice.line);
        EXPECT_EQ(advice->name, odds::PokerPatternName(odds::PokerStrategyChart()[static_cast<std::size_t>(e.choice.line - 1)]));
        EXPECT_EQ(advice->hold, e.choice.boxes);
        EXPECT_NE(advice->hold, e.analysis.holds.front().boxes);
        const odds::PokerHold& best = e.analysis.holds.front();
        const odds::PokerHold& chart = e.ChartHold();
        const double cost = static_cast<double>(best.payout) / best.draws - static_cast<double>(chart.payout) / chart.draws;
        EXPECT_GT(cost, 0);
        EXPECT_NEAR(advice->cost, cost, 1e-12);
    }
}

TEST(ChartAdvice, CardsThatAreNoHandGetNoAdviceAndHoldsOfOtherCardsAreRefused) {
    const std::array<TCardCode, 5> twice{94, 94, 114, 124, 24};
    EXPECT_FALSE(advice::AdviseByChart(twice, nullptr).has_value());
    const std::array<TCardCode, 5> noCard{94, 0, 114, 124, 24};
    EXPECT_FALSE(advice::AdviseByChart(noCard, nullptr).has_value());
    const odds::PokerHoldAnalysis other = odds::AnalysePokerHolds({101, 32, 103, 44, 71});
    EXPECT_THROW((void)advice::AdviseByChart({94, 104, 114, 124, 24}, &other), std::invalid_argument);
}

}  // namespace
}  // namespace zolvena::testing
