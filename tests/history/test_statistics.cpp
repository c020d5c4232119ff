// The figures of a small history, worked out by hand below, read through a
// real file. The expected values are binary fractions, so every sum is exact.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history_rows.h"
#include "temp_folder.h"

namespace zolvena::history {
namespace {

using testing::At;
using testing::BlackJackGame;
using testing::PokerHand;
using testing::TempFolder;

// Ann's rows in time order. Second column: the time; net = paid − staked.
//
//  row  t    bet  result            paid  net  best   chosen  mistake  luck
//  P1   100   10  Nothing              0  -10  -0.5   -0.75     2.5    -2.5
//  P2   200   20  Jacks or Better     20    0   0.25   0.25     0      -5
//  P3   300   10  Three of a Kind     30   20   0.5    0.25     2.5    17.5
//  P4   400   10  Two pair            20   10    -      -
//  P5   500   50  Nothing              0  -50  -0.25    -
//  P6   600   10  Nothing              0  -10    -    -0.5              -5
//  P7   700   10  Nothing              0  -10  -0.25  -0.25     0      -7.5
//  P8   800  100  Flush              500  400   1.5    1        50     300
//  runs: L . W W L L L W → winning 2, losing 3; staked 220, paid 570;
//  mistakes 55 over 5 rows, luck 297.5 over 6 rows; biggest win 400.
//
//  B1   150  100  win                200  100   0.5    0.25    25      75
//  B2   250  100  win, doubled       400  200   0.75   0.75     0     125
//  B3   350   50  dealer bust        100   50    -      -
//  B4   450  100  bust, doubled        0 -200   0.25  -0.5     75    -150
//  B5   550  200  surrender          100 -100  -0.5   -0.5      0       0
//  B6   650  100  push               100    0    -      -
//  B7   750  100  player blackjack   250  150   1.5    1.5      0       0
//  B8   750   50  dealer blackjack     0  -50    -      -   (same second, written after B7)
//  B9   850   50  loss                 0  -50    -    -0.25           -37.5
//  runs: W W W L L . W L L → winning 3, losing 2; staked 1050 (doubles twice
//  the bet, the surrender its bet), paid 1150; mistakes 100 over 5 rows (of
//  the bet before the double), luck 12.5 over 6 rows; biggest win 200.
std::vector<HandRecord> AnnsRows() {
    return {
        PokerHand("Ann", 100, 10, "Nothing", 0, 4990, -0.5, -0.75),
        BlackJackGame("Ann", 150, 100, {}, kWin, 200, 5090, 0.5, 0.25),
        PokerHand("Ann", 200, 20, "Jacks or Better", 20, 5090, 0.25, 0.25),
        BlackJackGame("Ann", 250, 100, {.doubled = true}, kWin, 400, 5290, 0.75, 0.75),
        PokerHand("Ann", 300, 10, "Three of a Kind", 30, 5310, 0.5, 0.25),
        BlackJackGame("Ann", 350, 50, {}, kDealerBust, 100, 5360),
        PokerHand("Ann", 400, 10, "Two pair", 20, 5370),
        BlackJackGame("Ann", 450, 100, {.doubled = true}, kBust, 0, 5170, 0.25, -0.5),
        PokerHand("Ann", 500, 50, "Nothing", 0, 5120, -0.25, std::nullopt),
        BlackJackGame("Ann", 550, 200, {.surrendered = true}, kSurrender, 100, 5070, -0.5, -0.5),
        PokerHand("Ann", 600, 10, "Nothing", 0, 5060, std::nullopt, -0.5),
        BlackJackGame("Ann", 650, 100, {}, kPush, 100, 5060),
        PokerHand("Ann", 700, 10, "Nothing", 0, 5050, -0.25, -0.25),
        BlackJackGame("Ann", 750, 100, {}, kPlayerBlackJack, 250, 5200, 1.5, 1.5),
        BlackJackGame("Ann", 750, 50, {}, kDealerBlackJack, 0, 5150),
        PokerHand("Ann", 800, 100, "Flush", 500, 5550, 1.5, 1.0),
        BlackJackGame("Ann", 850, 50, {}, kLoss, 0, 5500, std::nullopt, -0.25),
    };
}

GameStatistics AnnsPoker() {
    GameStatistics poker;
    poker.played = 8;
    poker.staked = 220;
    poker.paid = 570;
    poker.biggestWin = 400;
    poker.longestWinningRun = 2;
    poker.longestLosingRun = 3;
    poker.mistakes = 55;
    poker.rowsWithMistakes = 5;
    poker.luck = 297.5;
    poker.rowsWithLuck = 6;
    poker.results = {{"Nothing", 4}, {"Jacks or Better", 1}, {"Three of a Kind", 1}, {"Two pair", 1}, {"Flush", 1}};
    return poker;
}

GameStatistics AnnsBlackJack() {
    GameStatistics blackJack;
    blackJack.played = 9;
    blackJack.staked = 1050;
    blackJack.paid = 1150;
    blackJack.biggestWin = 200;
    blackJack.longestWinningRun = 3;
    blackJack.longestLosingRun = 2;
    blackJack.mistakes = 100;
    blackJack.rowsWithMistakes = 5;
    blackJack.luck = 12.5;
    blackJack.rowsWithLuck = 6;
    blackJack.results = {{"win", 2},  {"dealer bust", 1}, {"bust", 1},          {"surrender", 1},
                         {"push", 1}, {"player blackjack", 1}, {"dealer blackjack", 1}, {"loss", 1}};
    return blackJack;
}

std::vector<MoneyPoint> AnnsMoney() {
    std::vector<MoneyPoint> money;
    for (const HandRecord& row : AnnsRows())
        money.push_back({row.playedAt, row.game, row.moneyAfter, static_cast<std::int64_t>(money.size()) + 1});
    return money;
}

// The rows written out of time order, with other players' rows between:
// the figures take only Ann's, sorted by time, a shared second by the order written.
TEST(HistoryStatistics, AHandMadeHistoryAddsUpAsWorkedOutByHand) {
    std::vector<HandRecord> rows = AnnsRows();
    std::shuffle(rows.begin(), rows.end(), std::mt19937(42));
    const auto b7 = std::find_if(rows.begin(), rows.end(), [](const HandRecord& r) { return r.result == kPlayerBlackJack; });
    const auto b8 = std::find_if(rows.begin(), rows.end(), [](const HandRecord& r) { return r.result == kDealerBlackJack; });
    if (b8 < b7) std::iter_swap(b7, b8);

    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    int other = 0;
    for (const HandRecord& row : rows) {
        ASSERT_TRUE(store.Append(row));
        // Names that differ from Ann's only in case or by a space are someone else's.
        for (const char* name : {"ann", "Ann ", "Bob"})
            ASSERT_TRUE(store.Append(PokerHand(name, 150 + other++, 200, "Royal Flush", 50000, 99999, 1, -1)));
    }

    const auto statistics = store.Statistics("Ann");
    ASSERT_TRUE(statistics.has_value());
    EXPECT_EQ(statistics->poker, AnnsPoker());
    EXPECT_EQ(statistics->blackJack, AnnsBlackJack());
    EXPECT_EQ(statistics->money, AnnsMoney());
    EXPECT_DOUBLE_EQ(statistics->poker.ActualReturn().value_or(-1), 570.0 / 220.0);
    EXPECT_DOUBLE_EQ(statistics->blackJack.ActualReturn().value_or(-1), 1150.0 / 1050.0);
    // The same figures from the rows themselves.
    const HistoryStatistics direct = Summarize(AnnsRows());
    EXPECT_EQ(direct.poker, AnnsPoker());
    EXPECT_EQ(direct.blackJack, AnnsBlackJack());
}

TEST(HistoryStatistics, APlayerWithNoRowsHasNothingStakedAndNoReturn) {
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Append(PokerHand("Bob", 1, 10, "Two pair", 20, 5010)));
    const auto statistics = store.Statistics("Ann");
    ASSERT_TRUE(statistics.has_value());
    EXPECT_EQ(statistics->poker, GameStatistics{});
    EXPECT_EQ(statistics->blackJack, GameStatistics{});
    EXPECT_EQ(statistics->poker.ActualReturn(), std::nullopt);
    EXPECT_TRUE(statistics->money.empty());
}

// A run is broken by a row of net 0 and by nothing else; a loss-only history
// has no biggest win.
TEST(HistoryStatistics, RunsBreakOnAnEvenRow) {
    struct Case {
        const char* name;
        std::vector<int> nets;  // per row, a poker bet of 10: net = paid − 10
        std::int64_t winning;
        std::int64_t losing;
        std::int64_t biggestWin;
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0},
        {"losses only", {-10, -10, -10}, 0, 3, 0},
        {"an even row between wins", {10, 10, 0, 10}, 2, 0, 10},
        {"an even row between losses", {-10, 0, -10, -10}, 0, 2, 0},
        {"the longest run at the end", {10, -10, 10, 20, 30}, 3, 1, 30},
        {"alternating", {10, -10, 10, -10}, 1, 1, 10},
    };
    for (const Case& c : cases) {
        std::vector<HandRecord> rows;
        int second = 0;
        for (const int net : c.nets) rows.push_back(PokerHand("Ann", ++second, 10, "x", 10 + net, 0));
        const GameStatistics poker = Summarize(rows).poker;
        EXPECT_EQ(poker.longestWinningRun, c.winning) << c.name;
        EXPECT_EQ(poker.longestLosingRun, c.losing) << c.name;
        EXPECT_EQ(poker.biggestWin, c.biggestWin) << c.name;
    }
}

}  // namespace
}  // namespace zolvena::history
