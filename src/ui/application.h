#pragma once
// The QApplication of the game: fonts set up, and a last guard so that an
// exception that escaped a handler is shown instead of ending the program.

#include <QApplication>

namespace zolvena::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zolvena::ui
