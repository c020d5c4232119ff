#pragma once

// Which project header a source file may include. The folders under src/ are
// layers; a file may include its own folder, any folder of a lower layer, and
// at the levels marked open the other folders of its own level. tools/ sits
// beside them and may use core alone. Below ui only the listed storage files
// of history may touch Qt.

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
