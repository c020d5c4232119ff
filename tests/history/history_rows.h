#pragma once
// Rows of the hand history written by hand, and the sqlite3 tool that reads
// the file from outside, as another program would.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/hand_record.h"

namespace zolvena::testing {

// Seconds after 2024-03-01T00:00:00Z.
inline std::chrono::sys_seconds At(int seconds) {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 1} + std::chrono::seconds{seconds};
}

// The held cards keep their places, second and third, from the deal to the final five. Result and
// payment are stored as given, not worked out from the cards.
inline history::HandRecord PokerHand(const std::string& player, int at, std::int64_t bet, const std::string& result,
                                     std::int64_t paid, std::int64_t moneyAfter,
                                     std::optional<double> bestEv = std::nullopt,
                                     std::optional<double> chosenEv = std::nullopt) {
    history::HandRecord row;
    row.player = player;
    row.playedAt = At(at);
    row.game = history::Game::Poker;
    row.bet = bet;
    row.dealt = {94, 103, 132, 21, 52};
    row.held = {103, 132};
    row.finalCards = {102, 103, 132, 113, 31};
    row.result = result;
    row.paid = paid;
    row.moneyAfter = moneyAfter;
    row.bestEv = bestEv;
    row.chosenEv = chosenEv;
    return row;
}

struct BlackJackMove {
    bool doubled = false;
    bool surrendered = false;
};

inline history::HandRecord BlackJackGame(const std::string& player, int at, std::int64_t bet, BlackJackMove move,
                                         std::string_view result, std::int64_t paid, std::int64_t moneyAfter,
                                         std::optional<double> bestEv = std::nullopt,
                                         std::optional<double> chosenEv = std::nullopt) {
    history::HandRecord row;
    row.player = player;
    row.playedAt = At(at);
    row.game = history::Game::BlackJack;
    row.bet = bet;
    row.doubled = move.doubled;
    row.surrendered = move.surrendered;
    row.dealt = {94, 71, 62};
    // A double goes before a surrender if both flags are set; with neither, the moves are a hit
    // and a stand.
    row.actions = move.doubled ? "D" : move.surrendered ? "R" : "H,S";
    row.dealerCards = {71, 133};
    row.playerCards = {94, 62, 31};
    row.result = std::string(result);
    row.paid = paid;
    row.moneyAfter = moneyAfter;
    row.bestEv = bestEv;
    row.chosenEv = chosenEv;
    return row;
}

// The sqlite3 tool's output for `sql` on the file; the set-up installs the tool.
inline std::string Sqlite3(const std::string& database, const std::string& sql) {
    const std::string tool = ZOLVENA_SQLITE3;
    if (tool.empty() || !std::filesystem::exists(tool)) {
        ADD_FAILURE() << "the sqlite3 tool is missing: run scripts/setup.sh";
        return "<no sqlite3>";
    }
    int out[2];
    if (pipe(out) != 0) return "<pipe failed>";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execl(tool.c_str(), "sqlite3", "-batch", database.c_str(), sql.c_str(), static_cast<char*>(nullptr));
        // Reached when execl fails: _exit skips the exit handlers and stdio buffers copied from
        // the test process, and 127 fails the status check below.
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never meet the end of the
    // pipe.
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    // Waiting comes after reading, since a child with more output than the pipe holds would block
    // and never exit.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<sqlite3 failed> " + text;
    return text;
}

// A file of the current version made into one of version 3, as the program
// before the ledger left it: no entries, no rows set apart, no column for
// a change written ahead.
inline void MakeVersionThree(const std::string& database) {
    EXPECT_EQ(Sqlite3(database, "DROP TABLE entries; DROP TABLE voided_hands; "
                                "ALTER TABLE hands DROP COLUMN unconfirmed_from; "
                                "PRAGMA user_version = 3; PRAGMA user_version"),
              "3\n");
}

// Into one of version 2, as the program before the decisions left it: the
// figures, and neither decisions nor practice.
inline void MakeVersionTwo(const std::string& database) {
    MakeVersionThree(database);
    EXPECT_EQ(Sqlite3(database, "DROP TRIGGER decisions_row_removed; DROP TABLE decisions; DROP TABLE practice; "
                                "PRAGMA user_version = 2; PRAGMA user_version"),
              "2\n");
}

}  // namespace zolvena::testing
