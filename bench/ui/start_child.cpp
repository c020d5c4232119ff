// A program started by bench_start_up: as far as the player dialog when it is
// the game, or a bare window. It prints its peak resident KiB once the window
// is painted and ends there. Built four times (bench/ui/CMakeLists.txt):
//   START_BARE                 QApplication and a plain QWidget
//   START_GAME                 main.cpp's start: the table, then the player dialog
//   + START_WITH_HISTORY       also linking the hand history (Qt SQL)
//   + START_WITH_STATISTICS    also linking the statistics window (Qt Charts)
// and once more for bench_start:
//   START_TABLE                main.cpp's start on through Enter in the player
//                              dialog to the table painted (see TableAfterEnter)
// The libraries are linked for real: what they would use is reached behind
// an argument no run passes, so the linker keeps them.

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <cstdio>
#include <cstring>

#if defined(START_GAME) || defined(START_TABLE)
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "core/character_type.h"
#include "ui/application.h"
#include "ui/tform1.h"
#endif
#if defined(START_WITH_HISTORY) || defined(START_TABLE)
#include "history/history_store.h"
#endif
#if defined(START_TABLE)
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "ui/tform2.h"
#endif
#if defined(START_WITH_STATISTICS)
#include "plugins/statistics/statistics_window.h"
#include "ui/statistics_opener.h"
#endif

namespace {

#if !defined(START_TABLE)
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
#endif

#if defined(START_TABLE)
using Clock = std::chrono::steady_clock;

long Microseconds(Clock::duration d) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

// The game as main.cpp starts it, the player "Ann" typed into the dialog and
// Enter pressed once the dialog has been on the screen a while. It prints the
// microseconds from that Enter to the table's first expose handled (by then
// it is painted and on the screen), then to the hand history open, then its
// peak resident KiB, and ends there.
int TableAfterEnter(int argc, char** argv) {
    zolvena::UseUtf8CharacterType();
    zolvena::ui::Application app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zolvena"));
    const QString folder = QString::fromLocal8Bit(argc > 1 ? argv[1] : ".");
    QGuiApplication::setWindowIcon(QIcon(folder + QStringLiteral("/zolvena.png")));

    Clock::time_point entered;
    zolvena::ui::TForm1Services services;
    services.runDialog = [&entered](QDialog& dialog) {
        auto* form = dynamic_cast<zolvena::ui::TForm2*>(&dialog);
        if (form == nullptr) _exit(3);
        form->ComboBox1->setEditText(QStringLiteral("Ann"));
        QTimer::singleShot(150, form, [form, &entered] {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form->ComboBox1->lineEdit();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            entered = Clock::now();
            QCoreApplication::sendEvent(target, &press);
        });
        return dialog.exec();
    };
    zolvena::ui::TForm1 form(folder, services);
    form.FormShow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form.move(screen.center() - form.frameGeometry().center() + form.pos());
    form.show();

    // Installed last, so it sees the expose before any filter of the window's
    // own: it hands the event on to them and to the window, then reads the clock.
    struct FirstExpose : QObject {
        Clock::time_point painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed()) return false;
            watched->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            painted = Clock::now();
            return true;
        }
    } firstExpose;
    if (form.windowHandle() == nullptr) return 4;
    form.windowHandle()->installEventFilter(&firstExpose);

    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (firstExpose.painted == Clock::time_point{} || form.HistoryOrNull() == nullptr) return;
        const auto opened = Clock::now();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld %ld %ld\n", Microseconds(firstExpose.painted - entered), Microseconds(opened - entered),
                    usage.ru_maxrss);
        std::fflush(stdout);
        _exit(0);
    });
    ready.start(0);
    return app.exec();
}
#endif

}  // namespace

int main(int argc, char** argv) {
    [[maybe_unused]] const bool never = argc > 2 && std::strcmp(argv[2], "--never") == 0;
#if defined(START_TABLE)
    return TableAfterEnter(argc, argv);
#elif defined(START_GAME)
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
