/*
 * Computes a player's statistics without reading every row, by keeping running totals in the file
 * after each whole block of rows. Advance and Read ask Due whether enough new rows have come, and
 * FoldNow then has Fold write the next blocks in a transaction of its own. Read takes the last
 * block's totals and adds the rows after it, or goes back to summing every row when the blocks are
 * absent, do not fit together or are too coarse. Everything rests on one order of rows,
 * (played_at, id), and on each block's totals counting from the player's first row.
 */
#include "history/history_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace zolvena::history::figures {

namespace {

// The newest rows of a player stay out of the blocks: their hand may still go on.
constexpr std::int64_t kLeftOut = 16;

// The callers take an unknown name differently: RowOf skips the row, LastBlock fails, and
// FromBlocks turns to the rows.
std::optional<Game> GameOf(std::string_view name) {
    if (name == kPokerName) return Game::Poker;
    if (name == kBlackJackName) return Game::BlackJack;
    return std::nullopt;
}

// A time that cannot be parsed becomes the epoch, so its row still counts in the sums.
std::chrono::sys_seconds TimeOf(std::string_view text) { return ParseUtcText(text).value_or(std::chrono::sys_seconds{}); }

// The last row a block sums up; rows go by (played_at, id).
struct Key {
    // The column's own text, not a parsed time, so that SQL compares it with exactly what the rows
    // hold.
    std::string playedAt;
    std::int64_t id = std::numeric_limits<std::int64_t>::min();  // before every row
};

// The columns every reading of rows for the figures takes, in this order.
constexpr const char* kRowColumns =
    "SELECT played_at, id, game, bet, doubled, paid, money_after, best_ev, chosen_ev, result FROM hands ";
// The pair is compared as a whole: a later played_at, or the same one with a higher id. The
// sorting has to match it, since the last row read becomes the key the next reading starts from.
constexpr const char* kRowsAfter = "WHERE player = ?1 AND (played_at, id) > (?2, ?3) ORDER BY played_at, id";

// Far beyond what any table writes: a row of another program's past these
// would overflow the sums or make them no number.
constexpr std::int64_t kMostFigure = 1'000'000'000;
constexpr double kMostValue = 1000;

// A bet of 0 is refused, while a payment of 0 is a plain loss and passes. With a row held to
// 1,000,000,000, a 64-bit sum has room for some nine billion rows. Values that have not come are
// no reason to refuse the row.
bool FiguresUsable(const HandRecord& row) {
    if (row.bet <= 0 || row.bet > kMostFigure || row.paid < 0 || row.paid > kMostFigure) return false;
    if (row.moneyAfter < 0 || row.moneyAfter > std::numeric_limits<std::uint32_t>::max()) return false;
    for (const std::optional<double>& value : {row.bestEv, row.chosenEv})
        if (value && !(std::isfinite(*value) && std::abs(*value) <= kMostValue)) return false;
    return true;
}

// A row's figures' fields; false for a game this program does not know, or
// a row no table could have written.
bool RowOf(const sql::Statement& rows, HandRecord& row) {
    // The column numbers follow kRowColumns. SQLite lets a column hold any type, so the types are
    // checked before the numbers are read. Callers reuse one record for all rows and must not use
    // it after false, when it may be half filled.
    const std::optional<Game> game = GameOf(rows.Text(2));
    if (!game || !rows.IsInt(3) || !rows.IsInt(5) || !rows.IsInt(6)) return false;
    row.playedAt = TimeOf(rows.Text(0));
    row.game = *game;
    row.bet = rows.Int(3);
    row.doubled = rows.Int(4) != 0;
    row.paid = rows.Int(5);
    row.moneyAfter = rows.Int(6);
    row.bestEv = rows.MaybeReal(7);
    row.chosenEv = rows.MaybeReal(8);
    return FiguresUsable(row);
}

// Blocks keep times as seconds since the epoch; FromBlocks turns them back into a time point.
std::int64_t Seconds(std::chrono::sys_seconds time) { return time.time_since_epoch().count(); }

// The player's last block and where the figures stood after it; nothing
// when it has none. false when the reading failed.
bool LastBlock(sql::Connection& db, std::string_view player, std::optional<Key>& key, StatisticsBuilder::State& state) {
    // Both results are emptied first, so an early return never leaves the caller with figures of
    // an earlier call.
    key.reset();
    state = {};
    sql::Statement last(db,
                   "SELECT last_played_at, last_id FROM figures_blocks WHERE player = ?1 "
                   "ORDER BY last_played_at DESC, last_id DESC LIMIT 1");
    last.Bind(1, player);
    // No row is a proper answer, true with an empty key; only a failed step gives false.
    if (!last.Step()) return !last.Failed();
    Key found{std::string(last.Text(0)), last.Int(1)};
    sql::Statement totals(db,
                     "SELECT game, played, staked, paid, biggest_win, winning_run, losing_run, longest_winning_run, "
                     "longest_losing_run, mistakes, rows_with_mistakes, luck, rows_with_luck FROM figures_totals "
                     "WHERE player = ?1 AND last_played_at = ?2 AND last_id = ?3");
    totals.Bind(1, player).Bind(2, found.playedAt).Bind(3, found.id);
    int games = 0;
    while (totals.Step()) {
        const std::optional<Game> game = GameOf(totals.Text(0));
        if (!game) return false;
        // The totals have one row per game, and each fills its own half of the state.
        GameStatistics& of = *game == Game::Poker ? state.poker : state.blackJack;
        StatisticsBuilder::Runs& runs = *game == Game::Poker ? state.pokerRuns : state.blackJackRuns;
        of.played = totals.Int(1);
        of.staked = totals.Int(2);
        of.paid = totals.Int(3);
        of.biggestWin = totals.Int(4);
        runs.winning = totals.Int(5);
        runs.losing = totals.Int(6);
        of.longestWinningRun = totals.Int(7);
        of.longestLosingRun = totals.Int(8);
        of.mistakes = totals.Real(9);
        of.rowsWithMistakes = totals.Int(10);
        of.luck = totals.Real(11);
        of.rowsWithLuck = totals.Int(12);
        ++games;
    }
    if (totals.Failed()) return false;
    // The number of rows is not stored but worked out from both games' counts. Blocks are only
    // written at whole multiples of kMoneyBlock, so any other number shows that the totals do not
    // belong to a block.
    state.rows = state.poker.played + state.blackJack.played;
    // Not as this program leaves them: as if there were none.
    if (games != 2 || state.rows <= 0 || state.rows % kMoneyBlock != 0) {
        // The totals read above have already gone into the state and must not reach a builder that
        // starts from the first row.
        state = {};
        return true;
    }
    // Set only once the totals have passed, so a key always comes with a state that fits it.
    key = std::move(found);
    return true;
}

// The inner LIMIT ends the count at `most`, which keeps Due cheap on a long history. A failed
// count gives -1, which Fold tests for and which is below Due's threshold.
std::int64_t RowsAfter(sql::Connection& db, std::string_view player, const Key& key, std::int64_t most) {
    sql::Statement count(db,
                    "SELECT count(*) FROM (SELECT 1 FROM hands WHERE player = ?1 AND (played_at, id) > (?2, ?3) "
                    "AND game IN ('poker', 'blackjack') LIMIT ?4)");
    count.Bind(1, player).Bind(2, key.playedAt).Bind(3, key.id).Bind(4, most);
    return count.Step() ? count.Int(0) : -1;
}

// Inside a write transaction: sums the player's rows after the last block
// into whole blocks, leaving out the newest `leftOut`.
bool Fold(sql::Connection& db, std::string_view player, std::int64_t leftOut) {
    std::optional<Key> last;
    StatisticsBuilder::State state;
    if (!LastBlock(db, player, last, state)) return false;
    // Without a usable last block the sums start over, so older blocks have to go: FromBlocks
    // reads all of a player's blocks and expects them to follow one another from the first row.
    if (!last) {
        // None, or none to trust: from the first row.
        sql::Statement clear(db, "DELETE FROM figures_blocks WHERE player = ?1");
        sql::Statement clearTotals(db, "DELETE FROM figures_totals WHERE player = ?1");
        if (!clear.Bind(1, player).Run() || !clearTotals.Bind(1, player).Run()) return false;
    }
    const Key from = last.value_or(Key{});
    const std::int64_t after = RowsAfter(db, player, from, std::numeric_limits<std::int64_t>::max());
    if (after < 0) return false;
    // Integer division keeps whole blocks only. Were a block 100 rows, 250 rows with 16 left out
    // would give 234 / 100 * 100 = 200 to fold, and 50 would stay for later.
    const std::int64_t folding = (after - leftOut) / kMoneyBlock * kMoneyBlock;
    if (folding <= 0) return true;

    sql::Statement rows(db, (std::string(kRowColumns) + kRowsAfter).c_str());
    rows.Bind(1, player).Bind(2, from.playedAt).Bind(3, from.id);
    sql::Statement block(db, "INSERT INTO figures_blocks VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    sql::Statement totals(db, "INSERT INTO figures_totals VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    // The builder goes on from the last block's state, so the totals of each new block include all
    // blocks before it.
    StatisticsBuilder builder(state, false);
    HandRecord row;
    MoneyPoint low, high;
    std::int64_t done = 0;
    while (done < folding && rows.Step()) {
        // A skipped row is not counted in `done` either, so places number only the rows that the
        // figures use.
        if (!RowOf(rows, row)) continue;
        builder.AddFigures(row);
        ++done;
        // Places start at 1: with no block before, the first row has 0 + 1. FromBlocks checks the
        // stored places against this numbering.
        const MoneyPoint point{row.playedAt, row.game, row.moneyAfter, state.rows + done};
        // The first row of a block starts both extremes. The strict comparisons below keep the
        // earliest row among equal amounts.
        if (done % kMoneyBlock == 1) low = high = point;
        if (point.moneyAfter < low.moneyAfter) low = point;
        if (point.moneyAfter > high.moneyAfter) high = point;
        if (done % kMoneyBlock != 0) continue;

        // The row just read is the last of its block, and its key names the block. It is copied
        // here, before the next step moves the statement on.
        const std::string playedAt(rows.Text(0));
        const std::int64_t id = rows.Int(1);
        block.Bind(1, player).Bind(2, playedAt).Bind(3, id);
        for (int i = 0; i < 2; ++i) {
            const MoneyPoint& extreme = i == 0 ? low : high;
            // The low point fills parameters 4 to 7 and the high point, at 4 + 4 * 1, parameters 8
            // to 11.
            const int at = 4 + 4 * i;
            block.Bind(at, extreme.place).Bind(at + 1, extreme.moneyAfter).Bind(at + 2, Seconds(extreme.playedAt));
            block.Bind(at + 3, GameName(extreme.game));
        }
        if (!block.Run()) return false;
        const StatisticsBuilder::State now = builder.Where();
        // Both games get a row, even one never played, because LastBlock accepts a block only with
        // exactly two.
        for (const Game game : {Game::Poker, Game::BlackJack}) {
            const GameStatistics& of = game == Game::Poker ? now.poker : now.blackJack;
            const StatisticsBuilder::Runs& runs = game == Game::Poker ? now.pokerRuns : now.blackJackRuns;
            totals.Bind(1, player).Bind(2, playedAt).Bind(3, id).Bind(4, GameName(game));
            totals.Bind(5, of.played).Bind(6, of.staked).Bind(7, of.paid).Bind(8, of.biggestWin);
            totals.Bind(9, runs.winning).Bind(10, runs.losing).Bind(11, of.longestWinningRun).Bind(12, of.longestLosingRun);
            totals.Bind(13, of.mistakes).Bind(14, of.rowsWithMistakes).Bind(15, of.luck).Bind(16, of.rowsWithLuck);
            if (!totals.Run()) return false;
        }
    }
    // A run that stopped early returns false, and FoldNow then rolls back the blocks already
    // inserted.
    return !rows.Failed() && done == folding;
}

// Folds in a transaction of its own, if the file takes one at once.
void FoldNow(sql::Connection& db, std::string_view player) {
    // IMMEDIATE takes the write lock before the last block is read, so no other writer can add
    // blocks between that reading and the inserts. If the lock is refused nothing changes, and the
    // rows wait for a later call.
    if (!db.Exec("BEGIN IMMEDIATE")) return;
    if (!Fold(db, player, kLeftOut) || !db.Exec("COMMIT")) db.Exec("ROLLBACK");
}

// Enough rows after the last block to make one more.
bool Due(sql::Connection& db, std::string_view player) {
    // Only reads, so that the write lock is asked for just when a block can be made. Were a block
    // 100 rows, 116 rows after the last would be enough: Fold leaves out 16 and sums up 100. The
    // count stops at that same number, as more would not change the answer.
    std::optional<Key> last;
    StatisticsBuilder::State state;
    if (!LastBlock(db, player, last, state)) return false;
    return RowsAfter(db, player, last.value_or(Key{}), kLeftOut + kMoneyBlock) >= kLeftOut + kMoneyBlock;
}

// Counts under a handful of distinct results, kept as their text.
class ResultCounts {
public:
    // A linear search does for so few texts, and a string is made only for a text not seen before.
    void Count(Game game, std::string_view result, std::int64_t count) {
        auto& counts = counts_[game == Game::Poker ? 0 : 1];
        const auto seen = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == result; });
        if (seen == counts.end()) counts.emplace_back(std::string(result), count);
        else seen->second += count;
    }
    void Into(StatisticsBuilder& builder) const {
        for (const Game game : {Game::Poker, Game::BlackJack})
            for (const auto& [result, count] : counts_[game == Game::Poker ? 0 : 1]) builder.CountResult(game, result, count);
    }

private:
    std::vector<std::pair<std::string, std::int64_t>> counts_[2];
};

// Every figure from every row.
std::optional<HistoryStatistics> FromRows(sql::Connection& db, std::string_view player) {
    // Uses no figures table, so it also serves a file of schema version 1 and blocks that
    // FromBlocks turned down.
    sql::Statement rows(db, (std::string(kRowColumns) + "WHERE player = ?1 ORDER BY played_at, id").c_str());
    rows.Bind(1, player);
    StatisticsBuilder builder;
    ResultCounts results;
    HandRecord row;
    while (rows.Step()) {
        if (!RowOf(rows, row)) continue;
        builder.AddFigures(row);
        // The result's text is column 9, which RowOf leaves alone. Counting here hands the builder
        // each distinct text once with its sum, not once per row.
        results.Count(row.game, rows.Text(9), 1);
    }
    if (rows.Failed()) return std::nullopt;
    results.Into(builder);
    HistoryStatistics statistics = builder.Take();
    // The builder has collected a point for every row here, so the curve is reduced afterwards;
    // FromBlocks feeds a reducer as it goes.
    statistics.money = ReduceMoney(statistics.money);
    return statistics;
}

// The point of the row by this key, or the player's first row.
std::optional<MoneyPoint> PointAt(sql::Connection& db, std::string_view player, const std::optional<Key>& key, std::int64_t place) {
    // Parameter 2 exists only in the query by id, so it is bound only with a key. The place is the
    // caller's word and is not checked against the rows.
    sql::Statement point(db, key ? "SELECT played_at, game, money_after FROM hands WHERE id = ?2 AND player = ?1"
                            : "SELECT played_at, game, money_after FROM hands WHERE player = ?1 "
                              "AND game IN ('poker', 'blackjack') ORDER BY played_at, id LIMIT 1");
    point.Bind(1, player);
    if (key) point.Bind(2, key->id);
    if (!point.Step()) return std::nullopt;
    const std::optional<Game> game = GameOf(point.Text(1));
    if (!game) return std::nullopt;
    return MoneyPoint{TimeOf(point.Text(0)), *game, point.Int(2), place};
}

// FromRows asks for the slower reading of every row, while Failed means that the file could not be
// read and ends in no statistics at all.
enum class Outcome { Read, Failed, FromRows };

// The figures from the blocks and the rows after them.
Outcome FromBlocks(sql::Connection& db, std::string_view player, HistoryStatistics& statistics) {
    std::optional<Key> last;
    StatisticsBuilder::State state;
    if (!LastBlock(db, player, last, state)) return Outcome::Failed;
    if (!last) return Outcome::FromRows;

    // The rows after the last block are held in memory, because the reducer needs the total number
    // of rows before its first point.
    std::vector<HandRecord> tail;
    {
        sql::Statement rows(db, (std::string(kRowColumns) + kRowsAfter).c_str());
        rows.Bind(1, player).Bind(2, last->playedAt).Bind(3, last->id);
        HandRecord row;
        while (rows.Step())
            if (RowOf(rows, row)) tail.push_back(row);
        if (rows.Failed()) return Outcome::Failed;
    }
    const std::int64_t total = state.rows + static_cast<std::int64_t>(tail.size());
    // Each row is a point of its own then: the blocks have only their extremes.
    if (MoneyReducer::BucketRows(total) == 1) return Outcome::FromRows;

    const std::optional<MoneyPoint> first = PointAt(db, player, std::nullopt, 1);
    if (!first) return Outcome::Failed;
    // Points have to go in by place: first the blocks' extremes, then the rows after them.
    MoneyReducer money(total);
    sql::Statement blocks(db,
                     "SELECT low_place, low_money, low_at, low_game, high_place, high_money, high_at, high_game "
                     "FROM figures_blocks WHERE player = ?1 ORDER BY last_played_at, last_id");
    blocks.Bind(1, player);
    std::int64_t count = 0;
    while (blocks.Step()) {
        MoneyPoint extremes[2];
        for (int i = 0; i < 2; ++i) {
            // Four columns for each extreme: place, money, time, game. The low one starts at
            // column 0, the high one at column 4.
            const std::optional<Game> game = GameOf(blocks.Text(4 * i + 3));
            if (!game) return Outcome::FromRows;
            extremes[i] = {std::chrono::sys_seconds{std::chrono::seconds{blocks.Int(4 * i + 2)}}, *game, blocks.Int(4 * i + 1),
                           blocks.Int(4 * i)};
        }
        // Each block's extremes lie within it: else it is not one this program made.
        const std::int64_t begins = count * kMoneyBlock + 1;
        for (const MoneyPoint& extreme : extremes)
            if (extreme.place < begins || extreme.place >= begins + kMoneyBlock) return Outcome::FromRows;
        money.Add(extremes[0], extremes[1]);
        ++count;
    }
    if (blocks.Failed()) return Outcome::Failed;
    // The blocks must cover exactly the rows the totals speak of; a block too few or too many
    // makes the curve disagree with the sums.
    if (count * kMoneyBlock != state.rows) return Outcome::FromRows;

    StatisticsBuilder builder(state, false);
    // Raised before each use, so the first row of the tail gets state.rows + 1 and the last one
    // gets `total`.
    std::int64_t place = state.rows;
    for (const HandRecord& row : tail) {
        builder.AddFigures(row);
        money.Add({row.playedAt, row.game, row.moneyAfter, ++place});
    }
    // The curve ends at the newest row: the tail's last, or the last block's own last row when
    // nothing came after it.
    std::optional<MoneyPoint> end;
    if (!tail.empty()) {
        const HandRecord& row = tail.back();
        end = MoneyPoint{row.playedAt, row.game, row.moneyAfter, total};
    } else {
        end = PointAt(db, player, last, total);
        if (!end) return Outcome::Failed;
    }

    // These counts are taken as covering the tail as well, which is why its rows went through
    // AddFigures alone and their results are not counted again.
    sql::Statement results(db, "SELECT game, result, count FROM figures_results WHERE player = ?1 AND count > 0");
    results.Bind(1, player);
    while (results.Step())
        if (const std::optional<Game> game = GameOf(results.Text(0)))
            builder.CountResult(*game, std::string(results.Text(1)), results.Int(2));
    if (results.Failed()) return Outcome::Failed;

    // Filled only after every reading has succeeded, so no half-made figures leave by the earlier
    // returns.
    statistics = builder.Take();
    statistics.money = money.Take(*first, *end);
    return Outcome::Read;
}

}  // namespace

sql::Error SumUp(sql::Connection& db) {
    // Whatever a file of version 1 holds under these names is not ours to trust.
    if (!db.Exec("DELETE FROM figures_results; DELETE FROM figures_blocks; DELETE FROM figures_totals; "
                 "INSERT INTO figures_results SELECT player, game, result, count(*) FROM hands "
                 "GROUP BY player, game, result"))
        return db.LastError();
    // The names are gathered first, so the reading of hands is over before Fold starts to write.
    std::vector<std::string> players;
    {
        sql::Statement distinct(db, "SELECT DISTINCT player FROM hands");
        while (distinct.Step()) players.emplace_back(distinct.Text(0));
        if (distinct.Failed()) return db.LastError();
    }
    for (const std::string& player : players)
        if (!Fold(db, player, kLeftOut)) return db.LastError();
    return {};
}

// SQLite does not nest transactions, so inside one there is nothing to do but leave the rows for
// later. One call folds every block that is due, not just the next.
void Advance(sql::Connection& db, const std::string& player) {
    if (db.InTransaction()) return;
    if (Due(db, player)) FoldNow(db, player);
}

std::optional<HistoryStatistics> Read(sql::Connection& db, const std::string& player, bool writable) {
    if (db.InTransaction()) return std::nullopt;
    // Has to come before the snapshot, since FoldNow opens a transaction of its own. If it gets no
    // lock, the reading goes on with a longer tail.
    if (writable && Due(db, player)) FoldNow(db, player);

    // One snapshot of the file for all the readings.
    if (!db.Exec("BEGIN")) return std::nullopt;
    std::optional<HistoryStatistics> statistics;
    Outcome outcome = Outcome::FromRows;
    {
        // Below version 2 the figures' tables are not there to ask, and the outcome stays
        // FromRows.
        sql::Statement pragma(db, "PRAGMA user_version");
        if (!pragma.Step()) outcome = Outcome::Failed;
        else if (pragma.Int(0) >= 2) outcome = FromBlocks(db, player, statistics.emplace());
    }
    // Still inside the snapshot, so the fallback sees the same rows as the blocks it replaces. It
    // also overwrites the empty statistics that were put in place for FromBlocks.
    if (outcome == Outcome::FromRows) statistics = FromRows(db, player);
    else if (outcome == Outcome::Failed) statistics.reset();
    // Nothing was written; this only ends the snapshot, after a failed reading too.
    db.Exec("COMMIT");
    return statistics;
}

}  // namespace zolvena::history::figures
