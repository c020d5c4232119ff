#pragma once

// Which project header a source file may include. The folders under src/ are
// layers, lowest first: core; poker and blackjack, apart; odds; advice;
// history; ui, with plugins beside it; app. A file may include its own folder
// and any folder of a lower layer, ui the plugins' interfaces too, while the
// plugins may use core alone. tools/ sits beside them and may use core alone.
// Nothing below ui and the plugins touches Qt.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zolvena::layers {

// One finding: "src/poker/evaluate.cpp:7: ..." with the include as written.
using Findings = std::vector<std::string>;

// The findings in one file; path is relative to the project root with '/'
// separators ("src/ui/tform1.cpp", "tools/card_painter/main.cpp").
Findings CheckFile(std::string_view path, std::string_view text);

struct TreeResult {
    Findings findings;
    int filesChecked = 0;
};

// Every C++ file under root/src and root/tools.
TreeResult CheckTree(const std::filesystem::path& root);

}  // namespace zolvena::layers
