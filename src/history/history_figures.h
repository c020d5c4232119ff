#pragma once
// The figures' part of the history file (schema version 2, history_store.h):
// what the store keeps beside the rows so that a player's statistics are read
// without reading every row. Only the store uses this.

#include <optional>
#include <string>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "history/statistics.h"

namespace zolvena::history::figures {

// Whether the figures' tables and triggers of a file of `version` are ours
// (a version 1 file has none, which is right for it); nothing when they could
// not be read, and the error is the query's.
std::optional<bool> ShapeIsOurs(QSqlQuery& query, int version);

// Inside the caller's write transaction: gives a file of version 1, or a new
// one, the figures' tables and triggers and sums up the rows already there.
// The caller then writes the version. An invalid error on success.
QSqlError Upgrade(const QSqlDatabase& db);

// After a row of `player` was written: sums up the player's rows into whole
// blocks, all but the newest few. Never waits for the file; what it cannot
// do now is done at a later row or reading.
void Advance(const QSqlDatabase& db, const std::string& player);

// A player's figures, from the blocks and the rows after them where the file
// has them, else from every row; `writable`: the blocks may be brought up to
// date first. Nothing when the reading fails.
std::optional<HistoryStatistics> Read(const QSqlDatabase& db, const std::string& player, bool writable);

}  // namespace zolvena::history::figures
