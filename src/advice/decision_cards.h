#pragma once
// A Black Jack decision as the engine takes it, and the table's moves in the
// engine's terms.

#include <optional>
#include <vector>

#include "blackjack/blackjack_observer.h"
#include "odds/blackjack_decision.h"
#include "odds/blackjack_shoe.h"

namespace zolvena::advice {

// Values, and the seen cards other than the two hands. A hand card that is
// not among the seen ones was dealt before the shoe was refilled under the
// game: it is given back to the shoe, so that the unseen cards are the
// refilled shoe's.
struct DecisionCards {
    int dealer = 0;
    std::vector<int> player;
    odds::Counts otherSeen{};
    odds::Counts shoe = odds::FullShoe();
    bool doubleAllowed = true;

    friend auto operator<=>(const DecisionCards&, const DecisionCards&) = default;
};
DecisionCards DecisionCardsOf(const BlackJackDecisionPoint& point);

// Whether the player's cards, by value in the order dealt, leave a decision:
// two or more, none of them a two-card 21 or a hand that reached 21 or more
// on the way, which the table settles or stands by itself.
bool DecisionLeft(const std::vector<int>& player);

// Whether the engine can value it: values of cards, a shoe it can hold, the
// seen cards and both hands within that shoe, and a decision left.
bool CanValue(const DecisionCards& cards);

// The engine's values of a decision; nothing for a hand the engine has no
// decision for.
std::optional<odds::Decision> AnalyseDecisionAt(const DecisionCards& cards);

constexpr odds::Action EngineAction(BlackJackAction action) {
    switch (action) {
        case BlackJackAction::Hit: return odds::Action::Hit;
        case BlackJackAction::Stand: return odds::Action::Stand;
        case BlackJackAction::Double: return odds::Action::Double;
        case BlackJackAction::Surrender: return odds::Action::Surrender;
    }
    return odds::Action::Stand;
}

// The button of the engine's move; EngineAction the other way round.
constexpr BlackJackAction TableAction(odds::Action action) {
    switch (action) {
        case odds::Action::Hit: return BlackJackAction::Hit;
        case odds::Action::Stand: return BlackJackAction::Stand;
        case odds::Action::Double: return BlackJackAction::Double;
        case odds::Action::Surrender: return BlackJackAction::Surrender;
    }
    return BlackJackAction::Stand;
}

// The move of a letter as odds::ActionLetter writes it (H, S, D, R); nothing for another.
constexpr std::optional<odds::Action> ActionOfLetter(char letter) {
    for (const odds::Action action : {odds::Action::Stand, odds::Action::Hit, odds::Action::Double, odds::Action::Surrender})
        if (odds::ActionLetter(action) == letter) return action;
    return std::nullopt;
}

}  // namespace zolvena::advice
