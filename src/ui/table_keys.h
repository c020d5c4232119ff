#pragma once
// The keys that stand for clicks on the tables: poker's card boxes 1 to 5,
// Black Jack's "Игра" and its four moves. A letter is matched by its key on
// an English and on a Russian layout alike (H and Р are one key), so the
// player need not switch layouts. Only plain presses count (Shift and the
// keypad allowed) and never a held key's repeats: a click does not repeat.
// The bet's keys step the bet box of the table shown as its arrows do, and
// repeat while held, as a held arrow does.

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
    BetUp,        // Up, +: the bet box's upper arrow
    BetDown,      // Down, −: its lower arrow
    BetNextUp,    // PageUp: up to the next hundred
    BetNextDown,  // PageDown: down to the next hundred
};

// The sum PageUp and PageDown step the bet to a multiple of.
inline constexpr int kBetPageMultiple = 100;

// What the press asks for on the table shown; None for every other key,
// which goes on as before (Enter on the poker table among them).
TableKey TableKeyFor(const QKeyEvent& event, bool blackJackShown);

// 1 to 5 for a card box's key, 0 otherwise.
int CardBoxOf(TableKey key);

// A button's tooltip: its key, named as the player finds it on the keyboard.
QString PokerDealToolTip();
QString BlackJackToolTip(TableKey key);
QString BetToolTip();

}  // namespace zolvena::ui
