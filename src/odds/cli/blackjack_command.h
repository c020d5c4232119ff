#pragma once
// zolvena-odds blackjack: one decision's values, or the whole game's
// figures and chart, as text or JSON.

#include <ostream>

#include "odds/blackjack_shoe.h"
#include "odds/cli/tool_support.h"

namespace zolvena::odds {

// `args` are the words after "blackjack". Returns the exit status: kExitOk,
// or kExitBadInput for input it cannot use, with one line on `err` saying why.
int RunBlackJackCommand(const CommandArgs& args, std::ostream& out, std::ostream& err);

// The same with another shoe than the table's five decks, as filled: a
// small one makes the whole game quick to test.
int RunBlackJackCommand(const CommandArgs& args, std::ostream& out, std::ostream& err, const Counts& shoe);

}  // namespace zolvena::odds
