// The history as the ledger of users.pin: every stake written ahead of its
// save, and at the start each player's rows and entries brought in line
// with what users.pin holds, so that they add up to it.

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>

#include <gtest/gtest.h>

#include "core/player_file.h"
#include "history/history_store.h"
#include "history_rows.h"
#include "other_program.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena::history {
namespace {

using testing::At;
using testing::PokerHand;
using testing::Sqlite3;
using testing::TempFolder;

constexpr const char* kPlayer = "Вася";

// The money the player's rows and entries come to, from the first row's
// money before it: what users.pin must hold.
std::string LedgerSum(const std::string& path) {
    return Sqlite3(path,
                   "SELECT (SELECT money_after - paid + (CASE WHEN doubled = 1 THEN 2 * bet ELSE bet END) FROM hands "
                   "ORDER BY id LIMIT 1) + (SELECT sum(paid - CASE WHEN doubled = 1 THEN 2 * bet ELSE bet END) FROM hands) "
                   "+ (SELECT ifnull(sum(amount), 0) FROM entries)");
}

// The money after the last of the rows and entries, in their one order.
std::string LastMoney(const std::string& path) {
    return Sqlite3(path, "SELECT money_after FROM (SELECT id AS k, 0 AS e, 0 AS i, money_after FROM hands UNION ALL "
                         "SELECT after_hand, 1, id, money_after FROM entries) ORDER BY k DESC, e DESC, i DESC LIMIT 1");
}

HandRecord Stake(int at, std::int64_t bet, std::int64_t before) {
    HandRecord row = PokerHand(kPlayer, at, bet, std::string(kCutShort), 0, before - bet);
    row.unconfirmedFrom = before;
    return row;
}

struct ReconcileCase {
    const char* name;
    std::function<void(HistoryStore&)> play;  // from 5000
    std::int64_t usersPin;
    const char* entries;  // cause|amount|money_after|rows, one a line
    const char* hands;    // result|doubled|money_after|unconfirmed_from
    const char* notice;
};

TEST(HistoryLedger, TheStartBringsEveryPlayersStoryInLineWithUsersPin) {
    const ReconcileCase cases[] = {
        {"a stake written ahead that users.pin never saved is set apart",
         [](HistoryStore& store) {
             store.Put(1, PokerHand(kPlayer, 1, 100, "Nothing", 0, 4900), true);
             store.Put(2, Stake(2, 100, 4900), false);
         },
         4900, "voided|0|4900|2\n", "Nothing|0|4900|\n",
         "Ставка, которую users.pin не успел сохранить, снята из истории: 1."},
        {"a stake users.pin saved but the history never heard of: confirmed",
         [](HistoryStore& store) { store.Put(1, Stake(1, 100, 5000), false); }, 4900, "",
         "cut short|0|4900|\n", ""},
        {"a double users.pin never saved: the game as it was before it",
         [](HistoryStore& store) {
             HandRecord game = testing::BlackJackGame(kPlayer, 1, 500, {}, kCutShort, 0, 4500);
             store.Put(1, game, false);
             game.doubled = true;
             game.moneyAfter = 4000;
             game.unconfirmedFrom = 4500;
             store.Put(1, game, false);
         },
         4500, "", "cut short|0|4500|\n", "Ставка, которую users.pin не успел сохранить, снята из истории: 1."},
        {"money no row explains gets an entry of its own",
         [](HistoryStore& store) { store.Put(1, PokerHand(kPlayer, 1, 100, "Nothing", 0, 4900), true); }, 5500,
         "unrecorded|600|5500|0\n", "Nothing|0|4900|\n",
         "Деньги в users.pin, которых история не знала, записаны отдельно: Вася +$600."},
        {"Начать заново written as it happened needs nothing more",
         [](HistoryStore& store) {
             store.Put(1, PokerHand(kPlayer, 1, 100, "Nothing", 0, 4900), true);
             store.PutEntry({kPlayer, At(2), EntryCause::Restart, 100, 5000, 0});
         },
         5000, "restart|100|5000|0\n", "Nothing|0|4900|\n", ""},
        {"Начать заново written but never saved is undone by an entry",
         [](HistoryStore& store) {
             store.Put(1, PokerHand(kPlayer, 1, 100, "Nothing", 0, 4000), true);
             store.PutEntry({kPlayer, At(2), EntryCause::Restart, 1000, 5000, 0});
         },
         4000, "restart|1000|5000|0\nunrecorded|-1000|4000|0\n", "Nothing|0|4000|\n",
         "Деньги в users.pin, которых история не знала, записаны отдельно: Вася −$1\u00a0000."},
    };
    for (const ReconcileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File(kHistoryFileName);
        {
            HistoryStore store(folder.WithSlash());
            c.play(store);
        }
        HistoryStore store(folder.WithSlash());
        store.Reconcile({{kPlayer, c.usersPin}, {"Nobody", 100}});
        EXPECT_EQ(store.Status().notice, c.notice);
        EXPECT_EQ(Sqlite3(path, "SELECT cause, amount, money_after, rows FROM entries ORDER BY id"), c.entries);
        EXPECT_EQ(Sqlite3(path, "SELECT result, doubled, money_after, unconfirmed_from FROM hands ORDER BY id"), c.hands);
        EXPECT_EQ(LastMoney(path), std::to_string(c.usersPin) + "\n");
        EXPECT_EQ(LedgerSum(path), std::to_string(c.usersPin) + "\n");
        EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM entries WHERE player = 'Nobody'"), "0\n")
            << "a player the history does not know is not its to reconcile";
        // The entries are no hands: out of the figures.
        EXPECT_EQ(store.Statistics(kPlayer)->Rows(), static_cast<std::int64_t>(store.ReadHands(kPlayer)->size()));
        const auto entries = store.ReadEntries(kPlayer);
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->size(), static_cast<std::size_t>(std::count(c.entries, c.entries + strlen(c.entries), '\n')));
        HistoryStore again(folder.WithSlash());
        again.Reconcile({{kPlayer, c.usersPin}});
        EXPECT_EQ(again.Status().notice, "") << "nothing more the next time";
    }
}

// Stake after stake killed before users.pin had it: each set apart, though
// the next row is given the id of the one that went.
TEST(HistoryLedger, StakesSetApartOneAfterAnotherAreAllKept) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    { HistoryStore store(folder.WithSlash()); ASSERT_TRUE(store.Append(PokerHand(kPlayer, 1, 100, "Nothing", 0, 4900))); }
    for (int start = 0; start < 3; ++start) {
        HistoryStore store(folder.WithSlash());
        store.Reconcile({{kPlayer, 4900}});
        EXPECT_TRUE(store.Put(1, Stake(10 + start, 100, 4900), false));
    }
    HistoryStore store(folder.WithSlash());
    store.Reconcile({{kPlayer, 4900}});
    EXPECT_EQ(Sqlite3(path, "SELECT hand_id FROM voided_hands ORDER BY id"), "2\n2\n2\n");
    EXPECT_EQ(Sqlite3(path, "SELECT cause, rows FROM entries ORDER BY id"), "voided|2\nvoided|2\nvoided|2\n");
    EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM hands WHERE unconfirmed_from IS NOT NULL"), "0\n");
    EXPECT_EQ(LastMoney(path), "4900\n");
    EXPECT_EQ(LedgerSum(path), "4900\n");
}

// A version 3 file, of before the ledger, is taken up in place with every row.
TEST(HistoryLedger, AVersionThreeFileIsUpgradedInPlace) {
    TempFolder folder;
    const std::string path = folder.File(kHistoryFileName);
    {
        HistoryStore store(folder.WithSlash());
        for (int i = 1; i <= 40; ++i) ASSERT_TRUE(store.Append(PokerHand(kPlayer, i, 10, "Nothing", 0, 5000 - 10 * i)));
    }
    testing::MakeVersionThree(path);
    const std::string rows = Sqlite3(path, "SELECT id, result, money_after FROM hands ORDER BY id");
    HistoryStore store(folder.WithSlash());
    ASSERT_TRUE(store.Keeping()) << store.Status().technical;
    EXPECT_EQ(store.Status().setAsidePath, "");
    EXPECT_EQ(Sqlite3(path, "PRAGMA user_version"), "4\n");
    EXPECT_EQ(Sqlite3(path, "SELECT id, result, money_after FROM hands ORDER BY id"), rows);
    store.Reconcile({{kPlayer, 4600}});
    EXPECT_EQ(LedgerSum(path), "4600\n");
}

// ---- real processes killed at the very moment users.pin is written -----------

// What the game in the child has done, where the test can see it after the kill.
struct Progress {
    int stakes = 0;                // stakes begun
    std::int64_t beforeStake = 0;  // the money before the last of them
    int saves = 0;                 // saves of users.pin begun
};

// The game's order, as the tables keep it: the row written ahead, users.pin
// saved, the row confirmed; the settlement saved, then written.
[[noreturn]] void PlayUntilKilled(const TempFolder& folder, bool doubling, Progress* progress) try {
    TPlayerFile file(folder.File("users.pin"));
    HistoryStore store(folder.WithSlash());
    std::int64_t money = 5000;
    const std::int64_t bet = doubling ? 500 : 100;
    const auto save = [&] {
        __atomic_add_fetch(&progress->saves, 1, __ATOMIC_SEQ_CST);
        file.SavePlayerMoney(kPlayer, static_cast<TMoney>(money));
    };
    for (int i = 1; money >= 2 * bet; ++i) {
        const auto key = static_cast<HistorySink::Key>(i);
        HandRecord row = doubling ? testing::BlackJackGame(kPlayer, i, bet, {}, kCutShort, 0, money - bet)
                                  : PokerHand(kPlayer, i, bet, std::string(kCutShort), 0, money - bet);
        progress->beforeStake = money;
        progress->stakes = i;
        // A stake, and a double's second one: the row ahead, users.pin, the row confirmed.
        for (int stake = 0; stake < (doubling ? 2 : 1); ++stake) {
            row.doubled = stake == 1;
            row.unconfirmedFrom = money;
            row.moneyAfter = money - bet;
            store.Put(key, row, false);
            money -= bet;
            save();
            row.unconfirmedFrom.reset();
            store.Put(key, row, false);
        }
        // Paid so that no settlement brings the money back to what it was before the stake.
        const std::int64_t paid = i % 3 == 0 ? 4 * bet : 0;
        money += paid;
        save();
        row.result = paid > 0 ? (doubling ? "win" : "Flush") : (doubling ? "loss" : "Nothing");
        row.paid = paid;
        row.moneyAfter = money;
        store.Put(key, row, true);
    }
    // Out of money: waits for the kill, which a loaded machine may deliver late.
    for (;;) pause();
} catch (...) {
    _exit(3);
}

// Kills the child `delayUs` after the change of users.pin that its
// `save`-th save makes. The events are not counted: inotify folds two
// changes not yet read into one. Whether the child was still short of it
// when killed: false once the wait gave up.
bool KillAtSave(int watch, pid_t child, const Progress& progress, int save, int delayUs) {
    char buffer[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (true) {
        pollfd ready{watch, POLLIN, 0};
        if (std::chrono::steady_clock::now() > giveUp || poll(&ready, 1, 1000) < 0) {
            kill(child, SIGKILL);
            return false;
        }
        if ((ready.revents & POLLIN) == 0) continue;
        if (read(watch, buffer, sizeof buffer) <= 0) continue;
        if (__atomic_load_n(&progress.saves, __ATOMIC_SEQ_CST) >= save) break;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs);
    while (std::chrono::steady_clock::now() < until) {
    }
    kill(child, SIGKILL);
    return true;
}

void KilledAtTheSaveOfAStake(bool doubling) {
    int runs = 0;
    for (const int delayUs : {0, 50, 100, 200}) {
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(std::string(doubling ? "a double" : "a stake") + ", " + std::to_string(delayUs) + " µs, run " +
                         std::to_string(run));
            TempFolder folder;
            TPlayerFile file(folder.File("users.pin"));
            file.EnsurePlayerFile();
            file.AppendPlayer(kPlayer);
            const int watch = inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(inotify_add_watch(watch, folder.File("users.pin").c_str(), IN_MODIFY), 0);
            auto* progress = static_cast<Progress*>(
                mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
            ASSERT_NE(progress, MAP_FAILED);
            *progress = {};
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) PlayUntilKilled(folder, doubling, progress);
            // Poker writes users.pin twice a hand, the stake first; Black Jack three times, the double second.
            const int perHand = doubling ? 3 : 2;
            const int hand = 1 + run % 4;
            ASSERT_TRUE(KillAtSave(watch, child, *progress, perHand * (hand - 1) + (doubling ? 2 : 1), delayUs))
                << "users.pin never came to that save";
            close(watch);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own";
            const std::int64_t held = file.FindPlayer(kPlayer)->money;

            HistoryStore store(folder.WithSlash());
            store.Reconcile({{kPlayer, held}});
            const std::string path = folder.File(kHistoryFileName);
            EXPECT_EQ(LastMoney(path), std::to_string(held) + "\n");
            EXPECT_EQ(LedgerSum(path), std::to_string(held) + "\n");
            // One row a stake users.pin took: the last one's only if it got there.
            const int stakesSaved = progress->stakes - (held == progress->beforeStake ? 1 : 0);
            EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM hands"), std::to_string(stakesSaved) + "\n");
            EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM hands WHERE unconfirmed_from IS NOT NULL"), "0\n");
            munmap(progress, sizeof(Progress));
            ++runs;
        }
    }
    EXPECT_EQ(runs, 80);
}

TEST(HistoryLedger, AKillAtTheSaveOfAStakeLeavesOneRowAStakeAndTheMoneyOfUsersPin) { KilledAtTheSaveOfAStake(false); }

TEST(HistoryLedger, AKillAtTheSaveOfADoubleLeavesTheGameAsUsersPinHasIt) { KilledAtTheSaveOfAStake(true); }

// A disk full until the game is closed: the rows it refused are counted in
// place, and the next start puts the money they carried down to them and
// says so. A tmpfs of the test's own, in a mount namespace of its child.
TEST(HistoryLedger, ADiskFullToTheEndIsReconciledAndToldAtTheNextStart) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system takes root";
    TempFolder folder;
    const std::string outcome = testing::RunInChild(
        [&] {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=8m") != 0)
                return std::string("<no mount>");
            std::int64_t money = 5000;
            {
                HistoryStore store(folder.WithSlash());
                for (int i = 1; i <= 5; ++i) store.Append(PokerHand(kPlayer, i, 100, "Nothing", 0, money -= 100));
                const int fd = open(folder.File("filler").c_str(), O_WRONLY | O_CREAT, 0600);
                static const char kPage[4096] = {};
                while (write(fd, kPage, sizeof kPage) > 0) {
                }
                while (write(fd, kPage, 1) > 0) {
                }
                close(fd);
                for (int i = 6; i <= 11; ++i) store.Append(PokerHand(kPlayer, i, 100, "Nothing", 0, money -= 100));
                if (store.Unwritten() == 0) return std::string("<the full disk took them>");
            }  // closed with the disk still full
            unlink(folder.File("filler").c_str());
            HistoryStore next(folder.WithSlash());
            next.Reconcile({{kPlayer, money}});
            return next.Status().notice + "|" +
                   Sqlite3(folder.File(kHistoryFileName), "SELECT cause, amount, rows FROM entries") +
                   LastMoney(folder.File(kHistoryFileName));
        },
        {.dropRoot = false});
    if (outcome == "<no mount>") GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(outcome,
              "При прошлом выходе из игры в историю не попали раздачи и игры: 6. Деньги, которых история не знала "
              "(её последние 6 записей не сохранились), записаны отдельно: Вася −$600.|lost rows|-600|6\n3900\n");
}

}  // namespace
}  // namespace zolvena::history
