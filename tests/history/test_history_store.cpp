// history.sqlite: its schema, what a row keeps, the names it keeps safely, and
// what happens when the file cannot be written.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>


#include "history/history_store.h"
#include "history_rows.h"
#include "other_program.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena::history {
namespace {

using testing::BlackJackGame;
using testing::BlackJackMove;
using testing::PokerHand;
using testing::Sqlite3;
using testing::TempFolder;

// Pins the layout of a new file. A change to the schema has to change the expected strings here,
// and readers of older files depend on the version number that goes with them.
TEST(HistorySchema, MadeOnFirstUseAsVersionFourInWalMode) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    {
        // The inner block closes the store before the tool looks, so the checks below see what is
        // left on disk and not the state of an open connection.
        HistoryStore store(folder.WithSlash());
        EXPECT_TRUE(store.Keeping()) << store.Status().technical;
        EXPECT_EQ(store.Path(), path);
        EXPECT_EQ(store.Status().reason, "");
    }
    // SQLite keeps this number in the file's header and leaves its meaning to the program.
    EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
    // WAL mode is recorded in the database file itself, which is why a separate program opening it
    // later still reports it.
    EXPECT_EQ(Sqlite3(path, "PRAGMA journal_mode"), "wal\n");
    // The names come back in the table's column order, so a column added, renamed or moved shows
    // up as a different string.
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM pragma_table_info('hands')"),
              "id player played_at game bet doubled surrendered dealt held actions final_cards dealer_cards "
              "player_cards result paid money_after best_ev chosen_ev unconfirmed_from\n");
    // The order within the index matters: with player first, one player's rows lie together,
    // already sorted by time.
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM pragma_index_info('hands_by_player')"),
              "player played_at\n");
    // sqlite_master lists tables, indexes and triggers alike, so this one query covers whatever
    // carries the prefix. The inner ORDER BY makes the answer independent of the order in which
    // they were made.
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master "
                            "WHERE name LIKE 'figures%' ORDER BY name)"),
              "figures_blocks figures_results figures_row_added figures_row_changed figures_row_removed "
              "figures_totals\n");
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM pragma_table_info('decisions')"),
              "hand_id step player game bet situation cards held best_held dealer seen shoe double_allowed move "
              "best_move chosen_value best_value cost\n");
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM pragma_index_info('decisions_by_cost')"),
              "player cost\n");
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM pragma_table_info('practice')"),
              "id player situation hand_id step played_at choice best cost\n");
    // An index serves a search from its leftmost column on, so moving situation or best behind
    // played_at would change which lookups it can narrow.
    EXPECT_EQ(Sqlite3(path, "SELECT group_concat(name, ' ') FROM pragma_index_info('practice_by_situation')"),
              "player situation best played_at\n");
}

TEST(HistorySchema, AnOpenedHistoryKeepsItsRowsAndGrows) {
    TempFolder folder;
    {
        // This store is gone before the next one is made, so the second has to find its rows in
        // the file.
        HistoryStore first(folder.WithSlash());
        ASSERT_TRUE(first.Append(PokerHand("Ann", 1, 10, "Nothing", 0, 4990)));
    }
    {
        HistoryStore second(folder.WithSlash());
        EXPECT_TRUE(second.Keeping()) << second.Status().technical;
        EXPECT_TRUE(second.Append(PokerHand("Ann", 2, 10, "Two pair", 20, 5000)));
    }
    // Both results in the answer show that the second opening neither emptied nor replaced the
    // table.
    EXPECT_EQ(Sqlite3(folder.File("history.sqlite"), "SELECT group_concat(result, ',') FROM hands"),
              "Nothing,Two pair\n");
    EXPECT_EQ(Sqlite3(folder.File("history.sqlite"), "PRAGMA user_version"), "4\n");
}

// A hand's row goes in at its stake and is written over as the hand goes
// on: one row, in its place among the others, as it was given last; a row
// taken back is gone, whether it was written yet or not.
TEST(HistoryRows, ARowIsWrittenAtItsStakeAndOverAsItsHandGoesOn) {
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    // kCutShort is the result a row carries from its stake on. If the hand is never settled, that
    // is what the history goes on showing.
    HandRecord staked = PokerHand("Ann", 1, 10, std::string(kCutShort), 0, 4990);
    // The key 7 is the caller's handle for the hand, not the row's id: the file gives this row id
    // 1, as the next query shows. False means that more writings under this key will follow.
    ASSERT_TRUE(store.Put(7, staked, false));
    // Another row goes in between on purpose. With id 2 taken, a later Put that inserted instead
    // of updating would show up as a third row at the end.
    ASSERT_TRUE(store.Append(PokerHand("Ann", 2, 20, "Two pair", 40, 5010)));
    EXPECT_EQ(Sqlite3(folder.File("history.sqlite"), "SELECT id, result, money_after FROM hands ORDER BY id"),
              "1|cut short|4990\n2|Two pair|5010\n");
    // Copied from the stake so that the fields not set below stay the same. The 50 paid takes the
    // money from 4990 to 5040.
    HandRecord paid = staked;
    paid.result = "Flush";
    paid.paid = 50;
    paid.moneyAfter = 5040;
    ASSERT_TRUE(store.Put(7, paid, false));
    paid.bestEv = 0.5;
    // True marks the last writing of this hand. The one before it passed false, although the
    // result was known, because best_ev was still to come.
    ASSERT_TRUE(store.Put(7, paid, true));
    // The second row ends in a bare bar because its best_ev is NULL, which the tool prints as
    // nothing.
    EXPECT_EQ(Sqlite3(folder.File("history.sqlite"), "SELECT id, result, paid, money_after, best_ev FROM hands ORDER BY id"),
              "1|Flush|50|5040|0.5\n2|Two pair|40|5010|\n");

    // This Put returned true, so Remove has to delete a row already in the file. The next test
    // takes back one that is still waiting.
    ASSERT_TRUE(store.Put(8, PokerHand("Ann", 3, 10, std::string(kCutShort), 0, 5030), false));
    store.Remove(8);
    EXPECT_EQ(Sqlite3(folder.File("history.sqlite"), "SELECT count(*) FROM hands"), "2\n");
    const auto rows = store.ReadHands("Ann");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    // Compares the whole record, so fields left out of the queries above are checked as well.
    EXPECT_EQ((*rows)[0], paid);
}

// While another program holds the file, a hand's steps wait as one row,
// written once as it was last, in its place.
TEST(HistoryRows, StepsOfAHandThatWaitAreWrittenOnceAsTheyWereLast) {
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Append(PokerHand("Ann", 1, 10, "Nothing", 0, 4990)));
    const std::string path = folder.File("history.sqlite");
    {
        testing::OtherProgram other(path);
        // In WAL mode this keeps other connections from writing, though they can still read.
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        // False does not mean lost: the row is kept in memory, and the store reports that it is
        // not keeping until it has been written.
        EXPECT_FALSE(store.Put(5, PokerHand("Ann", 2, 10, std::string(kCutShort), 0, 4980), false));
        EXPECT_FALSE(store.Keeping());
        // The same key again replaces the waiting row rather than queueing a second one, so the
        // 4980 of the stake never reaches the file.
        EXPECT_FALSE(store.Put(5, PokerHand("Ann", 2, 10, "Two pair", 20, 5000), false));
        EXPECT_FALSE(store.Put(6, PokerHand("Ann", 3, 10, std::string(kCutShort), 0, 4990), false));
        store.Remove(6);
        // Unwritten counts rows, not calls: three Puts were refused, two shared key 5 and key 6
        // was removed, which leaves one.
        EXPECT_EQ(store.Unwritten(), 1u) << "a stake taken back before it was written leaves nothing";
        EXPECT_TRUE(other.Exec("ROLLBACK"));
    }
    // The waiting row has to go in before this one. Otherwise Flush would get the lower id and the
    // query below would list it ahead of Two pair.
    ASSERT_TRUE(store.Append(PokerHand("Ann", 4, 10, "Flush", 50, 5040)));
    EXPECT_TRUE(store.Keeping());
    EXPECT_EQ(Sqlite3(path, "SELECT result, money_after FROM hands ORDER BY id"),
              "Nothing|4990\nTwo pair|5000\nFlush|5040\n");
}

TEST(HistoryRows, EveryFieldReadsBackAsWritten) {
    TempFolder folder;
    // Neither 1/3 nor -0.1 has an exact binary form, so a value rounded on its way to the file
    // would not compare equal afterwards.
    HandRecord poker = PokerHand("Ann", 30, 50, "Jacks or Better", 50, 5000, 1.0 / 3.0, -0.1);
    HandRecord allChanged = PokerHand("Ann", 40, 200, "Royal Flush", 50000, 55000);
    allChanged.held = {};
    allChanged.finalCards = {134, 133, 132, 131, 124};
    // 1000 doubled puts 2000 at stake, and the win pays 4000.
    HandRecord doubled = BlackJackGame("Ann", 10, 1000, {.doubled = true}, kWin, 4000, 9000, 0.6180339887, 0.5);
    doubled.dealerCards = {81, 42, 64, 23};
    // 500 pays 1250 here: the stake back and 750 on top, three to two.
    HandRecord blackJack = BlackJackGame("Ann", 20, 500, {}, kPlayerBlackJack, 1250, 10250, 1.5, 1.5);
    blackJack.actions = "";
    blackJack.dealt = {134, 92, 104};
    blackJack.dealerCards = {92, 31};
    blackJack.playerCards = {134, 104};
    // Half of the 500 comes back, so the money goes from 55000 to 54750.
    HandRecord surrender = BlackJackGame("Ann", 50, 500, {.surrendered = true}, kSurrender, 250, 54750, -0.25);
    // This is -2147483658, ten below the smallest 32-bit integer, so a column or variable of that
    // width on the way would spoil it.
    HandRecord negativeMoney = PokerHand("Ann", 60, 10, "Nothing", 0, -2147483648LL - 10);

    HistoryStore store(folder.WithSlash());
    for (const HandRecord* row : {&poker, &allChanged, &doubled, &blackJack, &surrender, &negativeMoney})
        ASSERT_TRUE(store.Append(*row)) << store.Status().technical;

    // ReadHands gives rows by the time played, not by the order of writing: poker, at second 30,
    // was appended first but comes third, after the hands of seconds 10 and 20.
    const std::vector<HandRecord> expected = {doubled, blackJack, poker, allChanged, surrender, negativeMoney};
    EXPECT_EQ(store.ReadHands("Ann"), expected);
    // And so does a store opened anew on the file.
    HistoryStore again(folder.WithSlash());
    // The first store is still open here, so the second reads the file beside it.
    EXPECT_EQ(again.ReadHands("Ann"), expected);
}

// The file is a plain SQLite database: another program reads every column,
// the names as UTF-8 text, the other game's columns NULL.
TEST(HistoryRows, AnotherProgramReadsTheFileWithTheSqlite3Tool) {
    TempFolder folder;
    {
        HistoryStore store(folder.WithSlash());
        ASSERT_TRUE(store.Append(PokerHand("O'Brien \"Вася\"", 5, 50, "Jacks or Better", 50, 5000, 0.5, 0.25)));
        ASSERT_TRUE(store.Append(BlackJackGame("Ann", 9, 100, {.doubled = true}, kBust, 0, 4800)));
    }
    const std::string path = folder.File("history.sqlite");
    // quote() prints NULL as a bare word and text in quotes, so a missing value cannot pass for an
    // empty one. In the poker row the held 103 and 132 keep their places in the final cards, while
    // the other three are new.
    EXPECT_EQ(Sqlite3(path,
                      "SELECT player, played_at, game, bet, doubled, surrendered, dealt, quote(held), quote(actions), "
                      "quote(final_cards), quote(dealer_cards), quote(player_cards), result, paid, money_after, "
                      "quote(best_ev), quote(chosen_ev) FROM hands ORDER BY id"),
              "O'Brien \"Вася\"|2024-03-01T00:00:05Z|poker|50|0|0|94 103 132 21 52|'103 132'|NULL|"
              "'102 103 132 113 31'|NULL|NULL|Jacks or Better|50|5000|0.5|0.25\n"
              "Ann|2024-03-01T00:00:09Z|blackjack|100|1|0|94 71 62|NULL|'D'|NULL|'71 133'|'94 62 31'|bust|0|4800|"
              "NULL|NULL\n");
    // The hex shows the stored bytes whatever the terminal does with them: D092 is the two-byte
    // UTF-8 form of В, and 27 and 22 are the two kinds of quote mark, stored without any escaping.
    EXPECT_EQ(Sqlite3(path, "SELECT typeof(player), hex(player) FROM hands WHERE id = 1"),
              "text|4F27427269656E2022D092D0B0D181D18F22\n");
    EXPECT_EQ(Sqlite3(path, "PRAGMA integrity_check"), "ok\n");
}

TEST(HistoryRows, NamesAreValuesNeverSql) {
    // The list mixes quote marks, a whole SQL statement, LIKE wildcards, parameter marks, Cyrillic
    // and an empty name.
    const std::string names[] = {
        "O'Brien",
        "Robert'); DROP TABLE hands;--",
        "\"quoted\"",
        "Вася Пупкин",
        "Ёжик ёлкин",
        "back\\slash",
        "% _",
        "?1 :name @x $y",
        "",
    };
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    int second = 0;
    for (const std::string& name : names)
        ASSERT_TRUE(store.Append(PokerHand(name, ++second, 10, "Nothing", 0, 100))) << name;
    for (const std::string& name : names) {
        const auto rows = store.ReadHands(name);
        ASSERT_TRUE(rows.has_value()) << name;
        // Exactly one row: a name treated as a pattern could bring in others' rows.
        ASSERT_EQ(rows->size(), 1u) << name;
        EXPECT_EQ(rows->front().player, name);
    }
    // Compared byte for byte: no pattern, no case folding.
    EXPECT_EQ(store.ReadHands("%")->size(), 0u);
    EXPECT_EQ(store.ReadHands("вася пупкин")->size(), 0u);
    // SQLite's NOCASE folds ASCII letters alone, so the Cyrillic name above would not reveal it,
    // but this one would.
    EXPECT_EQ(store.ReadHands("o'brien")->size(), 0u);
    // Nine names, nine rows: the table outlived the name that asks to drop it.
    EXPECT_EQ(Sqlite3(folder.File("history.sqlite"), "SELECT count(*) FROM hands"), "9\n");
}

// What a store that keeps nothing reports, as one line: whether it keeps,
// its reason, whether a row went in, whether a row is there to read.
std::string Outcome(HistoryStore& store, const HandRecord& row) {
    // The append comes first, so the state and reason reported below are those after the attempt.
    // A row that did get in would also raise the count read next.
    const bool appended = store.Append(row);
    const auto rows = store.ReadHands(row.player);
    return std::string(store.Keeping() ? "keeping" : "off") + "|" + store.Status().reason + "|" +
           (appended ? "appended" : "not appended") + "|" +
           (rows ? std::to_string(rows->size()) + " rows" : "not read") + "|" +
           (store.Status().technical.empty() ? "no technical text" : "technical text");
}

// The modes are set by the test before the child starts, and outcome is the line that Outcome
// gives there.
struct UnwritableCase {
    const char* name;
    mode_t folderMode;
    std::optional<mode_t> fileMode;  // a history with one row of Ann's, or none
    std::string outcome;
};

// Run as an ordinary user (a child without root's powers), so that the
// permission bits count.
TEST(HistoryUnwritable, AFolderOrFileThatCannotBeWrittenIsReportedAndPlayGoesOn) {
    const std::string cannotOpen =
        "История не ведётся: файл history.sqlite нельзя открыть (нет доступа к файлу или к папке)";
    const std::string cannotWrite = "История не ведётся: файл history.sqlite нельзя записать (нет прав на запись)";
    // In the third case the file itself may be written, but WAL mode needs its companion files
    // beside the database and the folder does not let them be made. Mode 0700 shuts out users
    // other than the owner, so the last case needs a child that is not the folder's owner.
    const UnwritableCase cases[] = {
        {"a folder that may not be written, no history yet", 0555, std::nullopt,
         "off|" + cannotOpen + "|not appended|not read|technical text"},
        {"a history that may not be written", 0777, 0444,
         "off|" + cannotWrite + "|not appended|1 rows|technical text"},
        // Read as it stands: new hands are not kept, the old ones still shown.
        {"a history in a folder that may not be written", 0555, 0666,
         "off|" + cannotWrite + "|not appended|1 rows|technical text"},
        {"a folder that may not even be entered", 0700, std::nullopt,
         "off|" + cannotOpen + "|not appended|not read|technical text"},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File("history.sqlite");
        if (c.fileMode) {
            {
                // The history is made while the folder still allows it. Closing the last
                // connection moves the WAL's content into the main file, so Ann's row is there for
                // the child to read.
                HistoryStore store(folder.WithSlash());
                ASSERT_TRUE(store.Append(PokerHand("Ann", 1, 10, "Nothing", 0, 4990)));
            }
            ASSERT_EQ(chmod(path.c_str(), *c.fileMode), 0);
        }
        ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);
        // Taken after the modes are set and just before the child runs, so that any byte the
        // failing store changed shows in the comparison below.
        const testing::Bytes before = testing::ReadBytes(path);

        const bool existed = std::filesystem::exists(path);
        // The child hands its findings back as one string, and the comparing is done in this
        // process.
        const std::string outcome = testing::RunInChild([&] {
            HistoryStore store(folder.WithSlash());
            return Outcome(store, PokerHand("Ann", 2, 10, "Two pair", 20, 5000));
        });
        EXPECT_EQ(outcome, c.outcome);
        // A refused history must not leave a new file behind, nor make an old one disappear.
        EXPECT_EQ(std::filesystem::exists(path), existed);
        EXPECT_EQ(testing::ReadBytes(path), before);
    }
}

// Whatever stands there under the history's name and is no file is left as it is.
TEST(HistoryUnwritable, AFolderUnderTheHistorysNameIsNotOpenedNorMoved) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("history.sqlite"));
    HistoryStore store(folder.WithSlash());
    EXPECT_EQ(Outcome(store, PokerHand("Ann", 1, 10, "Nothing", 0, 4990)),
              "off|История не ведётся: файл history.sqlite нельзя открыть (нет доступа к файлу или к папке)|"
              "not appended|not read|technical text");
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("history.sqlite")));
    // One entry in the folder means that no journal, renamed copy or fresh database was put beside
    // the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A row the file does not take waits: the store says why, and it is written,
// in its place, with the next row the file takes.
TEST(HistoryUnwritable, ARowNotTakenWaitsAndGoesInItsPlaceWithTheNext) {
    TempFolder folder;
    // The size limit and the ignored signal apply to a whole process, so a child takes them and
    // the other tests are not affected.
    const std::string outcome = testing::RunInChild(
        [&] {
            // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error
            // that SQLite can report.
            signal(SIGXFSZ, SIG_IGN);
            HistoryStore store(folder.WithSlash());
            std::string all = store.Append(PokerHand("Ann", 1, 10, "Nothing", 0, 4990)) ? "first kept|" : "first lost|";
            // No file may grow past its first byte: the journal cannot take the row.
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Just the soft limit is lowered. The hard one stays, so the old value can be put back
            // without special rights.
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = 1;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("<no limit>");
            all += store.Append(PokerHand("Ann", 2, 10, "Two pair", 20, 5000)) ? "second kept|" : "second waits|";
            all += std::string(store.Keeping() ? "keeping|" : "off|") + store.Status().reason + "|";
            all += std::to_string(store.Unwritten()) + " waiting|";
            limit.rlim_cur = unlimited;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("<no limit lifted>");
            all += store.Append(PokerHand("Ann", 3, 10, "Flush", 50, 5040)) ? "third kept|" : "third lost|";
            all += std::string(store.Keeping() ? "keeping|" : "off|") + store.Status().reason + "|";
            // If the rows cannot be read, nothing is added here and the comparison below fails.
            for (const HandRecord& row : store.ReadHands("Ann").value_or(std::vector<HandRecord>{}))
                all += row.result + ",";
            return all;
        },
        {.dropRoot = false});
    // The two bars after the second keeping enclose an empty reason: once the waiting row is
    // written, the store drops its complaint.
    EXPECT_EQ(outcome,
              "first kept|second waits|off|История не ведётся: файл history.sqlite нельзя записать (ошибка чтения или "
              "записи диска)|1 waiting|third kept|keeping||Nothing,Two pair,Flush,");
}

}  // namespace
}  // namespace zolvena::history
