// zolvena-odds: exact odds of Zolvena's games from the command line.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "odds/cli/odds_tool.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const int status = zolvena::odds::RunOddsTool(args, std::cout, std::cerr);
        // Buffered output may fail only when it is written out, so the flush comes before the
        // check; otherwise a full disk could still end with the command's own status.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << zolvena::odds::kToolName << ": could not write the output\n";
            return zolvena::odds::kExitFailed;
        }
        return status;
    } catch (const std::exception& error) {
        std::cerr << zolvena::odds::kToolName << ": " << error.what() << '\n';
        return zolvena::odds::kExitFailed;
    }
}
