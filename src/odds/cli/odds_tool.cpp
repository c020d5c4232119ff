/*
 * Finds the command named by the first word, hands it the words after that and returns its exit
 * status. One table feeds both this search and the list in the usage text, so a new row shows up
 * in both. Help is answered here only as the first word; after a command's name it is left to that
 * command.
 */
#include "odds_tool.h"

#include <algorithm>
#include <array>
#include <string>

#include "odds/cli/blackjack_command.h"
#include "odds/cli/poker_command.h"

namespace zolvena::odds {

namespace {

struct Command {
    std::string_view name;
    std::string_view summary;
    // This type also picks the overload of RunBlackJackCommand that takes no shoe.
    int (*run)(const CommandArgs& args, std::ostream& out, std::ostream& err);
};

// One line per game.
constexpr std::array kCommands = {
    Command{"poker", "video poker, Jacks or Better: the 32 holds of a hand, or the whole game", RunPokerCommand},
    Command{"blackjack", "Black Jack: the actions of one decision, or the whole game", RunBlackJackCommand},
};

void WriteUsage(std::ostream& out) {
    out << "Usage: " << kToolName << " COMMAND [ARGUMENTS] [--json]\n"
        << "Exact odds of Zolvena's games.\n\nCommands:\n";
    // Pads the names to one column: with "blackjack" the widest at 9, "poker" gets 9 - 5 + 2 = 6
    // spaces.
    std::size_t widest = 0;
    for (const Command& command : kCommands) widest = std::max(widest, command.name.size());
    for (const Command& command : kCommands)
        out << "  " << command.name << std::string(widest - command.name.size() + 2, ' ') << command.summary << '\n';
    out << "\nOptions:\n"
        << "  --help, -h  this text; '" << kToolName << " COMMAND --help' tells of one command\n"
        << "  --json      (with a command) the results as JSON on standard output\n"
        << "\nExit status: 0 done, 2 a bad command line (told in one line on standard error), 1 any other failure.\n";
}

}  // namespace

int RunOddsTool(const CommandArgs& args, std::ostream& out, std::ostream& err) {
    const std::string hint = std::string("; try '") + std::string(kToolName) + " --help'";
    if (args.empty()) return BadInput(err, "no command given" + hint);
    const std::string& first = args.front();
    if (first == "--help" || first == "-h") {
        WriteUsage(out);
        return kExitOk;
    }
    for (const Command& command : kCommands)
        if (first == command.name) return command.run(CommandArgs(args.begin() + 1, args.end()), out, err);
    // Comes after the search, so it changes just the wording of the complaint.
    if (first.starts_with("-")) return BadInput(err, "unknown option " + Quoted(first) + " before the command" + hint);
    return BadInput(err, "unknown command " + Quoted(first) + hint);
}

}  // namespace zolvena::odds
