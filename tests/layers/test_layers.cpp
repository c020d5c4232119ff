/*
 * Tests the layer rules in two ways: over the project's own source tree, and over short file texts
 * written out as strings. The tree test goes through CheckTree and fails on any forbidden include
 * in the sources. The other two call CheckFile directly, which needs only a path and a text, so
 * the paths in their tables need not exist on disk. One of them checks which line is reported, the
 * other the exact wording. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>

#include "layer_rules.h"

namespace zolvena::layers {
namespace {

// Puts each finding on a line of its own for the failure messages; no findings give an empty
// string.
std::string Joined(const Findings& findings) {
    // The start value must be a std::string, because accumulate takes the type of its running
    // total from it.
    return std::accumulate(findings.begin(), findings.end(), std::string(),
                           [](std::string all, const std::string& f) { return all + f + "\n"; });
}

TEST(Layers, NoFileIncludesAboveItsLayer) {
    // The macro has to name the folder that holds src and tools, since CheckTree appends those
    // names to it and skips whichever it does not find.
    const auto result = CheckTree(ZOLVENA_SOURCE_DIR);
    // A wrong root would find nothing and pass; the tree has well over this.
    EXPECT_GT(result.filesChecked, 100);
    // The message lists the findings of the whole tree, so one run shows all the includes to be
    // changed.
    EXPECT_TRUE(result.findings.empty()) << Joined(result.findings);
}

// One small file and what CheckFile should say of it. The path matters as much as the text, since
// it alone decides the layer.
struct RuleCase {
    const char* name;
    const char* path;
    const char* text;
    // Empty and 0 differ: {} expects no finding, while 0 expects one about the file as a whole, as
    // for "src/extras/a.cpp", whose folder is in no layer.
    std::optional<int> badLine;  // the one line reported, if any
};

// Each row breaks at most one rule, because the loop below accepts exactly one finding or none. A
// text with two forbidden includes would fail here even if both were reported rightly.
TEST(Layers, RulesForOneFile) {
    const RuleCase cases[] = {
        {"poker uses core", "src/poker/a.cpp", "#include \"core/cards.h\"\n", {}},
        {"poker does not use blackjack", "src/poker/a.cpp", "#include \"core/cards.h\"\n#include \"blackjack/hand_score.h\"\n", 2},
        {"core uses no game", "src/core/a.h", "#pragma once\n\n#include \"poker/evaluate.h\"\n", 3},
        {"blackjack does not use poker", "src/blackjack/a.cpp", "#include \"poker/evaluate.h\"\n", 1},
        {"odds uses poker and core", "src/odds/a.cpp", "#include \"poker/evaluate.h\"\n#include \"core/cards.h\"\n", {}},
        {"odds does not use advice", "src/odds/a.cpp", "#include \"odds/x.h\"\n#include \"advice/choice_value.h\"\n", 2},
        {"odds does not use history", "src/odds/a.cpp", "#include \"history/hand_record.h\"\n", 1},
        {"advice uses odds and blackjack", "src/advice/a.cpp", "#include \"odds/x.h\"\n#include \"blackjack/y.h\"\n", {}},
        {"advice does not use history", "src/advice/a.cpp", "#include \"advice/x.h\"\n#include \"history/hand_record.h\"\n", 2},
        {"history uses advice, odds and poker", "src/history/a.cpp",
         "#include \"advice/cost.h\"\n#include \"odds/x.h\"\n#include \"poker/evaluate.h\"\n", {}},
        {"history does not use ui", "src/history/a.cpp", "#include \"ui/statistics_opener.h\"\n", 1},
        {"odds does not use ui", "src/odds/a.cpp", "#include \"odds/x.h\"\n#include \"ui/tform1.h\"\n", 2},
        {"advice does not use plugins", "src/advice/a.cpp", "#include \"plugins/sound.h\"\n", 1},
        {"history does not use plugins", "src/history/a.cpp", "#include \"plugins/statistics_plugin.h\"\n", 1},
        {"ui uses history and plugin interfaces", "src/ui/a.cpp",
         "#include \"history/history_store.h\"\n#include \"plugins/sound_interface.h\"\n", {}},
        {"plugins use their interfaces and core", "src/plugins/statistics/a.cpp",
         "#include \"plugins/statistics_plugin.h\"\n#include \"core/number_text.h\"\n#include \"statistics_window.h\"\n", {}},
        {"plugins do not use ui", "src/plugins/statistics/a.cpp", "#include \"ui/window_style.h\"\n", 1},
        {"plugins do not use history", "src/plugins/statistics/a.cpp",
         "#include \"core/number_text.h\"\n#include \"history/hand_record.h\"\n", 2},
        {"plugins do not use poker", "src/plugins/statistics/a.cpp", "#include \"poker/evaluate.h\"\n", 1},
        {"plugins do not use blackjack", "src/plugins/sound/a.cpp", "#include \"blackjack/hand_score.h\"\n", 1},
        {"plugin interfaces do not use odds", "src/plugins/a.h", "#include <QtPlugin>\n#include \"odds/x.h\"\n", 2},
        {"plugins do not use advice", "src/plugins/statistics/a.cpp", "#include \"advice/odds_service.h\"\n", 1},
        {"plugins do not use app", "src/plugins/statistics/a.cpp", "#include \"app/main.h\"\n", 1},
        {"ui does not use app", "src/ui/a.cpp", "#include \"app/main.h\"\n", 1},
        {"app uses everything below", "src/app/main.cpp",
         "#include \"ui/tform1.h\"\n#include \"plugins/sound_plugin.h\"\n#include \"history/x.h\"\n#include \"core/cards.h\"\n", {}},
        {"a bare name is the own folder", "src/ui/a.cpp", "#include \"tform1.h\"\n", {}},
        {"a bare name in a subfolder", "src/odds/cli/a.cpp", "#include \"tool_support.h\"\n#include \"odds/cli/json_writer.h\"\n", {}},
        {"a parent path is refused", "src/core/a.cpp", "#include \"../ui/tform1.h\"\n", 1},
        {"tools use core", "tools/card_painter/a.cpp", "#include \"core/cards.h\"\n#include \"card_art.h\"\n#include <QImage>\n", {}},
        {"tools do not use poker", "tools/card_painter/a.cpp", "#include \"core/cards.h\"\n#include \"poker/evaluate.h\"\n", 2},
        {"core has no Qt", "src/core/a.cpp", "#include <string>\n#include <QString>\n", 2},
        {"odds has no Qt module path", "src/odds/a.cpp", "#include <QtCore/QString>\n", 1},
        {"advice has no Qt global header", "src/advice/a.h", "#include <qglobal.h>\n", 1},
        {"blackjack has std queue", "src/blackjack/a.cpp", "#include <queue>\n#include <quadmath.h>\n", {}},
        {"history storage has no Qt either", "src/history/history_store.cpp", "#include <QSqlQuery>\n", 1},
        {"history rules have no Qt", "src/history/statistics.cpp", "#include <string>\n\n#include <QString>\n", 3},
        {"ui has widgets", "src/ui/a.cpp", "#include <QWidget>\n", {}},
        {"spaces inside the directive", "src/poker/a.cpp", "\n  #  include   \"ui/tform1.h\"\n", 2},
        {"a comment is no include", "src/core/a.cpp", "// #include \"ui/tform1.h\"\n", {}},
        {"an unknown folder", "src/extras/a.cpp", "#include <string>\n", 0},
        {"a file beside the layers", "src/a.cpp", "#include <string>\n", 0},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure in this pass of the loop, as the rows share the same
        // assertions.
        SCOPED_TRACE(c.name);
        const auto findings = CheckFile(c.path, c.text);
        // Asks whether a line is given, not whether it is nonzero, so a row with 0 goes on to the
        // checks below.
        if (!c.badLine) {
            EXPECT_TRUE(findings.empty()) << Joined(findings);
            continue;
        }
        // Must be an ASSERT: findings[0] is read next and would be out of range on an empty
        // vector. A failure here also ends the test, leaving the later rows unchecked.
        ASSERT_EQ(findings.size(), 1u) << Joined(findings);
        EXPECT_TRUE(findings[0].starts_with(std::string(c.path) + ":" + std::to_string(*c.badLine) + ":"))
            << findings[0];
    }
}

// Pins the whole text of a finding, where the test above looks only at path and line.
TEST(Layers, FindingNamesTheIncludeAndBothLayers) {
    struct Case {
        const char* path;
        const char* text;
        const char* finding;
    };
    // The first two rows show the plain wording for a higher layer. The last two show the ending
    // added for plugins, once against a lower layer and once against ui, which has the same level
    // 5.
    const Case cases[] = {
        {"src/blackjack/blackjack_table.cpp", "#include \"odds/blackjack_game.h\"\n",
         "src/blackjack/blackjack_table.cpp:1: #include \"odds/blackjack_game.h\": "
         "blackjack (layer 1) may not include odds (layer 2)"},
        {"src/odds/poker_game.cpp", "#include \"advice/odds_service.h\"\n",
         "src/odds/poker_game.cpp:1: #include \"advice/odds_service.h\": odds (layer 2) may not include advice (layer 3)"},
        {"src/plugins/statistics/statistics_window.h", "#pragma once\n#include \"history/hand_record.h\"\n",
         "src/plugins/statistics/statistics_window.h:2: #include \"history/hand_record.h\": "
         "plugins (layer 5) may not include history (layer 4): it may use core alone"},
        {"src/plugins/statistics/statistics_window.h", "#include \"ui/window_style.h\"\n",
         "src/plugins/statistics/statistics_window.h:1: #include \"ui/window_style.h\": "
         "plugins (layer 5) may not include ui (layer 5): it may use core alone"},
    };
    for (const Case& c : cases) {
        const auto findings = CheckFile(c.path, c.text);
        ASSERT_EQ(findings.size(), 1u) << Joined(findings);
        // Compares every character, level numbers included. Rewording a message in CheckFile or
        // Describe, or renumbering kFolders, means changing the expected texts as well.
        EXPECT_EQ(findings[0], c.finding);
    }
}

}  // namespace
}  // namespace zolvena::layers
