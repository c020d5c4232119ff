#include "tool_support.h"

#include <iostream>

#include <unistd.h>

namespace zolvena::odds {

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
