/*
 * Checks the includes of C++ sources, read as plain text with no preprocessor, against a fixed
 * table of folders and levels. CheckTree walks the source folders and hands each file's relative
 * path and text to CheckFile, which places the file by its folder and then reads it line by line.
 * ParseInclude picks out the directives; IsQtHeader and MayInclude decide whether one breaks a
 * rule. Findings are gathered as lines of text, and nothing is remembered from one file to the
 * next.
 */
#include "layer_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>

namespace zolvena::layers {
namespace {

enum class QtUse { None, Any };

// Whom a folder may include besides itself.
enum class Reach {
    Below,         // every folder of a lower level
    BelowAndPeer,  // those, and the folder named as its peer
    CoreOnly,      // core alone: what it is handed comes as plain data
};

struct Folder {
    std::string_view name;
    // Compared with a strict less-than, so poker and blackjack, both at 1, may not include each
    // other.
    int level;
    QtUse qt;
    Reach reach = Reach::Below;
    // Read only when reach is BelowAndPeer. It works one way: ui names plugins, which gives
    // plugins no right to ui.
    std::string_view peer = {};
};

// Lowest first. A folder listed here but not yet in the tree costs nothing.
// The plugins sit beside ui, which loads them by their interfaces; they see
// nothing of the game's but core.
constexpr std::array kFolders{
    Folder{"core", 0, QtUse::None},
    Folder{"poker", 1, QtUse::None},
    Folder{"blackjack", 1, QtUse::None},
    Folder{"odds", 2, QtUse::None},
    Folder{"advice", 3, QtUse::None},
    Folder{"history", 4, QtUse::None},
    Folder{"ui", 5, QtUse::Any, Reach::BelowAndPeer, "plugins"},
    Folder{"plugins", 5, QtUse::Any, Reach::CoreOnly},
    Folder{"app", 6, QtUse::Any},
};

constexpr std::string_view kToolsFolder = "tools";

// Returns a pointer into kFolders, or null for an unknown name. Each folder is thus one object,
// which lets MayInclude compare addresses.
const Folder* FindFolder(std::string_view name) {
    const auto* it = std::find_if(kFolders.begin(), kFolders.end(), [&](const Folder& f) { return f.name == name; });
    return it == kFolders.end() ? nullptr : &*it;
}

// Without a slash the whole path comes back, so callers test for one first; otherwise a bare file
// name would be looked up as a folder.
std::string_view FirstComponent(std::string_view path) {
    return path.substr(0, path.find('/'));
}

struct Include {
    int line;
    bool quoted;  // "..." rather than <...>
    // A view into the text given to ParseInclude, valid only as long as that text.
    std::string_view name;
};

// Takes one line without its newline. Whatever follows the closing mark is ignored, so a trailing
// comment or carriage return does no harm. A macro name after the directive, or a missing closing
// mark, gives nullopt.
std::optional<Include> ParseInclude(std::string_view text, int line) {
    auto skipBlanks = [&] {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    };
    skipBlanks();
    if (!text.starts_with('#')) return std::nullopt;
    text.remove_prefix(1);
    skipBlanks();
    if (!text.starts_with("include")) return std::nullopt;
    text.remove_prefix(7);
    skipBlanks();
    if (text.empty() || (text.front() != '"' && text.front() != '<')) return std::nullopt;
    const char close = text.front() == '"' ? '"' : '>';
    const bool quoted = close == '"';
    text.remove_prefix(1);
    const auto end = text.find(close);
    if (end == std::string_view::npos) return std::nullopt;
    return Include{line, quoted, text.substr(0, end)};
}

// <QString>, <QtCore/QString>, <QtWidgets>, <qglobal.h>.
bool IsQtHeader(std::string_view name) {
    if (name.starts_with('Q')) return true;
    return name.starts_with('q') && name.ends_with(".h") && name.find('/') == std::string_view::npos &&
           name != "quadmath.h";
}

std::string Describe(const Folder& f) {
    return std::string(f.name) + " (layer " + std::to_string(f.level) + ")";
}

bool MayInclude(const Folder& own, const Folder& target) {
    // Has to come before the switch: a folder's level is not below itself, and CoreOnly would
    // refuse the plugins their own headers.
    if (&target == &own) return true;
    switch (own.reach) {
        case Reach::Below: return target.level < own.level;
        case Reach::BelowAndPeer: return target.level < own.level || target.name == own.peer;
        case Reach::CoreOnly: return target.name == "core";
    }
    return false;
}

}  // namespace

Findings CheckFile(std::string_view path, std::string_view text) {
    Findings findings;
    auto report = [&](int line, std::string_view include, const std::string& why) {
        std::ostringstream out;
        out << path << ':' << line << ": #include " << include << ": " << why;
        findings.push_back(out.str());
    };

    const bool inTools = path.starts_with(std::string(kToolsFolder) + "/");
    // Stays null for a file under tools, so the code below must test inTools before it
    // dereferences own.
    const Folder* own = nullptr;
    if (!inTools) {
        std::string_view rest = path;
        if (rest.starts_with("src/")) rest.remove_prefix(4);
        const bool inSubfolder = rest.find('/') != std::string_view::npos;
        own = inSubfolder ? FindFolder(FirstComponent(rest)) : nullptr;
        if (!own) {
            report(0, "", "the file is in no known layer; give its folder a place in tests/layers/layer_rules.cpp");
            return findings;
        }
    }

    int lineNumber = 0;
    std::size_t start = 0;
    // Ends once start passes text.size(). For "a\n" the second pass starts at 2 and sees an empty
    // line, then start becomes 3.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const auto line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const auto include = ParseInclude(line, lineNumber);
        if (!include) continue;
        const std::string written = include->quoted ? "\"" + std::string(include->name) + "\""
                                                    : "<" + std::string(include->name) + ">";

        if (!include->quoted) {
            if (!IsQtHeader(include->name)) continue;
            if (inTools || own->qt == QtUse::Any) continue;
            report(include->line, written, Describe(*own) + " stays free of Qt");
            continue;
        }

        if (include->name.starts_with("../") || include->name.starts_with("./")) {
            report(include->line, written, "write project headers as \"folder/file.h\"");
            continue;
        }
        // A name without a known folder in front is beside the including file.
        const bool hasFolder = include->name.find('/') != std::string_view::npos;
        const Folder* target = hasFolder ? FindFolder(FirstComponent(include->name)) : nullptr;
        if (!target) continue;

        if (inTools) {
            if (target->name != "core") report(include->line, written, "tools may use core only");
            continue;
        }
        if (MayInclude(*own, *target)) continue;
        report(include->line, written,
               Describe(*own) + " may not include " + Describe(*target) +
                   (own->reach == Reach::CoreOnly ? ": it may use core alone" : ""));
    }
    return findings;
}

TreeResult CheckTree(const std::filesystem::path& root) {
    static constexpr std::array<std::string_view, 7> kExtensions{".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};
    TreeResult result;
    for (const char* top : {"src", "tools"}) {
        const auto base = root / top;
        if (!std::filesystem::is_directory(base)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
            if (!entry.is_regular_file()) continue;
            const auto extension = entry.path().extension().string();
            if (std::find(kExtensions.begin(), kExtensions.end(), extension) == kExtensions.end()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // CheckFile matches the prefixes "src/" and "tools/", so the path must be relative to
            // root and use forward slashes on every platform.
            const auto relative = entry.path().lexically_relative(root).generic_string();
            auto findings = CheckFile(relative, text.str());
            result.findings.insert(result.findings.end(), findings.begin(), findings.end());
            ++result.filesChecked;
        }
    }
    std::sort(result.findings.begin(), result.findings.end());
    return result;
}

}  // namespace zolvena::layers
