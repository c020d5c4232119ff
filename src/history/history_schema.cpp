/*
 * Builds the tables, indexes and triggers of the history file step by step, and compares a file's
 * schema with what the same steps make in an empty database in memory. Expected and Read give
 * sorted lists that can be compared directly, and Difference puts a mismatch into words. Upgrade
 * runs the steps a file still lacks, then fills the derived tables from the rows already there.
 * The triggers order rows by the pair of time and id, with the time compared as text, so played_at
 * must keep a form that sorts by time.
 */
#include "history/history_schema.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "history/history_figures.h"

namespace zolvena::history::schema {

namespace {

// Version 1: the rows.
constexpr const char* kVersionOne = R"(
CREATE TABLE hands (
  id INTEGER PRIMARY KEY,
  player TEXT NOT NULL,
  played_at TEXT NOT NULL,
  game TEXT NOT NULL CHECK (game IN ('poker', 'blackjack')),
  bet INTEGER NOT NULL,
  doubled INTEGER NOT NULL CHECK (doubled IN (0, 1)),
  surrendered INTEGER NOT NULL CHECK (surrendered IN (0, 1)),
  dealt TEXT NOT NULL,
  held TEXT,
  actions TEXT,
  final_cards TEXT,
  dealer_cards TEXT,
  player_cards TEXT,
  result TEXT NOT NULL,
  paid INTEGER NOT NULL,
  money_after INTEGER NOT NULL,
  best_ev REAL,
  chosen_ev REAL
);
CREATE INDEX hands_by_player ON hands (player, played_at);
)";

// Version 2: what the rows add up to, kept true by triggers under every
// change of a row, by whichever program: a row counts its result, and any
// change at or before a block's last row drops that block and all after it.
constexpr const char* kVersionTwo = R"(
CREATE TABLE IF NOT EXISTS figures_results (
  player TEXT NOT NULL,
  game TEXT NOT NULL,
  result TEXT NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (player, game, result)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS figures_blocks (
  player TEXT NOT NULL,
  last_played_at TEXT NOT NULL,
  last_id INTEGER NOT NULL,
  low_place INTEGER NOT NULL,
  low_money INTEGER NOT NULL,
  low_at INTEGER NOT NULL,
  low_game TEXT NOT NULL,
  high_place INTEGER NOT NULL,
  high_money INTEGER NOT NULL,
  high_at INTEGER NOT NULL,
  high_game TEXT NOT NULL,
  PRIMARY KEY (player, last_played_at, last_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS figures_totals (
  player TEXT NOT NULL,
  last_played_at TEXT NOT NULL,
  last_id INTEGER NOT NULL,
  game TEXT NOT NULL,
  played INTEGER NOT NULL,
  staked INTEGER NOT NULL,
  paid INTEGER NOT NULL,
  biggest_win INTEGER NOT NULL,
  winning_run INTEGER NOT NULL,
  losing_run INTEGER NOT NULL,
  longest_winning_run INTEGER NOT NULL,
  longest_losing_run INTEGER NOT NULL,
  mistakes REAL NOT NULL,
  rows_with_mistakes INTEGER NOT NULL,
  luck REAL NOT NULL,
  rows_with_luck INTEGER NOT NULL,
  PRIMARY KEY (player, last_played_at, last_id, game)
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS figures_row_added AFTER INSERT ON hands BEGIN
  INSERT INTO figures_results VALUES (NEW.player, NEW.game, NEW.result, 1)
    ON CONFLICT (player, game, result) DO UPDATE SET count = count + 1;
  DELETE FROM figures_blocks WHERE player = NEW.player AND (last_played_at, last_id) >= (NEW.played_at, NEW.id);
  DELETE FROM figures_totals WHERE player = NEW.player AND (last_played_at, last_id) >= (NEW.played_at, NEW.id);
END;
CREATE TRIGGER IF NOT EXISTS figures_row_removed AFTER DELETE ON hands BEGIN
  UPDATE figures_results SET count = count - 1 WHERE player = OLD.player AND game = OLD.game AND result = OLD.result;
  DELETE FROM figures_results WHERE player = OLD.player AND game = OLD.game AND result = OLD.result AND count <= 0;
  DELETE FROM figures_blocks WHERE player = OLD.player AND (last_played_at, last_id) >= (OLD.played_at, OLD.id);
  DELETE FROM figures_totals WHERE player = OLD.player AND (last_played_at, last_id) >= (OLD.played_at, OLD.id);
END;
CREATE TRIGGER IF NOT EXISTS figures_row_changed AFTER UPDATE ON hands BEGIN
  UPDATE figures_results SET count = count - 1 WHERE player = OLD.player AND game = OLD.game AND result = OLD.result;
  DELETE FROM figures_results WHERE player = OLD.player AND game = OLD.game AND result = OLD.result AND count <= 0;
  DELETE FROM figures_blocks WHERE player = OLD.player AND (last_played_at, last_id) >= (OLD.played_at, OLD.id);
  DELETE FROM figures_totals WHERE player = OLD.player AND (last_played_at, last_id) >= (OLD.played_at, OLD.id);
  INSERT INTO figures_results VALUES (NEW.player, NEW.game, NEW.result, 1)
    ON CONFLICT (player, game, result) DO UPDATE SET count = count + 1;
  DELETE FROM figures_blocks WHERE player = NEW.player AND (last_played_at, last_id) >= (NEW.played_at, NEW.id);
  DELETE FROM figures_totals WHERE player = NEW.player AND (last_played_at, last_id) >= (NEW.played_at, NEW.id);
END;
)";

// Version 3: each decision of a row, for practice, and the practice rounds.
// A row's decisions go with it when it is removed, by whichever program.
constexpr const char* kVersionThree = R"(
CREATE TABLE IF NOT EXISTS decisions (
  hand_id INTEGER NOT NULL,
  step INTEGER NOT NULL,
  player TEXT NOT NULL,
  game TEXT NOT NULL,
  bet INTEGER NOT NULL,
  situation TEXT NOT NULL,
  cards TEXT NOT NULL,
  held TEXT,
  best_held TEXT,
  dealer INTEGER,
  seen TEXT,
  shoe TEXT,
  double_allowed INTEGER,
  move TEXT,
  best_move TEXT,
  chosen_value REAL NOT NULL,
  best_value REAL NOT NULL,
  cost REAL NOT NULL,
  PRIMARY KEY (hand_id, step)
);
CREATE INDEX IF NOT EXISTS decisions_by_cost ON decisions (player, cost);
CREATE TABLE IF NOT EXISTS practice (
  id INTEGER PRIMARY KEY,
  player TEXT NOT NULL,
  situation TEXT NOT NULL,
  hand_id INTEGER NOT NULL,
  step INTEGER NOT NULL,
  played_at TEXT NOT NULL,
  choice TEXT NOT NULL,
  best INTEGER NOT NULL CHECK (best IN (0, 1)),
  cost REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS practice_by_situation ON practice (player, situation, best, played_at);
CREATE TRIGGER IF NOT EXISTS decisions_row_removed AFTER DELETE ON hands BEGIN DELETE FROM decisions WHERE hand_id = OLD.id; END;
)";

// Version 4: the ledger. A row written ahead of users.pin says so until
// users.pin has the change; a stake that never reached it is set apart; the
// changes of money that are no hand are entries of their own, each after
// the row that was the file's last when it was written.
constexpr const char* kVersionFour = R"(
ALTER TABLE hands ADD COLUMN unconfirmed_from INTEGER;
CREATE TABLE voided_hands (
  id INTEGER PRIMARY KEY,
  hand_id INTEGER NOT NULL,
  player TEXT NOT NULL,
  played_at TEXT NOT NULL,
  game TEXT NOT NULL,
  bet INTEGER NOT NULL,
  money_after INTEGER NOT NULL,
  unconfirmed_from INTEGER NOT NULL,
  voided_at TEXT NOT NULL
);
CREATE TABLE entries (
  id INTEGER PRIMARY KEY,
  player TEXT NOT NULL,
  played_at TEXT NOT NULL,
  cause TEXT NOT NULL,
  amount INTEGER NOT NULL,
  money_after INTEGER NOT NULL,
  rows INTEGER NOT NULL,
  after_hand INTEGER NOT NULL
);
CREATE INDEX entries_by_player ON entries (player, after_hand, id);
)";

// The poker holds of a file from before version 3, from their rows: the
// best hold was not kept, only what it was worth.
constexpr const char* kDecisionsFromRows =
    "INSERT OR IGNORE INTO decisions (hand_id, step, player, game, bet, situation, cards, held, chosen_value, "
    "best_value, cost) "
    "SELECT id, 0, player, game, bet, 'poker ' || dealt, dealt, held, chosen_ev, best_ev, (best_ev - chosen_ev) * bet "
    "FROM hands WHERE game = 'poker' AND best_ev IS NOT NULL AND chosen_ev IS NOT NULL AND length(dealt) >= 14";

// kSteps[i] leads from version i to i + 1. SQLite keeps the text of a CREATE statement in
// sqlite_master, so even a changed space in an existing step would make files already written
// differ from Expected; a change to the schema belongs in a new step at the end.
constexpr std::array<const char*, kVersion> kSteps = {kVersionOne, kVersionTwo, kVersionThree, kVersionFour};

// Runs the real steps instead of keeping a second list of objects. This matters for version 4:
// ALTER TABLE makes SQLite rewrite the stored text of hands, and only running it gives the text an
// upgraded file has.
std::optional<std::vector<Object>> Make(int version) {
    sql::Error error;
    std::optional<sql::Connection> db = sql::Connection::Memory(error);
    if (!db) return std::nullopt;
    // Version 3, for example, runs kSteps[0] to kSteps[2] on the empty database.
    for (int step = 0; step < version; ++step)
        if (!db->Exec(kSteps[static_cast<std::size_t>(step)])) return std::nullopt;
    return Read(*db);
}

}  // namespace

// The pointer is to a static list that stays unchanged after the first call, so callers may keep
// it. It is null for a version out of range as well as for a schema that could not be made.
const std::vector<Object>* Expected(int version) {
    if (version < 1 || version > kVersion) return nullptr;
    static std::once_flag made;
    static std::array<std::optional<std::vector<Object>>, kVersion> schemas;
    // The first call makes all the versions at once, and call_once holds other threads back until
    // they are ready. A version for which Make gave nothing stays empty for the rest of the run.
    std::call_once(made, [] {
        for (int v = 1; v <= kVersion; ++v) schemas[static_cast<std::size_t>(v - 1)] = Make(v);
    });
    const auto& schema = schemas[static_cast<std::size_t>(version - 1)];
    return schema ? &*schema : nullptr;
}

// Reads every object in the file, whoever made it, so a foreign trigger or view shows up in the
// comparison. Indexes SQLite makes itself, such as the one for the primary key of decisions, are
// listed too.
std::optional<std::vector<Object>> Read(sql::Connection& db) {
    sql::Statement rows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    std::vector<Object> objects;
    while (rows.Step())
        objects.push_back({std::string(rows.Text(0)), std::string(rows.Text(1)), std::string(rows.Text(2)),
                           std::string(rows.Text(3))});
    // The loop also ends on an error, and a list cut short would look like a file with objects
    // missing.
    if (rows.Failed()) return std::nullopt;
    // The order of sqlite_master depends on how the file came to be; sorted by type, name, table
    // and SQL, equal schemas give equal vectors.
    std::sort(objects.begin(), objects.end());
    return objects;
}

// Objects are paired by type and name. A file with an altered hands table, a trigger wipe and no
// index entries_by_player gives "changed table hands, extra trigger wipe, missing index
// entries_by_player": the file's objects come first in their sorted order, then what it lacks.
// Equal lists give an empty string.
std::string Difference(const std::vector<Object>& file, const std::vector<Object>& expected) {
    std::string said;
    const auto say = [&](const char* what, const Object& object) {
        if (!said.empty()) said += ", ";
        said += std::string(what) + " " + object.type + " " + object.name;
    };
    const auto named = [](const std::vector<Object>& in, const Object& like) {
        return std::find_if(in.begin(), in.end(),
                            [&](const Object& o) { return o.type == like.type && o.name == like.name; });
    };
    for (const Object& object : file) {
        const auto mine = named(expected, object);
        // The same type and name with another table or other SQL is one change, not an extra and a
        // missing object.
        if (mine == expected.end()) say("extra", object);
        else if (!(*mine == object)) say("changed", object);
    }
    for (const Object& object : expected)
        if (named(file, object) == file.end()) say("missing", object);
    return said;
}

// Nothing is rolled back here: after an error the steps already run are still in the caller's
// transaction, which has to be undone. A file of version 1 gets steps 2 to 4, its figures and its
// decisions; one of version 3 gets step 4 alone.
sql::Error Upgrade(sql::Connection& db, int from) {
    // A lambda, so that the error is read right after the statement that failed and before
    // anything else runs on the connection.
    const auto failed = [&] { return db.LastError(); };
    // A file of version 2 starts at kSteps[2]. Starting lower would fail, since version 1 creates
    // hands without IF NOT EXISTS.
    for (int step = std::max(from, 0); step < kVersion; ++step)
        if (!db.Exec(kSteps[static_cast<std::size_t>(step)])) return failed();
    // The triggers of version 2 only see changes made after they exist, so rows from before have
    // to be summed up once.
    if (from < 2) {
        if (const sql::Error error = figures::SumUp(db); error) return error;
    }
    // Needs both hands and the decisions table of step 3, so it follows the loop. A new file has
    // no rows to take from. With a best value of 1.5, a chosen one of 1.25 and a bet of 100, the
    // cost stored is 25. OR IGNORE leaves a decision already stored for the same hand and step as
    // it is.
    if (from >= 1 && from < 3 && !db.Exec(kDecisionsFromRows)) return failed();
    static_assert(kVersion == 4, "the version written below");
    // user_version is part of the database file and goes back with the transaction, so a file
    // cannot carry the new number without the new tables.
    if (!db.Exec("PRAGMA user_version = 4")) return failed();
    return {};
}

}  // namespace zolvena::history::schema
