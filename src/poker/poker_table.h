#pragma once
// One hand of five-card draw video poker: take the bet, deal ten cards (five
// shown, five in reserve), let the player raise the cards to change, change
// them from the reserve, name the final five and pay by the pay table.
//
// The handlers pump the view while they animate, so input arrives nested
// inside them: card clicks act while a hand is open (PokerDrawPending 1),
// bet changes are refused then, and Button1 stays disabled while a handler
// deals, draws or pays.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/bankroll.h"
#include "core/observers.h"
#include "core/random_slots.h"
#include "core/services.h"
#include "core/table_state.h"
#include "poker/evaluate.h"
#include "poker/poker_observer.h"
#include "poker/poker_view.h"

namespace zolvena {

inline constexpr const char* kDealCaption = "Раздать";
inline constexpr const char* kChangeCaption = "Менять";
inline constexpr const char* kMarkCardsStatus = "Выдели карты, которые поменять, мышкой и нажми \"Менять\"";
inline constexpr const char* kDealHintStatus = "Нажмите \"Раздать\" или Enter, чтобы раздать карты";
inline constexpr const char* kWinStatusBefore = "Твой выигрыш $";
inline constexpr const char* kWinStatusAfter = ". Нажмите \"Раздать\" или Enter, чтобы раздать карты";

inline constexpr int kPokerBoxes = 5;
inline constexpr int kPayRows = 9;

struct PayLine {
    std::string_view name;
    int multiplier;
    int row;  // cm<row> / cmi<row>
};

// In the order the payment compares the names; at most one matches.
inline constexpr std::array<PayLine, kPayRows> kPayTable = {{
    {kTwoPair, 2, 2},
    {kThreeOfAKind, 3, 3},
    {kFourOfAKind, 20, 7},
    {kFullHouse, 7, 6},
    {kJacksOrBetter, 1, 1},
    {kStraight, 4, 4},
    {kStraightFlush, 50, 8},
    {kRoyalFlush, 250, 9},
    {kFlush, 5, 5},
}};

// The line of pay row 1..9, from the one table above.
constexpr const PayLine& PayRowLine(int row) {
    for (const PayLine& line : kPayTable)
        if (line.row == row) return line;
    throw std::out_of_range("no pay row");
}

// A row's caption on the table: "Full House (x7)".
inline std::string PayRowCaption(int row) {
    const PayLine& line = PayRowLine(row);
    return std::string(line.name) + " (x" + std::to_string(line.multiplier) + ")";
}

class PokerTable {
public:
    PokerTable(const TableServices& services, PokerView& view);

    // Button1 (and Enter): deals when no hand is open, changes and pays otherwise.
    // A picture that fails to load is shown through ErrorSink and voids the
    // hand: the stake comes back and the table is idle again.
    void Button1Click();

    // Ten different cards into PokerHand, one hundred passes over, each pass
    // shown in boxes 1..5 and pumped. Throws PictureError.
    void DealPokerHand();

    // Every raised box, left to right, gets the next reserve card with a flip.
    // Throws PictureError; the failed box is put back to its own size first.
    void DrawReplacements();

    // The name of PokerHand slots 1..5; a named combination sounds when SoundOn.
    std::string_view EvaluatePokerHand();

    // A click on box 1..5: raises or lowers it while a hand is open.
    void Image1MouseDown(int box);

    // The bet arrows propose `newValue`; refused (allowChange cleared) while a
    // hand is open; PokerBet is kept within 10..200 and the pay table rewritten.
    void UpDown1ChangingEx(bool& allowChange, int newValue);

    // The nine payments at the current PokerBet into cmi1..cmi9.
    void ShowPayoutTable();

    // The card back into boxes 1..5. A failure is shown through ErrorSink.
    void ShowPokerCardBacks();

    // Those told of every hand; none, and the table does nothing more.
    void AddObserver(PokerObserver& observer) { observers_.Add(observer); }
    void RemoveObserver(PokerObserver& observer) { observers_.Remove(observer); }

    // The open hand as PokerDealt tells it: the five shown cards, their name,
    // the boxes raised now, the bet and the money.
    PokerDeal DealtHand() const;
    // The boxes raised now.
    PokerBoxes RaisedBoxes() const;

private:
    void DealPhase();
    void DrawPhase();
    void FlipCard(int box);
    void ResizeBox(int box, int leftStep, int widthStep);
    void BlinkRow(int row);
    void VoidHand(const PictureError& error);
    std::array<TCardCode, 5> ShownCards() const;

    TableState& state_;
    Bankroll& bankroll_;
    PokerView& view_;
    MessageBoxes& boxes_;
    ErrorSink& errors_;
    SoundPlayer& sounds_;
    SlotSource& slots_;
    Observers<PokerObserver> observers_;
    PokerBoxes held_ = 0;  // what the last DrawReplacements left in the row
};

}  // namespace zolvena
