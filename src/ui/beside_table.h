#pragma once
// Where a window of ours ("Разбор ошибок", "Шансы игры", the statistics)
// opens: beside the table, never over its client area while the screen has
// room for both. The window takes the width it wants or the room beside the
// table, whichever is less; on the table's right (where the advisor is,
// which it may cover), else on its left, else on the side with more room,
// the table slid over by what is missing. Narrower than `narrowest` it
// would not be worth reading: on such a screen it opens at its width on the
// side with more room, over the table, and, a window of its own rather than
// the table's, goes behind the table whenever the table is activated.
// Its top is level with the table's while it fits on the screen below it.
// Nothing of it is remembered between starts.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zolvena::ui {

inline constexpr int kBesideGap = 8;  // as the advisor's

struct BesideTable {
    QRect window;  // its frame
    QPoint table;  // the table's frame's top left, moved or not
};

// All frames: the outer rectangles with title bars and edges.
BesideTable PlaceBesideTable(const QRect& table, QSize wanted, int narrowest, const QRect& screen,
                             int gap = kBesideGap);

// Sizes `window` (its size now is what it wants), places it and the table so,
// shows it and gives it the keyboard; once the window system has framed it,
// it is placed again by its true frame.
void ShowBesideTable(QWidget& window, QWidget& table, int narrowest);
// The same placing alone, for a window that has come to want another size.
void PlaceBeside(QWidget& window, QWidget& table, QSize wanted, int narrowest);

// The widest a window's frame can be beside the table on its screen: the
// screen's width where there is no room for both.
int WidthBesideTable(const QWidget& table, int narrowest);

// The narrowest our windows are worth reading at.
inline constexpr int kNarrowestBeside = 480;

}  // namespace zolvena::ui
