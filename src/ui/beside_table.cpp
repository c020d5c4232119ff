#include "beside_table.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "ui/after_first_expose.h"

namespace zolvena::ui {

BesideTable PlaceBesideTable(const QRect& table, QSize wanted, int narrowest, const QRect& screen, int gap) {
    wanted = wanted.boundedTo(screen.size());
    const int height = wanted.height();
    const int top = std::clamp(table.top(), screen.top(), screen.bottom() + 1 - height);
    const int rightRoom = screen.right() - table.right() - gap;
    const int leftRoom = table.left() - screen.left() - gap;
    const bool rightWider = rightRoom >= leftRoom;
    const int width = std::min(wanted.width(), screen.width() - table.width() - gap);
    if (width < std::min(narrowest, wanted.width())) {
        // No room for both: over the table, at the screen's edge on the roomier side.
        const int x = rightWider ? screen.right() + 1 - wanted.width() : screen.left();
        return {QRect(x, top, wanted.width(), height), table.topLeft()};
    }
    if (width <= rightRoom) return {QRect(table.right() + 1 + gap, top, width, height), table.topLeft()};
    if (width <= leftRoom) return {QRect(table.left() - gap - width, top, width, height), table.topLeft()};
    if (rightWider) {
        const int x = screen.right() + 1 - width;
        return {QRect(x, top, width, height), QPoint(x - gap - table.width(), table.top())};
    }
    const int x = screen.left();
    return {QRect(x, top, width, height), QPoint(x + width + gap, table.top())};
}

namespace {

QRect FrameOf(const QWidget& widget) {
    return widget.windowHandle() != nullptr ? widget.windowHandle()->frameGeometry() : widget.frameGeometry();
}

// Before a window is framed its frame is not known: the table's, framed by
// the same window manager, stands in for it.
QMargins MarginsOf(const QWidget& window, const QWidget& table) {
    if (window.windowHandle() != nullptr && window.isVisible()) return window.windowHandle()->frameMargins();
    return table.windowHandle() != nullptr ? table.windowHandle()->frameMargins() : QMargins();
}

}  // namespace

int WidthBesideTable(const QWidget& table, int narrowest) {
    const QScreen* screen = table.screen();
    if (screen == nullptr) return QWIDGETSIZE_MAX;
    const int wide = screen->availableGeometry().width();
    const int beside = wide - FrameOf(table).width() - kBesideGap;
    return beside < narrowest ? wide : beside;
}

void PlaceBeside(QWidget& window, QWidget& table, QSize wanted, int narrowest) {
    const QScreen* screen = table.screen();
    if (screen == nullptr) return;
    const QMargins margins = MarginsOf(window, table);
    const QRect tableFrame = FrameOf(table);
    const BesideTable placed = PlaceBesideTable(tableFrame, wanted.grownBy(margins),
                                                narrowest + margins.left() + margins.right(),
                                                screen->availableGeometry());
    if (placed.table != tableFrame.topLeft()) table.move(placed.table);
    window.resize(placed.window.size().shrunkBy(margins));
    // Once framed, the window system's frame is what is placed: the widget's
    // own idea of its position may be the one it asked for before the frame
    // came, and moving it there again would be no move at all.
    if (window.isVisible() && window.windowHandle() != nullptr)
        window.windowHandle()->setFramePosition(placed.window.topLeft());
    else
        window.move(placed.window.topLeft());
}

void ShowBesideTable(QWidget& window, QWidget& table, int narrowest) {
    const QSize wanted = window.size();
    PlaceBeside(window, table, wanted, narrowest);
    window.show();
    window.raise();
    window.activateWindow();
    if (window.windowHandle() != nullptr)
        new AfterFirstExpose(*window.windowHandle(), window, [&window, &table, wanted, narrowest] {
            PlaceBeside(window, table, wanted, narrowest);
        });
}

}  // namespace zolvena::ui
