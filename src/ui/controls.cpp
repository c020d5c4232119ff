/*
 * Small factories that create a Qt widget, name it, place it and set the look the tables share.
 * The parent passed in owns the result, and the returned pointer is only for reaching it. Nothing
 * is kept between calls.
 */
#include "controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/window_style.h"

namespace zolvena::ui {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);  // names from the file are never markup
    label->setAlignment(alignment);
    // Changes a copy of the label's palette and sets it back, so that only the text colour differs
    // from what the label inherited.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QFrame* MakeBevel(QWidget* parent, const char* name, QRect geometry) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setGeometry(geometry);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption, bool enabled) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setEnabled(enabled);
    // In a dialog a push button is an auto-default one unless told otherwise, and Enter could then
    // press it.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeBetEdit(QWidget* parent, const char* name, QRect geometry, int pixels) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    // Stops typing only; code can still set the text.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::ClickFocus);  // never reached by Tab
    edit->setFont(StyleFont(kSansSerif, pixels));
    return edit;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    // A plain child widget leaves its background unpainted and its parent shows through. A panel
    // laid over another table needs this to hide it.
    panel->setAutoFillBackground(true);
    return panel;
}

}  // namespace zolvena::ui
