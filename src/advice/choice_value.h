#pragma once
// What the player's choice was worth against the best one, per unit of the
// bet: the one value both the advisor's window and the hand history show.

#include <optional>

#include "advice/least_cost.h"
#include "blackjack/blackjack_observer.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "poker/poker_observer.h"

namespace zolvena::advice {

struct ChoiceValue {
    double best = 0;
    double chosen = 0;
    bool isBest = false;  // the choice is worth exactly what the best is
    double Cost() const { return best - chosen; }
};

// Poker: expected payouts per unit bet of the best hold and of `held`
// (the boxes kept).
const odds::PokerHold& HoldOf(const odds::PokerHoldAnalysis& analysis, PokerBoxes held);
ChoiceValue ValueHold(const odds::PokerHoldAnalysis& analysis, PokerBoxes held);

// Black Jack: expected results per unit of the original bet. Nothing for an
// action the decision did not allow.
std::optional<double> ValueOf(const odds::Decision& decision, odds::Action action);
std::optional<ChoiceValue> ValueAction(const odds::Decision& decision, BlackJackAction action);

}  // namespace zolvena::advice
