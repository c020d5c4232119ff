#include "spoken_names.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>

namespace zolvena::ui {

void SetSpokenName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() == name) return;
    widget->setAccessibleName(name);
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString WithCaption(const QLabel& caption, const QString& shown) { return caption.text() + u' ' + shown; }

void SpeakBetBox(QLineEdit* box, const QLabel* caption) {
    SetSpokenName(box, WithCaption(*caption, box->text()));
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box, caption](const QString& text) { SetSpokenName(box, WithCaption(*caption, text)); });
}

}  // namespace zolvena::ui
