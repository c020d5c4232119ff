#include "application.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <cstdlib>

#include "error_box.h"
#include "window_style.h"

namespace zolvena::ui {

namespace {

constexpr std::array kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

// A signal handler may do next to nothing: it writes a byte that the event
// loop reads.
int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// A write past a file-size limit (ulimit -f) raises SIGXFSZ, whose default
// ends the program. Taken by a handler that does nothing, the write fails
// with EFBIG instead and the save is reported. Caught rather than ignored, so
// that a program the game starts (the document viewer) has the default again.
void OnFileSizeSignal(int) {}

}  // namespace

std::string PlatformToAskFor(const char* qpaPlatform, const char* display, const char* waylandDisplay) {
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    if (set(qpaPlatform)) return {};
    if (set(display)) return "xcb;wayland";
    if (set(waylandDisplay)) return "wayland;xcb";
    return {};
}

void AskForPlatform() {
    const std::string platform =
        PlatformToAskFor(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            Terminate();
        });
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
    }
    struct sigaction fileSize {};
    fileSize.sa_handler = OnFileSizeSignal;
    sigemptyset(&fileSize.sa_mask);
    fileSize.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &fileSize, nullptr);
    InstallFontSubstitutes();
    setFont(StyleFont(kSansSerif, 11));
    // The table speaks Russian whatever the desktop does, and so do Qt's own
    // boxes. Without Debian's translation their buttons stay English.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
}

Application::~Application() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kTerminationSignals) sigaction(signal, &action, nullptr);
}

// As if every window were closed by hand: a dialog is answered No, a hand in
// play ends as a close ends it. The main window first, as the window
// manager's close does (close_request.h), so that the handlers that opened
// the dialogs see it closing and open no more. closeAllWindows() alone would
// pass over it while it is not shown yet: at the start the player choice
// would see the dialog closed and open it again, and quit() does nothing
// before exec().
void Application::Terminate() {
    terminating_ = true;
    for (QWidget* widget : topLevelWidgets())
        if (widget->parentWidget() == nullptr && widget->windowType() == Qt::Window) widget->close();
    closeAllWindows();
    quit();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(activeWindow(), std::current_exception());
        return false;
    }
}

}  // namespace zolvena::ui
