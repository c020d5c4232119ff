// Two copies of the game on one folder, each writing its own hands at the
// same moment into a history neither has made yet.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history_rows.h"
#include "temp_folder.h"

namespace zolvena::history {
namespace {

using testing::PokerHand;
using testing::Sqlite3;
using testing::TempFolder;

constexpr int kRowsEach = 500;

// A copy of the game: waits until every writing end of `start` is closed,
// then opens the store and appends its rows. Exits 0 when every row went in.
pid_t StartWriter(const TempFolder& folder, const std::string& player, const int (&start)[2]) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(start[1]);
    char go;
    if (read(start[0], &go, 1) != 0) _exit(3);
    bool keeping = false;
    {
        HistoryStore store(folder.WithSlash());
        keeping = store.Keeping();  // opened for writing
        // A row the other copy keeps from the file waits for the next: none is lost.
        for (int i = 1; i <= kRowsEach; ++i) store.Append(PokerHand(player, i, 10, "Nothing", 0, i));
    }
    _exit(keeping ? 0 : 1);
}

TEST(HistoryProcesses, TwoCopiesAppendingAtOnceLoseNothing) {
    TempFolder folder;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t first = StartWriter(folder, "Ann", start);
    const pid_t second = StartWriter(folder, "Вася", start);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    close(start[0]);
    close(start[1]);  // both go

    for (const pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << pid << " status " << status;
    }

    const std::string path = folder.File("history.sqlite");
    EXPECT_EQ(Sqlite3(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(Sqlite3(path, "SELECT player, count(*), count(DISTINCT money_after), min(money_after), max(money_after) "
                            "FROM hands GROUP BY player ORDER BY player"),
              "Ann|500|500|1|500\nВася|500|500|1|500\n");
    // Each writer's rows are in the order it wrote them.
    HistoryStore store(folder.WithSlash());
    for (const char* player : {"Ann", "Вася"}) {
        const auto rows = store.ReadHands(player);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), static_cast<std::size_t>(kRowsEach));
        for (int i = 0; i < kRowsEach; ++i) ASSERT_EQ((*rows)[static_cast<std::size_t>(i)].moneyAfter, i + 1);
    }
}

}  // namespace
}  // namespace zolvena::history
