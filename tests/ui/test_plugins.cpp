// The plugins beside the program: the game starts without Qt Multimedia and
// Qt Charts, the statistics plugin carries no copy of the history or the
// odds, and the sounds play from their plugin or not at all.

#include <elf.h>

#include <QFile>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "temp_folder.h"
#include "ui/platform.h"

namespace zolvena::testing {
namespace {

namespace fs = std::filesystem;

const QString kProgramFolder = QStringLiteral(ZOLVENA_APP_DIR "/");

// The libraries an ELF executable names to be loaded with it.
std::vector<std::string> NeededLibraries(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> needed;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return needed;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC) continue;
        const char* strings = bytes.data() + sections[sections[i].sh_link].sh_offset;
        const auto* entry = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + sections[i].sh_offset);
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED) needed.emplace_back(strings + entry->d_un.d_val);
    }
    return needed;
}

TEST(SoundModule, TheGameLoadsNeitherAudioNorChartsAtItsStart) {
    const std::vector<std::string> needed = NeededLibraries(ZOLVENA_APP_DIR "/zolvena");
    ASSERT_FALSE(needed.empty());
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libQt6Widgets.so.6"), needed.end());
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("Multimedia"), std::string::npos) << library;
        EXPECT_EQ(library.find("Charts"), std::string::npos) << library;
    }
    EXPECT_NE(NeededLibraries(ZOLVENA_APP_DIR "/zolvena-sound.so").size(), 0U);
}

// Every symbol the file defines, as "<type> <demangled name>".
std::vector<std::string> DefinedSymbols(const std::string& file) {
    std::vector<std::string> symbols;
    const std::string command = "nm -C --defined-only '" + file + "' 2>/dev/null";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return symbols;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // "0000000000012340 t name", or without the address for an absolute symbol
        const std::size_t type = line.find(' ');
        if (type != std::string::npos && type + 2 < line.size()) symbols.push_back(line.substr(type + 1));
    }
    return symbols;
}

// The entity a symbol defines, without what nm says of it ("vtable for ...").
std::string_view DefinedName(std::string_view symbol) {
    symbol.remove_prefix(2);  // the type
    for (const std::string_view lead : {"vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ",
                                        "construction vtable for ", "guard variable for ", "non-virtual thunk to ",
                                        "virtual thunk to "})
        if (symbol.starts_with(lead)) return symbol.substr(lead.size());
    return symbol;
}

// The program hands the statistics plugin plain data: the plugin defines none
// of the history's functions, nor the odds' (it would then count with a copy
// of its own, and read the program's store behind its back).
TEST(StatisticsModule, CarriesNoCopyOfTheHistoryOrTheOdds) {
    const std::vector<std::string> symbols = DefinedSymbols(ZOLVENA_APP_DIR "/zolvena-statistics.so");
    // The plugin's own entry, so that nm read the file at all.
    ASSERT_NE(std::find_if(symbols.begin(), symbols.end(),
                           [](const std::string& s) { return DefinedName(s) == "qt_plugin_instance"; }),
              symbols.end());
    // The window's own, which tell what it did read.
    EXPECT_NE(std::find_if(symbols.begin(), symbols.end(),
                           [](const std::string& s) { return DefinedName(s).starts_with("zolvena::plugins::StatisticsWindow::"); }),
              symbols.end());
    for (const std::string& symbol : symbols) {
        const std::string_view name = DefinedName(symbol);
        EXPECT_EQ(symbol.find("HistoryStore"), std::string::npos) << symbol;
        EXPECT_EQ(symbol.find("zolvena::odds::"), std::string::npos) << symbol;
        EXPECT_FALSE(name.starts_with("zolvena::history::")) << symbol;
    }
}

TEST(SoundModule, TheProgramFoldersModulePlaysTheSounds) {
#ifdef ZOLVENA_SANITIZED
    // Without an audio device Qt Multimedia keeps its samples' buffers for
    // ever, which the leak checker takes for ours; the plain build plays them.
    GTEST_SKIP() << "Qt Multimedia's own buffers under the leak checker";
#endif
    ui::QtSoundPlayer player(kProgramFolder);
    ASSERT_TRUE(player.Prepare());
    EXPECT_TRUE(player.Prepare());  // loaded once, kept
    // No audio device here: each is silence, and none may fail.
    for (Sound sound : {Sound::Combination, Sound::PlayerBlackJack, Sound::DealerBlackJack}) player.Play(sound);
}

TEST(SoundModule, NoModuleOrAForeignOrOlderOneIsSilence) {
    struct Case {
        const char* what;
        QString source;  // copied in as zolvena-sound.so; none when empty
    };
    const Case cases[] = {
        {"none", {}},
        {"not a library", QStringLiteral(ZOLVENA_APP_DIR "/poker.wav")},
        {"a library that is no plugin", QStringLiteral(STAND_IN_DIR "/stand_in_not_a_plugin.so")},
        {"another program's plugin", QStringLiteral(STAND_IN_DIR "/stand_in_foreign.so")},
        {"the statistics plugin", QStringLiteral(ZOLVENA_APP_DIR "/zolvena-statistics.so")},
        {"an older sound plugin", QStringLiteral(STAND_IN_DIR "/stand_in_older_sound.so")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const QString path = QString::fromStdString(folder.Path().string()) + QStringLiteral("/");
        for (const char* sound : {"poker.wav", "hihi.wav", "ooh.wav"}) {
            ASSERT_TRUE(QFile::copy(kProgramFolder + QLatin1String(sound), path + QLatin1String(sound)));
        }
        if (!c.source.isEmpty()) {
            ASSERT_TRUE(QFile::copy(c.source, path + QStringLiteral("zolvena-sound.so")));
        }
        ui::QtSoundPlayer player(path);
        EXPECT_FALSE(player.Prepare());
        player.Play(Sound::Combination);
        EXPECT_FALSE(player.Prepare());  // tried once, not again at every sound
    }
}

}  // namespace
}  // namespace zolvena::testing
