#pragma once
// The QApplication of the game: fonts set up, a last guard so that an
// exception that escaped a handler is shown instead of ending the program,
// and SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal)
// taken as a close of every window, so the program ends as when its window
// is closed: the money saved, the history's files closed and tidied. A write
// past a file-size limit fails and is reported instead of ending the program.

#include <QApplication>

#include <string>

namespace zolvena::ui {

// The Qt platform the game asks for, from the session's QT_QPA_PLATFORM,
// DISPLAY and WAYLAND_DISPLAY: X11 wherever there is an X server (a Wayland
// desktop runs Xwayland), Wayland where there is only that, each with the
// other to fall back on; what the session names itself always wins. Empty:
// nothing to ask, Qt decides.
std::string PlatformToAskFor(const char* qpaPlatform, const char* display, const char* waylandDisplay);
// Sets QT_QPA_PLATFORM so, before the application is made.
void AskForPlatform();

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // A termination signal came: the program is ending.
    bool Terminating() const { return terminating_; }

private:
    void Terminate();

    bool terminating_ = false;
};

}  // namespace zolvena::ui
