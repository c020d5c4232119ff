#include "application.h"

#include "error_box.h"
#include "window_style.h"

namespace zolvena::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    InstallFontSubstitutes();
    setFont(StyleFont(kSansSerif, 11));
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
