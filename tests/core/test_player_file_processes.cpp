// Two copies of the game on one folder, as two processes, a copy killed in
// the middle of its writes, and a copy under a file-size limit.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/player_file.h"
#include "player_records.h"
#include "temp_folder.h"

namespace zolvena {
namespace {

using testing::Bytes;
using testing::PlayersBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::string PlayerName(int copy, int round) { return "c" + std::to_string(copy) + "-" + std::to_string(round); }

// Each round adds the copy's next player and saves its money, then saves the
// copy's first player again: appends and saves of both copies interleave.
void PlayRounds(const std::string& path, int copy, int rounds) {
    TPlayerFile file(path);
    for (int round = 0; round < rounds; ++round) {
        file.AppendPlayer(PlayerName(copy, round));
        if (!file.SavePlayerMoney(PlayerName(copy, round), round)) _exit(10);
        if (!file.SavePlayerMoney(PlayerName(copy, 0), round)) _exit(11);
    }
}

pid_t Fork(const std::function<void()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            _exit(12);
        }
        _exit(0);
    }
    return pid;
}

int ExitStatus(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(TwoCopies, AddingAndSavingAtOnceLoseNoRecord) {
    constexpr int kCopies = 2;
    constexpr int kRounds = 500;  // a thousand players in all
    TempFolder folder;
    const std::string path = folder.File("users.pin");
    TPlayerFile(path).EnsurePlayerFile();

    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) copies.push_back(Fork([&, copy] { PlayRounds(path, copy, kRounds); }));
    for (pid_t pid : copies) EXPECT_EQ(ExitStatus(pid), 0) << "a save found no record, or an operation failed";

    EXPECT_EQ(ReadBytes(path).size(), kCopies * kRounds * kRecordSize) << "whole records only, none lost";
    std::map<std::string, std::vector<TMoney>> found;
    for (const PlayerEntry& player : TPlayerFile(path).ReadPlayers()) found[player.name].push_back(player.money);
    for (int copy = 0; copy < kCopies; ++copy) {
        for (int round = 0; round < kRounds; ++round) {
            const auto money = found[PlayerName(copy, round)];
            const TMoney expected = round == 0 ? kRounds - 1 : round;
            ASSERT_EQ(money, std::vector<TMoney>{expected}) << PlayerName(copy, round) << " once, with its last save";
        }
    }
}

// A copy killed at any moment leaves whole records behind: each append and
// each save is one write of one whole record. The one part a kill can cut is
// an append whose record crosses a page of the file (the kernel copies page
// by page and stops between them for a fatal signal): what stands past the
// last whole record is then no record, every read leaves it out and the next
// append writes over it.
TEST(KilledCopy, NeverLeavesATornRecord) {
    TempFolder folder;
    const std::string path = folder.File("users.pin");
    TPlayerFile(path).EnsurePlayerFile();
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delay(200, 5000);
    for (int kill = 0; kill < 25; ++kill) {
        const pid_t copy = Fork([&, kill] { PlayRounds(path, kill, 1 << 20); });
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(copy, SIGKILL);
        EXPECT_EQ(ExitStatus(copy), 100 + SIGKILL);
        const std::size_t size = ReadBytes(path).size();
        const std::vector<PlayerEntry> players = TPlayerFile(path).ReadPlayers();
        ASSERT_EQ(players.size(), size / kRecordSize) << "after kill " << kill;
        for (const PlayerEntry& player : players)
            ASSERT_EQ(player.name.rfind('c', 0), 0u) << "a record that no copy wrote: " << player.name;
        if (size % kRecordSize != 0) {
            ASSERT_EQ(size % static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), 0u)
                << "cut only where a record crosses into the next page";
            TPlayerFile(path).AppendPlayer("cut " + std::to_string(kill));
            ASSERT_EQ(ReadBytes(path).size(), (size / kRecordSize + 1) * kRecordSize) << "written over the part";
            ASSERT_EQ(TPlayerFile(path).ReadPlayers().back().name, "cut " + std::to_string(kill));
        }
    }
}

// How a child ended: the signal that killed it, or what it wrote.
struct ChildEnd {
    int signal = 0;
    std::string said;
};

// The game takes SIGXFSZ with a handler that does nothing.
void TakeFileSizeSignal(int) {}

// Runs `body` in a child whose files may not grow past `limit` bytes, with
// SIGXFSZ taken as the game takes it, or left to its default (the end of the
// process) when `asTheGame` is false.
ChildEnd RunUnderFileSizeLimit(rlim_t limit, bool asTheGame, const std::function<void()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {0, "<pipe failed>"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        struct sigaction action {};
        action.sa_handler = asTheGame ? TakeFileSizeSignal : SIG_DFL;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGXFSZ, &action, nullptr) != 0) _exit(20);
        const rlimit size{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(21);
        std::string said;
        try {
            body();
            said = "no error";
        } catch (const PlayerFileError& error) {
            said = error.what();
        } catch (...) {
            _exit(22);
        }
        if (write(fds[1], said.data(), said.size()) < 0) _exit(23);
        _exit(0);
    }
    close(fds[1]);
    ChildEnd end;
    char buffer[256];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) end.said.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        end.said = "<child exit " + std::to_string(WEXITSTATUS(status)) + ">";
    return end;
}

struct LimitCase {
    const char* name;
    std::function<void(TPlayerFile&)> operation;
    std::string said;   // under the game's handling of SIGXFSZ
    bool savesFirst;    // the first record's money becomes 4900; else nothing is written
    bool killedBefore;  // under SIGXFSZ's default
};

// users.pin under a file-size limit (ulimit -f, prlimit --fsize): a record at
// or past the limit cannot be written. The save says so as for a full disk,
// the file keeps what it had, and the game lives on.
TEST(FileSizeLimit, AWritePastItIsReportedAsAFullDisk) {
    constexpr int kBelow = 40;
    constexpr rlim_t kLimit = kBelow * kRecordSize;  // record kBelow starts on the limit itself
    std::vector<std::pair<std::string, std::int32_t>> players;
    for (int i = 0; i < kBelow; ++i) players.emplace_back("p" + std::to_string(i), 100 + i);
    players.emplace_back("Ann", 5000);
    const Bytes before = PlayersBytes(players);
    ASSERT_GT(before.size(), kLimit);
    auto firstSaved = players;
    firstSaved[0].second = 4900;

    const LimitCase cases[] = {
        {"the money of the first record, wholly below the limit",
         [](TPlayerFile& file) { file.SavePlayerMoney("p0", 4900); }, "no error", true, false},
        {"the money of the record on the limit",
         [](TPlayerFile& file) { file.SavePlayerMoney("Ann", 4900); }, "Disk full", false, true},
        {"a new player after it", [](TPlayerFile& file) { file.AppendPlayer("Bob"); }, "Disk full", false, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool asTheGame : {true, false}) {
            SCOPED_TRACE(asTheGame ? "SIGXFSZ taken as the game takes it" : "SIGXFSZ left to its default");
            TempFolder folder;
            const std::string path = folder.File("users.pin");
            WriteBytes(path, before);
            const ChildEnd end = RunUnderFileSizeLimit(kLimit, asTheGame, [&] {
                TPlayerFile file(path);
                c.operation(file);
            });
            if (asTheGame) {
                EXPECT_EQ(end.signal, 0) << "the process lives on";
                EXPECT_EQ(end.said, c.said);
            } else {
                // As before the game took the signal: the limit is real.
                EXPECT_EQ(end.signal, c.killedBefore ? SIGXFSZ : 0);
            }
            EXPECT_EQ(ReadBytes(path), c.savesFirst ? PlayersBytes(firstSaved) : before);
        }
    }
}

}  // namespace
}  // namespace zolvena
