// The history against other processes: two copies of the game on one
// folder, each writing its own hands at the same moment into a history
// neither has made yet; another program holding the file's write lock again
// and again while the game plays; a disk that is full for a while.

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <initializer_list>

#include <gtest/gtest.h>

#include "history/history_store.h"
#include "history_rows.h"
#include "other_program.h"
#include "retry_by_hand.h"
#include "temp_folder.h"
#include "unprivileged.h"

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

// ---- the game writing at its pace while the file is not always there ----------

constexpr int kHands = 40;
constexpr int kHandPaceMs = 100;  // a stake, and half-way to the next the settlement
constexpr int kLockHoldMs = 600;
constexpr int kLockPeriodMs = 2000;

// The rows of hand i: its stake first, then its settlement.
HandRecord StakeRow(int i) { return PokerHand("Вася", i, 10, std::string(kCutShort), 0, 5000 + 10 * i - 10); }
HandRecord SettledRow(int i) { return PokerHand("Вася", i, 10, "Jacks or Better", 10, 5000 + 10 * i); }

// What the history must hold after hands first .. last, one a line.
std::string SettledRows(int first, int last) {
    std::string rows;
    for (int i = first; i <= last; ++i) rows += "Jacks or Better|" + std::to_string(5000 + 10 * i) + "\n";
    return rows;
}

// The retry of the store of the game in the child, run as its event loop
// would between two clicks.
testing::RetryByHand& Retry() {
    static testing::RetryByHand retry;
    return retry;
}
void RunFor(int ms) { Retry().RunFor(ms); }

// Runs the event loop until nothing waits, at most `ms`; whether it got there.
bool RunUntilWritten(const HistoryStore& store, int ms) {
    for (int waited = 0; store.Unwritten() > 0 && waited < ms; waited += 50) RunFor(50);
    return store.Unwritten() == 0;
}

// What a hand's two writes saw: how many the file did not take at once.
struct Pace {
    int notTaken = 0;
    std::size_t mostWaiting = 0;
};

void PlayHand(HistoryStore& store, int i, Pace& pace) {
    const auto put = [&](const HandRecord& row, bool last) {
        if (!store.Put(static_cast<HistorySink::Key>(i), row, last)) ++pace.notTaken;
        pace.mostWaiting = std::max(pace.mostWaiting, store.Unwritten());
    };
    put(StakeRow(i), false);
    RunFor(kHandPaceMs / 2);
    put(SettledRow(i), true);
    RunFor(kHandPaceMs / 2);
}

// A program of the game's kind in the child, its store retried by Retry().
std::string InApplication(const std::function<std::string()>& body) {
    return testing::RunInChild([&] { return body(); }, {.dropRoot = false});
}

// The ends of the pipes between the test, the lock holder and the game.
struct Pipe {
    int read = -1;
    int write = -1;
};

// Another program that takes the file's write lock for kLockHoldMs every
// kLockPeriodMs, from the byte on `go` until `stop` is closed; it writes a
// byte on `locked` each time it has the lock, and the number of its holds on
// `report`. `others` are the pipes' ends it must not keep.
pid_t StartLockHolder(const std::string& path, int go, int stop, int locked, int report,
                      std::initializer_list<int> others) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const int fd : others) close(fd);
    char byte;
    if (read(go, &byte, 1) != 1) _exit(3);
    int holds = 0;
    {
        // It waits for the game's own short transactions, as SQLite's users do.
        testing::OtherProgram db(path, 5000);
        if (!db.Open()) _exit(4);
        for (pollfd stopped{stop, POLLIN, 0}; poll(&stopped, 1, 0) == 0; ++holds) {
            if (!db.Exec("BEGIN EXCLUSIVE")) _exit(5);
            if (write(locked, "L", 1) != 1) _exit(6);
            usleep(kLockHoldMs * 1000);
            if (!db.Exec("COMMIT")) _exit(7);
            poll(&stopped, 1, kLockPeriodMs - kLockHoldMs);
        }
    }
    const std::string text = std::to_string(holds);
    if (write(report, text.data(), text.size()) < 0) _exit(8);
    _exit(0);
}

// Waits for the lock holder's next hold, at most a few of its periods.
bool NextHold(int locked) {
    char byte;
    for (pollfd waiting{locked, POLLIN, 0}; poll(&waiting, 1, 0) == 1;)
        if (read(locked, &byte, 1) != 1) return false;  // the holds already past
    pollfd waiting{locked, POLLIN, 0};
    return poll(&waiting, 1, 3 * kLockPeriodMs) == 1 && read(locked, &byte, 1) == 1;
}

// Another program holds the write lock 0.6 s in every 2 s while forty hands
// are played, the last of them while it holds it: what it keeps back waits
// in order and goes with the next row or at the retry, none lost, all
// written while the game still runs.
TEST(HistoryProcesses, ALockHeldAgainAndAgainLosesNoRowAndKeepsTheirOrder) {
    TempFolder folder;
    { HistoryStore made(folder.WithSlash()); }  // the file there, as a second start finds it
    Pipe go, stop, locked, report;
    for (Pipe* p : {&go, &stop, &locked, &report}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        p->read = fds[0];
        p->write = fds[1];
    }
    const pid_t holder = StartLockHolder(folder.File("history.sqlite"), go.read, stop.read, locked.write, report.write,
                                         {go.write, stop.write, locked.read, report.read});
    ASSERT_GT(holder, 0);
    for (const int fd : {go.read, stop.read, locked.write, report.write}) close(fd);

    const std::string outcome = InApplication([&] {
        HistoryStore store(folder.WithSlash(), {.retry = &Retry(), .now = {}});
        // The lock holder begins once the store has opened: a start that
        // finds the file held longer than its wait keeps no history at all.
        if (!store.Keeping() || write(go.write, "g", 1) != 1) return std::string("<not opened>");
        Pace pace;
        for (int i = 1; i < kHands; ++i) PlayHand(store, i, pace);
        // The last hand while the file is held: only the retry can write it.
        if (!NextHold(locked.read)) return std::string("<no hold seen>");
        PlayHand(store, kHands, pace);
        const bool lastWaited = store.Unwritten() > 0;
        const bool written = RunUntilWritten(store, 2 * kLockPeriodMs);
        return "not taken at once " + std::string(pace.notTaken > 2 ? "some" : "none") + "|last hand " +
               (lastWaited ? "waited" : "written at once") + "|" +
               (written ? "all written while running" : "rows left") + "|" + (store.Keeping() ? "keeping" : "off");
    });
    close(go.write);
    close(stop.write);
    close(locked.read);
    std::string holds;
    char buffer[32];
    for (ssize_t got; (got = read(report.read, buffer, sizeof buffer)) > 0;)
        holds.append(buffer, static_cast<std::size_t>(got));
    close(report.read);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "lock holder status " << status;

    // Forty hands at 0.1 s span two of the holder's periods at least.
    EXPECT_GE(std::atoi(holds.c_str()), 3) << "the lock was held " << holds << " times";
    EXPECT_EQ(outcome, "not taken at once some|last hand waited|all written while running|keeping");
    const std::string path = folder.File("history.sqlite");
    EXPECT_EQ(Sqlite3(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(Sqlite3(path, "SELECT result, money_after FROM hands ORDER BY id"), SettledRows(1, kHands));
}

// The disk full for a while (the file size limit of the writing process,
// as a full disk refuses the journal's next page): the hands played then
// wait; once there is room the retry alone writes them, in their place.
TEST(HistoryProcesses, ADiskFullForAWhileLosesNoRowAndKeepsTheirOrder) {
    TempFolder folder;
    const std::string outcome = InApplication([&] {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the program
        HistoryStore store(folder.WithSlash(), {.retry = &Retry(), .now = {}});
        if (!store.Keeping()) return std::string("<not opened>");
        Pace before;
        for (int i = 1; i <= 10; ++i) PlayHand(store, i, before);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("<no limit>");
        Pace full;
        for (int i = 11; i <= 30; ++i) PlayHand(store, i, full);
        const std::size_t waitingWhenFull = store.Unwritten();
        const std::string reason = store.Status().reason;
        limit.rlim_cur = unlimited;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("<no limit lifted>");
        // No hand now: only the retry can write them.
        // The retry the store asked for, now: no real second waited out.
        const bool retried = Retry().RunNow() && store.Unwritten() == 0;
        Pace after;
        for (int i = 31; i <= kHands; ++i) PlayHand(store, i, after);
        return std::to_string(before.notTaken) + " not taken before|" + std::to_string(waitingWhenFull) +
               " waiting when full|" + reason + "|" + (retried ? "the retry wrote them" : "the retry wrote nothing") +
               "|" + std::to_string(after.notTaken) + " not taken after|" + std::to_string(store.Unwritten()) +
               " left|" + (store.Keeping() ? "keeping" : "off");
    });
    // Every hand's stake and settlement while full wait as its one row.
    EXPECT_EQ(outcome,
              "0 not taken before|20 waiting when full|История не ведётся: файл history.sqlite нельзя записать (ошибка "
              "чтения или записи диска)|the retry wrote them|0 not taken after|0 left|keeping");
    const std::string path = folder.File("history.sqlite");
    EXPECT_EQ(Sqlite3(path, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(Sqlite3(path, "SELECT result, money_after FROM hands ORDER BY id"), SettledRows(1, kHands));
}

// A real full disk: a small tmpfs of the test's own (root only, in a mount
// namespace of the writing process), filled to its last byte while hands
// are played, then given room again.
TEST(HistoryProcesses, ARealFullDiskLosesNoRowAndKeepsTheirOrder) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system takes root";
    TempFolder folder;
    const std::string outcome = InApplication([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            // Room enough for the journal's growth once the filler goes.
            mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=8m") != 0)
            return std::string("<no mount>");
        HistoryStore store(folder.WithSlash(), {.retry = &Retry(), .now = {}});
        if (!store.Keeping()) return std::string("<not opened>");
        Pace before;
        for (int i = 1; i <= 10; ++i) PlayHand(store, i, before);
        const std::string filler = folder.File("filler");
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return std::string("<no filler>");
        static const char kPage[4096] = {};
        while (write(fd, kPage, sizeof kPage) > 0) {
        }
        while (write(fd, kPage, 1) > 0) {  // the last bytes too
        }
        close(fd);
        Pace full;
        for (int i = 11; i <= 30; ++i) PlayHand(store, i, full);
        const std::size_t waitingWhenFull = store.Unwritten();
        const std::string reason = store.Status().reason;
        unlink(filler.c_str());
        // The retry the store asked for, now: no real second waited out.
        const bool retried = Retry().RunNow() && store.Unwritten() == 0;
        Pace after;
        for (int i = 31; i <= kHands; ++i) PlayHand(store, i, after);
        const std::string rows = Sqlite3(folder.File("history.sqlite"), "SELECT result, money_after FROM hands ORDER BY id");
        return std::to_string(before.notTaken) + " not taken before|" + std::to_string(waitingWhenFull) +
               " waiting when full|" + reason + "|" + (retried ? "the retry wrote them" : "the retry wrote nothing") +
               "|" + std::to_string(after.notTaken) + " not taken after|" + std::to_string(store.Unwritten()) +
               " left|" + (store.Keeping() ? "keeping" : "off") + "|" +
               (rows == SettledRows(1, kHands) ? "all rows in order" : rows);
    });
    if (outcome == "<no mount>") GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(outcome,
              "0 not taken before|20 waiting when full|История не ведётся: файл history.sqlite нельзя записать (на "
              "диске нет места)|the retry wrote them|0 not taken after|0 left|keeping|all rows in order");
}

}  // namespace
}  // namespace zolvena::history
