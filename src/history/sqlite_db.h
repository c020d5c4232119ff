#pragma once
// The history's one way to SQLite: a connection and its statements on
// SQLite's own C API. Every connection is opened as one to a file that
// someone else may have written: defensive mode on, the schema's own
// functions and views untrusted, and a bound on how long a statement may run,
// so that nothing in a file can freeze the table's thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zolvena::history::sql {

// An error as SQLite reported it: its extended code and its text.
struct Error {
    int code = 0;  // SQLITE_OK when there was none
    std::string text;
    int Primary() const { return code & 0xff; }
    explicit operator bool() const { return code != 0; }
    std::string Technical() const;  // "database is locked (SQLite 5)"
};

enum class OpenMode {
    Write,  // read-write, created when missing
    Read,   // read-only, the journal read too
    Look,   // read-only and immutable: the file alone as it stands, nothing created beside it
};

// How long one statement may run before it is interrupted: a write of the
// table's, a reading a window asked for, and what goes over the whole file
// once (the opening's checks, an upgrade, the reconciliation, the last
// checkpoint).
inline constexpr std::chrono::milliseconds kWriteBound{1000};
inline constexpr std::chrono::milliseconds kReadBound{10000};
inline constexpr std::chrono::milliseconds kWholeFileBound{60000};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Nothing, and `error` says why, when it cannot be opened.
    static std::optional<Connection> Open(const std::string& path, OpenMode mode, Error& error);
    // An empty database in memory, for the program's own schema.
    static std::optional<Connection> Memory(Error& error);

    sqlite3* Handle() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // Runs statements that give no rows.
    bool Exec(const char* sql);
    Error LastError() const;
    // The bound of every statement from now on; a statement running past it
    // fails with SQLITE_INTERRUPT.
    void SetBound(std::chrono::milliseconds bound) { bound_ = bound; }
    std::chrono::milliseconds Bound() const { return bound_; }
    // Starts the clock of the statement about to run.
    void StartClock();
    bool InTransaction() const;
    std::int64_t LastInsertId() const;
    // The text of PRAGMA `name` (user_version, journal_mode), or nothing.
    std::optional<std::int64_t> PragmaInt(const char* name);

private:
    explicit Connection(sqlite3* db);
    static int Progress(void* self);
    sqlite3* db_ = nullptr;
    std::chrono::milliseconds bound_ = kWriteBound;
    std::chrono::steady_clock::time_point deadline_{};
};

class Statement {
public:
    Statement(Connection& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int at, std::string_view text);
    Statement& Bind(int at, std::int64_t value);
    Statement& Bind(int at, int value) { return Bind(at, static_cast<std::int64_t>(value)); }
    Statement& Bind(int at, double value);
    Statement& Bind(int at, const std::optional<double>& value);
    Statement& Bind(int at, const std::optional<std::int64_t>& value);
    Statement& BindNull(int at);

    // True for each row; at the end, or on an error (Failed), false.
    bool Step();
    // Stepped to its end and reset, for a statement that gives no rows.
    bool Run();
    // Ready to be stepped again, its bindings kept.
    void Reset();
    bool Failed() const { return failed_; }
    Error LastError() const;

    bool Null(int at) const;
    std::int64_t Int(int at) const;
    double Real(int at) const;
    std::optional<double> MaybeReal(int at) const;
    std::optional<std::int64_t> MaybeInt(int at) const;
    // Whether the column holds an integer (not a text or a real that reads as one).
    bool IsInt(int at) const;
    bool IsReal(int at) const;  // a real or an integer
    bool IsText(int at) const;
    std::string_view Text(int at) const;

private:
    void Check(int code);
    Connection& db_;
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
    int failedCode_ = 0;
};

}  // namespace zolvena::history::sql
