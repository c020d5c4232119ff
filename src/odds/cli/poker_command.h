#pragma once
// zolvena-odds poker: the 32 holds of five shown cards, or the whole game.

#include <ostream>

#include "odds/cli/tool_support.h"

namespace zolvena::odds {

int RunPokerCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);

}  // namespace zolvena::odds
