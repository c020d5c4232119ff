#pragma once
// How the advisor and the odds window write cards, holds and money.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "core/cards.h"
#include "odds/blackjack_decision.h"
#include "poker/poker_observer.h"

namespace zolvena::ui {

// "10♦", "J♠": the rank, then the suit's symbol (suits 1..4: ♣ ♦ ♥ ♠).
QString CardName(TCardCode code);
// The cards' names, a space between them.
QString CardNames(const std::vector<TCardCode>& cards);

// "Поменяй: 2♣ 5♦ 9♥, оставь: J♠ J♥", each in box order; "Поменяй все" and
// "Ничего не меняй".
QString HoldText(const std::array<TCardCode, 5>& shown, PokerBoxes held);

// The one number style of the windows beside the table (core/number_text.h),
// as QString. The table's own texts keep FormatMoney.
// Dollars and cents: "$123,40", "−$12,40". Half a cent rounds away from zero;
// what rounds to nothing is "$0,00".
QString DollarText(double dollars);
// A text of the additions as a reader says it: each card written "J♠"
// in words ("валет пик"), the best play's "★" said as words, and no
// zero-width space left where a line may break.
QString SpokenText(const QString& shown);
// A choice's value as the money changes by on average at the bet, the one
// way every window counts it: "+$50,23", "−$119,04".
QString NetText(double dollars);
// Poker's, with the payout it comes of (the stake in it) named beside:
// "+$50,23 (выплата $150,23)", the payout's word joined to its sum.
QString NetWithPayoutText(double netDollars, double bet);
// Whole dollars: "$150", "$10 000".
QString WholeDollarText(std::int64_t dollars);
// A fraction as a percentage: (0.934431, 4) → "93,4431 %".
QString PercentageText(double fraction, int places);

// The table's own name for an action: its button's caption.
QString ActionCaption(odds::Action action);

}  // namespace zolvena::ui
