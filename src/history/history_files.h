#pragma once
// The files of a history besides what SQLite reads: what each of them is
// before anything opens it, and the two small files the store keeps beside
// the database. Nothing here opens a path in a way that can wait (a FIFO, a
// device): a path is looked at with stat, and a file is read or written only
// once it is known to be a regular one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zolvena::history::files {

// The database and everything SQLite or the store may put beside it.
inline constexpr const char* kCompanions[] = {"", "-wal", "-shm", "-journal", "-logid", "-lost"};

enum class Kind {
    Missing,
    Regular,
    Other,        // a FIFO, a device, a socket, a folder, a dangling link
    Unreachable,  // not to be looked at here (a folder that may not be entered): whoever opens it is told why
};
// What `path` names (a link followed), without opening it.
Kind KindOf(const std::string& path);
// The first companion of `database` (with its suffix) that is neither
// missing nor a regular file, or nothing when all are.
std::optional<std::string> IrregularCompanion(const std::string& database);

// Which file a path names and as what it stands, to see another program change it.
struct Stamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedNs = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};
std::optional<Stamp> StampOf(const std::string& path);

// At most `most` bytes of a regular file; nothing when it is missing, is no
// regular file or cannot be read.
std::optional<std::string> ReadRegular(const std::string& path, std::size_t most);
// Replaces `path` by a file holding `text`, whole or not at all. False when
// it could not.
bool WriteWhole(const std::string& path, const std::string& text);

struct Header {
    enum class Type {
        None,     // no file yet, or an empty one: a fresh history
        Sqlite,   // begins as an SQLite database does
        Foreign,  // a regular file that is no SQLite database
        Unread,   // there, but it could not be read here: SQLite will say why
    };
    Type type = Type::None;
    std::int64_t userVersion = 0;  // as the file's own header has it (a journal may hold a later one)
};
Header HeaderOf(const std::string& database);

// A write-ahead log's generation: the salts of its header, which SQLite draws
// anew each time the log starts again from its beginning (salt-1 counting
// up by one, salt-2 at random). A copy of the file has the same.
struct JournalId {
    std::uint32_t salt1 = 0;
    std::uint32_t salt2 = 0;
    std::uint32_t checkpoints = 0;  // how often the connection that began it had started it over
    friend bool operator==(const JournalId& a, const JournalId& b) { return a.salt1 == b.salt1 && a.salt2 == b.salt2; }
};
// Nothing when there is no log or it holds nothing SQLite would replay (too
// short, or its header is not a log's).
std::optional<JournalId> JournalIdOf(const std::string& wal);

// database + "-logid": which log the history was last written through. "none"
// once the program closed it and left no log; "fresh" just before the
// program's first write makes one, whose generation it cannot know until
// then; "wal S1 S2" while one is in use. A program of before wrote the log's
// device and inode instead.
struct LogRecord {
    enum class Type { Missing, None, Fresh, Salts, Inode, Unreadable };
    Type type = Type::Missing;
    JournalId id;
    std::uint64_t device = 0, inode = 0;
};
LogRecord ReadLogRecord(const std::string& database);
void WriteLogRecord(const std::string& database, const std::optional<JournalId>& id);
void WriteFreshLogRecord(const std::string& database);
// Whether the log beside `database` is the history's own, by its record.
bool JournalIsOurs(const std::string& database, const LogRecord& record);

// database + "-lost": rows, then practice rounds, that a run could not write
// before it ended ("3 1", padded with spaces; a program from before version
// 3 wrote the rows alone). Counts are whole numbers of at most kMostLost; anything else is
// unreadable.
inline constexpr std::uint64_t kMostLost = 1'000'000'000;
struct Lost {
    std::uint64_t rows = 0;
    std::uint64_t rounds = 0;
    friend bool operator==(const Lost&, const Lost&) = default;
};
enum class LostRead { Missing, Read, Unreadable };
LostRead ReadLost(const std::string& database, Lost& lost);
// Parses the file's text.
std::optional<Lost> ParseLost(const std::string& text);
// Made with no counts when there is none, so that a disk that fills up
// later still takes the counts: they are written over the file's own bytes.
bool ReserveLost(const std::string& database);
bool AddLost(const std::string& database, const Lost& more);
// Once said: no counts again.
bool ClearLost(const std::string& database);

}  // namespace zolvena::history::files
