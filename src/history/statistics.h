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

    friend bool operator==(const MoneyPoint&, const MoneyPoint&) = default;
};

struct HistoryStatistics {
    GameStatistics poker;
    GameStatistics blackJack;
    std::vector<MoneyPoint> money;  // after each row of either game, in time order

    const GameStatistics& Of(Game game) const { return game == Game::Poker ? poker : blackJack; }
};

// Adds rows up one at a time, in time order. Only the fields the figures
// read are used: game, time, bet, doubled, result, paid, money after and the
// two expected values.
class StatisticsBuilder {
public:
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
    struct Runs {
        std::int64_t winning = 0;
        std::int64_t losing = 0;
    };
    HistoryStatistics statistics_;
    Runs poker_;
    Runs blackJack_;
};

// The figures of rows already in time order, all of one player.
HistoryStatistics Summarize(std::span<const HandRecord> rows);

}  // namespace zolvena::history
