// The write-ahead log beside history.sqlite: none left by a closed program,
// the program's own replayed after a crash, another history's never.

#include <sys/stat.h>


#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history_rows.h"
#include "other_program.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena::history {
namespace {

using testing::Bytes;
using testing::PokerHand;
using testing::ReadBytes;
using testing::TempFolder;

// A program that wrote `rows` rows of `player`'s and was killed: its store
// never closed, its log left as it was.
void WriteAndDie(const TempFolder& folder, const std::string& player, int rows) {
    const std::string written = testing::RunInChild(
        [&] {
            auto* store = new HistoryStore(folder.WithSlash());  // never closed
            for (int i = 0; i < rows; ++i)
                if (!store->Append(PokerHand(player, i, 10, "Nothing", 0, 100000 + i))) return std::string("lost");
            return std::string("written");
        },
        {.dropRoot = false});
    ASSERT_EQ(written, "written");
}

std::uintmax_t SizeOr0(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

TEST(HistoryLog, AClosedProgramLeavesNoLogEvenWhileAnotherHasTheFileOpen) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    {
        HistoryStore store(folder.WithSlash());
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.Append(PokerHand("Ann", i, 10, "Nothing", 0, 5000 - i)));
        EXPECT_LT(SizeOr0(path + "-wal"), 1'100'000u) << "kept small during the session";
    }
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-shm"));

    {
        testing::OtherProgram other(path);
        EXPECT_EQ(other.Value("SELECT count(*) FROM hands"), "300");  // open, and idle between its reads
        {
            HistoryStore store(folder.WithSlash());
            for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.Append(PokerHand("Ann", 300 + i, 10, "Nothing", 0, 4000 - i)));
        }
        EXPECT_EQ(SizeOr0(path + "-wal"), 0u) << "folded into the file and emptied, though another has it open";
    }
}

TEST(HistoryLog, TheProgramsOwnLogLeftByACrashIsReplayed) {
    TempFolder folder;
    { HistoryStore first(folder.WithSlash()); }
    WriteAndDie(folder, "Ann", 5);
    ASSERT_GT(SizeOr0(folder.File("history.sqlite-wal")), 0u) << "the crash left its log";
    HistoryStore store(folder.WithSlash());
    EXPECT_TRUE(store.Keeping());
    EXPECT_EQ(store.Status().notice, "");
    const auto rows = store.ReadHands("Ann");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 5u);
}

// Another history's log, of the same page size, put beside this one: both
// are set aside as they were, the player is told, and a new history begins.
TEST(HistoryLog, AnotherHistorysLogIsNeverReplayedIntoThisOne) {
    TempFolder mine, theirs;
    {
        HistoryStore store(mine.WithSlash());
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(store.Append(PokerHand("Ann", i, 10, "Nothing", 0, 5000 - i)));
    }
    WriteAndDie(theirs, "Ann", 40);
    const std::string path = mine.File("history.sqlite");
    const Bytes before = ReadBytes(path);
    std::filesystem::copy_file(theirs.File("history.sqlite-wal"), path + "-wal");

    HistoryStore store(mine.WithSlash());
    EXPECT_TRUE(store.Keeping());
    const HistoryStatus& status = store.Status();
    ASSERT_FALSE(status.setAsidePath.empty());
    EXPECT_TRUE(status.notice.starts_with("Файл истории не подходил к лежавшему рядом файлу изменений")) << status.notice;
    EXPECT_NE(status.notice.find(std::filesystem::path(status.setAsidePath).filename().string()), std::string::npos);
    EXPECT_EQ(ReadBytes(status.setAsidePath), before) << "the history set aside whole";
    EXPECT_TRUE(std::filesystem::exists(status.setAsidePath + "-wal")) << "and the log beside it";
    const auto rows = store.ReadHands("Ann");
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(rows->empty()) << "a new history, none of the other's rows";
}

// Rows the file still refused when the program ended are lost; the next
// start says how many, once.
TEST(HistoryLog, RowsLostAtTheEndAreToldAtTheNextStart) {
    TempFolder folder;
    const std::string path = folder.File("history.sqlite");
    { HistoryStore first(folder.WithSlash()); }
    {
        testing::OtherProgram other(path);
        auto store = std::make_unique<HistoryStore>(folder.WithSlash());
        ASSERT_TRUE(store->Keeping());
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        EXPECT_FALSE(store->Append(PokerHand("Ann", 1, 10, "Nothing", 0, 4990)));
        EXPECT_FALSE(store->Append(PokerHand("Ann", 2, 10, "Nothing", 0, 4980)));
        EXPECT_EQ(store->Unwritten(), 2u);
        store.reset();  // the program ends with the file still held
        EXPECT_TRUE(other.Exec("ROLLBACK"));
    }
    {
        HistoryStore store(folder.WithSlash());
        EXPECT_TRUE(store.Keeping());
        EXPECT_EQ(store.Status().notice, "При прошлом выходе из игры в историю не попали раздачи и игры: 2.");
    }
    HistoryStore again(folder.WithSlash());
    EXPECT_EQ(again.Status().notice, "") << "said once";
}

}  // namespace
}  // namespace zolvena::history
