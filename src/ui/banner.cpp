#include "banner.h"

#include <QPainter>

#include "window_style.h"

namespace zolvena::ui {

namespace {

// One-pixel bevel: light on the top and left edges, dark on the others (raised), or the reverse.
void DrawBevel(QPainter& painter, QRect rect, bool raised, const QPalette& palette) {
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    painter.setPen(raised ? light : dark);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(raised ? dark : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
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
    QRect edge = rect().adjusted(0, 0, -1, -1);
    painter.setPen(Qt::black);
    painter.drawRect(edge);
    DrawBevel(painter, edge.adjusted(1, 1, -1, -1), true, palette());
    DrawBevel(painter, edge.adjusted(3, 3, -3, -3), false, palette());
}

}  // namespace zolvena::ui
