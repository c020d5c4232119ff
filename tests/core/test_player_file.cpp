/*
 * Checks the player file, a row of 28-byte records, down to its single bytes. The helpers build
 * records by hand, so what TPlayerFile writes is compared with bytes it did not make, and what it
 * reads comes from bytes the test chose. The fixture gives each test its own folder but no file: a
 * test first calls EnsurePlayerFile or writes the bytes itself. Failures are compared as the text
 * of the exception, and those that depend on rights or process limits run in a child process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/player_file.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace zolvena {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// "Вася" in Windows-1251.
const Bytes kVasya = {0xC2, 0xE0, 0xF1, 0xFF};

// Byte 0 is the length, the name starts at byte 1 and the money fills bytes 24 to 27. The length
// is passed apart from the name so that a test can make the two disagree, and the filler marks
// bytes that nobody should read or change. A name here must stay under 24 bytes, or the money
// overwrites its end.
Bytes Record(const Bytes& name, std::uint8_t length, std::int32_t money, std::uint8_t filler = 0) {
    Bytes record(28, filler);
    record[0] = length;
    std::copy(name.begin(), name.end(), record.begin() + 1);
    // Shifting the unsigned form gives the two's complement bytes of a negative amount, lowest
    // first: 5000 is 88 13 00 00 and -2 is FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(money);
    for (int i = 0; i < 4; ++i) record[24 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return record;
}

// Copies one byte per char, so it suits ASCII names only. Cyrillic names have to be given as
// Windows-1251 bytes to the other overload.
Bytes Record(const std::string& ascii, std::int32_t money, std::uint8_t filler = 0) {
    return Record(Bytes(ascii.begin(), ascii.end()), static_cast<std::uint8_t>(ascii.size()), money, filler);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Turns a failure into its text, and a success into "no error", so a test sees either as a plain
// string. Other exception types are not caught here and fail the test by themselves.
std::string ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const PlayerFileError& error) {
        return error.what();
    }
    return "no error";
}

// The members depend on one another in this order: the path is made from the folder and the file
// object from the path. Moving one of them up would use a member that is not yet initialised.
class PlayerFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string path = folder.File("users.pin");
    TPlayerFile file{path};
};

TEST_F(PlayerFileTest, FirstCreationIsEmptyAndFirstPlayerIsBytesZeroToTwentySeven) {
    ASSERT_FALSE(std::filesystem::exists(path));
    file.EnsurePlayerFile();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(ReadBytes(path).empty());
    EXPECT_TRUE(file.ReadPlayers().empty());

    const PlayerEntry stored = file.AppendPlayer("Вася");
    EXPECT_EQ(stored, (PlayerEntry{"Вася", 5000}));
    // length 4, the four letters, 19 zero bytes, then 5000 as 88 13 00 00
    Bytes expected = {0x04, 0xC2, 0xE0, 0xF1, 0xFF};
    expected.resize(24, 0x00);
    expected.insert(expected.end(), {0x88, 0x13, 0x00, 0x00});
    EXPECT_EQ(ReadBytes(path), expected);
}

// The file holds one record and three stray bytes. Even such an uneven file must come through
// without being cut or tidied.
TEST_F(PlayerFileTest, EnsureLeavesAnExistingFileAlone) {
    const Bytes before = Concat({Record("Ann", 77, 0xEE), Bytes{1, 2, 3}});
    WriteBytes(path, before);
    file.EnsurePlayerFile();
    EXPECT_EQ(ReadBytes(path), before);
}

// 33 bytes hold one whole record and five over, and only the whole one counts. The new record goes
// to byte 28, not to the end at 33; otherwise it and each record after it would lie five bytes off
// and be read wrongly.
TEST_F(PlayerFileTest, AppendOverwritesAShortTail) {
    WriteBytes(path, Concat({Record("Ann", 10), Bytes{9, 9, 9, 9, 9}}));
    EXPECT_EQ(file.ReadPlayers().size(), 1u);
    file.AppendPlayer("Bob");
    EXPECT_EQ(ReadBytes(path), Concat({Record("Ann", 10), Record("Bob", 5000)}));
}

TEST_F(PlayerFileTest, LongNamesAreCutToTwentyCharacters) {
    file.EnsurePlayerFile();
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    EXPECT_EQ(file.AppendPlayer(twenty).name, twenty);
    const std::string cyrillic25 = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ";
    // The limit counts letters, not UTF-8 bytes: these 25 letters take 50 bytes in the source but
    // one byte each in the file, so twenty of them fit.
    const PlayerEntry cut = file.AppendPlayer(cyrillic25);
    EXPECT_EQ(cut.name, "АБВГДЕЖЗИЙКЛМНОПРСТУ");

    const Bytes bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes[28], 20);
    EXPECT_EQ(bytes[28 + 1], 0xC0);   // А
    EXPECT_EQ(bytes[28 + 20], 0xD3);  // У, the twentieth letter
    // The search cuts the sought name in the same way as the append did, so a player who types the
    // long name again finds the record.
    ASSERT_TRUE(file.FindPlayer(cyrillic25).has_value());
    EXPECT_EQ(file.FindPlayer(cyrillic25)->name, cut.name);
    EXPECT_EQ(file.FindPlayer(twenty + "XYZ")->name, twenty);
}

TEST_F(PlayerFileTest, ReadersIgnoreWhatLiesBeyondTheName) {
    // length byte 200: the first 20 name bytes; garbage after a short name is ignored
    Bytes all20(20);
    for (int i = 0; i < 20; ++i) all20[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + i);
    // A length byte of 200 must not lead the reader past the twenty name bytes into the money. In
    // the second record the length 3 ends the name at "Zoe", though more letters follow it.
    WriteBytes(path, Concat({Record(all20, 200, 42), Record(Bytes{'Z', 'o', 'e', 'X', 'X'}, 3, -7, 0xAB)}));
    const auto players = file.ReadPlayers();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0], (PlayerEntry{"abcdefghijklmnopqrst", 42}));
    EXPECT_EQ(players[1], (PlayerEntry{"Zoe", -7}));
    EXPECT_EQ(file.FindPlayer("Zoe")->money, -7);
}

TEST_F(PlayerFileTest, NegativeAndExtremeMoneyRoundTrip) {
    file.EnsurePlayerFile();
    file.AppendPlayer("neg");
    for (TMoney amount : {-1, -123456, std::numeric_limits<TMoney>::min(), std::numeric_limits<TMoney>::max(), 0}) {
        file.SavePlayerMoney("neg", amount);
        EXPECT_EQ(file.FindPlayer("neg")->money, amount);
    }
    file.SavePlayerMoney("neg", -2);
    const Bytes bytes = ReadBytes(path);
    EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.end()), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

// Search and save agree on the first record of a name. If they differed, a game would load one
// amount and store its result in the other record.
TEST_F(PlayerFileTest, DuplicatesAreListedButOnlyTheFirstIsFoundAndSaved) {
    WriteBytes(path, Concat({Record("Ann", 1), Record("Bob", 2), Record("Ann", 3)}));
    const auto players = file.ReadPlayers();
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(players[2], (PlayerEntry{"Ann", 3}));
    EXPECT_EQ(file.FindPlayer("Ann")->money, 1);
    file.SavePlayerMoney("Ann", 900);
    EXPECT_EQ(ReadBytes(path), Concat({Record("Ann", 900), Record("Bob", 2), Record("Ann", 3)}));
}

// Neither the letter case nor a trailing space is smoothed over, so "Вася" and "вася" would be two
// players.
TEST_F(PlayerFileTest, NamesAreComparedByteForByte) {
    file.EnsurePlayerFile();
    file.AppendPlayer("Вася");
    EXPECT_FALSE(file.FindPlayer("вася").has_value());
    EXPECT_FALSE(file.FindPlayer("Вася ").has_value());
    EXPECT_EQ(file.FindPlayer("Вася")->name, "Вася");
    EXPECT_EQ(file.ReadPlayers(), (std::vector<PlayerEntry>{{"Вася", 5000}}));
}

TEST_F(PlayerFileTest, ASaveChangesOnlyTheMoneyBytes) {
    // Puts leftovers after the name, a filler in the gap and a short tail after the last record. A
    // save that rewrote the whole record would wipe them, so their survival shows that only bytes
    // 24 to 27 are touched. 4321 is 0x10E1, stored as E1 10 00 00.
    const Bytes ann = Record(Bytes{'A', 'n', 'n', 0x11, 0x22}, 3, 100, 0x5A);
    const Bytes tail = {0x01, 0x02};
    WriteBytes(path, Concat({Record("Bob", 7, 0x33), ann, tail}));

    file.SavePlayerMoney("Ann", 100);  // unchanged amount
    EXPECT_EQ(ReadBytes(path), Concat({Record("Bob", 7, 0x33), ann, tail}));

    file.SavePlayerMoney("Ann", 4321);
    Bytes changed = ann;
    changed[24] = 0xE1;
    changed[25] = 0x10;
    changed[26] = 0x00;
    changed[27] = 0x00;
    EXPECT_EQ(ReadBytes(path), Concat({Record("Bob", 7, 0x33), changed, tail}));
}

TEST_F(PlayerFileTest, ASaveWithoutARecordWritesNothing) {
    const Bytes before = Concat({Record("Ann", 1), Record(Bytes{}, 0, 99)});
    WriteBytes(path, before);
    // The result tells whether a record was found, not whether a byte changed: saving Ann's
    // unchanged 1 below still returns true. An empty name never matches, although the second
    // record here has a name of length 0.
    EXPECT_FALSE(file.SavePlayerMoney("Nobody", 5));
    EXPECT_FALSE(file.SavePlayerMoney("", 5));  // no player chosen: even a nameless record is left alone
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(file.SavePlayerMoney("Ann", 1));
}

TEST_F(PlayerFileTest, NamesWindows1251CannotHoldAreNeverFound) {
    file.EnsurePlayerFile();
    file.AppendPlayer("Ann");
    EXPECT_FALSE(file.FindPlayer("日本").has_value());
    // A name that cannot be stored is a wrong argument and not a file error, so the exception has
    // another type and ErrorOf would not catch it. The search just finds nobody, and the file
    // keeps its one record.
    EXPECT_THROW(file.AppendPlayer("日本"), std::invalid_argument);
    EXPECT_THROW(file.AppendPlayer(""), std::invalid_argument);
    EXPECT_EQ(ReadBytes(path), Record("Ann", 5000));
}

// Reads the list through size and the index only, which gives the tests plain strings to compare.
std::vector<std::string> AllOf(const PlayerNames& names) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < names.size(); ++i) all.push_back(names[i]);
    return all;
}

struct NamesCase {
    const char* what;
    Bytes file;
    std::vector<std::string> names;
};

TEST_F(PlayerFileTest, ReadPlayerNamesListsEveryRecordsNameInFileOrder) {
    Bytes all20(20);
    for (int i = 0; i < 20; ++i) all20[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('a' + i);
    // The tail of 27 bytes is one short of a record. Byte 0x98 has no character in Windows-1251
    // and is read as U+FFFD, the bytes EF BF BD. A record without a name still takes its place in
    // the list, so an index into the names matches the record's place in the file.
    const NamesCase cases[] = {
        {"an empty file", {}, {}},
        {"a short tail is no record", Concat({Record("Ann", 1), Bytes(27, 'x')}), {"Ann"}},
        {"duplicates stay, in order", Concat({Record("Bob", 1), Record("Ann", 2), Record("Bob", 3)}),
         {"Bob", "Ann", "Bob"}},
        {"Cyrillic and the undefined byte", Concat({Record(kVasya, 4, 1), Record(Bytes{'a', 0x98}, 2, 1)}),
         {"Вася", "a\xEF\xBF\xBD"}},
        {"length 200 reads 20, garbage after a name is ignored",
         Concat({Record(all20, 200, 1), Record(Bytes{'Z', 'o', 'e', 'X'}, 3, 1, 0xAB)}),
         {"abcdefghijklmnopqrst", "Zoe"}},
        {"a nameless record", Concat({Record(Bytes{}, 0, 1), Record("Ann", 1)}), {"", "Ann"}},
    };
    for (const NamesCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.file);
        const PlayerNames names = file.ReadPlayerNames();
        EXPECT_EQ(AllOf(names), c.names);
        EXPECT_EQ(names.empty(), c.names.empty());
        // Two readers go over the same bytes, and they must agree on how many names there are, on
        // their order and on their text.
        std::vector<std::string> listed;
        for (const PlayerEntry& player : file.ReadPlayers()) listed.push_back(player.name);
        EXPECT_EQ(AllOf(names), listed);
    }
}

TEST_F(PlayerFileTest, PlayerNamesMovedAwayLeaveNoneBehind) {
    WriteBytes(path, Concat({Record("Ann", 1), Record("Bob", 2)}));
    PlayerNames names = file.ReadPlayerNames();
    // Tests the move constructor first and the move assignment further down. C++ by itself asks
    // only that a moved-from object stay valid; here it must also be empty, and able to take a new
    // list.
    PlayerNames moved = std::move(names);
    EXPECT_EQ(AllOf(moved), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(names.empty());
    names = file.ReadPlayerNames();
    moved = std::move(names);
    EXPECT_EQ(AllOf(moved), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(names.size(), 0u);
}

TEST_F(PlayerFileTest, ReadPlayerNamesReadsPastItsReadBuffer) {
    // More records than one read takes, so names of several reads meet in the buffer.
    constexpr int kRecords = 20'000;
    Bytes bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < kRecords; ++i) {
        // Every third name is Cyrillic, so its length in memory differs from that in the file:
        // "Игрок " takes 6 bytes there and 11 in UTF-8. Together the records make 560000 bytes,
        // and the number in each name shows at once if one is lost, doubled or out of place.
        const std::string name = (i % 3 == 0 ? "Игрок " : "player ") + std::to_string(i);
        const std::string cp1251 = i % 3 == 0 ? "\xC8\xE3\xF0\xEE\xEA " + std::to_string(i) : name;
        const Bytes record = Record(Bytes(cp1251.begin(), cp1251.end()), static_cast<std::uint8_t>(cp1251.size()), i);
        bytes.insert(bytes.end(), record.begin(), record.end());
        expected.push_back(name);
    }
    WriteBytes(path, bytes);
    EXPECT_EQ(AllOf(file.ReadPlayerNames()), expected);
}

struct FindCase {
    const char* what;
    const char* sought;
    std::size_t from;
    // Counted from the start of the file and not from the index where the search began; empty when
    // nothing matches.
    std::optional<std::size_t> found;
};

TEST_F(PlayerFileTest, PlayerNamesFindsExactlyTheTextFromAnIndexOn) {
    // The names get the indices 0 to 5 in this order. The starting index is itself searched, so
    // looking for the second "Bob" starts at 1 and finds 2. An index beyond the last name, such as
    // 9, finds nothing. Unlike a save, this search does match the empty name, at index 3.
    WriteBytes(path, Concat({Record("Bob", 1), Record(kVasya, 4, 2), Record("Bob", 3), Record(Bytes{}, 0, 4),
                             Record("Bobby", 5), Record(Bytes{'a', 0x98}, 2, 6)}));
    const PlayerNames names = file.ReadPlayerNames();
    const FindCase cases[] = {
        {"the first of two", "Bob", 0, 0},
        {"the second, from after the first", "Bob", 1, 2},
        {"none after the last", "Bob", 3, std::nullopt},
        {"Cyrillic", "Вася", 0, 1},
        {"other letter case", "вася", 0, std::nullopt},
        {"a prefix is no match", "Bo", 0, std::nullopt},
        {"the nameless record", "", 0, 3},
        {"a longer name", "Bobby", 0, 4},
        {"from past the end", "Bob", 9, std::nullopt},
        {"the undefined byte, as it is shown", "a\xEF\xBF\xBD", 0, 5},
        {"a text the file cannot hold", "a名", 0, std::nullopt},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names.Find(c.sought, c.from), c.found);
    }
}

// None of these operations creates the file on the way, so a wrong path shows up as an error and
// not as an empty list of players.
TEST_F(PlayerFileTest, AMissingFileFailsEveryOperationButEnsure) {
    EXPECT_EQ(ErrorOf([&] { file.ReadPlayers(); }), "File not found");
    EXPECT_EQ(ErrorOf([&] { file.ReadPlayerNames(); }), "File not found");
    EXPECT_EQ(ErrorOf([&] { file.FindPlayer("Ann"); }), "File not found");
    EXPECT_EQ(ErrorOf([&] { file.AppendPlayer("Ann"); }), "File not found");
    EXPECT_EQ(ErrorOf([&] { file.SavePlayerMoney("Ann", 1); }), "File not found");
    EXPECT_FALSE(std::filesystem::exists(path));  // only Ensure creates it
}

// The text tells a missing folder apart from a missing file: here even EnsurePlayerFile fails,
// because it creates the file but not the folder. A path that runs through a regular file as if it
// were a folder gives the same text.
TEST(PlayerFileErrors, AFolderThatDoesNotExist) {
    TempFolder folder;
    TPlayerFile file(folder.File("gone/users.pin"));
    EXPECT_EQ(ErrorOf([&] { file.EnsurePlayerFile(); }), "Invalid filename");
    EXPECT_EQ(ErrorOf([&] { file.ReadPlayers(); }), "Invalid filename");
    TPlayerFile underAFile(folder.File("users.pin/users.pin"));
    testing::WriteBytes(folder.File("users.pin"), {});
    EXPECT_EQ(ErrorOf([&] { underAFile.ReadPlayers(); }), "Invalid filename");
}

TEST(PlayerFileErrors, AReadOnlyFileFailsEveryOperationEvenReading) {
    TempFolder folder;
    const std::string path = folder.File("users.pin");
    WriteBytes(path, Record("Ann", 10));
    // The child may run as another user, who needs the folder's search permission to reach the
    // file at all. Without it the refusals could come from the folder and not from the file's
    // mode.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    // Permission bits do not hold root back, so the check runs in a child without root's rights.
    // The child hands back a single string, which is why the texts are joined with "|" and
    // compared here in the parent. The file is opened for writing even by the readers, so all five
    // operations are refused.
    const std::string errors = testing::RunInChild([&] {
        // The control: the path can be walked and the file opened to read, so the
        // refusals below come from the missing write bit.
        const int fd = open(path.c_str(), O_RDONLY);
        std::string all = fd >= 0 ? "readable|" : "not readable|";
        if (fd >= 0) close(fd);
        TPlayerFile file(path);
        file.EnsurePlayerFile();  // the file exists: nothing to do
        all += ErrorOf([&] { file.ReadPlayers(); }) + "|";
        all += ErrorOf([&] { file.ReadPlayerNames(); }) + "|";
        all += ErrorOf([&] { file.FindPlayer("Ann"); }) + "|";
        all += ErrorOf([&] { file.AppendPlayer("Bob"); }) + "|";
        all += ErrorOf([&] { file.SavePlayerMoney("Ann", 1); });
        return all;
    });
    EXPECT_EQ(errors,
              "readable|File access denied|File access denied|File access denied|File access denied|File access denied");
    EXPECT_EQ(ReadBytes(path), Record("Ann", 10));
}

TEST(PlayerFileErrors, AFolderThatMayNotBeWrittenRefusesTheNewFile) {
    TempFolder folder;
    // Creating a file needs write permission on its folder, and this mode takes it away. The
    // folder itself is found, so the text speaks of access and not of the name.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
    const std::string error = testing::RunInChild([&] {
        TPlayerFile file(folder.File("users.pin"));
        return ErrorOf([&] { file.EnsurePlayerFile(); });
    });
    EXPECT_EQ(error, "File access denied");
}

TEST(PlayerFileErrors, NoFileHandleLeft) {
    TempFolder folder;
    WriteBytes(folder.File("users.pin"), Record("Ann", 10));
    // UBSan checks a type the first time it meets it by writing memory to a
    // pipe, which the child could not open: let the parent meet the error first.
    TPlayerFile missing(folder.File("missing.pin"));
    ASSERT_EQ(ErrorOf([&] { missing.ReadPlayers(); }), "File not found");
    const std::string error = testing::RunInChild(
        [&] {
            TPlayerFile file(folder.File("users.pin"));
            return ErrorOf([&] { file.ReadPlayers(); });
        },
        {.dropRoot = false, .noFileHandleLeft = true});
    EXPECT_EQ(error, "Too many open files");
}

TEST(PlayerFileErrors, AShortWriteIsAFullDisk) {
    TempFolder folder;
    const std::string path = folder.File("users.pin");
    WriteBytes(path, Record("Ann", 10));
    // A file size limit ten bytes into the next record: its write stops short.
    const std::string error = testing::RunInChild([&] {
        // By default this signal ends the process when a write reaches the size limit. Ignoring it
        // lets the write come back with an error that TPlayerFile can report.
        signal(SIGXFSZ, SIG_IGN);
        // The record in the file ends at byte 28, and 38 leaves room for ten of the next 28 bytes.
        // The write stops short there, as it would on a disk that fills up.
        rlimit limit{38, 38};
        // The failure is returned as a text of its own, so it cannot be taken for the expected
        // "Disk full".
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("<no limit>");
        TPlayerFile file(path);
        return ErrorOf([&] { file.AppendPlayer("Bob"); });
    }, {.dropRoot = false});
    EXPECT_EQ(error, "Disk full");
}

struct NotAFile {
    const char* name;
    // Puts the object in place of the player file, in a fresh folder for each case.
    std::function<void(const std::string& path)> make;
};

// A directory, a device or a pipe under the player file's name: every
// operation refuses it at once, writes nothing through it and never waits on it.
TEST(PlayerFileErrors, WhatIsNoRegularFileIsAnInvalidName) {
    const NotAFile cases[] = {
        {"a directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"a link to a pipe",
         [](const std::string& path) {
             ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0644), 0);
             std::filesystem::create_symlink(path + ".fifo", path);
         }},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File("users.pin");
        c.make(path);
        TPlayerFile file(path);
        EXPECT_EQ(ErrorOf([&] { file.EnsurePlayerFile(); }), "Invalid filename");
        EXPECT_EQ(ErrorOf([&] { file.ReadPlayers(); }), "Invalid filename");
        EXPECT_EQ(ErrorOf([&] { file.ReadPlayerNames(); }), "Invalid filename");
        EXPECT_EQ(ErrorOf([&] { file.FindPlayer("Ann"); }), "Invalid filename");
        EXPECT_EQ(ErrorOf([&] { file.AppendPlayer("Ann"); }), "Invalid filename");
        EXPECT_EQ(ErrorOf([&] { file.SavePlayerMoney("Ann", 1); }), "Invalid filename");
    }
    // A device by its own name too.
    TPlayerFile device("/dev/full");
    // Each write to /dev/full fails for want of space, so an attempt to write would give "Disk
    // full". "Invalid filename" therefore proves that the device was refused before that.
    EXPECT_EQ(ErrorOf([&] { device.AppendPlayer("Ann"); }), "Invalid filename");
}

// A link is judged by its target, so one that leads to a regular file works as usual. Both the
// append and the save must land in the target.
TEST(PlayerFileErrors, ALinkToARegularFileIsThatFile) {
    TempFolder folder;
    const std::string target = folder.File("elsewhere.pin");
    WriteBytes(target, Record("Ann", 10));
    std::filesystem::create_symlink(target, folder.File("users.pin"));
    TPlayerFile file(folder.File("users.pin"));
    file.EnsurePlayerFile();
    file.AppendPlayer("Bob");
    EXPECT_TRUE(file.SavePlayerMoney("Ann", 20));
    EXPECT_EQ(ReadBytes(target), Concat({Record("Ann", 20), Record("Bob", 5000)}));
}

// A code without a text of its own, such as 32, falls back to its number. The system's error
// numbers are first reduced to these codes, several to one: ENOSPC and EFBIG both become 101,
// which is why the size limit above reads as a full disk.
TEST(PlayerFileErrors, TextsForEachCode) {
    EXPECT_EQ(PlayerFileErrorText(2), "File not found");
    EXPECT_EQ(PlayerFileErrorText(3), "Invalid filename");
    EXPECT_EQ(PlayerFileErrorText(4), "Too many open files");
    EXPECT_EQ(PlayerFileErrorText(5), "File access denied");
    EXPECT_EQ(PlayerFileErrorText(100), "Read beyond end of file");
    EXPECT_EQ(PlayerFileErrorText(101), "Disk full");
    EXPECT_EQ(PlayerFileErrorText(32), "I/O error 32");
    EXPECT_EQ(PlayerFileErrorCode(EROFS), 5);
    EXPECT_EQ(PlayerFileErrorCode(EPERM), 5);
    EXPECT_EQ(PlayerFileErrorCode(ENFILE), 4);
    EXPECT_EQ(PlayerFileErrorCode(ENAMETOOLONG), 3);
    EXPECT_EQ(PlayerFileErrorCode(ENOSPC), 101);
    EXPECT_EQ(PlayerFileErrorCode(EFBIG), 101);
    EXPECT_EQ(PlayerFileErrorCode(EIO), EIO);
}

}  // namespace
}  // namespace zolvena
