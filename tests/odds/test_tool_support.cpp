// The words of a command line as the tool's messages show them: whatever a
// word holds, a refusal stays one line of valid UTF-8 and tells the word.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "odds/cli/odds_tool.h"
#include "odds/cli/tool_support.h"
#include "temp_folder.h"

namespace zolvena::odds {
namespace {

// Decodes by code point rather than by the lead byte's table, so it does not
// share a mistake with the tool's own check.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The run of leading one bits gives the length: 110xxxxx starts two bytes, 1110xxxx three,
        // 11110xxx four. A continuation byte, or a lead from 0xF8 up, matches none of these and
        // gets 0, which ends the check as invalid.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The shifted mask keeps only the lead's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Each continuation byte then adds six bits below them, so C2 85 becomes 2
        // << 6 | 5 = 0x85.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code point that needs each length, indexed by that length; a smaller one is
        // overlong. C0 AF decodes to 0x2F, below 0x80, and is refused. Entry 0 only lines the
        // index up, since length 0 has returned by now.
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Encodes without checking: a surrogate takes the three-byte branch, 0xD800 giving ED A0 80, and
// the Utf8SequenceAt test relies on that. Code 0 gives a string of one NUL byte, not an empty one.
std::string Utf8(char32_t code) {
    std::string text;
    if (code < 0x80)
        text += static_cast<char>(code);
    else if (code < 0x800)
        text += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    else if (code < 0x10000)
        text += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
                 static_cast<char>(0x80 | (code & 0x3F))};
    else
        text += {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
                 static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
    return text;
}

// Reads a quoted word back into its bytes; fails the test on an escape the
// tool should not write.
std::string Unquoted(const std::string& quoted) {
    std::string word;
    // The bounds drop the first and last characters, the marks, without looking at them. A quote
    // mark inside the word is therefore read as itself.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            word += quoted[i];
            continue;
        }
        const char kind = quoted.at(++i);
        if (kind == '\\')
            word += '\\';
        else if (kind == 'n')
            word += '\n';
        else if (kind == 'r')
            word += '\r';
        else if (kind == 't')
            word += '\t';
        else if (kind == 'x') {
            word += static_cast<char>(std::stoi(quoted.substr(i + 1, 2), nullptr, 16));
            // Stops on the last hex digit; the loop's own increment moves past it.
            i += 2;
        } else if (kind == 'u') {
            word += Utf8(static_cast<char32_t>(std::stoi(quoted.substr(i + 1, 4), nullptr, 16)));
            i += 4;
        } else
            ADD_FAILURE() << "unknown escape \\" << kind << " in " << quoted;
    }
    return word;
}

// A control, C0, DEL or C1, or a line or paragraph separator, left raw.
bool HoldsRawControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F, so C2 A0, the no-break space, passes.
        // The answer is exact only for valid UTF-8, where a continuation byte must follow C2, so
        // the tests check IsValidUtf8 as well.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
        if (text.substr(i, 3) == "\u2028" || text.substr(i, 3) == "\u2029") return true;
    }
    return false;
}

// The label in `what` also becomes the test's name, so labels in one table must still differ once
// their punctuation has turned into underscores.
struct QuoteCase {
    const char* what;
    // A std::string, as a word may hold a NUL; such a word has to be built with an explicit
    // length, or the literal would end at the NUL.
    std::string word;
    std::string shown;  // between the marks
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// without it the report would show the struct's raw bytes.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.what; }

// Bytes that form no valid character are shown one by one, and a valid character right after them
// stays whole. Several cases sit on either side of a limit: C2 9F is escaped but C2 A0 kept, and
// F4 8F BF BF is U+10FFFF while F4 90 80 80 would be 0x110000.
const QuoteCase kQuotes[] = {
    {"plain", "Ts", "Ts"},
    {"empty", "", ""},
    {"option with a value", "--threads=5000", "--threads=5000"},
    {"newline", "a\nb", "a\\nb"},
    {"carriage return and newline", "a\r\nb", "a\\r\\nb"},
    {"tab", "\tx", "\\tx"},
    {"terminal colour", "\x1b[31mred", "\\x1b[31mred"},
    {"other C0 controls", std::string("\x01\x1f\0z", 4), "\\x01\\x1f\\x00z"},
    {"delete", "a\x7f", "a\\x7f"},
    {"backslash", "a\\nb", "a\\\\nb"},
    {"backslash before x", "\\xff", "\\\\xff"},
    {"next line, a C1 control", "a\xc2\x85z", "a\\u0085z"},
    {"first and last C1 control", "\xc2\x80\xc2\x9f", "\\u0080\\u009f"},
    {"no-break space after C1", "\xc2\xa0", "\xc2\xa0"},
    {"line and paragraph separators", "\u2028\u2029", "\\u2028\\u2029"},
    {"Cyrillic", "Вася", "Вася"},
    {"suit signs", "A♠K♥", "A♠K♥"},
    {"four-byte character", "\xf0\x9f\x82\xa1", "\xf0\x9f\x82\xa1"},
    {"last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    {"byte ff", "\xff", "\\xff"},
    {"lone lead byte", "\xc3", "\\xc3"},
    {"lead byte before ASCII", "\xc3z", "\\xc3z"},
    {"stray continuation", "\x80z", "\\x80z"},
    {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"overlong three-byte", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"overlong four-byte", "\xf0\x80\x80\xaf", "\\xf0\\x80\\x80\\xaf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"last before surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"lead byte f5", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    {"cut three-byte then valid", "\xe2\x99Вz", "\\xe2\\x99Вz"},
    {"cut four-byte at the end", "z\xf0\x9f\x82", "z\\xf0\\x9f\\x82"},
};

// The instantiated cases run under the suite name Cases/QuotedWord, so the plain TEST further down
// can use QuotedWord too without GoogleTest objecting to two fixtures in one suite.
class QuotedWord : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedWord, ShowsTheWordEscapedBetweenItsMarks) {
    const QuoteCase& c = GetParam();
    EXPECT_EQ(Quoted(c.word), "'" + c.shown + "'");
    // Both marks matter: the poker messages below put words in single quotes, the blackjack ones
    // in double quotes.
    EXPECT_EQ(Quoted(c.word, '"'), "\"" + c.shown + "\"");
    EXPECT_TRUE(IsValidUtf8(Quoted(c.word)));
    EXPECT_FALSE(HoldsRawControl(Quoted(c.word)));
    // Reading back proves that two different words can't look alike: a newline shows as \n, a
    // typed backslash and n as \\n.
    EXPECT_EQ(Unquoted(Quoted(c.word)), c.word);
}

// GoogleTest takes only letters, digits and underscores in these names, so "option with a value"
// runs as option_with_a_value. The cast is needed because std::isalnum is undefined for a negative
// char.
INSTANTIATE_TEST_SUITE_P(Cases, QuotedWord, ::testing::ValuesIn(kQuotes), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Random bytes, with the UTF-8 lead and continuation bytes over-represented
// so that whole, cut and overlong sequences all come up.
TEST(QuotedWord, AnyBytesComeOutValidWithoutControlsAndReadBackTheSame) {
    // A fixed seed, with plain remainders instead of the library's distributions, gives the same
    // words on every platform, so a failure can be repeated.
    std::mt19937 random(20240611);
    // Mostly the edges of the UTF-8 ranges: C0 and F5 never start a character, C2 and DF are the
    // first and last two-byte leads, and E0, ED, F0 and F4 narrow the range of the byte after
    // them.
    const std::string favoured = "\x80\xa0\xbf\xc0\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5\\\n\x1b\x7f";
    for (int n = 0; n < 20000; ++n) {
        // Lengths run from 0 to 11, so the empty word comes up too.
        std::string word(random() % 12, '\0');
        for (char& c : word)
            c = random() % 2 ? favoured[random() % favoured.size()] : static_cast<char>(random() % 256);
        const std::string quoted = Quoted(word);
        ASSERT_TRUE(IsValidUtf8(quoted)) << quoted;
        ASSERT_FALSE(HoldsRawControl(quoted)) << quoted;
        ASSERT_EQ(Unquoted(quoted), word) << quoted;
    }
}

// Every code point, and every surrogate, as one sequence.
TEST(Utf8SequenceAt, TakesEachCodePointWholeAndNoSurrogate) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const std::string text = Utf8(code);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // The expected length is the whole encoding, or 0 for a surrogate. The cast in the message
        // is there because C++20 streams refuse char32_t.
        ASSERT_EQ(Utf8SequenceAt(text, 0), surrogate ? 0 : text.size()) << std::hex << static_cast<unsigned>(code);
        // With its last byte replaced by z, a longer sequence is cut short and must give 0: D0 A2
        // becomes D0 7A. A one-byte text turns into plain "z", which is a whole character of
        // length 1.
        ASSERT_EQ(Utf8SequenceAt(text.substr(0, text.size() - 1) + "z", 0), text.size() == 1 ? 1 : 0)
            << std::hex << static_cast<unsigned>(code);
    }
}

// --- the commands, with such words where their messages quote them ---

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process; `args` starts at the command, without a program name.
Outcome RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Outcome run;
    run.status = RunOddsTool(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// One newline in all, and that one at the end, makes the message a single line. The checks are
// EXPECTs, so one run reports everything wrong with a message.
void ExpectOneLineRefusal(const Outcome& run, const std::string& says) {
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n")) << run.err;
    EXPECT_TRUE(IsValidUtf8(run.err)) << run.err;
    // The closing newline is itself a control and is cut off first. With an empty message the
    // length wraps round to npos and substr gives an empty string, so this line doesn't throw.
    EXPECT_FALSE(HoldsRawControl(run.err.substr(0, run.err.size() - 1))) << run.err;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err << " lacks " << says;
}

// A command line and a part of its refusal, with '@' where the word goes:
// as typed in the line, as shown in the message.
struct Context {
    const char* what;
    std::vector<std::string> args;
    std::string says;
};

void PrintTo(const Context& c, std::ostream* os) { *os << c.what; }

// Replaces the first '@' only, and throws std::out_of_range if there is none. Each `says`
// therefore needs exactly one, and arguments are searched for '@' before they are passed here.
std::string WithWord(std::string text, const std::string& word) { return text.replace(text.find('@'), 1, word); }

const Context kContexts[] = {
    {"unknown command", {"x@"}, "zolvena-odds: unknown command 'x@'; try"},
    {"option before the command", {"-@", "poker"}, "zolvena-odds: unknown option '-@' before the command"},
    {"poker card", {"poker", "Ts", "Js", "Qs", "Ks", "@"}, "zolvena-odds: unknown card '@': write a code"},
    {"poker option", {"poker", "--@"}, "zolvena-odds: unknown option '--@' for poker"},
    {"poker thread count", {"poker", "--game", "--threads", "@"}, "from 1 to 1024, not '@'; try"},
    {"poker thread count after =", {"poker", "--game", "--threads=@"}, "from 1 to 1024, not '@'; try"},
    {"poker card with the game", {"poker", "--game", "@"}, "--game takes no cards, but '@' was given"},
    {"blackjack dealer card",
     {"blackjack", "--dealer", "@", "--player", "T,6"},
     "zolvena-odds blackjack: unknown card \"@\" in --dealer\n"},
    {"blackjack player card in a list",
     {"blackjack", "--dealer", "5", "--player=T,@"},
     "zolvena-odds blackjack: unknown card \"@\" in --player\n"},
    {"blackjack option", {"blackjack", "--game", "--@"}, "zolvena-odds blackjack: unknown option \"--@\"\n"},
    {"blackjack flag with a value", {"blackjack", "--json=@"}, "zolvena-odds blackjack: unknown option \"--json=@\"\n"},
};

// Words no command takes, each with what a message shows of it.
const QuoteCase kWords[] = {
    {"newline", "a\nb", "a\\nb"},
    {"carriage return and newline", "a\r\n", "a\\r\\n"},
    {"terminal colour", "\x1b[31mred", "\\x1b[31mred"},
    {"byte ff", "\xff", "\\xff"},
    {"lone lead byte", "\xc3", "\\xc3"},
    {"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"next line", "\xc2\x85", "\\u0085"},
    {"backslash", "a\\b", "a\\\\b"},
    {"Cyrillic and a spade", "Вася♠", "Вася♠"},
};

// Pairs every command line with every word: 11 contexts by 10 words make 110 tests.
class RefusedWord : public ::testing::TestWithParam<std::tuple<Context, QuoteCase>> {};

TEST_P(RefusedWord, IsToldEscapedInOneLineOfValidUtf8) {
    const auto& [context, word] = GetParam();
    std::vector<std::string> args = context.args;
    for (std::string& arg : args)
        if (arg.find('@') != std::string::npos) arg = WithWord(arg, word.word);
    // The line gets the raw word and the expected text its shown form. For the newline word, "--@"
    // is passed as --a, a real line break and b, while the message must hold '--a\nb' with a
    // backslash and an n.
    ExpectOneLineRefusal(RunTool(args), WithWord(context.says, word.shown));
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedWord,
                         ::testing::Combine(::testing::ValuesIn(kContexts), ::testing::ValuesIn(kWords)),
                         [](const auto& info) {
                             std::string name =
                                 std::string(std::get<0>(info.param).what) + "_" + std::get<1>(info.param).what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Ordinary words, ASCII or not, leave every message as it was before any
// escaping, to the byte.
TEST(RefusedWord, OrdinaryWordsKeepTheirMessagesExactly) {
    // Whole messages are compared here, not parts. Among them, "T,,6" has an empty entry, which is
    // quoted as "", and ts and TS are one card, named as Ts but quoted as each was typed.
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"chess"}, "zolvena-odds: unknown command 'chess'; try 'zolvena-odds --help'\n"},
        {{"--fast", "poker"}, "zolvena-odds: unknown option '--fast' before the command; try 'zolvena-odds --help'\n"},
        {{"poker", "Ts", "Js", "Qs", "Ks", "Ax"},
         "zolvena-odds: unknown card 'Ax': write a code such as 94 or a rank and suit such as Ts; try 'zolvena-odds "
         "poker --help'\n"},
        {{"poker", "Ts", "Js", "Qs", "Ks", "Вася♠"},
         "zolvena-odds: unknown card 'Вася♠': write a code such as 94 or a rank and suit such as Ts; try "
         "'zolvena-odds poker --help'\n"},
        {{"poker", "ts", "Js", "Qs", "Ks", "TS"},
         "zolvena-odds: card Ts is given twice ('ts' and 'TS'); try 'zolvena-odds poker --help'\n"},
        {{"poker", "--fast"}, "zolvena-odds: unknown option '--fast' for poker; try 'zolvena-odds poker --help'\n"},
        {{"poker", "--game", "--threads", "3x"},
         "zolvena-odds: --threads needs a whole number from 1 to 1024, not '3x'; try 'zolvena-odds poker --help'\n"},
        {{"poker", "--game", "Ts"},
         "zolvena-odds: --game takes no cards, but 'Ts' was given; try 'zolvena-odds poker --help'\n"},
        {{"blackjack", "--dealer", "X", "--player", "T,6"}, "zolvena-odds blackjack: unknown card \"X\" in --dealer\n"},
        {{"blackjack", "--dealer", "5", "--player", "T,,6"}, "zolvena-odds blackjack: unknown card \"\" in --player\n"},
        {{"blackjack", "--game", "--json=yes"}, "zolvena-odds blackjack: unknown option \"--json=yes\"\n"},
        {{"blackjack", "--ход"}, "zolvena-odds blackjack: unknown option \"--ход\"\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunTool(c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
}

// --- the built program, given such bytes in its argv ---

struct ProgramRun {
    // Stays -1 when the program could not be started or waited for, or did not exit by itself.
    int status = -1;
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::vector<std::string>& args) {
    zolvena::testing::TempFolder folder;
    // Output goes to files, not pipes: the parent reads only after the child has ended, and a
    // child that filled a pipe would block for ever.
    const std::string outPath = folder.File("out");
    const std::string errPath = folder.File("err");
    std::vector<char*> argv{const_cast<char*>(ZOLVENA_ODDS_TOOL)};
    // These pointers refer to the caller's strings, which must outlive the call. A word ends at
    // its first NUL here, so a NUL can't be tested this way.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Standard input is /dev/null, so the program can't sit waiting for a terminal.
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the exit handlers and stream buffers copied from the test process, which
        // would otherwise run or be written twice. 120 and 121 differ from the refusal's 2, so a
        // failed setup or start shows up in the status.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
        execv(argv[0], argv.data());
        _exit(121);
    }
    int raw = 0;
    if (pid < 0 || waitpid(pid, &raw, 0) != pid) return {};
    auto read = [](const std::string& path) {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(outPath), read(errPath)};
}

// Checks that the bytes survive a real argv and reach the right stream. In the third case both
// cards are bad, yet only the dealer's is told, which keeps the refusal to one line.
TEST(RefusedWordProgram, TellsEachWordEscapedInOneLineOnItsStandardError) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"che\nss"}, "zolvena-odds: unknown command 'che\\nss'; try 'zolvena-odds --help'\n"},
        {{"poker", "Ts", "Js", "Qs", "Ks", "\x1b[31mA\xff\r\n"},
         "zolvena-odds: unknown card '\\x1b[31mA\\xff\\r\\n': write a code such as 94 or a rank and suit such as Ts; "
         "try 'zolvena-odds poker --help'\n"},
        {{"blackjack", "--dealer", "\xc3", "--player", "T,\xed\xa0\x80"},
         "zolvena-odds blackjack: unknown card \"\\xc3\" in --dealer\n"},
        {{"blackjack", "--\xc0\xaf\n"}, "zolvena-odds blackjack: unknown option \"--\\xc0\\xaf\\n\"\n"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.says);
        EXPECT_TRUE(IsValidUtf8(run.err));
    }
}

}  // namespace
}  // namespace zolvena::odds
