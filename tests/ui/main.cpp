// The widget tests need one QApplication for the whole run, made before any
// test, with the game's font substitutes installed.

#include <gtest/gtest.h>

#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/application.h"

int main(int argc, char** argv) {
    // CTest sets the platform; a run by hand (or the test listing) needs it too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A locale that groups thousands, so that the bet arrows' grouping can be told
    // from the plain digits the program writes itself.
    // The caller's LC_ALL would outrank it.
    qunsetenv("LC_ALL");
    qputenv("LC_NUMERIC", "ru_RU.UTF-8");

    // A private runtime folder keeps Qt quiet and away from the user's.
    std::string runtime = (std::filesystem::temp_directory_path() / "zolvena-ui-XXXXXX").string();
    const bool ownRuntime = mkdtemp(runtime.data()) != nullptr;
    if (ownRuntime) qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    // The game's setting goes there too, never into the user's own config.
    const std::string config = (ownRuntime ? runtime : std::filesystem::temp_directory_path().string()) + "/config";
    qputenv("XDG_CONFIG_HOME", config.c_str());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config));

    int result = 0;
    {
        zolvena::ui::Application app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (ownRuntime) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime, ignored);
    }
    return result;
}
