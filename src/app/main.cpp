// Zolvena: video poker and Black Jack for one named player's bankroll.

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "core/character_type.h"
#include "ui/application.h"
#include "ui/tform1.h"

int main(int argc, char** argv) {
    zolvena::UseUtf8CharacterType();  // before Qt reads the locale
    zolvena::ui::AskForPlatform();       // and before it picks its platform
    zolvena::ui::Application app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("zolvena"));
    QGuiApplication::setWindowIcon(QIcon(QCoreApplication::applicationDirPath() + QStringLiteral("/zolvena.png")));
    zolvena::ui::TForm1 form(QCoreApplication::applicationDirPath());
    form.FormShow();
    if (app.Terminating()) return 0;  // ended in the player dialog
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form.move(screen.center() - form.frameGeometry().center() + form.pos());
    form.show();
    return app.exec();
}
