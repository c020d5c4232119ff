#pragma once
// The history file's schema, version by version (the layout is at the top of
// history_store.h), and the one test of whether a file is the program's own:
// every table, index and trigger in sqlite_master, with its SQL, exactly as
// the program makes them for that version. Each version only adds to the one
// before, so the schema of version N is what steps 1 to N make of an empty
// file, whether the file was made so at once or upgraded.

#include <optional>
#include <string>
#include <vector>

#include "history/sqlite_db.h"

namespace zolvena::history::schema {

inline constexpr int kVersion = 4;

struct Object {
    std::string type;   // table, index, trigger, view
    std::string name;
    std::string table;  // tbl_name
    std::string sql;    // empty for an index SQLite makes itself
    friend bool operator==(const Object&, const Object&) = default;
    friend auto operator<=>(const Object&, const Object&) = default;
};

// The program's own schema of `version` (1 to kVersion), sorted; nothing
// when it could not be made (no memory).
const std::vector<Object>* Expected(int version);

// The file's schema, sorted; nothing when it could not be read (the error is
// the connection's).
std::optional<std::vector<Object>> Read(sql::Connection& db);

// What differs, for the technical text: "extra trigger wipe", "changed table hands".
std::string Difference(const std::vector<Object>& file, const std::vector<Object>& expected);

// Inside the caller's write transaction: a file of `from` (0: a new one; 1
// to kVersion − 1) brought to kVersion, its rows summed up and its decisions
// taken from them where it had none, then the version written. The error is
// SQLite's; none on success.
sql::Error Upgrade(sql::Connection& db, int from);

}  // namespace zolvena::history::schema
