/*
 * Opens SQLite databases and runs statements on them, each run under a time limit. A Connection
 * holds the handle, the bound and a deadline, which SQLite checks through a callback while it
 * works. A Statement refers to its Connection, which must therefore outlive it, and starts the
 * clock when it is prepared and at the first step of a run. Its first failure turns later binds
 * and steps into no-ops until Reset, so a chain of calls needs one test at its end.
 */
#include "history/sqlite_db.h"

#include <sqlite3.h>

#include <utility>

namespace zolvena::history::sql {

namespace {
// Virtual machine steps between two looks at the clock: a few microseconds.
constexpr int kProgressSteps = 1000;
}  // namespace

std::string Error::Technical() const {
    return text + " (SQLite " + std::to_string(code) + ")";
}

Connection::Connection(sqlite3* db) : db_(db) {
    sqlite3_progress_handler(db_, kProgressSteps, &Connection::Progress, this);
}

Connection::~Connection() {
    // close_v2 puts the real close off while statements are still open, where sqlite3_close would
    // refuse.
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), bound_(other.bound_), deadline_(other.deadline_) {
    // The handler's argument is the object that holds the connection now.
    if (db_ != nullptr) sqlite3_progress_handler(db_, kProgressSteps, &Connection::Progress, this);
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this == &other) return *this;
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = std::exchange(other.db_, nullptr);
    bound_ = other.bound_;
    deadline_ = other.deadline_;
    if (db_ != nullptr) sqlite3_progress_handler(db_, kProgressSteps, &Connection::Progress, this);
    return *this;
}

int Connection::Progress(void* self) {
    const auto* connection = static_cast<const Connection*>(self);
    // A non-zero answer makes SQLite give up the running statement. The deadline is a point in
    // time, so one left from an earlier statement would stop the next at once: StartClock has to
    // come first.
    return std::chrono::steady_clock::now() > connection->deadline_ ? 1 : 0;
}

void Connection::StartClock() { deadline_ = std::chrono::steady_clock::now() + bound_; }

std::optional<Connection> Connection::Open(const std::string& path, OpenMode mode, Error& error) {
    // Without SQLite's own mutex, only one thread at a time may use the connection and its
    // statements.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    switch (mode) {
        case OpenMode::Write: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
        case OpenMode::Read: flags |= SQLITE_OPEN_READONLY; break;
        case OpenMode::Look: {
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            // A URI of the path: every byte that could be read as URI syntax escaped.
            name = "file:";
            static constexpr char kHex[] = "0123456789ABCDEF";
            // "a b?.db" gives "file:a%20b%3F.db?immutable=1"; a bare ? would end the path there.
            // The bytes are unsigned so that c >> 4 stays within 0 to 15 for those above 127 too.
            for (const unsigned char c : path) {
                const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                   c == '/' || c == '-' || c == '_' || c == '.';
                if (plain) {
                    name += static_cast<char>(c);
                } else {
                    name += '%';
                    name += kHex[c >> 4];
                    name += kHex[c & 15];
                }
            }
            name += "?immutable=1";
            break;
        }
    }
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still leaves a handle, with the fuller message; it has to be read
        // before the close.
        error = {db ? sqlite3_extended_errcode(db) : code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    // Later codes then carry detail above the low byte: SQLITE_IOERR_READ is 266, and 266 & 0xff
    // is 10, SQLITE_IOERR.
    sqlite3_extended_result_codes(db, 1);
    // A file is data: its schema can neither change the file behind SQLite's
    // back nor run the program's functions from its views and triggers.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    return Connection(db);
}

std::optional<Connection> Connection::Memory(Error& error) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
    if (code != SQLITE_OK) {
        error = {code, sqlite3_errstr(code)};
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    return Connection(db);
}

// Statements in one string share a single deadline, and the first that fails ends the rest.
bool Connection::Exec(const char* sql) {
    StartClock();
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Error Connection::LastError() const {
    if (db_ == nullptr) return {SQLITE_MISUSE, "no connection"};
    return {sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
}

bool Connection::InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

std::int64_t Connection::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

std::optional<std::int64_t> Connection::PragmaInt(const char* name) {
    Statement pragma(*this, std::string("PRAGMA ") + name);
    if (!pragma.Step()) return std::nullopt;
    return pragma.Int(0);
}

Statement::Statement(Connection& db, std::string_view sql) : db_(db) {
    db.StartClock();
    Check(sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &statement_, nullptr));
    // Blank SQL prepares without an error but gives no statement; counting it as a failure keeps
    // the null handle from being stepped.
    if (statement_ == nullptr) failed_ = true;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Check(int code) {
    if (code != SQLITE_OK && !failed_) {
        failed_ = true;
        failedCode_ = code;
    }
}

Statement& Statement::Bind(int at, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text, so the caller's may go before the step. Positions
    // count from 1, while columns are read from 0.
    if (!failed_) Check(sqlite3_bind_text(statement_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}
Statement& Statement::Bind(int at, std::int64_t value) {
    if (!failed_) Check(sqlite3_bind_int64(statement_, at, value));
    return *this;
}
Statement& Statement::Bind(int at, double value) {
    if (!failed_) Check(sqlite3_bind_double(statement_, at, value));
    return *this;
}
Statement& Statement::Bind(int at, const std::optional<double>& value) {
    return value ? Bind(at, *value) : BindNull(at);
}
Statement& Statement::Bind(int at, const std::optional<std::int64_t>& value) {
    return value ? Bind(at, *value) : BindNull(at);
}
Statement& Statement::BindNull(int at) {
    if (!failed_) Check(sqlite3_bind_null(statement_, at));
    return *this;
}

bool Statement::Step() {
    if (failed_) return false;
    // Only the first step of a run starts the clock: the bound covers all its rows together, with
    // the time the caller takes between them.
    if (sqlite3_stmt_busy(statement_) == 0) db_.StartClock();
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) {
        failed_ = true;
        failedCode_ = code;
    }
    return false;
}

bool Statement::Run() {
    Step();
    // Taken before Reset, which clears the failure.
    const bool ok = !failed_;
    Reset();
    return ok;
}

// A prepared statement is used again and again: a failure is its run's, not its own.
void Statement::Reset() {
    // Never prepared: the failure stays, so Step still turns away.
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    failed_ = false;
}

Error Statement::LastError() const { return db_.LastError(); }

bool Statement::Null(int at) const { return sqlite3_column_type(statement_, at) == SQLITE_NULL; }
std::int64_t Statement::Int(int at) const { return sqlite3_column_int64(statement_, at); }
double Statement::Real(int at) const { return sqlite3_column_double(statement_, at); }
// SQLite reads NULL as 0.0, so without the test a missing value would look like a real zero.
std::optional<double> Statement::MaybeReal(int at) const {
    if (Null(at)) return std::nullopt;
    return Real(at);
}
std::optional<std::int64_t> Statement::MaybeInt(int at) const {
    if (Null(at)) return std::nullopt;
    return Int(at);
}
bool Statement::IsInt(int at) const { return sqlite3_column_type(statement_, at) == SQLITE_INTEGER; }
bool Statement::IsReal(int at) const {
    const int type = sqlite3_column_type(statement_, at);
    return type == SQLITE_FLOAT || type == SQLITE_INTEGER;
}
bool Statement::IsText(int at) const { return sqlite3_column_type(statement_, at) == SQLITE_TEXT; }
std::string_view Statement::Text(int at) const {
    // The text is asked for before its length, since reading it may convert the value and change
    // the byte count. The view points into SQLite's memory and lasts only until the next Step,
    // Reset or the statement's end.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, at));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, at)))
                : std::string_view();
}

}  // namespace zolvena::history::sql
