// The files beside the history: what each is before anything opens it, the
// count of what was lost, and the log's generation by its content.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "history/history_files.h"
#include "other_program.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena::history::files {
namespace {

using testing::TempFolder;

// Checks what is kept beside a history database: the "-lost" counts, the "-wal" log, and the
// record that says which log belongs to it. Counts are first parsed strictly from text, then added
// up in a file reserved beforehand. Paths are classed by kind before they are read or written. A
// log is judged by comparing the id in its header with the record last written for that database;
// that test is one sequence, its later checks relying on the logs and ids left by earlier steps.
TEST(HistoryFiles, TheLostCountsAreReadStrictly) {
    const struct {
        const char* text;
        // Empty when the text is refused as a whole. A billion is still taken and one more is not;
        // 18446744073709551613 is 2^64 - 3, which would turn into -3 if it wrapped into a signed
        // 64-bit number.
        std::optional<Lost> read;
    } cases[] = {
        {"3 1\n", Lost{3, 1}},
        {"3\n", Lost{3, 0}},  // a program of before wrote the rows alone
        {"0 0                                \n", Lost{0, 0}},
        {"1000000000 2", Lost{1000000000, 2}},
        {"-3 -2\n", std::nullopt},
        {"18446744073709551613\n", std::nullopt},
        {"1000000001 0\n", std::nullopt},
        {"3 x\n", std::nullopt},
        {"3 1 4\n", std::nullopt},
        {"+3\n", std::nullopt},
        {"0x10\n", std::nullopt},
        {"", std::nullopt},
        {"три\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLost(c.text), c.read);
    }
}

TEST(HistoryFiles, CountsLostAreAddedUpAndClearedInPlace) {
    TempFolder folder;
    const std::string database = folder.File("history.sqlite");
    // The file has to exist at its full size before anything is lost, because later writes must
    // need no new space.
    ASSERT_TRUE(ReserveLost(database));
    struct stat reserved {};
    ASSERT_EQ(stat((database + "-lost").c_str(), &reserved), 0);
    ASSERT_TRUE(AddLost(database, {2, 1}));
    // Adds to the stored counts field by field: {2, 1} and {4, 0} make {6, 1}.
    ASSERT_TRUE(AddLost(database, {4, 0}));
    Lost lost;
    ASSERT_EQ(ReadLost(database, lost), LostRead::Read);
    EXPECT_EQ(lost, (Lost{6, 1}));
    struct stat after {};
    ASSERT_EQ(stat((database + "-lost").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, reserved.st_ino) << "written over its own bytes: a full disk still takes it";
    EXPECT_EQ(after.st_size, reserved.st_size);
    ASSERT_TRUE(ClearLost(database));
    ASSERT_EQ(ReadLost(database, lost), LostRead::Read);
    EXPECT_EQ(lost, (Lost{0, 0}));
    // Malformed counts must come back as Unreadable, so that they are not mistaken for a count of
    // zero.
    std::ofstream(database + "-lost", std::ios::trunc) << "-3 -2\n";
    EXPECT_EQ(ReadLost(database, lost), LostRead::Unreadable);
}

TEST(HistoryFiles, WhatAPathIsIsToldWithoutOpeningIt) {
    TempFolder folder;
    const std::string fifo = folder.File("fifo"), dir = folder.File("dir"), file = folder.File("file");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    std::ofstream(file) << "x";
    std::filesystem::create_symlink(file, folder.File("link"));
    std::filesystem::create_symlink(folder.File("nowhere"), folder.File("dangling"));
    EXPECT_EQ(KindOf(fifo), Kind::Other);
    EXPECT_EQ(KindOf(dir), Kind::Other);
    EXPECT_EQ(KindOf(file), Kind::Regular);
    EXPECT_EQ(KindOf(folder.File("link")), Kind::Regular);
    // A link to nothing still occupies its name, so it is Other and not Missing; a link to a file
    // takes the kind of its target.
    EXPECT_EQ(KindOf(folder.File("dangling")), Kind::Other);
    EXPECT_EQ(KindOf(folder.File("missing")), Kind::Missing);
    // Reading a FIFO neither waits for a writer nor takes it for a file.
    const std::string read = testing::RunInChild(
        [&] {
            // If the open blocked on the FIFO, SIGALRM would end this child after ten seconds
            // instead of leaving the whole test hanging.
            alarm(10);
            return ReadRegular(fifo, 100) ? std::string("read") : std::string("refused");
        },
        {.dropRoot = false});
    EXPECT_EQ(read, "refused");
    EXPECT_FALSE(WriteWhole(fifo, "none\n"));
    EXPECT_EQ(KindOf(fifo), Kind::Other) << "left as it is";
}

// The log's generation is in its header: a copy has the same, a restart of
// the log counts salt-1 up by one, and another history's log is another.
TEST(HistoryFiles, ALogIsKnownByItsGenerationWhereverItLies) {
    TempFolder folder, other;
    const std::string database = folder.File("history.sqlite");
    testing::OtherProgram writer(database);
    // With automatic checkpoints off, the log starts over only where the test asks. The writer
    // stays open throughout, since SQLite folds in and removes the log when the last connection
    // closes.
    ASSERT_TRUE(writer.Exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x); "
                            "INSERT INTO t VALUES (1)"));
    const std::optional<JournalId> first = JournalIdOf(database + "-wal");
    ASSERT_TRUE(first);
    std::filesystem::copy_file(database + "-wal", other.File("copy-wal"));
    EXPECT_EQ(JournalIdOf(other.File("copy-wal")), first) << "a copy is the same log";

    // RESTART only lets the next writer begin the log again; the INSERT is what puts the new
    // header into the file.
    ASSERT_TRUE(writer.Exec("PRAGMA wal_checkpoint(RESTART); INSERT INTO t VALUES (2)"));
    const std::optional<JournalId> next = JournalIdOf(database + "-wal");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->salt1, first->salt1 + 1);

    // The record is deliberately one generation behind the log on disk.
    WriteLogRecord(database, first);
    EXPECT_TRUE(JournalIsOurs(database, ReadLogRecord(database))) << "one restart the program did not live to record";
    WriteLogRecord(database, next);
    EXPECT_TRUE(JournalIsOurs(database, ReadLogRecord(database)));

    testing::OtherProgram stranger(other.File("history.sqlite"));
    ASSERT_TRUE(stranger.Exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (x); "
                              "INSERT INTO t VALUES (1)"));
    EXPECT_NE(JournalIdOf(other.File("history.sqlite-wal")), next);
    EXPECT_FALSE(JournalIsOurs(other.File("history.sqlite"), LogRecord{LogRecord::Type::Salts, *next, 0, 0}))
        << "another history's log under this one's record";
    // Killed between its first write and the record of it, the program left
    // "fresh": a log never started over is taken for its own, no other.
    WriteFreshLogRecord(other.File("history.sqlite"));
    EXPECT_TRUE(JournalIsOurs(other.File("history.sqlite"), ReadLogRecord(other.File("history.sqlite"))));
    // The same "fresh" record is refused here, because this log has already been started over
    // once.
    WriteFreshLogRecord(database);
    EXPECT_EQ(JournalIdOf(database + "-wal")->checkpoints, 1u);
    EXPECT_FALSE(JournalIsOurs(database, ReadLogRecord(database)));
    EXPECT_FALSE(JournalIsOurs(other.File("history.sqlite"), LogRecord{}))
        << "a log with content and no record is nobody's";
    EXPECT_FALSE(JournalIsOurs(other.File("history.sqlite"), LogRecord{LogRecord::Type::None, {}, 0, 0}));
}

}  // namespace
}  // namespace zolvena::history::files
