#pragma once
// The faces and colours the table is drawn with.

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

class QDialog;

namespace zolvena::ui {

inline const QString kSansSerif = QStringLiteral("MS Sans Serif");
inline const QString kArial = QStringLiteral("Arial");
inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kTimesCyr = QStringLiteral("Times New Roman Cyr");

inline const QColor kRed{0xFF, 0x00, 0x00};
inline const QColor kMaroon{0x80, 0x00, 0x00};
inline const QColor kNavy{0x00, 0x00, 0x80};
inline const QColor kBlue{0x00, 0x00, 0xFF};
inline const QColor kMoneyGreen{0xC0, 0xDC, 0xC0};

// Maps the faces above to fonts Debian has with Cyrillic. Call once at start.
void InstallFontSubstitutes();

// A small fixed dialog: a close box, no minimise or maximise, the table's font.
void StyleDialog(QDialog& dialog, const char* name, const QString& title, QSize clientSize);

inline QFont StyleFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace zolvena::ui
