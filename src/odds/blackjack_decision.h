#pragma once
// One Black Jack decision: what each action the table allows now is worth,
// per unit of the bet the game started with, to a player who knows only
// the cards seen since the shoe was filled. Every unseen card is equally
// likely to come next.

#include <vector>

#include "odds/blackjack_dealer.h"
#include "odds/blackjack_shoe.h"

namespace zolvena::odds {

enum class Action { Stand, Hit, Double, Surrender };

const char* ActionName(Action action);  // "stand", "hit", "double", "surrender"
// S, H, D, R: also the letters of the hand history's actions.
constexpr char ActionLetter(Action action) {
    switch (action) {
        case Action::Stand: return 'S';
        case Action::Hit: return 'H';
        case Action::Double: return 'D';
        case Action::Surrender: return 'R';
    }
    return '?';
}

struct ActionValue {
    Action action;
    double value;  // per unit of the original bet
};

struct Decision {
    int total = 0;
    bool soft = false;
    bool firstDecision = false;  // two cards: double and surrender allowed
    int unseenCards = 0;
    DealerOdds dealerOnStand{};        // how the dealer ends if the player stands now
    std::vector<ActionValue> actions;  // those allowed, in the order stand, hit, double, surrender
    Action best = Action::Stand;       // the highest value; a tie goes to the earlier one
};

// Cards are values 1 (ace) to 10 (ten-valued). `player` is the hand in the
// order dealt; `otherSeen` every other card seen since the fill, the dealer's
// up card and the player's hand left out. `shoe` is the shoe as filled.
// Throws std::invalid_argument for a hand that has no decision to make
// (fewer than two cards, a two-card 21, a hand that reached 21 or went over
// it) or more cards of a value than the shoe holds. Without `doubleAllowed`
// (the money does not cover a second bet) a first decision has no double.
Decision AnalyseDecision(int dealer, const std::vector<int>& player, const Counts& otherSeen,
                         const Counts& shoe = FullShoe(), bool doubleAllowed = true);

}  // namespace zolvena::odds
