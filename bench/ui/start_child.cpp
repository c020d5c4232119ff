// A program started by bench_start_up: as far as the player dialog when it is
// the game, or a bare window. It prints its peak resident KiB once the window
// is painted and ends there. Built four times (bench/ui/CMakeLists.txt):
//   START_BARE                 QApplication and a plain QWidget
//   START_GAME                 main.cpp's start: the table, then the player dialog
//   + START_WITH_HISTORY       also linking the hand history (Qt SQL)
//   + START_WITH_STATISTICS    also linking the statistics window (Qt Charts)
// The libraries are linked for real: what they would use is reached behind
// an argument no run passes, so the linker keeps them.

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <cstdio>
#include <cstring>

#if defined(START_GAME)
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "core/character_type.h"
#include "ui/application.h"
#include "ui/tform1.h"
#endif
#if defined(START_WITH_HISTORY)
#include "history/history_store.h"
#endif
#if defined(START_WITH_STATISTICS)
#include "plugins/statistics/statistics_window.h"
#include "ui/statistics_opener.h"
#endif

namespace {

[[noreturn]] void ReportAndEnd(QWidget& shown) {
    shown.show();
    QCoreApplication::processEvents();
    shown.repaint();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    std::fflush(stdout);
    _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    [[maybe_unused]] const bool never = argc > 2 && std::strcmp(argv[2], "--never") == 0;
#if defined(START_GAME)
    zolvena::UseUtf8CharacterType();
    zolvena::ui::Application app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zolvena"));
    const QString folder = QString::fromLocal8Bit(argc > 1 ? argv[1] : ".");
    QGuiApplication::setWindowIcon(QIcon(folder + QStringLiteral("/zolvena.png")));
#if defined(START_WITH_HISTORY)
    if (never) zolvena::history::HistoryStore store(folder.toStdString() + "/");
#endif
#if defined(START_WITH_STATISTICS)
    if (never) {
        zolvena::history::HistoryStore store(folder.toStdString() + "/");
        zolvena::plugins::StatisticsWindow(nullptr, zolvena::ui::ReadStatistics(store, "")).show();
    }
#endif
    zolvena::ui::TForm1Services services;
    services.runDialog = [](QDialog& dialog) -> int { ReportAndEnd(dialog); };
    zolvena::ui::TForm1 form(folder, services);
    form.FormShow();
    return 1;  // the dialog was never shown
#else
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    ReportAndEnd(window);
#endif
}
