#include "spoken_names.h"

#include <QLabel>
#include <QLineEdit>

namespace zolvena::ui {

// Qt 6.4's setAccessibleName tells the bus itself, with one NameChanged at
// every call: a second event of our own had a reader hear every card twice,
// and the same name set again would be heard again.
void SetSpokenName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

QString WithCaption(const QLabel& caption, const QString& shown) { return caption.text() + u' ' + shown; }

void SpeakBetBox(QLineEdit* box, const QLabel* caption) {
    SetSpokenName(box, WithCaption(*caption, box->text()));
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box, caption](const QString& text) { SetSpokenName(box, WithCaption(*caption, text)); });
}

}  // namespace zolvena::ui
