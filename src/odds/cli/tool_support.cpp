#include "tool_support.h"

#include <iostream>

#include <unistd.h>

namespace zolvena::odds {

OptionWord SplitOption(std::string_view word) {
    const std::size_t eq = word.find('=');
    if (!word.starts_with("--") || eq == std::string_view::npos) return {std::string(word), std::nullopt};
    return {std::string(word.substr(0, eq)), std::string(word.substr(eq + 1))};
}

std::optional<std::string> TakeValue(const OptionWord& word, const CommandArgs& args, std::size_t& i) {
    if (word.value) return word.value;
    if (i + 1 == args.size()) return std::nullopt;
    return args[++i];
}

int BadInput(std::ostream& err, std::string_view message) {
    err << kToolName << ": " << message << '\n';
    return kExitBadInput;
}

int BadInput(std::ostream& err, std::string_view command, std::string_view message) {
    err << kToolName << ' ' << command << ": " << message << '\n';
    return kExitBadInput;
}

bool IsTerminal(const std::ostream& stream) {
    return stream.rdbuf() == std::cerr.rdbuf() && ::isatty(STDERR_FILENO) == 1;
}

}  // namespace zolvena::odds
