/*
 * Steps a number and shows it in the associated edit. The arrow buttons, the edit's own Up and
 * Down keys and StepToMultiple all lead to Step, so the handler and the range apply to them alike.
 * The constructor writes the first position without asking the handler.
 */
#include "up_down.h"

#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zolvena::ui {

UpDown::UpDown(QWidget* parent, QLineEdit* associate, int minimum, int maximum, int increment, int position)
    : QWidget(parent),
      associate_(associate),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      minimum_(minimum),
      maximum_(maximum),
      increment_(increment),
      position_(position) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto [button, arrow] : {std::pair{up_, Qt::UpArrow}, std::pair{down_, Qt::DownArrow}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(button);
    }
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setAccessibleName(QStringLiteral("больше"));
    down_->setAccessibleName(QStringLiteral("меньше"));
    connect(up_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    associate_->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
    WritePosition();
}

void UpDown::Step(int direction) {
    // With a maximum of 100 and steps of 10, up from 95 offers the handler 105 and then settles on
    // 100; up from 100 offers 110 and changes nothing.
    const int proposed = position_ + direction * increment_;
    if (changing_ && !changing_(proposed)) return;
    const int next = std::clamp(proposed, minimum_, maximum_);
    if (next == position_) return;
    position_ = next;
    WritePosition();
}

void UpDown::StepToMultiple(int direction, int multiple) {
    // `before` starts off by one so that a step is tried even from a multiple: with steps of 5 and
    // a multiple of 25, 25 goes up to 50. A refusal or the range's end leaves position_ equal to
    // `before`, which ends the loop.
    for (int before = position_ - 1; before != position_;) {
        before = position_;
        Step(direction);
        if (position_ % multiple == 0) return;
    }
}

void UpDown::WritePosition() { associate_->setText(QLocale::system().toString(position_)); }

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zolvena::ui
