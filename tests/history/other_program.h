#pragma once
// Another program's connection to the history file, on SQLite's own API:
// what holds the file, reads it or changes it while the store has it open.

#include <sqlite3.h>

#include <string>

#include <gtest/gtest.h>

namespace zolvena::testing {

class OtherProgram {
public:
    explicit OtherProgram(const std::string& path, int busyMs = 0) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "another program could not open " << path << ": " << sqlite3_errmsg(db_);
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        sqlite3_busy_timeout(db_, busyMs);
    }
    ~OtherProgram() { sqlite3_close(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Open() const { return db_ != nullptr; }
    // Statements that give no rows; false, and the error said, when they fail.
    bool Exec(const std::string& sql) {
        char* error = nullptr;
        const bool ok = db_ != nullptr && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
        if (!ok) last_ = error ? error : "no connection";
        sqlite3_free(error);
        return ok;
    }
    // The first column of the first row, as text.
    std::string Value(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        std::string value = "<failed>";
        if (db_ != nullptr && sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(statement);
        return value;
    }
    const std::string& LastError() const { return last_; }

private:
    sqlite3* db_ = nullptr;
    std::string last_;
};

}  // namespace zolvena::testing
