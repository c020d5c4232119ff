// Arbitrary bytes as the words of a zolvena-odds command line, run in
// process: the tool answers (status 0) or refuses (status 2) in one line of
// valid UTF-8 on its error stream, and never fails in itself.
//
// Input: the words, separated by NUL bytes (argv cannot hold one).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "odds/cli/odds_tool.h"
#include "odds/cli/tool_support.h"

using namespace zolvena::odds;

namespace {

#define FUZZ_CHECK(cond)                                                             \
    do {                                                                             \
        if (!(cond)) {                                                               \
            std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #cond); \
            __builtin_trap();                                                        \
        }                                                                            \
    } while (0)

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// A control, C0, DEL or C1, or a line or paragraph separator.
bool HoldsRawControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
        if (text.substr(i, 3) == "\u2028" || text.substr(i, 3) == "\u2029") return true;
    }
    return false;
}

bool TakesValue(std::string_view word) {
    return word == "--threads" || word == "--dealer" || word == "--player" || word == "--seen";
}

// A whole game takes a second of every core: "--game" stays only where a
// plain word (one no option takes as its value) makes sure it is refused.
void DropRunnableGame(std::vector<std::string>& words) {
    bool plain = false;
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!words[i].starts_with("-") && !TakesValue(words[i - 1])) plain = true;
    if (plain) return;
    std::erase(words, std::string("--game"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words;
    for (std::size_t begin = 0; begin <= input.size();) {
        const std::size_t end = std::min(input.find('\0', begin), input.size());
        words.emplace_back(input.substr(begin, end - begin));
        begin = end + 1;
    }
    if (size == 0) words.clear();
    DropRunnableGame(words);

    std::ostringstream out;
    std::ostringstream err;
    const int status = RunOddsTool(words, out, err);
    const std::string said = err.str();
    FUZZ_CHECK(status == kExitOk || status == kExitBadInput);
    if (status == kExitOk) {
        FUZZ_CHECK(said.empty());
        FUZZ_CHECK(IsValidUtf8(out.str()));
    } else {
        FUZZ_CHECK(out.str().empty());
        FUZZ_CHECK(said.starts_with(kToolName));
        FUZZ_CHECK(said.ends_with('\n'));
        FUZZ_CHECK(said.find('\n') == said.size() - 1);
        FUZZ_CHECK(IsValidUtf8(said));
        FUZZ_CHECK(!HoldsRawControl(std::string_view(said).substr(0, said.size() - 1)));
    }
    return 0;
}
