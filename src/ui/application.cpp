#include "application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "error_box.h"
#include "window_style.h"

namespace zolvena::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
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

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(activeWindow(), std::current_exception());
        return false;
    }
}

}  // namespace zolvena::ui
