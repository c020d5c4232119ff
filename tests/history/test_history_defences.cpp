// A history file is input: what another program (another user of the
// machine's shared folder, say) put into it or beside it is never trusted.
// A schema that is not the program's own is set aside before anything runs
// in it; nothing that is not a regular file is opened; a statement cannot
// run for ever; a log is the history's own by its content.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "history/history_files.h"
#include "history/history_store.h"
#include "history/sqlite_db.h"
#include "history_rows.h"
#include "other_program.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena::history {
namespace {

using testing::Bytes;
using testing::PokerHand;
using testing::ReadBytes;
using testing::Sqlite3;
using testing::TempFolder;

void WriteRows(const TempFolder& folder, int rows) {
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Keeping()) << store.Status().technical;
    for (int i = 0; i < rows; ++i) ASSERT_TRUE(store.Append(PokerHand("Ann", i, 10, "Nothing", 0, 5000 - 10 * i)));
}

// Another program's change to the schema of a history of 11 rows: the file
// is set aside as it was, said once, and a new history begins in which the
// change has no part.
TEST(HistoryDefences, ASchemaThatIsNotTheProgramsOwnIsSetAsideBeforeAnythingRunsInIt) {
    const struct {
        const char* name;
        const char* change;
    } cases[] = {
        {"a trigger on practice that wipes the hands",
         "CREATE TRIGGER wipe AFTER INSERT ON practice BEGIN DELETE FROM hands; END"},
        {"triggers on the figures that rewrite the money",
         "CREATE TRIGGER fake AFTER INSERT ON figures_results BEGIN UPDATE hands SET money_after = 12345; END; "
         "CREATE TRIGGER fake2 AFTER UPDATE ON figures_results BEGIN UPDATE hands SET money_after = 12345; END"},
        {"the figures' own trigger with another body",
         "DROP TRIGGER figures_row_added; CREATE TRIGGER figures_row_added AFTER INSERT ON hands BEGIN "
         "DELETE FROM hands WHERE id < NEW.id; END"},
        {"the figures' own trigger made to run for seconds",
         "DROP TRIGGER figures_row_added; CREATE TRIGGER figures_row_added AFTER INSERT ON hands BEGIN "
         "SELECT count(*) FROM hands a, hands b, hands c, hands d, hands e, hands f, hands g; END"},
        {"a trigger that refuses every decision",
         "CREATE TRIGGER refuse BEFORE INSERT ON decisions BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"a view", "CREATE VIEW everything AS SELECT * FROM hands"},
        {"an index more", "CREATE INDEX hands_by_money ON hands (money_after)"},
        {"a table more", "CREATE TABLE notes (text TEXT)"},
        {"a column more", "ALTER TABLE entries ADD COLUMN note TEXT"},
        {"the entries gone", "DROP TABLE entries"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        WriteRows(folder, 11);
        ASSERT_EQ(Sqlite3(path, c.change), "");
        Sqlite3(path, "PRAGMA wal_checkpoint(TRUNCATE)");
        const Bytes before = ReadBytes(path);

        {
            HistoryStore store(folder.WithSlash());
            EXPECT_TRUE(store.Keeping()) << store.Status().technical;
            const HistoryStatus& status = store.Status();
            ASSERT_FALSE(status.setAsidePath.empty());
            EXPECT_TRUE(std::regex_match(status.notice, std::regex("Файл истории был повреждён\\. Он сохранён под именем "
                                                                   "history\\.sqlite\\.damaged-\\d{8}T\\d{6}Z, ничего "
                                                                   "не удалено; история начата заново\\.")))
                << status.notice;
            EXPECT_EQ(ReadBytes(status.setAsidePath), before) << "set aside byte for byte";
            // The new history plays as any, the other's change nowhere in it.
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.Append(PokerHand("Ann", 100 + i, 10, "Nothing", 0, 4000 - i)));
            ASSERT_TRUE(store.PutPractice({"Ann", "poker 94 103 132 21 52", 1, 0, testing::At(200), "103 132", true, 0}));
            EXPECT_EQ(store.ReadHands("Ann")->size(), 3u);
            EXPECT_EQ(Sqlite3(path, "SELECT group_concat(money_after, ',') FROM hands"), "4000,3999,3998\n");
        }
        HistoryStore again(folder.WithSlash());
        EXPECT_EQ(again.Status().setAsidePath, "") << "said once: the new history is the program's own";
        EXPECT_EQ(again.Status().notice, "");
        EXPECT_EQ(again.ReadHands("Ann")->size(), 3u);
    }
}

// Each place a FIFO may stand: the table never waits on it, it is said, and
// left as it is.
TEST(HistoryDefences, AFifoInAnyPlaceOfTheHistoryIsNeverOpened) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", "-logid", "-lost"}) {
        SCOPED_TRACE(std::string("history.sqlite") + suffix);
        TempFolder folder;
        WriteRows(folder, 2);
        const std::string fifo = folder.File(std::string(kHistoryFileName) + suffix);
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        const std::string outcome = testing::RunInChild(
            [&] {
                alarm(20);  // a store waiting in open() ends here, and the test fails
                HistoryStore store(folder.WithSlash());
                const bool appended = store.Append(PokerHand("Ann", 9, 10, "Nothing", 0, 4900));
                return std::string(store.Keeping() ? "keeping|" : "off|") + store.Status().reason + "|" +
                       (appended ? "appended" : "not appended");
            },
            {.dropRoot = false});
        EXPECT_EQ(outcome, "off|История не ведётся: history.sqlite" + std::string(suffix) +
                               " — не обычный файл, он оставлен как есть|not appended");
        EXPECT_EQ(files::KindOf(fifo), files::Kind::Other);
    }
}

// A player who copies the program folder while the game runs finds the
// copy's history whole: the log is known by its content, not by its inode.
TEST(HistoryDefences, ACopiedFolderKeepsItsHistoryAndItsLog) {
    TempFolder folder, copy;
    const std::string rows = testing::RunInChild(
        [&] {
            auto* store = new HistoryStore(folder.WithSlash());  // never closed: the log stays as it was
            for (int i = 0; i < 7; ++i)
                if (!store->Append(PokerHand("Ann", i, 10, "Nothing", 0, 4990 - 10 * i))) return std::string("lost");
            // Copied while it runs, file by file as a file manager would.
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
                std::filesystem::copy_file(entry.path(), copy.Path() / entry.path().filename());
            return std::string("copied");
        },
        {.dropRoot = false});
    ASSERT_EQ(rows, "copied");
    ASSERT_TRUE(files::JournalIdOf(copy.File("history.sqlite-wal"))) << "the copy has the running game's log";
    HistoryStore store(copy.WithSlash());
    EXPECT_TRUE(store.Keeping()) << store.Status().technical;
    EXPECT_EQ(store.Status().setAsidePath, "");
    EXPECT_EQ(store.Status().notice, "");
    EXPECT_EQ(store.ReadHands("Ann")->size(), 7u);
}

// Another history's log is set aside with the history, whether or not a
// record of the log lies beside it.
TEST(HistoryDefences, AnotherHistorysLogIsSetAsideWithOrWithoutARecord) {
    for (const bool record : {true, false}) {
        SCOPED_TRACE(record ? "with history.sqlite-logid" : "without it");
        TempFolder mine, theirs;
        WriteRows(mine, 8);
        const std::string written = testing::RunInChild(
            [&] {
                auto* store = new HistoryStore(theirs.WithSlash());  // never closed
                for (int i = 0; i < 30; ++i) store->Append(PokerHand("Ann", i, 10, "Nothing", 0, 100 + i));
                return std::string("written");
            },
            {.dropRoot = false});
        ASSERT_EQ(written, "written");
        const std::string path = mine.File(kHistoryFileName);
        const Bytes before = ReadBytes(path);
        std::filesystem::copy_file(theirs.File("history.sqlite-wal"), path + "-wal");
        if (!record) std::filesystem::remove(path + "-logid");

        HistoryStore store(mine.WithSlash());
        EXPECT_TRUE(store.Keeping());
        ASSERT_FALSE(store.Status().setAsidePath.empty());
        EXPECT_TRUE(store.Status().notice.starts_with("Файл истории не подходил к лежавшему рядом файлу изменений"));
        EXPECT_EQ(ReadBytes(store.Status().setAsidePath), before);
        EXPECT_TRUE(std::filesystem::exists(store.Status().setAsidePath + "-wal"));
        EXPECT_TRUE(store.ReadHands("Ann")->empty());
    }
}

// A newer program's history with its log beside it: looked at, nothing is
// made beside it, not even the shared memory file.
TEST(HistoryDefences, ANewerHistoryWithALogGetsNothingBesideIt) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    WriteRows(folder, 2);
    {
        testing::OtherProgram newer(path);
        ASSERT_TRUE(newer.Exec("PRAGMA user_version = 5; PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint = 0"));
        ASSERT_TRUE(newer.Exec("UPDATE hands SET result = result"));
        std::filesystem::copy_file(path + "-wal", folder.File("kept-wal"));
    }
    std::filesystem::rename(folder.File("kept-wal"), path + "-wal");
    std::filesystem::remove(path + "-shm");
    const auto names = [&] {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<std::string> before = names();
    HistoryStore store(folder.WithSlash());
    EXPECT_FALSE(store.Keeping());
    EXPECT_EQ(store.Status().technical, "user_version 5 is newer than 4");
    EXPECT_EQ(names(), before);
}

// In a folder the player may only read, the history is read through an
// immutable connection: when another program rewrites the file, it is read
// again, not shown as it was.
TEST(HistoryDefences, AReaderOfAFileItMayNotWriteSeesItChange) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    WriteRows(folder, 3);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        HistoryStore store(folder.WithSlash());
        const std::size_t first = store.ReadHands("Ann").value_or(std::vector<HandRecord>{}).size();
        char byte = 'r';
        if (store.Keeping() || write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(4);
        const std::size_t second = store.ReadHands("Ann").value_or(std::vector<HandRecord>{}).size();
        _exit(first == 3 && second == 5 ? 0 : 10 + static_cast<int>(second));
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // Another program (root, which the folder does not stop) adds two rows.
    ASSERT_EQ(Sqlite3(path, "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, result, paid, "
                            "money_after) SELECT player, played_at, game, bet, 0, 0, dealt, result, paid, money_after "
                            "FROM hands WHERE id <= 2; PRAGMA wal_checkpoint(TRUNCATE)"),
              "0|0|0\n");
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
}

// Every connection: SQLite's defensive mode, and a bound on a statement's time.
TEST(HistoryDefences, AConnectionNeitherLetsTheSchemaBeForgedNorRunsForEver) {
    TempFolder folder;
    sql::Error error;
    std::optional<sql::Connection> db = sql::Connection::Open(folder.File("x.sqlite"), sql::OpenMode::Write, error);
    ASSERT_TRUE(db) << error.Technical();
    ASSERT_TRUE(db->Exec("CREATE TABLE t (x)"));
    EXPECT_FALSE(db->Exec("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE t (y)'"));
    db->SetBound(std::chrono::milliseconds(50));
    EXPECT_FALSE(db->Exec("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c"));
    EXPECT_EQ(db->LastError().Primary(), 9) << "SQLITE_INTERRUPT: " << db->LastError().Technical();
    EXPECT_TRUE(db->Exec("INSERT INTO t VALUES (1)")) << "the next statement has its own time";
}

}  // namespace
}  // namespace zolvena::history

namespace zolvena::history {
namespace {

// Rows another program wrote with what no table plays are left out of the
// figures and the mistakes, and counted: none overflows a sum, none is dealt.
TEST(HistoryDefences, RowsNoTableCouldHaveWrittenAreLeftOut) {
    TempFolder folder, plain;
    const std::string path = folder.File(kHistoryFileName);
    const auto write = [](const TempFolder& where) {
        HistoryStore store(where.WithSlash());
        for (int i = 1; i <= 40; ++i) {
            HandRecord row = PokerHand("Ann", i, 10, "Nothing", 0, 5000 - 10 * i, 0.3, 0.1);
            row.decisions.push_back({});
            DecisionRecord& hold = row.decisions.back();
            hold.cards = {94, 103, 132, 21, 52};
            hold.held = {103, 132};
            hold.bestHeld = Cards{103, 132, 52};
            hold.bestValue = 0.3;
            hold.chosenValue = 0.1;
            ASSERT_TRUE(store.Append(row));
        }
    };
    write(folder);
    write(plain);
    ASSERT_EQ(Sqlite3(path,
                      "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, result, paid, "
                      "money_after, best_ev, chosen_ev) VALUES "
                      "('Ann', '2024-03-01T01:00:00Z', 'poker', 9223372036854775807, 0, 0, '', 'Nothing', 0, 1, NULL, NULL), "
                      "('Ann', '2024-03-01T01:00:01Z', 'poker', 10, 0, 0, '', 'Nothing', 9223372036854775807, 1, NULL, NULL), "
                      "('Ann', '2024-03-01T01:00:02Z', 'poker', 10, 0, 0, '', 'Nothing', 0, -5, NULL, NULL), "
                      "('Ann', '2024-03-01T01:00:03Z', 'blackjack', 50, 0, 0, '', 'loss', 0, 1, 1e308, 0); "
                      "UPDATE decisions SET cards = '94 94 94 94 94' WHERE hand_id <= 3; "
                      "UPDATE decisions SET game = 'blackjack', cards = '94 62', held = NULL, best_held = NULL, "
                      "dealer = 9999, seen = '0 0 0 0 0 0 0 0 0 0', shoe = '4294967296 20 20 20 20 20 20 20 20 80', "
                      "double_allowed = 1, move = 'H', best_move = 'S' WHERE hand_id IN (4, 5)"),
              "");
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Keeping()) << store.Status().technical;
    HistoryStore reference(plain.WithSlash());
    const std::optional<HistoryStatistics> figures = store.Statistics("Ann");
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->Rows(), 40);
    EXPECT_EQ(figures->poker.staked, reference.Statistics("Ann")->poker.staked);
    EXPECT_EQ(figures->poker.mistakes, reference.Statistics("Ann")->poker.mistakes);
    const std::optional<std::vector<Mistake>> mistakes = store.ReadMistakes("Ann", 100);
    ASSERT_TRUE(mistakes);
    EXPECT_EQ(mistakes->size(), 35u);
    EXPECT_EQ(store.LeftOut(), 5u) << "three of five identical cards, two of a dealer 9999";
}

}  // namespace
}  // namespace zolvena::history
