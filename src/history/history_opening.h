#pragma once
// Opening a history: deciding what the file beside users.pin is before a
// byte of it is written (history_store.h says what becomes of each kind), and
// leaving a connection that may write it, or only read it, or none.

#include <chrono>
#include <optional>
#include <string>

#include "history/history_files.h"
#include "history/history_status.h"
#include "history/sqlite_db.h"

namespace zolvena::history {

inline constexpr int kBusyTimeoutMs = 250;   // at the opening, and once at the end
inline constexpr const char* kNotKept = "История не ведётся: ";

// "История не ведётся: файл history.sqlite нельзя записать (нет прав на запись)".
std::string ReasonFor(const sql::Error& error, bool writing);

struct OpenedHistory {
    std::optional<sql::Connection> db;
    HistoryStatus status;
    int version = 0;        // of the file as opened
    bool readable = false;  // passed the checks, so it may be read even if not written
    bool writable = false;  // and was written once when opened, and is the program's schema now
    bool looking = false;   // read through an immutable connection: the file as it stood
    std::optional<files::Stamp> lookedAt;  // and the file that was, to see it change
    files::Lost lostAtStart;  // what the last run said it could not write
};

// `path` is the database's; `now` names a file set aside.
OpenedHistory OpenHistory(const std::string& path, std::chrono::sys_seconds now);

// An immutable connection does not see another program change the file:
// looked at again when it did.
void LookAgainIfChanged(const std::string& path, OpenedHistory& history);

}  // namespace zolvena::history
