#include "player_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "names.h"

namespace zolvena {

namespace {

constexpr int kShortRead = 100;
constexpr int kShortWrite = 101;
constexpr int kInvalidName = 3;
// 56 KiB a read: under malloc's threshold for a mapping of its own, so each
// operation reuses warm memory instead of faulting in fresh pages.
constexpr std::size_t kRecordsPerRead = 2048;

[[noreturn]] void Fail(int code) { throw PlayerFileError(code); }

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// ENOENT names two things on Linux; the folder's absence is the "invalid name" case.
[[noreturn]] void FailOpen(int errnum, const std::string& path) {
    if (errnum == ENOENT) {
        struct stat info {};
        if (stat(ParentFolder(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) Fail(kInvalidName);
    }
    Fail(PlayerFileErrorCode(errnum));
}

// A player file is a regular file (or a link to one): a directory, a device or
// a pipe would take writes and keep nothing, or hang a read.
void RequireRegularFile(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) Fail(kInvalidName);
}

// Holds the file's advisory lock until the descriptor closes, so that two
// copies of the game on one folder take turns; other programs are not held.
void LockExclusively(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int errnum = errno;
        close(fd);
        Fail(PlayerFileErrorCode(errnum));
    }
}

// The file, open for reading and writing while one operation runs.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) RequireRegularFile(info);
        // Non-blocking, in case something else took the name since: opening a pipe must not hang.
        fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ < 0) FailOpen(errno, path);
        if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd_);
            fd_ = -1;
            Fail(kInvalidName);
        }
        LockExclusively(fd_);
    }
    ~OpenFile() {
        if (fd_ >= 0) close(fd_);  // only after a failure: Close() reports its own
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::size_t RecordCount() const {
        struct stat info {};
        if (fstat(fd_, &info) != 0) Fail(PlayerFileErrorCode(errno));
        return static_cast<std::size_t>(info.st_size) / kRecordSize;
    }

    // Calls visit(index, record) for every whole record until it returns false.
    // A template, not a std::function: the visit is inlined into a loop that
    // runs a million times for a large file.
    template <class Visit>
    void Scan(Visit visit) const {
        ScanBatches(RecordCount(), [&](const TPlayerRecord* records, std::size_t batch, std::size_t first) {
            for (std::size_t i = 0; i < batch; ++i)
                if (!visit(first + i, records[i])) return false;
            return true;
        });
    }

    // Calls visit(records, batch, first) for the first `count` records, a read at a
    // time, until it returns false.
    template <class Visit>
    void ScanBatches(std::size_t count, Visit visit) const {
        const std::size_t size = std::min(count, kRecordsPerRead);
        // Every record is read before it is looked at: no need to zero the buffer.
        const auto buffer = std::make_unique_for_overwrite<TPlayerRecord[]>(size);
        for (std::size_t first = 0; first < count; first += size) {
            const std::size_t batch = std::min(size, count - first);
            ReadExactly(buffer.get(), batch * kRecordSize, first * kRecordSize);
            if (!visit(buffer.get(), batch, first)) return;
        }
    }

    void WriteRecord(std::size_t index, const TPlayerRecord& record) const {
        const ssize_t written = pwrite(fd_, &record, kRecordSize, static_cast<off_t>(index * kRecordSize));
        if (written < 0) Fail(errno == ENOSPC ? kShortWrite : PlayerFileErrorCode(errno));
        if (static_cast<std::size_t>(written) != kRecordSize) Fail(kShortWrite);
    }

    void Close() {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) Fail(errno == ENOSPC ? kShortWrite : PlayerFileErrorCode(errno));
    }

private:
    void ReadExactly(void* data, std::size_t size, std::size_t offset) const {
        auto* out = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = pread(fd_, out, size, static_cast<off_t>(offset));
            if (got < 0) {
                if (errno == EINTR) continue;
                Fail(PlayerFileErrorCode(errno));
            }
            if (got == 0) Fail(kShortRead);  // the file shrank under us
            out += got;
            offset += static_cast<std::size_t>(got);
            size -= static_cast<std::size_t>(got);
        }
    }

    int fd_;
};

std::string CutName(std::string bytes) {
    if (bytes.size() > kNameCapacity) bytes.resize(kNameCapacity);
    return bytes;
}

PlayerEntry EntryOf(const TPlayerRecord& record) {
    return {DecodeName(record.NameBytes()), record.Money()};
}

}  // namespace

TMoney TPlayerRecord::Money() const {
    const std::uint32_t bits = static_cast<std::uint32_t>(money[0]) |
                               static_cast<std::uint32_t>(money[1]) << 8 |
                               static_cast<std::uint32_t>(money[2]) << 16 |
                               static_cast<std::uint32_t>(money[3]) << 24;
    return static_cast<TMoney>(bits);
}

void TPlayerRecord::SetMoney(TMoney amount) {
    const auto bits = static_cast<std::uint32_t>(amount);
    for (int i = 0; i < 4; ++i) money[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::string_view TPlayerRecord::NameBytes() const {
    return {name.data(), std::min<std::size_t>(nameLength, kNameCapacity)};
}

std::string PlayerFileErrorText(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case kShortRead: return "Read beyond end of file";
        case kShortWrite: return "Disk full";
        default: return "I/O error " + std::to_string(code);
    }
}

int PlayerFileErrorCode(int errnum) {
    switch (errnum) {
        case ENOENT: return 2;
        case ENOTDIR:
        case ENAMETOOLONG: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS: return 5;
        case ENOSPC:
        case EFBIG: return kShortWrite;  // past a file-size limit: no more room for the file either
        default: return errnum;
    }
}

PlayerFileError::PlayerFileError(int code) : std::runtime_error(PlayerFileErrorText(code)), code_(code) {}

TPlayerFile::TPlayerFile(std::string path) : path_(std::move(path)) {}

void TPlayerFile::EnsurePlayerFile() {
    struct stat info {};
    if (stat(path_.c_str(), &info) == 0) return RequireRegularFile(info);
    if (errno != ENOENT) Fail(PlayerFileErrorCode(errno));
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno != EEXIST) FailOpen(errno, path_);
        // Another program was quicker: what it made must still be a file.
        if (stat(path_.c_str(), &info) != 0) Fail(PlayerFileErrorCode(errno));
        return RequireRegularFile(info);
    }
    if (close(fd) != 0) Fail(PlayerFileErrorCode(errno));
}

PlayerNames::PlayerNames(PlayerNames&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      used_(std::exchange(other.used_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      ends_(std::exchange(other.ends_, {})) {}

PlayerNames& PlayerNames::operator=(PlayerNames&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    used_ = std::exchange(other.used_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    ends_ = std::exchange(other.ends_, {});
    return *this;
}

std::string PlayerNames::operator[](std::size_t i) const { return DecodeName(Bytes(i)); }

std::optional<std::size_t> PlayerNames::Find(std::string_view utf8, std::size_t from) const {
    // Decoding maps distinct bytes to distinct texts, so a text with a
    // Windows-1251 form matches exactly the names of those bytes. Only a text
    // without one (U+FFFD, shown for the undefined byte) needs each name decoded.
    if (const std::optional<std::string> bytes = EncodeName(utf8)) {
        for (std::size_t i = from; i < size(); ++i)
            if (Bytes(i) == *bytes) return i;
        return std::nullopt;
    }
    for (std::size_t i = from; i < size(); ++i)
        if (DecodesTo(Bytes(i), utf8)) return i;
    return std::nullopt;
}

void PlayerNames::Reserve(std::size_t names) {
    ends_.reserve(names);
    const std::size_t wanted = names * kNameCapacity;
    if (wanted <= capacity_) return;
    auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
    if (used_ > 0) std::memcpy(bigger.get(), bytes_.get(), used_);
    bytes_ = std::move(bigger);
    capacity_ = wanted;
}

void PlayerNames::AppendNames(const TPlayerRecord* records, std::size_t count) {
    if (size() + count > std::numeric_limits<std::uint32_t>::max() / kNameCapacity)
        throw std::length_error("too many player names");
    Reserve(size() + count);
    // Each name field is copied whole, a fixed-size copy the compiler inlines,
    // and the next name starts where this one's own bytes end.
    char* const begin = bytes_.get();
    char* out = begin + used_;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(out, records[i].name.data(), kNameCapacity);
        out += records[i].NameBytes().size();
        ends_.push_back(static_cast<std::uint32_t>(out - begin));
    }
    used_ = static_cast<std::size_t>(out - begin);
}

std::string_view PlayerNames::Bytes(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return {bytes_.get() + begin, ends_[i] - begin};
}

std::vector<PlayerEntry> TPlayerFile::ReadPlayers() {
    OpenFile file(path_);
    std::vector<PlayerEntry> players;
    players.reserve(file.RecordCount());
    file.Scan([&](std::size_t, const TPlayerRecord& record) {
        players.push_back(EntryOf(record));
        return true;
    });
    file.Close();
    return players;
}

PlayerNames TPlayerFile::ReadPlayerNames() {
    OpenFile file(path_);
    PlayerNames names;
    const std::size_t count = file.RecordCount();
    names.Reserve(count);
    file.ScanBatches(count, [&](const TPlayerRecord* records, std::size_t batch, std::size_t) {
        names.AppendNames(records, batch);
        return true;
    });
    file.Close();
    return names;
}

std::optional<PlayerEntry> TPlayerFile::FindPlayer(std::string_view name) {
    const auto bytes = EncodeName(name);
    const std::string wanted = bytes ? CutName(*bytes) : std::string();
    OpenFile file(path_);
    std::optional<PlayerEntry> found;
    if (!wanted.empty()) {
        file.Scan([&](std::size_t, const TPlayerRecord& record) {
            if (record.NameBytes() != wanted) return true;
            PlayerRec = record;
            found = EntryOf(record);
            return false;
        });
    }
    file.Close();
    return found;
}

PlayerEntry TPlayerFile::AppendPlayer(std::string_view name) {
    const auto bytes = EncodeName(name);
    if (!bytes || bytes->empty()) throw std::invalid_argument("a player name must be non-empty Windows-1251 text");
    const std::string stored = CutName(*bytes);
    PlayerRec = TPlayerRecord{};
    PlayerRec.nameLength = static_cast<std::uint8_t>(stored.size());
    std::copy(stored.begin(), stored.end(), PlayerRec.name.begin());
    PlayerRec.SetMoney(kNewPlayerMoney);

    OpenFile file(path_);
    file.WriteRecord(file.RecordCount(), PlayerRec);
    file.Close();
    return EntryOf(PlayerRec);
}

bool TPlayerFile::SavePlayerMoney(std::string_view name, TMoney money) {
    const auto bytes = EncodeName(name);
    const std::string wanted = bytes ? CutName(*bytes) : std::string();
    OpenFile file(path_);
    std::optional<std::size_t> index;
    if (!wanted.empty()) {  // no player chosen yet: there is nobody to save
        file.Scan([&](std::size_t i, const TPlayerRecord& record) {
            if (record.NameBytes() != wanted) return true;
            PlayerRec = record;
            index = i;
            return false;
        });
    }
    if (index) {
        PlayerRec.SetMoney(money);
        file.WriteRecord(*index, PlayerRec);
    }
    file.Close();
    return index.has_value();
}

}  // namespace zolvena
