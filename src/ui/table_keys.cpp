/*
 * Turns a key press into the table action it stands for, and words the tooltips that name those
 * keys. One table of letters serves both, so a move's tooltip names the letters that trigger it.
 * Nothing is remembered between calls: the caller says which table is shown, and passes the result
 * to CardBoxOf for a box's number.
 */
#include "table_keys.h"

#include <QKeyEvent>

namespace zolvena::ui {

namespace {

struct LetterKey {
    TableKey key;
    int latin;     // Qt's key code on an English layout
    int cyrillic;  // and on a Russian one: the capital letter's code
    const char* latinName;
    const char* cyrillicName;
};

constexpr LetterKey kLetters[] = {
    {TableKey::Hit, Qt::Key_H, 0x0420, "H", "Р"},
    {TableKey::Stand, Qt::Key_S, 0x042B, "S", "Ы"},
    {TableKey::Double, Qt::Key_D, 0x0412, "D", "В"},
    {TableKey::Surrender, Qt::Key_R, 0x041A, "R", "К"},
};

TableKey BetKeyFor(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Plus:
        case Qt::Key_Equal: return TableKey::BetUp;  // the key that carries +, unshifted
        case Qt::Key_Down:
        case Qt::Key_Minus: return TableKey::BetDown;
        case Qt::Key_PageUp: return TableKey::BetNextUp;
        case Qt::Key_PageDown: return TableKey::BetNextDown;
        default: return TableKey::None;
    }
}

}  // namespace

TableKey TableKeyFor(const QKeyEvent& event, bool blackJackShown) {
    // Ctrl, Alt or Meta held gives None, so Ctrl+S is not taken for Stand.
    if (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return TableKey::None;
    const int key = event.key();
    // Looked up before the repeat check: a held Up goes on raising the bet, while a held H asks
    // for one card.
    if (const TableKey bet = BetKeyFor(key); bet != TableKey::None) return bet;
    if (event.isAutoRepeat()) return TableKey::None;
    if (!blackJackShown) {
        // Relies on CardBox1 to CardBox5 being consecutive: Key_3 gives CardBox1 + 2, which is
        // CardBox3.
        if (key >= Qt::Key_1 && key <= Qt::Key_5) return static_cast<TableKey>(static_cast<int>(TableKey::CardBox1) + key - Qt::Key_1);
        return TableKey::None;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return TableKey::Game;
    for (const LetterKey& letter : kLetters)
        if (key == letter.latin || key == letter.cyrillic) return letter.key;
    return TableKey::None;
}

int CardBoxOf(TableKey key) {
    // CardBox3 gives 3; None gives 0 and Game 6, and whatever falls outside 1 to 5 becomes 0.
    const int box = static_cast<int>(key) - static_cast<int>(TableKey::CardBox1) + 1;
    return box >= 1 && box <= 5 ? box : 0;
}

QString BetToolTip() {
    return QStringLiteral("Ставка: клавиши ↑ и ↓ или + и −, PageUp и PageDown — до следующей сотни");
}

QString PokerDealToolTip() { return QStringLiteral("Клавиша Enter"); }

QString BlackJackToolTip(TableKey key) {
    if (key == TableKey::Game) return QStringLiteral("Клавиша Enter");
    for (const LetterKey& letter : kLetters)
        if (letter.key == key)
            return QStringLiteral("Клавиша %1 (%2 в русской раскладке)")
                .arg(QLatin1String(letter.latinName), QString::fromUtf8(letter.cyrillicName));
    return {};
}

}  // namespace zolvena::ui
