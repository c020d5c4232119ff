#pragma once
// The keys that stand for clicks on the tables: poker's card boxes 1 to 5,
// Black Jack's "Игра" and its four moves. A letter is matched by its key on
// an English and on a Russian layout alike (H and Р are one key), so the
// player need not switch layouts. Only plain presses count (Shift and the
// keypad allowed) and never a held key's repeats: a click does not repeat.

#include <QString>

class QKeyEvent;

namespace zolvena::ui {

enum class TableKey {
    None,
    CardBox1,
    CardBox2,
    CardBox3,
    CardBox4,
    CardBox5,
    Game,       // "Игра", Button2
    Hit,        // "Ещё карту", Button5
    Stand,      // "Хватит!", Button6
    Double,     // "Удвоить", Button4
    Surrender,  // "Сдаюсь", Button7
};

// What the press asks for on the table shown; None for every other key,
// which goes on as before (Enter on the poker table among them).
TableKey TableKeyFor(const QKeyEvent& event, bool blackJackShown);

// 1 to 5 for a card box's key, 0 otherwise.
int CardBoxOf(TableKey key);

// A button's tooltip: its key, named as the player finds it on the keyboard.
QString PokerDealToolTip();
QString BlackJackToolTip(TableKey key);

}  // namespace zolvena::ui
