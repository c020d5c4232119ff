/*
 * Registers substitutes for the font faces and gives a dialog its name, title, frame, font and
 * fixed size.
 */
#include "window_style.h"

#include <QDialog>

namespace zolvena::ui {

void InstallFontSubstitutes() {
    // Qt turns to a substitute only when the named face is not installed.
    QFont::insertSubstitution(kSansSerif, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kArial, QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(kTimes, QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(kTimesCyr, QStringLiteral("Liberation Serif"));
}

void StyleDialog(QDialog& dialog, const char* name, const QString& title, QSize clientSize) {
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowTitle(title);
    // CustomizeWindowHint switches off the default title bar hints, so each one wanted is listed.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFont(StyleFont(kSansSerif, 11));
    dialog.setFixedSize(clientSize);
}

}  // namespace zolvena::ui
