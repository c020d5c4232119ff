// Arbitrary bytes as users.pin, every player-file operation run on them, and
// the file compared after each one with what the record format allows.
//
// Input: byte 0 picks three operations and the amount to save, byte 1 picks
// the names they use, the remaining bytes are the file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/names.h"
#include "core/player_file.h"

using namespace zolvena;

namespace {

// Prints the failed condition, then traps, so the fuzzer sees a crash and keeps the input. The
// do/while makes it one statement, which lets it stand as the body of an unbraced if.
#define FUZZ_CHECK(cond)                                                                   \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #cond);       \
            __builtin_trap();                                                              \
        }                                                                                  \
    } while (0)

// U+FFFD in UTF-8, which is what a byte with no character in Windows-1251 decodes to.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// Each name queried costs a lookup and a full reread of the file, so a file of many records is
// sampled rather than covered.
constexpr std::size_t kMaxRecordQueries = 32;

// ---- Windows-1251, modelled from the decoder one byte at a time -------------

// Whole names are decoded and encoded here from single-byte results, so a
// converter that goes wrong on longer input (buffering, state, the ASCII
// shortcut) disagrees with this table.
struct Cp1251Model {
    std::array<std::string, 256> utf8;
    // The inverse of utf8, without the replacement character. The transparent comparison lets
    // ModelEncode look up a string_view without building a string.
    std::map<std::string, char, std::less<>> byteOf;
};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "Ж" is D0 96 and counts as 1.
std::size_t CodePoints(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

const Cp1251Model& Model() {
    // Built once, on first use, and shared by every later input in the process.
    static const Cp1251Model model = [] {
        Cp1251Model m;
        for (int b = 0; b < 256; ++b) {
            const std::string one(1, static_cast<char>(b));
            m.utf8[static_cast<std::size_t>(b)] = DecodeName(one);
            const std::string& ch = m.utf8[static_cast<std::size_t>(b)];
            FUZZ_CHECK(CodePoints(ch) == 1);
            if (b < 0x80) FUZZ_CHECK(ch == one);
            // Kept out of byteOf, so ModelEncode refuses U+FFFD instead of turning it back into a
            // byte.
            if (ch == kReplacement) continue;
            FUZZ_CHECK(m.byteOf.emplace(ch, static_cast<char>(b)).second);  // one byte per character
        }
        return m;
    }();
    return model;
}

std::string ModelDecode(std::string_view cp1251) {
    std::string out;
    for (const char c : cp1251) out += Model().utf8[static_cast<unsigned char>(c)];
    return out;
}

// Takes one UTF-8 sequence at a time and gives up on the first one the table lacks: the 8 bytes of
// "Иван" become C8 E2 E0 ED. An empty name gives an empty string, not nullopt, so callers test for
// both.
std::optional<std::string> ModelEncode(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone sets the length, and a stray continuation byte gives 0. Malformed
        // sequences need no test of their own, since the lookup below cannot find them.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > utf8.size()) return std::nullopt;
        const auto found = Model().byteOf.find(utf8.substr(i, length));
        if (found == Model().byteOf.end()) return std::nullopt;
        out += found->second;
        i += length;
    }
    return out;
}

// ---- The file as bytes -------------------------------------------------------

std::optional<std::string> ReadAll(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an answer the callers use; any other failure to open stops the run.
        FUZZ_CHECK(errno == ENOENT);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        FUZZ_CHECK(got >= 0);
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return bytes;
}

void WriteAll(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    FUZZ_CHECK(close(fd) == 0);
}

std::string FileBytes(const std::string& path) {
    auto bytes = ReadAll(path);
    FUZZ_CHECK(bytes.has_value());
    return *bytes;
}

// The division drops a short tail: with 28-byte records, a file of 69 bytes holds 2 and leaves 13
// over.
std::size_t RecordCount(const std::string& file) { return file.size() / kRecordSize; }

// Byte 0 of a record is the name's length, cut to the capacity when it claims more: 200 reads as
// 20. The view points into `file`, so it must not outlive that string or a change to it; `i` must
// be below RecordCount.
std::string_view RecordName(const std::string& file, std::size_t i) {
    const std::size_t at = i * kRecordSize;
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(file[at]), kNameCapacity);
    return std::string_view(file).substr(at + 1, length);
}

// The amount is little-endian in bytes 24 to 27 of the record, put together by shifts so that the
// host's byte order does not matter: 88 13 00 00 is 5000.
TMoney RecordMoney(const std::string& file, std::size_t i) {
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < 4; ++b)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(file[i * kRecordSize + 24 + b])) << (8 * b);
    return static_cast<TMoney>(bits);
}

// Changes only the four amount bytes, leaving the name and whatever padding the record carried as
// they were.
void PutMoney(std::string& file, std::size_t i, TMoney money) {
    const auto bits = static_cast<std::uint32_t>(money);
    for (std::size_t b = 0; b < 4; ++b) file[i * kRecordSize + 24 + b] = static_cast<char>(bits >> (8 * b));
}

// The record a name selects: the first whose bytes equal the name's first 20.
std::optional<std::size_t> RecordOf(const std::string& file, std::string_view utf8) {
    auto bytes = ModelEncode(utf8);
    // An empty name selects nothing, even when the file has a record of length 0.
    if (!bytes || bytes->empty()) return std::nullopt;
    if (bytes->size() > kNameCapacity) bytes->resize(kNameCapacity);
    for (std::size_t i = 0; i < RecordCount(file); ++i)
        if (RecordName(file, i) == *bytes) return i;
    return std::nullopt;
}

// ---- One operation each, checked against the bytes it started from ----------

void CheckEncoding(std::string_view utf8) { FUZZ_CHECK(EncodeName(utf8) == ModelEncode(utf8)); }

// The file already exists here, so ensuring it must leave every byte alone, short tail included.
void CheckEnsure(TPlayerFile& players, const std::string& file) {
    players.EnsurePlayerFile();
    FUZZ_CHECK(FileBytes(players.Path()) == file);
}

void CheckRead(TPlayerFile& players, const std::string& file) {
    const auto list = players.ReadPlayers();
    FUZZ_CHECK(list.size() == RecordCount(file));
    for (std::size_t i = 0; i < list.size(); ++i) {
        FUZZ_CHECK(CodePoints(list[i].name) <= kNameCapacity);
        FUZZ_CHECK(list[i].name == ModelDecode(RecordName(file, i)));
        FUZZ_CHECK(list[i].money == RecordMoney(file, i));
    }
    // The names-only read must agree with the full one record for record, duplicates and empty
    // names included.
    const PlayerNames names = players.ReadPlayerNames();
    FUZZ_CHECK(names.size() == list.size());
    for (std::size_t i = 0; i < names.size(); ++i) FUZZ_CHECK(names[i] == list[i].name);
    FUZZ_CHECK(FileBytes(players.Path()) == file);
}

void CheckFind(TPlayerFile& players, const std::string& file, const std::string& name) {
    CheckEncoding(name);
    const auto found = players.FindPlayer(name);
    const auto index = RecordOf(file, name);
    FUZZ_CHECK(found.has_value() == index.has_value());
    if (index) {
        FUZZ_CHECK(found->money == RecordMoney(file, *index));
        // The name returned is the record's, not the query's: a longer query that matched on its
        // first 20 bytes comes back cut.
        FUZZ_CHECK(found->name == ModelDecode(RecordName(file, *index)));
    }
    FUZZ_CHECK(FileBytes(players.Path()) == file);
}

// Builds the expected file by patching one amount in the old bytes; a name with no record must
// change nothing. Returns the new contents, which the next step starts from.
std::string CheckSave(TPlayerFile& players, const std::string& file, const std::string& name, TMoney money) {
    CheckEncoding(name);
    players.SavePlayerMoney(name, money);
    std::string expected = file;
    if (const auto index = RecordOf(file, name)) PutMoney(expected, *index, money);
    const std::string after = FileBytes(players.Path());
    FUZZ_CHECK(after.size() == file.size());
    FUZZ_CHECK(after == expected);
    return after;
}

// A name that is empty or does not encode must be refused with the file untouched. Any other is
// added even if the file already has it, as no search for duplicates is expected.
std::string CheckAppend(TPlayerFile& players, const std::string& file, const std::string& name) {
    CheckEncoding(name);
    auto bytes = ModelEncode(name);
    if (!bytes || bytes->empty()) {
        bool refused = false;
        try {
            players.AppendPlayer(name);
        } catch (const std::invalid_argument&) {
            refused = true;
        }
        FUZZ_CHECK(refused);
        FUZZ_CHECK(FileBytes(players.Path()) == file);
        return file;
    }
    if (bytes->size() > kNameCapacity) bytes->resize(kNameCapacity);

    const PlayerEntry entry = players.AppendPlayer(name);
    FUZZ_CHECK(entry.name == ModelDecode(*bytes));
    FUZZ_CHECK(entry.money == kNewPlayerMoney);

    // The new record starts after the last whole one, so it overwrites a short tail: a file of 69
    // bytes keeps 56 and grows to 84.
    const std::size_t at = RecordCount(file) * kRecordSize;
    // Zero-filled, so the comparison below also demands clean padding after the name.
    std::string record(kRecordSize, '\0');
    record[0] = static_cast<char>(bytes->size());
    record.replace(1, bytes->size(), *bytes);
    std::string expected = file.substr(0, at) + record;
    PutMoney(expected, RecordCount(file), kNewPlayerMoney);

    const std::string after = FileBytes(players.Path());
    FUZZ_CHECK(after.size() == at + kRecordSize);
    FUZZ_CHECK(after.compare(0, at, file, 0, at) == 0);
    FUZZ_CHECK(after == expected);
    return after;
}

template <class Operation>
void ExpectNotFound(TPlayerFile& players, Operation operation) {
    // Stays 0 when the operation does not throw, which fails the check below just as a wrong code
    // does. The expected 2 is ENOENT.
    int code = 0;
    try {
        operation();
    } catch (const PlayerFileError& error) {
        code = error.Code();
    }
    FUZZ_CHECK(code == 2);
    FUZZ_CHECK(!ReadAll(players.Path()).has_value());  // opened, never created
}

// Without the file every operation but EnsurePlayerFile fails; that one makes it empty.
std::string CheckMissingFile(TPlayerFile& players, const std::string& name) {
    // The failing operations must all run before EnsurePlayerFile, which creates the file.
    // AppendPlayer gets a valid name, so that the missing file and not the name is what it fails
    // on.
    FUZZ_CHECK(unlink(players.Path().c_str()) == 0);
    ExpectNotFound(players, [&] { players.ReadPlayers(); });
    ExpectNotFound(players, [&] { players.ReadPlayerNames(); });
    ExpectNotFound(players, [&] { players.FindPlayer(name); });
    ExpectNotFound(players, [&] { players.SavePlayerMoney(name, 1); });
    ExpectNotFound(players, [&] { players.AppendPlayer("Иван"); });
    players.EnsurePlayerFile();
    const std::string after = FileBytes(players.Path());
    FUZZ_CHECK(after.empty());
    CheckRead(players, after);
    return after;
}

// ---- Names and amounts -------------------------------------------------------

std::string DropLastCharacter(std::string utf8) {
    while (!utf8.empty()) {
        const auto c = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
    return utf8;
}

std::string FlipAsciiCase(std::string text) {
    for (char& c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    return text;
}

// The names in the file, then names made up around one of them.
std::vector<std::string> Names(const std::string& file, std::uint8_t pick) {
    std::vector<std::string> names;
    const std::size_t count = RecordCount(file);
    for (std::size_t i = 0; i < std::min(count, kMaxRecordQueries); ++i) names.push_back(ModelDecode(RecordName(file, i)));
    // Beyond the cap the last record is still queried, so the end of a long file is reached too.
    if (count > kMaxRecordQueries) names.push_back(ModelDecode(RecordName(file, count - 1)));

    // The test of count also guards the remainder from a division by zero.
    const std::string base = count > 0 ? ModelDecode(RecordName(file, pick % count)) : std::string("Иван");
    const std::string raw = count > 0 ? std::string(RecordName(file, pick % count)) : std::string("\xC8\xE2\xE0\xED");
    names.push_back(base + "x");
    names.push_back(DropLastCharacter(base));
    names.push_back(base + "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ");  // cut back to base when base fills all 20
    names.push_back(FlipAsciiCase(base));
    names.push_back(raw);  // Windows-1251 bytes posing as UTF-8
    names.push_back(file.substr(RecordCount(file) * kRecordSize));  // the short tail, if any
    names.push_back("");
    names.push_back("Иван");
    names.push_back("ИВАН");
    names.push_back("Игрок с очень длинным именем");
    names.push_back("Снеговик ☃");  // no place in Windows-1251
    names.push_back(std::string(kReplacement));
    // The explicit length keeps the NUL and the "b" after it, which a plain literal would lose.
    names.push_back(std::string("a\0b", 3));
    if (pick % 8 == 0) {  // more than one conversion buffer's worth; slow, so not on every input
        std::string longer = base;
        for (int i = 0; i < 280; ++i) longer += "Ж";
        names.push_back(longer);
    }
    return names;
}

// `choice` is 0 to 3 and `step` 0 to 2, so their sum reaches each of the six cases; the default
// needs 3 + 2.
TMoney AmountFor(std::uint8_t choice, const std::string& file, std::size_t step) {
    switch ((choice + step) % 6) {
        case 0: return 0;
        case 1: return kNewPlayerMoney;
        case 2: return -1;
        case 3: return INT_MIN;
        case 4: return INT_MAX;
        // Adds in unsigned arithmetic, so a stored INT_MAX wraps to INT_MIN instead of overflowing
        // a signed value.
        default: return RecordCount(file) > 0 ? static_cast<TMoney>(static_cast<std::uint32_t>(RecordMoney(file, 0)) + 1u) : 42;
    }
}

// One private folder per process, under $TMPDIR (a tmpfs there saves the
// disk a rewrite of the file for every input).
std::string& Folder() {
    static std::string folder;
    return folder;
}

const std::string& PlayerPath() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/zolvena-fuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // buffer.
        FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
        // Set before atexit is called: the static string is then constructed first and destroyed
        // only after the handler has used it. The handler can capture nothing, hence the accessor.
        Folder() = name;
        std::atexit([] {
            unlink((Folder() + "/users.pin").c_str());
            rmdir(Folder().c_str());
        });
        return name + "/users.pin";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two bytes choose the work; with nothing after them the file is simply empty.
    if (size < 2) return 0;
    const std::uint8_t mix = data[0];
    const std::uint8_t pick = data[1];
    std::string file(reinterpret_cast<const char*>(data + 2), size - 2);

    // Replaces whatever the previous input left, so each run depends on its own bytes alone.
    WriteAll(PlayerPath(), file);
    TPlayerFile players(PlayerPath());

    CheckEnsure(players, file);
    CheckRead(players, file);
    for (const auto& name : Names(file, pick)) CheckFind(players, file, name);

    // Three steps, two bits of `mix` each; the top two bits choose the amounts.
    for (std::size_t step = 0; step < 3; ++step) {
        // Made afresh for each step, as the step before may have changed the file. They are
        // copies, so `name` stays good when `file` is replaced below.
        const auto names = Names(file, static_cast<std::uint8_t>(pick + step));
        const std::string& name = names[(pick + step * 7) % names.size()];
        // With mix 0xE4 the steps read 0, 1 and 2: a save, a save of the same amount, then an
        // append; the top bits give choice 3.
        switch ((mix >> (2 * step)) & 3) {
            case 0:
                file = CheckSave(players, file, name, AmountFor(mix >> 6, file, step));
                break;
            case 1: {  // the amount the record already holds
                const auto index = RecordOf(file, name);
                file = CheckSave(players, file, name, index ? RecordMoney(file, *index) : kNewPlayerMoney);
                break;
            }
            case 2:
                file = CheckAppend(players, file, name);
                break;
            default:
                // The file is removed only in the first step, and only with the top bit set; the
                // later steps then work on an empty file. Otherwise the "?" makes a name that is
                // usually unknown, though it is cut off again when 20 bytes come before it.
                file = step == 0 && (mix & 0x80) ? CheckMissingFile(players, name) : CheckSave(players, file, name + "?", 7);
                break;
        }
        // Looks the name up again, so each change must also be visible through FindPlayer.
        CheckFind(players, file, name);
    }
    CheckRead(players, file);
    return 0;
}
