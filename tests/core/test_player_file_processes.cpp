// Two copies of the game on one folder, as two processes, and a copy killed
// in the middle of its writes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/player_file.h"
#include "temp_folder.h"

namespace zolvena {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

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
// each save is one write of one whole record.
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
        ASSERT_EQ(size % kRecordSize, 0u) << "after kill " << kill;
        for (const PlayerEntry& player : TPlayerFile(path).ReadPlayers())
            ASSERT_EQ(player.name.rfind('c', 0), 0u) << "a record that no copy wrote: " << player.name;
    }
}

}  // namespace
}  // namespace zolvena
