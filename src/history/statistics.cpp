/*
 * Adds up a player's rows into per-game figures and a money series, and thins such a series for
 * drawing. AddFigures updates the totals and runs of the row's game and, if asked, appends a money
 * point numbered across both games. MoneyReducer sorts points into buckets by that number, so they
 * must arrive in order.
 */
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

    // A net of 0 ends both runs: nets 5, 5, 0, -5 give winning 1, 2, 0, 0 and losing 0, 0, 0, 1.
    runs.winning = net > 0 ? runs.winning + 1 : 0;
    runs.losing = net < 0 ? runs.losing + 1 : 0;
    game.longestWinningRun = std::max(game.longestWinningRun, runs.winning);
    game.longestLosingRun = std::max(game.longestLosingRun, runs.losing);

    // With bet 10, net 10, chosenEv -0.2 and bestEv 0.1, luck grows by 12 and mistakes by 3. A row
    // with bestEv alone adds to neither.
    if (row.chosenEv) {
        const double bet = static_cast<double>(row.bet);
        game.luck += static_cast<double>(net) - *row.chosenEv * bet;
        ++game.rowsWithLuck;
        if (row.bestEv) {
            game.mistakes += (*row.bestEv - *row.chosenEv) * bet;
            ++game.rowsWithMistakes;
        }
    }

    // Counted even when no money is kept, so that a builder resumed from Where() continues the
    // places.
    ++rows_;
    if (keepMoney_) statistics_.money.push_back({row.playedAt, row.game, row.moneyAfter, rows_});
}

StatisticsBuilder::StatisticsBuilder(const State& from, bool keepMoney)
    : poker_(from.pokerRuns), blackJack_(from.blackJackRuns), rows_(from.rows), keepMoney_(keepMoney) {
    statistics_.poker = from.poker;
    statistics_.blackJack = from.blackJack;
}

StatisticsBuilder::State StatisticsBuilder::Where() const {
    State state{statistics_.poker, statistics_.blackJack, poker_, blackJack_, rows_};
    state.poker.results.clear();
    state.blackJack.results.clear();
    return state;
}

void StatisticsBuilder::CountResult(Game game, const std::string& result, std::int64_t count) {
    (game == Game::Poker ? statistics_.poker : statistics_.blackJack).results[result] += count;
}

MoneyReducer::MoneyReducer(std::int64_t rows) : bucketRows_(BucketRows(rows)) {}

// Rounding up keeps within the bucket limit: 100000 rows give 2 blocks, so 64 rows a bucket and
// 1563 buckets.
std::int64_t MoneyReducer::BucketRows(std::int64_t rows) {
    if (rows <= kMoneyPointsWhole) return 1;
    const std::int64_t span = kMoneyBuckets * kMoneyBlock;
    return kMoneyBlock * ((rows + span - 1) / span);
}

void MoneyReducer::Add(const MoneyPoint& low, const MoneyPoint& high) {
    // Places start at 1: with 32 rows a bucket, place 32 falls in bucket 0 and place 33 in bucket
    // 1.
    const std::int64_t bucket = (low.place - 1) / bucketRows_;
    if (bucket != bucket_) {
        Flush();
        bucket_ = bucket;
        low_ = low;
        high_ = high;
        return;
    }
    if (low.moneyAfter < low_.moneyAfter) low_ = low;
    if (high.moneyAfter > high_.moneyAfter) high_ = high;
}

// Writes the open bucket's points in place order, a row that is both low and high once. The -1
// makes a second call do nothing.
void MoneyReducer::Flush() {
    if (bucket_ < 0) return;
    const bool lowFirst = low_.place <= high_.place;
    points_.push_back(lowFirst ? low_ : high_);
    if (low_.place != high_.place) points_.push_back(lowFirst ? high_ : low_);
    bucket_ = -1;
}

// Inserting the first row before looking at back() keeps that valid even when no row was added.
// The points are moved out, which ends the reducer's use.
std::vector<MoneyPoint> MoneyReducer::Take(const MoneyPoint& first, const MoneyPoint& last) {
    Flush();
    if (points_.empty() || points_.front().place != first.place) points_.insert(points_.begin(), first);
    if (points_.back().place != last.place) points_.push_back(last);
    return std::move(points_);
}

std::vector<MoneyPoint> ReduceMoney(const std::vector<MoneyPoint>& money) {
    if (money.empty()) return {};
    MoneyReducer reducer(static_cast<std::int64_t>(money.size()));
    for (const MoneyPoint& point : money) reducer.Add(point);
    return reducer.Take(money.front(), money.back());
}

HistoryStatistics Summarize(std::span<const HandRecord> rows) {
    StatisticsBuilder builder;
    for (const HandRecord& row : rows) builder.Add(row);
    return builder.Take();
}

}  // namespace zolvena::history
