#pragma once
// The figures' part of the history file (schema version 2, history_schema.cpp):
// what the store keeps beside the rows so that a player's statistics are read
// without reading every row. Only the store uses this.

#include <optional>
#include <string>

#include "history/sqlite_db.h"
#include "history/statistics.h"

namespace zolvena::history::figures {

// Inside the caller's write transaction, the figures' tables made: sums up
// the rows already there (a file of version 1).
sql::Error SumUp(sql::Connection& db);

// After a row of `player` was written: sums up the player's rows into whole
// blocks, all but the newest few. Never waits for the file; what it cannot
// do now is done at a later row or reading.
void Advance(sql::Connection& db, const std::string& player);

// A player's figures, from the blocks and the rows after them where the file
// has them, else from every row; `writable`: the blocks may be brought up to
// date first. Nothing when the reading fails.
std::optional<HistoryStatistics> Read(sql::Connection& db, const std::string& player, bool writable);

}  // namespace zolvena::history::figures
