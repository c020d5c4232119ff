#pragma once
// A change of a player's money that is no hand or game: "Начать заново", or
// a difference between the history and users.pin that no row explains,
// found when the history is opened. With the rows, a player's entries add up
// to the money users.pin holds.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolvena::history {

enum class EntryCause {
    Restart,      // "Начать заново": 5000 whatever the money was
    Unrecorded,   // users.pin holds other money than the last row says, and nothing tells why
    LostRows,     // as Unrecorded, where the last run said rows were lost (a full disk to the end)
    Voided,       // a stake the history wrote ahead and users.pin never saved: the row is set apart
};

// The names a cause has in the file.
std::string_view CauseName(EntryCause cause);
std::optional<EntryCause> CauseFromName(std::string_view name);

struct LedgerEntry {
    std::string player;  // UTF-8
    std::chrono::sys_seconds playedAt{};  // UTC
    EntryCause cause = EntryCause::Unrecorded;
    std::int64_t amount = 0;      // money after − money before; 0 for Voided
    std::int64_t moneyAfter = 0;  // what users.pin holds after it
    std::int64_t rows = 0;        // LostRows: how many rows the last run said it lost; Voided: the row's id
    friend bool operator==(const LedgerEntry&, const LedgerEntry&) = default;
};

}  // namespace zolvena::history
