#pragma once
// The history as the ledger of users.pin's money: the entries that are no
// hand, and the reconciliation of each player's rows with what users.pin
// holds at the start (history_store.h).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "history/ledger_entry.h"
#include "history/sqlite_db.h"

namespace zolvena::history::ledger {

// Inside the caller's transaction; after the file's last row of any player.
bool WriteEntry(sql::Connection& db, const LedgerEntry& entry);

struct Reconciled {
    std::int64_t voided = 0;  // stakes written ahead that users.pin never saved: set apart
    std::int64_t undone = 0;  // doubles the same: the game's row as it was before
    // Players whose money no row explained, and the difference written for each.
    std::vector<std::pair<std::string, std::int64_t>> differences;
};

// Inside the caller's write transaction. `money`: each player's money in
// users.pin; `lostRows`: what the last run said it could not write (then a
// difference is put down to those rows).
bool Reconcile(sql::Connection& db, const std::vector<std::pair<std::string, std::int64_t>>& money,
               std::uint64_t lostRows, std::chrono::sys_seconds now, Reconciled& reconciled);

}  // namespace zolvena::history::ledger
