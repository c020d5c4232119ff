#pragma once
// What every command of zolvena-odds shares: its name, exit statuses, and
// how a bad command line is told.

#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zolvena::odds {

inline constexpr std::string_view kToolName = "zolvena-odds";

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // the tool itself went wrong
inline constexpr int kExitBadInput = 2;  // the command line asked for something impossible

// One command: its words after the command name, its output and its error stream.
using CommandArgs = std::vector<std::string>;

// A word of the command line: "--dealer=T" is the option "--dealer" with
// the value "T"; any other word is its own name, with no value.
struct OptionWord {
    std::string name;
    std::optional<std::string> value;
};
OptionWord SplitOption(std::string_view word);

// The value of an option that takes one: what followed its '=', else the
// next word, moving `i` onto it; none when the line ends first.
std::optional<std::string> TakeValue(const OptionWord& word, const CommandArgs& args, std::size_t& i);

// A word of the user's as a message shows it, between two `mark`s, so that
// the message stays one line of valid UTF-8 whatever the word holds: a
// control becomes \n, \r, \t, \xNN or \uNNNN (C1 controls, the Unicode line
// and paragraph separators), each byte that is not UTF-8 \xNN, a backslash
// \\; any other character, Cyrillic or a suit sign, stays as typed.
std::string Quoted(std::string_view word, char mark = '\'');

// The length of the UTF-8 sequence at text[at]; 0 when the bytes there are
// none (a stray continuation, a cut or overlong sequence, a surrogate, a
// code point past U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// A command line that asks for something impossible: thrown where that is
// found, caught at the top of the command and told there by BadInput.
struct BadCommandLine : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes "zolvena-odds: <message>" as one line and gives kExitBadInput.
int BadInput(std::ostream& err, std::string_view message);
// The same naming the command: "zolvena-odds blackjack: <message>".
int BadInput(std::ostream& err, std::string_view command, std::string_view message);

// Whether the stream is the process's own standard error and that is a
// terminal: only then is a progress bar wanted on it.
bool IsTerminal(const std::ostream& stream);

}  // namespace zolvena::odds
