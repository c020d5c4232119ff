#pragma once
// What one player's history adds up to, per game, and the series the charts
// draw. Every figure is over the player's rows in time order (rows of one
// second in the order they were written).
//
// A row's net result is paid − staked (Staked: the bet, twice it when
// doubled; a surrender stakes the bet and is paid half of it back). A row
// with a net above 0 is a win, below 0 a loss; a row of net 0 (a push, a
// Jacks or Better) is neither and ends a run of either kind.
//
// The odds figures use the two expected values of a row, which are per
// dollar of the bet and of the net result (HandRecord):
//   mistakes = Σ (bestEv − chosenEv) × bet     over rows where both are known
//   luck     = Σ (net − chosenEv × bet)        over rows where chosenEv is known
// Mistakes is what the player's choices cost against the best play; luck is
// how much more the cards gave than the choices made were expected to give.
// Over rows where both are known,  Σ net = Σ bestEv × bet − mistakes + luck.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/hand_record.h"

namespace zolvena::history {

struct GameStatistics {
    std::int64_t played = 0;  // hands or games
    std::int64_t staked = 0;
    std::int64_t paid = 0;
    std::int64_t biggestWin = 0;  // the largest net of one row; 0 before any win
    std::int64_t longestWinningRun = 0;
    std::int64_t longestLosingRun = 0;

    double mistakes = 0;  // dollars
    std::int64_t rowsWithMistakes = 0;  // rows where both expected values are known
    double luck = 0;      // dollars
    std::int64_t rowsWithLuck = 0;  // rows where the chosen expected value is known

    // How often each combination (poker) or outcome (Black Jack) came.
    std::map<std::string, std::int64_t> results;

    // Paid per dollar staked; nothing before anything was staked.
    std::optional<double> ActualReturn() const;

    friend bool operator==(const GameStatistics&, const GameStatistics&) = default;
};

struct MoneyPoint {
    std::chrono::sys_seconds playedAt{};
    Game game = Game::Poker;
    std::int64_t moneyAfter = 0;
    std::int64_t place = 0;  // the row's place among the player's rows in time order, from 1

    friend bool operator==(const MoneyPoint&, const MoneyPoint&) = default;
};

struct HistoryStatistics {
    GameStatistics poker;
    GameStatistics blackJack;
    // The money after the rows of either game, in time order: after every
    // row, or, from a history of more rows than a chart has pixels, after
    // those that bear the lows and highs (MoneyReducer).
    std::vector<MoneyPoint> money;

    const GameStatistics& Of(Game game) const { return game == Game::Poker ? poker : blackJack; }
    std::int64_t Rows() const { return poker.played + blackJack.played; }
};

// The money series cut to what a chart can draw. Rows are taken in buckets
// of consecutive places; of each bucket the row of its lowest and the row of
// its highest money stay (the earlier of equal ones), and the first and the
// last row of all. Up to kMoneyPointsWhole rows every row stays; above it a
// bucket is a whole number of kMoneyBlock rows, at most kMoneyBuckets of them.
inline constexpr std::int64_t kMoneyPointsWhole = 4096;
inline constexpr std::int64_t kMoneyBuckets = 2048;
inline constexpr std::int64_t kMoneyBlock = 32;

class MoneyReducer {
public:
    explicit MoneyReducer(std::int64_t rows);
    static std::int64_t BucketRows(std::int64_t rows);
    std::int64_t BucketRows() const { return bucketRows_; }
    // A row, in place order; or the lowest and highest of rows that lie
    // within one bucket, after all rows before them.
    void Add(const MoneyPoint& point) { Add(point, point); }
    void Add(const MoneyPoint& low, const MoneyPoint& high);
    // With the first and the last row of all.
    std::vector<MoneyPoint> Take(const MoneyPoint& first, const MoneyPoint& last);

private:
    void Flush();

    std::int64_t bucketRows_;
    std::int64_t bucket_ = -1;
    MoneyPoint low_, high_;
    std::vector<MoneyPoint> points_;
};

// A whole series, in place order, cut as MoneyReducer cuts it.
std::vector<MoneyPoint> ReduceMoney(const std::vector<MoneyPoint>& money);

// Adds rows up one at a time, in time order. Only the fields the figures
// read are used: game, time, bet, doubled, result, paid, money after and the
// two expected values.
class StatisticsBuilder {
public:
    struct Runs {
        std::int64_t winning = 0;
        std::int64_t losing = 0;
        friend bool operator==(const Runs&, const Runs&) = default;
    };
    // Where a builder stands after some rows: to go on from there later.
    struct State {
        GameStatistics poker;  // with no results counted
        GameStatistics blackJack;
        Runs pokerRuns;  // the runs still going at the last row
        Runs blackJackRuns;
        std::int64_t rows = 0;
    };

    // keepMoney: the money after every row is kept (Result().money), each with its place.
    explicit StatisticsBuilder(bool keepMoney = true) : keepMoney_(keepMoney) {}
    StatisticsBuilder(const State& from, bool keepMoney);
    State Where() const;

    void Add(const HandRecord& row) {
        AddFigures(row);
        CountResult(row.game, row.result, 1);
    }
    // Every figure but the count of results, which may come counted.
    void AddFigures(const HandRecord& row);
    void CountResult(Game game, const std::string& result, std::int64_t count);
    const HistoryStatistics& Result() const { return statistics_; }
    HistoryStatistics Take() { return std::move(statistics_); }

private:
    HistoryStatistics statistics_;
    Runs poker_;
    Runs blackJack_;
    std::int64_t rows_ = 0;
    bool keepMoney_ = true;
};

// The figures of rows already in time order, all of one player.
HistoryStatistics Summarize(std::span<const HandRecord> rows);

}  // namespace zolvena::history
