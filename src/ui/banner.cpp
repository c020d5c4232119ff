#include "banner.h"

#include <QPainter>

#include "window_style.h"

namespace zolvena::ui {

namespace {

// The ring of one logical pixel `inset` pixels in from the edge: one colour on
// its top and left, the other on its bottom and right, which also take the two
// corners where the colours meet. Filled rectangles cover whole device pixels
// at any ratio, where a one-pixel pen would straddle the edge.
void FillRing(QPainter& painter, QRect bounds, int inset, const QColor& topLeft, const QColor& bottomRight) {
    const QRect r = bounds.adjusted(inset, inset, -inset, -inset);
    painter.fillRect(r.x(), r.y(), r.width(), 1, topLeft);
    painter.fillRect(r.x(), r.y(), 1, r.height(), topLeft);
    painter.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, bottomRight);
    painter.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), bottomRight);
}

}  // namespace

Banner::Banner(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kMoneyGreen);
    setPalette(palette);
}

void Banner::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);  // the background and the caption
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    FillRing(painter, rect(), 0, Qt::black, Qt::black);
    FillRing(painter, rect(), 1, light, dark);  // raised
    FillRing(painter, rect(), 3, dark, light);  // lowered, one pixel of green in from the raised one
}

}  // namespace zolvena::ui
