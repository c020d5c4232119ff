// Writes a starting corpus for fuzz_player_file into the folder given:
// files the player file meets in practice and the odd ones it must survive.

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One 28-byte record; `length` is stored as given, even past 20.
std::string Record(std::uint8_t length, const std::string& name, std::int32_t money, char filler = '\0') {
    std::string record(28, filler);
    record[0] = static_cast<char>(length);
    record.replace(1, std::min<std::size_t>(name.size(), 20), name.substr(0, 20));
    const auto bits = static_cast<std::uint32_t>(money);
    for (int b = 0; b < 4; ++b) record[static_cast<std::size_t>(24 + b)] = static_cast<char>(bits >> (8 * b));
    return record;
}

std::string Named(const std::string& name, std::int32_t money) {
    return Record(static_cast<std::uint8_t>(name.size()), name, money);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    mkdir(folder.c_str(), 0777);

    const std::string ivan = "\xC8\xE2\xE0\xED";  // "Иван" in Windows-1251
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::vector<std::string> files = {
        "",
        Named(ivan, 5000),
        Named("bob", 10) + Named("Bob", 20) + Named("bob", 30),             // case and duplicates
        Record(200, twenty + "tail", -5000, '\x7F'),                           // long length, dirty padding
        Named(twenty, 123) + std::string(13, '\x55'),                          // short tail
        Record(0, "", 7) + Named("\x98\xC0\xFF", INT32_MIN) + Named("a", INT32_MAX),  // empty and undefined byte
        Named(ivan, 1) + Named("\xC8\xC2\xC0\xCD", 2) + Named(ivan + "x", 3),
        std::string(27, '\x14'),
    };
    // Byte 0 mixes the operations, byte 1 picks the names.
    const std::vector<std::string> heads = {std::string("\x00\x00", 2), "\x1B\x05", "\xAA\x11", "\xE4\x03"};

    int written = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = folder + "/seed" + std::to_string(i);
        std::ofstream(path, std::ios::binary) << heads[i % heads.size()] << files[i];
        ++written;
    }
    std::printf("%d seeds in %s\n", written, folder.c_str());
    return 0;
}
