#pragma once
// zolvena-odds: exact odds of the table's games from the command line.

#include <ostream>

#include "odds/cli/tool_support.h"

namespace zolvena::odds {

// The words after the program name; gives the exit status.
int RunOddsTool(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace zolvena::odds
