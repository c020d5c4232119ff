/*
 * Looks after the small files beside an SQLite database, and reads the headers of the database and
 * its write-ahead log without opening them through SQLite. The log record, written by
 * WriteLogRecord or WriteFreshLogRecord, is read back by ReadLogRecord and weighed against the log
 * itself in JournalIsOurs. The count of lost rows is set up by ReserveLost at a fixed length, so
 * that AddLost and ClearLost can write over it in place. Contents are read only from regular
 * files, and whole files are replaced through a temporary name and a rename.
 */
#include "history/history_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace zolvena::history::files {

namespace {

// A descriptor closed with its scope.
class Descriptor {
public:
    // Takes over the descriptor. A negative one, from a failed open, is allowed and is not closed.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same number twice, perhaps after it had been given to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Opened without waiting (a FIFO opened so returns at once) and kept only
// when it turns out to be a regular file.
int OpenRegular(const std::string& path) {
    // O_NOCTTY keeps a terminal under this name from becoming the program's own. The kind is then
    // checked on the open descriptor, not the path, so the file checked is the file read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after the close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// One pread may return less than asked for, so it goes on until `most` bytes or the end of the
// file. A short file gives a short text; an error drops what was already read.
std::optional<std::string> ReadAt(int fd, std::size_t most) {
    std::string text(most, '\0');
    std::size_t got = 0;
    while (got < most) {
        const ssize_t n = ::pread(fd, text.data() + got, most - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

// The caller makes sure that four bytes lie at `at`. The cast matters: a byte like 0x82 in a
// signed char would be negative and set all the higher bits. The bytes 37 7f 06 82 give
// 0x377f0682.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A whole number of at most `most`, nothing else.
std::optional<std::uint64_t> Count(std::string_view word, std::uint64_t most) {
    // Twenty digits are the length of the largest 64-bit number. A word like "12a" stops the
    // parsing before its end and is refused, and so is a twenty-digit number that overflows.
    if (word.empty() || word.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value > most) return std::nullopt;
    return value;
}

// The words are views into `text`, which must outlive them. Runs of spaces give no empty words, so
// the padding of the lost count does no harm.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n')) ++at;
        const std::size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\n') ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

constexpr std::uint32_t kWalMagic = 0x377f0682;  // the low bit: the checksums' byte order
constexpr std::uint32_t kWalVersion = 3007000;

}  // namespace

Kind KindOf(const std::string& path) {
    struct stat info {};
    // Links are followed, so a link to a regular file is Regular. Only ENOENT can mean Missing:
    // with any other error, such as a folder that may not be searched, the file may well be there.
    if (::stat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) return Kind::Unreachable;
        // A dangling link is no file to SQLite either, and nothing to wait on.
        struct stat link {};
        return ::lstat(path.c_str(), &link) != 0 ? Kind::Missing : Kind::Other;
    }
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

// Device and inode tell which file it is, size and time whether it has changed. The time is one
// number of nanoseconds: 2 s and 5 ns give 2,000,000,005.
std::optional<Stamp> StampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return Stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::int64_t>(info.st_size),
                 static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Names the first companion that exists as something else than a regular file. One that cannot be
// reached is not reported here.
std::optional<std::string> IrregularCompanion(const std::string& database) {
    for (const char* suffix : kCompanions)
        if (KindOf(database + suffix) == Kind::Other) return database + suffix;
    return std::nullopt;
}

// A file longer than `most` is cut there without a word, so callers ask for as much as their
// format can need.
std::optional<std::string> ReadRegular(const std::string& path, std::size_t most) {
    const Descriptor fd(OpenRegular(path));
    if (fd.Get() < 0) return std::nullopt;
    return ReadAt(fd.Get(), most);
}

bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    // Whatever lies under the temporary name is ours to replace, but only as a name.
    if (KindOf(temporary) != Kind::Missing) ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if the name has been taken again since the unlink, and O_NOFOLLOW
    // refuses a link there.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure too; otherwise the loop could go on forever.
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // The close stands first so that it runs even after a failed write, and its own error counts,
    // as some file systems report a failed write only then. The rename comes last: a reader finds
    // the old text or the new one, never a part.
    ok = ::close(fd) == 0 && ok;
    // Only over a regular file or none: a FIFO or a folder in its place stays.
    ok = ok && KindOf(path) != Kind::Other && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

Header HeaderOf(const std::string& database) {
    switch (KindOf(database)) {
        case Kind::Missing: return {Header::Type::None, 0};
        case Kind::Other:
        case Kind::Unreachable: return {Header::Type::Unread, 0};
        case Kind::Regular: break;
    }
    const std::optional<std::string> bytes = ReadRegular(database, 100);
    if (!bytes) return {Header::Type::Unread, 0};
    // SQLite makes a new database in an empty file, so it counts as none, not as a foreign one.
    if (bytes->empty()) return {Header::Type::None, 0};
    static constexpr char kMagic[16] = "SQLite format 3";  // with its closing zero
    // An SQLite header is 100 bytes long and begins with these 16. The user version lies at offset
    // 60, big-endian, and is signed.
    if (bytes->size() < 100 || !std::equal(kMagic, kMagic + 16, bytes->begin())) return {Header::Type::Foreign, 0};
    return {Header::Type::Sqlite, static_cast<std::int32_t>(BigEndian32(*bytes, 60))};
}

std::optional<JournalId> JournalIdOf(const std::string& wal) {
    const std::optional<std::string> header = ReadRegular(wal, 32);
    if (!header || header->size() < 32) return std::nullopt;
    // With the low bit masked, both 0x377f0682 and 0x377f0683 pass, as the byte order of the
    // checksums does not matter here.
    if ((BigEndian32(*header, 0) & ~1u) != kWalMagic || BigEndian32(*header, 4) != kWalVersion) return std::nullopt;
    // The log's header has the checkpoint sequence at offset 12, before the salts at 16 and 20,
    // while JournalId takes the salts first.
    return JournalId{BigEndian32(*header, 16), BigEndian32(*header, 20), BigEndian32(*header, 12)};
}

LogRecord ReadLogRecord(const std::string& database) {
    const std::string path = database + "-logid";
    LogRecord record;
    if (KindOf(path) == Kind::Missing) return record;
    // Set before the parsing, so that any text matching none of the forms below, or with a number
    // out of range, stays Unreadable.
    record.type = LogRecord::Type::Unreadable;
    const std::optional<std::string> text = ReadRegular(path, 100);
    if (!text) return record;
    const std::vector<std::string_view> words = Words(*text);
    if (words.size() == 1 && words[0] == "none") {
        record.type = LogRecord::Type::None;
    } else if (words.size() == 1 && words[0] == "fresh") {
        record.type = LogRecord::Type::Fresh;
    } else if (words.size() == 3 && words[0] == "wal") {
        // The salts are 32-bit numbers, so anything larger is refused, not cut down.
        const auto one = Count(words[1], 0xffffffffu), two = Count(words[2], 0xffffffffu);
        if (one && two) {
            record.type = LogRecord::Type::Salts;
            record.id = {static_cast<std::uint32_t>(*one), static_cast<std::uint32_t>(*two)};
        }
    } else if (words.size() == 2) {
        const auto device = Count(words[0], UINT64_MAX), inode = Count(words[1], UINT64_MAX);
        if (device && inode) {
            record.type = LogRecord::Type::Inode;
            record.device = *device;
            record.inode = *inode;
        }
    }
    return record;
}

void WriteLogRecord(const std::string& database, const std::optional<JournalId>& id) {
    const std::string text =
        id ? "wal " + std::to_string(id->salt1) + " " + std::to_string(id->salt2) + "\n" : std::string("none\n");
    const std::string path = database + "-logid";
    // Spares a rewrite when the record already says so. A record that is missing or cannot be read
    // never equals the text, and so gets written.
    if (ReadRegular(path, 100) == text) return;
    WriteWhole(path, text);
}

void WriteFreshLogRecord(const std::string& database) {
    const std::string path = database + "-logid";
    // The same check as in WriteLogRecord: no rewrite while the record already says "fresh".
    if (ReadRegular(path, 100) == std::string("fresh\n")) return;
    WriteWhole(path, "fresh\n");
}

bool JournalIsOurs(const std::string& database, const LogRecord& record) {
    const std::string wal = database + "-wal";
    const std::optional<JournalId> id = JournalIdOf(wal);
    if (!id) return true;  // nothing in it would be replayed
    // SQLite adds one to the first salt when it starts the log over and picks the second anew, so
    // for the next generation only the first is compared. With 7 recorded, a log with 8 is
    // accepted and one with 9 is not.
    switch (record.type) {
        case LogRecord::Type::Salts:
            // The same generation, or the next one, begun by a restart of the
            // log that the program did not live to record.
            return *id == record.id || id->salt1 == record.id.salt1 + 1;
        case LogRecord::Type::Fresh:
            // The program ended between its first write and the record of
            // it: a log begun by a connection that never started it over.
            return id->checkpoints == 0;
        // Here the log is known by its file and not its content: a log deleted and made again
        // usually has another inode and is then refused.
        case LogRecord::Type::Inode: {
            struct stat info {};
            return ::stat(wal.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == record.device &&
                   static_cast<std::uint64_t>(info.st_ino) == record.inode;
        }
        // A log that could be replayed, with no record to vouch for it, is not taken as ours.
        case LogRecord::Type::None:
        case LogRecord::Type::Missing:
        case LogRecord::Type::Unreadable: return false;
    }
    return false;
}

std::optional<Lost> ParseLost(const std::string& text) {
    const std::vector<std::string_view> words = Words(text);
    // One number alone is the rows, and the rounds keep their starting value. A count above
    // kMostLost makes the whole text unreadable.
    if (words.empty() || words.size() > 2) return std::nullopt;
    Lost lost;
    const auto rows = Count(words[0], kMostLost);
    if (!rows) return std::nullopt;
    lost.rows = *rows;
    if (words.size() == 2) {
        const auto rounds = Count(words[1], kMostLost);
        if (!rounds) return std::nullopt;
        lost.rounds = *rounds;
    }
    return lost;
}

// `lost` is changed only when the result is Read, so callers keep their own starting value
// otherwise.
LostRead ReadLost(const std::string& database, Lost& lost) {
    const std::string path = database + "-lost";
    if (KindOf(path) == Kind::Missing) return LostRead::Missing;
    const std::optional<std::string> text = ReadRegular(path, 100);
    const std::optional<Lost> parsed = text ? ParseLost(*text) : std::nullopt;
    if (!parsed) return LostRead::Unreadable;
    lost = *parsed;
    return LostRead::Read;
}

namespace {

// The counts in a text of fixed length, so that they are written over in place:
// a disk full to the end still takes them.
constexpr std::size_t kLostBytes = 64;
// For 3 rows and 1 round: "3 1", then 60 spaces up to 63 characters, then the newline, 64 in all.
std::string LostText(const Lost& lost) {
    std::string text = std::to_string(lost.rows) + " " + std::to_string(lost.rounds);
    text.resize(kLostBytes - 1, ' ');
    return text + "\n";
}

// Writes the counts over the file's own bytes; false when it is not there as a regular file.
bool WriteLostInPlace(const std::string& path, const Lost& lost) {
    // Without O_CREAT a missing file is not made here; that is left to WriteWhole.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const Descriptor closing(fd);
    struct stat info {};
    // Only a file of exactly the fixed length is written over: a longer one would keep old bytes
    // after the new text, and a shorter one would have to grow.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) != kLostBytes)
        return false;
    const std::string text = LostText(lost);
    // A partial write counts as a failure, and the callers then try to replace the whole file.
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

}  // namespace

bool ReserveLost(const std::string& database) {
    const std::string path = database + "-lost";
    // A file already there keeps its counts. Anything but a regular file under this name gives
    // false.
    if (KindOf(path) != Kind::Missing) return KindOf(path) == Kind::Regular;
    return WriteWhole(path, LostText({}));
}

bool AddLost(const std::string& database, const Lost& more) {
    Lost before;
    ReadLost(database, before);  // an unreadable count is not added to
    // The sums stop at kMostLost, because ParseLost refuses a larger number and the whole count
    // would be unreadable at the next start.
    const Lost total{std::min(before.rows + more.rows, kMostLost), std::min(before.rounds + more.rounds, kMostLost)};
    const std::string path = database + "-lost";
    return WriteLostInPlace(path, total) || WriteWhole(path, LostText(total));
}

bool ClearLost(const std::string& database) {
    const std::string path = database + "-lost";
    // Never creates the file. One of another length, which cannot be written over in place, is
    // replaced whole, but only if it is a regular file.
    return WriteLostInPlace(path, {}) || (KindOf(path) == Kind::Regular && WriteWhole(path, LostText({})));
}

}  // namespace zolvena::history::files
