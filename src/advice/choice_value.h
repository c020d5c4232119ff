#pragma once
// What the player's choice was worth against the best one, per unit of the
// bet: the one value every window and the hand history show. Both games
// count it alike, as the net result: what the player's money changes by on
// average, the stake taken into account ("+$50,23", "−$119,04" at the bet).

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

// Poker: the net results per unit bet of the best hold and of `held` (the
// boxes kept): the expected payout less the stake.
const odds::PokerHold& HoldOf(const odds::PokerHoldAnalysis& analysis, PokerBoxes held);
ChoiceValue ValueHold(const odds::PokerHoldAnalysis& analysis, PokerBoxes held);
// The expected payout with the stake, where a window names it beside the net result.
inline double PayoutOfNet(double net) { return net + 1.0; }

// Black Jack: expected results per unit of the original bet. Nothing for an
// action the decision did not allow.
std::optional<double> ValueOf(const odds::Decision& decision, odds::Action action);
std::optional<ChoiceValue> ValueAction(const odds::Decision& decision, BlackJackAction action);

}  // namespace zolvena::advice
