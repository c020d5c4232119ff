#pragma once
// The QApplication of the game: fonts set up, a last guard so that an
// exception that escaped a handler is shown instead of ending the program,
// and SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal)
// taken as a close of every window, so the program ends as when its window
// is closed: the money saved, the history's files closed and tidied. A write
// past a file-size limit fails and is reported instead of ending the program.

#include <QApplication>

namespace zolvena::ui {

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
