// The sounds come from a module beside the program, so that the game itself
// starts without Qt Multimedia.

#include <elf.h>

#include <QFile>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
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
    // A file that cannot be opened leaves this empty, and the size check below then returns an
    // empty list, which the test takes as a failure.
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> needed;
    if (bytes.size() < sizeof(Elf64_Ehdr)) return needed;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    // Section offsets count bytes from the start of the file, so they are added to the byte
    // pointer before the cast.
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNAMIC) continue;
        // The dynamic section's sh_link is the index of its string table, and a DT_NEEDED value is
        // an offset into that table, not a pointer.
        const char* strings = bytes.data() + sections[sections[i].sh_link].sh_offset;
        const auto* entry = reinterpret_cast<const Elf64_Dyn*>(bytes.data() + sections[i].sh_offset);
        // The entries are not counted; a DT_NULL entry ends them.
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_NEEDED) needed.emplace_back(strings + entry->d_un.d_val);
    }
    return needed;
}

TEST(SoundModule, TheGameLoadsNeitherAudioNorChartsAtItsStart) {
    const std::vector<std::string> needed = NeededLibraries(ZOLVENA_APP_DIR "/zolvena");
    // An empty list would let the loop below pass without checking a single name. The list holds
    // direct dependencies only, not what those libraries load in turn.
    ASSERT_FALSE(needed.empty());
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libQt6Widgets.so.6"), needed.end());
    for (const std::string& library : needed) {
        EXPECT_EQ(library.find("Multimedia"), std::string::npos) << library;
        EXPECT_EQ(library.find("Charts"), std::string::npos) << library;
    }
    EXPECT_NE(NeededLibraries(ZOLVENA_APP_DIR "/zolvena-sound.so").size(), 0U);
}

TEST(SoundModule, TheProgramFoldersModulePlaysTheSounds) {
    ui::QtSoundPlayer player(kProgramFolder);
    // A player without its module is silent too, as the next test shows, so playing proves
    // something only once Prepare has succeeded.
    ASSERT_TRUE(player.Prepare());
    EXPECT_TRUE(player.Prepare());  // loaded once, kept
    // No audio device here: each is silence, and none may fail.
    for (Sound sound : {Sound::Combination, Sound::PlayerBlackJack, Sound::DealerBlackJack}) player.Play(sound);
}

TEST(SoundModule, NoModuleOrAForeignOneIsSilence) {
    struct Case {
        const char* what;
        QString source;  // copied in as zolvena-sound.so; none when empty
    };
    const Case cases[] = {
        {"none", {}},
        {"not a library", QStringLiteral(ZOLVENA_APP_DIR "/poker.wav")},
        {"a library without the player", QStringLiteral(ZOLVENA_STAND_IN_NO_FACTORY)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case: QFile::copy does not overwrite, so a module left by the case
        // before would make the next copy fail.
        TempFolder folder;
        const QString path = QString::fromStdString(folder.Path().string()) + QStringLiteral("/");
        // With the sound files in place, the module is the one thing missing or wrong.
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
