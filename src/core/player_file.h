#pragma once
// users.pin: a plain sequence of 28-byte records, no header, no trailer.
//
//   offset  size  field
//        0     1  name length, 0..20 (a larger byte reads as 20)
//        1    20  name, Windows-1251, only the first (length) bytes count
//       21     3  alignment, no meaning
//       24     4  money, signed 32-bit, little-endian
//
// Record i starts at 28 * i; the record count is the length / 28, rounded
// down, and a shorter tail is never read (a copy killed while appending a
// record that crosses a page of the file can leave one) and the next append
// writes over it. Every operation opens the file and
// closes it before it returns, holding its exclusive flock() meanwhile, so
// two copies of the game on one folder never write between each other's
// count and write; only EnsurePlayerFile creates it. It must be a regular
// file (a link to one will do): anything else is an invalid name. Names
// cross this interface as UTF-8 and are stored as Windows-1251.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "money.h"
#include "names.h"

namespace zolvena {

inline constexpr std::size_t kRecordSize = 28;
inline constexpr TMoney kNewPlayerMoney = kStartMoney;

struct TPlayerRecord {
    std::uint8_t nameLength;
    std::array<char, kNameCapacity> name;
    std::array<std::uint8_t, 3> alignment;
    std::array<std::uint8_t, 4> money;  // little-endian on every host

    TMoney Money() const;
    void SetMoney(TMoney amount);
    std::string_view NameBytes() const;  // the Windows-1251 bytes that belong to the name
};
static_assert(sizeof(TPlayerRecord) == kRecordSize);
static_assert(offsetof(TPlayerRecord, nameLength) == 0);
static_assert(offsetof(TPlayerRecord, name) == 1);
static_assert(offsetof(TPlayerRecord, alignment) == 21);
static_assert(offsetof(TPlayerRecord, money) == 24);

// A failed file operation. The text is what the error box shows.
class PlayerFileError : public std::runtime_error {
public:
    explicit PlayerFileError(int code);
    int Code() const { return code_; }

private:
    int code_;
};

// The text for a code: 2, 3, 4, 5, 100, 101, else "I/O error %d".
std::string PlayerFileErrorText(int code);
// Linux errno to the codes above.
int PlayerFileErrorCode(int errnum);

struct PlayerEntry {
    std::string name;  // UTF-8
    TMoney money = 0;
    friend bool operator==(const PlayerEntry&, const PlayerEntry&) = default;
};

// Every record's name in file order, duplicates included, kept as the
// file's own Windows-1251 bytes in one buffer with an end offset a name: a
// million names cost their bytes and four more each, not a string apiece.
class PlayerNames {
public:
    PlayerNames() = default;
    // Moved from, it is empty, not a count of names over no buffer.
    PlayerNames(PlayerNames&& other) noexcept;
    PlayerNames& operator=(PlayerNames&& other) noexcept;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    // Name i as UTF-8.
    std::string operator[](std::size_t i) const;
    // Name i as the file holds it, in Windows-1251.
    std::string_view Bytes(std::size_t i) const;
    // The first name from `from` on that reads exactly `utf8`, letter case included.
    std::optional<std::size_t> Find(std::string_view utf8, std::size_t from = 0) const;

    // Room for this many names of full length, so that reading never copies.
    void Reserve(std::size_t names);
    // The names of whole records, as they come from the file.
    void AppendNames(const TPlayerRecord* records, std::size_t count);

private:
    // Not a std::string: its reserve is never written before it is used, so
    // the room for full-length names costs only the pages the names fill.
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::vector<std::uint32_t> ends_;
};

// The file's handle: holds the path and the record buffer; the file itself
// is open only while an operation runs.
class TPlayerFile {
public:
    explicit TPlayerFile(std::string path = {});
    const std::string& Path() const { return path_; }

    void EnsurePlayerFile();
    std::vector<PlayerEntry> ReadPlayers();
    // ReadPlayers' names alone, compactly: for the list of the player dialog.
    PlayerNames ReadPlayerNames();
    std::optional<PlayerEntry> FindPlayer(std::string_view name);
    PlayerEntry AppendPlayer(std::string_view name);
    // Rewrites the money of the first record named `name`. No such record:
    // nothing is written, and the result is false.
    bool SavePlayerMoney(std::string_view name, TMoney money);

private:
    std::string path_;
    TPlayerRecord PlayerRec{};
};

}  // namespace zolvena
