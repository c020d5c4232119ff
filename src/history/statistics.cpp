#include "history/statistics.h"

#include <algorithm>

namespace zolvena::history {

std::optional<double> GameStatistics::ActualReturn() const {
    if (staked == 0) return std::nullopt;
    return static_cast<double>(paid) / static_cast<double>(staked);
}

void StatisticsBuilder::AddFigures(const HandRecord& row) {
    const bool poker = row.game == Game::Poker;
    GameStatistics& game = poker ? statistics_.poker : statistics_.blackJack;
    Runs& runs = poker ? poker_ : blackJack_;

    const std::int64_t staked = Staked(row);
    const std::int64_t net = row.paid - staked;
    ++game.played;
    game.staked += staked;
    game.paid += row.paid;
    game.biggestWin = std::max(game.biggestWin, net);

    runs.winning = net > 0 ? runs.winning + 1 : 0;
    runs.losing = net < 0 ? runs.losing + 1 : 0;
    game.longestWinningRun = std::max(game.longestWinningRun, runs.winning);
    game.longestLosingRun = std::max(game.longestLosingRun, runs.losing);

    if (row.chosenEv) {
        const double bet = static_cast<double>(row.bet);
        game.luck += static_cast<double>(net) - *row.chosenEv * bet;
        ++game.rowsWithLuck;
        if (row.bestEv) {
            game.mistakes += (*row.bestEv - *row.chosenEv) * bet;
            ++game.rowsWithMistakes;
        }
    }

    statistics_.money.push_back({row.playedAt, row.game, row.moneyAfter});
}

void StatisticsBuilder::CountResult(Game game, const std::string& result, std::int64_t count) {
    (game == Game::Poker ? statistics_.poker : statistics_.blackJack).results[result] += count;
}

HistoryStatistics Summarize(std::span<const HandRecord> rows) {
    StatisticsBuilder builder;
    for (const HandRecord& row : rows) builder.Add(row);
    return builder.Take();
}

}  // namespace zolvena::history
