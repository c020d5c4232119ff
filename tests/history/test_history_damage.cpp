// A damaged history is moved aside with every byte of it and a fresh one
// begun; a history of a newer program is left alone.

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <functional>
#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history/set_aside.h"
#include "history_rows.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena::history {
namespace {

using testing::Bytes;
using testing::PokerHand;
using testing::ReadBytes;
using testing::Sqlite3;
using testing::TempFolder;
using testing::WriteBytes;

// Seeded, so a count and seed give the same bytes on every run and a failure can be repeated. Each
// 32-bit draw is cut to its low eight bits.
Bytes RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// A real history of `rows` rows of Ann's, closed, so that all of it is in the main file.
void WriteHistory(const TempFolder& folder, int rows) {
    // The store is a local, closed when this function returns; callers edit the file's bytes
    // straight afterwards and rely on that.
    HistoryStore store(folder.WithSlash());
    // A failed ASSERT leaves only this helper, not the test that called it. Money falls by 10 a
    // row: 5000 for row 0, 4970 for row 3.
    for (int i = 0; i < rows; ++i) ASSERT_TRUE(store.Append(PokerHand("Ann", i, 10, "Nothing", 0, 5000 - 10 * i)));
}

// Directory order is unspecified, so the names are sorted to compare with a literal list. The
// listing doesn't descend into subfolders.
std::vector<std::string> FolderNames(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// `make` gets an empty folder and leaves the damaged history in it. It returns nothing because
// gtest's ASSERT macros need a void function.
struct DamageCase {
    const char* name;
    std::function<void(const TempFolder&)> make;
};

TEST(HistoryDamage, ADamagedFileIsSetAsideWholeAndAFreshOneBegun) {
    const DamageCase cases[] = {
        {"random bytes",
         [](const TempFolder& folder) { WriteBytes(folder.File("history.sqlite"), RandomBytes(5000, 1)); }},
        {"random bytes with a journal and shared memory beside them",
         [](const TempFolder& folder) {
             // Three different seeds, so that one file's content turning up under another's name
             // would show in the comparison.
             WriteBytes(folder.File("history.sqlite"), RandomBytes(8192, 2));
             WriteBytes(folder.File("history.sqlite-wal"), RandomBytes(4000, 3));
             WriteBytes(folder.File("history.sqlite-shm"), RandomBytes(32768, 4));
         }},
        {"a history cut in half",
         [](const TempFolder& folder) {
             WriteHistory(folder, 400);
             const std::string path = folder.File("history.sqlite");
             Bytes bytes = ReadBytes(path);
             // More than eight pages of 4096 bytes, so the half that is kept still holds SQLite's
             // header and over four pages. Nine pages, 36864 bytes, would become 18432: four and a
             // half.
             ASSERT_GT(bytes.size(), 8u * 4096);
             bytes.resize(bytes.size() / 2);
             WriteBytes(path, bytes);
         }},
        {"a history short of its last pages",
         [](const TempFolder& folder) {
             WriteHistory(folder, 400);
             const std::string path = folder.File("history.sqlite");
             Bytes bytes = ReadBytes(path);
             // The header still tells of the pages cut off here. The 400 rows, as in the case
             // above, make the file long enough for the unsigned subtraction not to wrap.
             bytes.resize(bytes.size() - 2 * 4096);
             WriteBytes(path, bytes);
         }},
        {"a history whose count of free pages is wrong, which only the check finds",
         [](const TempFolder& folder) {
             WriteHistory(folder, 50);
             const std::string path = folder.File("history.sqlite");
             Bytes bytes = ReadBytes(path);
             // Offset 39 is the lowest of the count's four bytes, so the count reads 5 when the
             // three above it are zero.
             bytes[39] = 5;  // the header's big-endian count of free pages, at offset 36
             WriteBytes(path, bytes);
             // Shows that a plain query still returns all the rows, so this damage can't be
             // noticed by reading the hands alone.
             ASSERT_EQ(Sqlite3(path, "SELECT count(*) FROM hands"), "50\n");
         }},
        {"a history cut in half after a crash left its journal beside it",
         [](const TempFolder& folder) {
             WriteHistory(folder, 400);
             // The child reports through its returned text, which the parent checks below.
             const std::string crashed = testing::RunInChild(
                 [&] {
                     // Never closed: the row stays in the journal, as after a crash.
                     auto* store = new HistoryStore(folder.WithSlash());
                     return std::string(store->Append(PokerHand("Ann", 500, 10, "Flush", 50, 5040)) ? "kept" : "lost");
                 },
                 {.dropRoot = false});
             ASSERT_EQ(crashed, "kept");
             const std::string path = folder.File("history.sqlite");
             // Without a journal left behind, this would only repeat the plain case of a file cut
             // in half.
             ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
             Bytes bytes = ReadBytes(path);
             bytes.resize(bytes.size() / 2);
             WriteBytes(path, bytes);
         }},
        {"another program's database",
         [](const TempFolder& folder) {
             // A sound SQLite file whose user_version is still the default 0; only its tables show
             // that it is no history. Neither statement prints anything, hence the empty output
             // expected.
             ASSERT_EQ(Sqlite3(folder.File("history.sqlite"), "CREATE TABLE scores (name TEXT, points INTEGER); "
                                                              "INSERT INTO scores VALUES ('Ann', 3)"),
                       "");
         }},
        {"a version 1 history of another shape",
         [](const TempFolder& folder) {
             // The version number is a known one but the columns are not, so the number alone must
             // not be enough to accept a file.
             ASSERT_EQ(Sqlite3(folder.File("history.sqlite"),
                               "CREATE TABLE hands (id INTEGER PRIMARY KEY, player TEXT, won INTEGER); "
                               "INSERT INTO hands (player, won) VALUES ('Ann', 1); PRAGMA user_version = 1"),
                       "");
         }},
        {"a version 2 history whose figures' triggers are gone",
         [](const TempFolder& folder) {
             WriteHistory(folder, 3);
             // The rows and the version number stay as they were. Only the trigger is missing, so
             // the store has to check more than the tables.
             ASSERT_EQ(Sqlite3(folder.File("history.sqlite"), "DROP TRIGGER figures_row_removed"), "");
         }},
        {"a version 2 history whose figures are of another shape",
         [](const TempFolder& folder) {
             WriteHistory(folder, 3);
             ASSERT_EQ(Sqlite3(folder.File("history.sqlite"), "ALTER TABLE figures_totals DROP COLUMN luck"), "");
         }},
        {"a negative version",
         [](const TempFolder& folder) {
             WriteHistory(folder, 3);
             // Leaving WAL mode puts everything into the main file and prints "delete"; setting
             // the version prints nothing. user_version is a signed number, so -1 is stored as it
             // is.
             ASSERT_EQ(Sqlite3(folder.File("history.sqlite"), "PRAGMA journal_mode = DELETE; PRAGMA user_version = -1"),
                       "delete\n");
         }},
    };
    // No number may follow the time here: each case has a new folder, where the plain name is
    // free.
    const std::regex setAsideName(R"(history\.sqlite\.damaged-\d{8}T\d{6}Z)");
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        c.make(folder);
        // An ASSERT that fails inside `make` returns only from the lambda. Without this the loop
        // would go on with a folder half prepared.
        if (::testing::Test::HasFatalFailure()) return;
        const std::string path = folder.File("history.sqlite");
        // Keyed by suffix and read before the store opens, since its constructor already moves the
        // files.
        std::map<std::string, Bytes> before;
        for (const char* suffix : {"", "-wal"})
            if (std::filesystem::exists(path + suffix)) before[suffix] = ReadBytes(path + suffix);
        // Not the shared memory file: SQLite's index of the journal, which it may rebuild.

        HistoryStore store(folder.WithSlash());
        EXPECT_TRUE(store.Keeping()) << store.Status().reason << " / " << store.Status().technical;
        const std::string moved = store.Status().setAsidePath;
        EXPECT_EQ(std::filesystem::path(moved).parent_path(), folder.Path());
        EXPECT_TRUE(std::regex_match(std::filesystem::path(moved).filename().string(), setAsideName)) << moved;
        // SQLite finds a journal by the database's name plus "-wal", so the journal has to move
        // under the same new name. Left behind, it would lie beside the fresh history.
        for (const auto& [suffix, bytes] : before) EXPECT_EQ(ReadBytes(moved + suffix), bytes) << suffix;

        // No rows are carried over, even where they could still be read, as with the 50 hands
        // under a wrong count of free pages.
        EXPECT_EQ(store.ReadHands("Ann")->size(), 0u);
        EXPECT_TRUE(store.Append(PokerHand("Ann", 1, 10, "Two pair", 20, 5010)));
        EXPECT_EQ(store.ReadHands("Ann")->size(), 1u);
        EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
    }
}

// Names already taken, by earlier damaged files or by anything else, are
// never written over, nor given a journal that is not its own: the next free
// number follows the time.
TEST(HistoryDamage, AnEarlierSetAsideFileIsNeverWrittenOver) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    // Whatever second the store reads from the clock, its plain name is taken
    // by a file and "-2" by a journal alone.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::map<std::string, Bytes> decoys;
    // Seven seconds are covered, from one before `now` to five after, because the clock runs on
    // while the three rounds below are played.
    for (int s = -1; s <= 5; ++s) {
        std::string stamp;
        for (const char c : UtcText(now + std::chrono::seconds{s}))
            if (c != '-' && c != ':') stamp += c;
        const std::string base = path + ".damaged-" + stamp;
        // The last byte runs from 'a' at s = -1 to 'g' at s = 5, so no two of these decoys are
        // alike.
        decoys[base] = Bytes{'d', 'e', 'c', 'o', 'y', static_cast<std::uint8_t>('a' + s + 1)};
        // No database has this name, only a journal. A file moved to "-2" would be paired with it
        // by SQLite, so the name must count as taken.
        decoys[base + "-2-wal"] = Bytes{'w', 'a', 'l', static_cast<std::uint8_t>('a' + s + 1)};
    }
    for (const auto& [name, bytes] : decoys) WriteBytes(name, bytes);

    std::vector<std::string> moved;
    std::vector<Bytes> damaged;
    for (unsigned round = 0; round < 3; ++round) {
        // Length and seed both change with the round, 3000 bytes from seed 10 up to 3002 from seed
        // 12, so the moved files can be told apart.
        damaged.push_back(RandomBytes(3000 + round, 10 + round));
        // Overwrites the fresh history the round before began; that store was closed at the end of
        // its iteration.
        WriteBytes(path, damaged.back());
        HistoryStore store(folder.WithSlash());
        ASSERT_TRUE(store.Keeping()) << store.Status().technical;
        moved.push_back(store.Status().setAsidePath);
    }
    EXPECT_EQ(std::set<std::string>(moved.begin(), moved.end()).size(), 3u);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(decoys.count(moved[i]), 0u) << moved[i];
        // The first free number is 3. Rounds falling within the same second go on to 4 and 5.
        EXPECT_TRUE(std::regex_match(moved[i], std::regex(".*damaged-\\d{8}T\\d{6}Z-[3-9]"))) << moved[i];
        EXPECT_EQ(ReadBytes(moved[i]), damaged[i]);
        // The damaged files had no companions, so one found here would belong to something else.
        for (const char* companion : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(std::filesystem::exists(moved[i] + companion)) << moved[i] << companion;
    }
    for (const auto& [name, bytes] : decoys) EXPECT_EQ(ReadBytes(name), bytes) << name;
}

// Another copy of the game moved the damaged file and began a fresh one
// after this copy looked: the fresh one stays where it is.
TEST(HistoryDamage, AFileReplacedSinceItWasLookedAtIsNotMoved) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    WriteBytes(path, RandomBytes(4096, 7));
    // Taken before the swap below, so that it is out of date by the time SetAside gets it.
    const FileIdentity looked = IdentityOf(path);
    ASSERT_TRUE(looked.exists);
    // Renamed rather than deleted: the old file still exists, so the one written next at this path
    // is certainly a different file.
    std::filesystem::rename(path, path + ".elsewhere");
    WriteHistory(folder, 1);
    const Bytes fresh = ReadBytes(path);

    const SetAsideResult result = SetAside(path, looked, std::chrono::floor<std::chrono::seconds>(
                                                             std::chrono::system_clock::now()));
    EXPECT_EQ(result.kind, SetAsideResult::Kind::Replaced);
    EXPECT_EQ(ReadBytes(path), fresh);
    // No ".damaged-" name appears, so nothing was moved under another name either.
    EXPECT_EQ(FolderNames(folder),
              (std::vector<std::string>{"history.sqlite", "history.sqlite-logid", "history.sqlite-lost", "history.sqlite.elsewhere"}));
}

// A newer program's history may hold what this one cannot read: it is
// neither moved nor written, and the store says so.
TEST(HistoryNewer, ANewerVersionIsLeftAloneAndNotWritten) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    WriteHistory(folder, 2);
    // Version 5 is just one above the newest known, 4. Leaving WAL mode first puts the whole
    // history in the main file, so comparing that file's bytes covers all of it.
    ASSERT_EQ(Sqlite3(path, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 5"), "delete\n");
    const Bytes before = ReadBytes(path);

    HistoryStore store(folder.WithSlash());
    EXPECT_FALSE(store.Keeping());
    EXPECT_EQ(store.Status().reason,
              "История не ведётся: файл history.sqlite записан более новой версией игры, он оставлен как есть");
    EXPECT_EQ(store.Status().technical, "user_version 5 is newer than 4");
    EXPECT_EQ(store.Status().setAsidePath, "");
    EXPECT_FALSE(store.Append(PokerHand("Ann", 5, 10, "Nothing", 0, 4980)));
    // No value, rather than an empty list: a history that can't be read must not look like a
    // player without hands.
    EXPECT_EQ(store.ReadHands("Ann"), std::nullopt);
    EXPECT_EQ(store.Statistics("Ann"), std::nullopt);
    // Compared after the refused append and the reads, so that those are covered as well as the
    // opening.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"history.sqlite", "history.sqlite-logid", "history.sqlite-lost"}));
}

// Looked at, a newer program's history in WAL mode gains no journal nor
// shared memory file beside it: nothing is created to look.
TEST(HistoryNewer, ANewerVersionInWalModeIsLookedAtWithoutCreatingAnything) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    WriteHistory(folder, 2);
    ASSERT_EQ(Sqlite3(path, "PRAGMA user_version = 5; PRAGMA journal_mode"), "wal\n");
    // Closing the last connection removed the journal, so one found later would have been created
    // by the store's look.
    ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
    const Bytes before = ReadBytes(path);
    HistoryStore store(folder.WithSlash());
    EXPECT_FALSE(store.Keeping());
    EXPECT_EQ(store.Status().technical, "user_version 5 is newer than 4");
    EXPECT_EQ(ReadBytes(path), before);
    // Checked while the store is still alive, because SQLite may delete the journal and shared
    // memory files on closing and so hide that they were made.
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"history.sqlite", "history.sqlite-logid", "history.sqlite-lost"}));
}

}  // namespace
}  // namespace zolvena::history
