/*
 * Values each action open to the player at one point of a Black Jack hand and picks the best. The
 * input is checked first, while the cards seen are taken out of the shoe; bad input throws
 * std::invalid_argument. A HandGraph started from the remaining cards then gives the values of
 * standing, hitting and doubling, which are compared with the fixed value of surrender.
 */
#include "odds/blackjack_decision.h"

#include <stdexcept>
#include <string>

#include "odds/blackjack_hands.h"

namespace zolvena::odds {

namespace {

// Must run before a value is used as an index, since value - 1 picks the entry in the counts.
void CheckValue(int value) {
    if (value < kAceValue || value > kTenValue)
        throw std::invalid_argument("a card value must lie between 1 and 10, not " + std::to_string(value));
}

}  // namespace

const char* ActionName(Action action) {
    switch (action) {
        case Action::Stand: return "stand";
        case Action::Hit: return "hit";
        case Action::Double: return "double";
        case Action::Surrender: return "surrender";
    }
    return "?";
}

Decision AnalyseDecision(int dealer, const std::vector<int>& player, const Counts& otherSeen,
                         const Counts& shoe, bool doubleAllowed) {
    CheckShoe(shoe);
    CheckValue(dealer);
    if (player.size() < 2) throw std::invalid_argument("the player holds at least two cards");

    Counts unseen = shoe;
    for (int k = 0; k < kValueCount; ++k) {
        if (otherSeen[k] < 0) throw std::invalid_argument("a negative count of seen cards");
        unseen[k] -= otherSeen[k];
    }
    --unseen[dealer - 1];
    int hard = 0;
    bool ace = false;
    for (std::size_t i = 0; i < player.size(); ++i) {
        CheckValue(player[i]);
        --unseen[player[i] - 1];
        hard += player[i];
        ace = ace || player[i] == kAceValue;
        // The table settles a two-card 21 at once, stands a hit that makes
        // 21 and ends a hand that goes over: no decision comes after those.
        if (i >= 1 && HandTotal(hard, ace) >= 21) {
            // Checked after every card, so 5, 6, 10 is refused even if more cards follow. Two
            // cards count at most 20 hard, so only an ace with a ten gets here at i == 1.
            if (i == 1 && HandTotal(hard, ace) == 21)
                throw std::invalid_argument("a two-card 21 is a black jack, settled at once");
            if (hard > 21) throw std::invalid_argument("the hand is over 21");
            throw std::invalid_argument("the hand has reached 21 and stands by itself");
        }
    }
    // Checked once all seen cards are off, so the dealer's, the player's and the other cards count
    // together against the shoe.
    for (int k = 0; k < kValueCount; ++k)
        if (unseen[k] < 0)
            throw std::invalid_argument("more cards of value " + std::to_string(k + 1) +
                                        " seen than the shoe holds");

    HandGraph graph(dealer, shoe, HandGraph::Reach::BestOnly);
    const int start = graph.Add(unseen, hard, ace, true);
    const std::vector<double> best = graph.BestValues();
    const HandGraph::Hand& hand = graph[start];

    Decision d;
    d.total = hand.total;
    d.soft = hand.soft;
    d.firstDecision = player.size() == 2;
    d.unseenCards = CardsIn(unseen);
    d.dealerOnStand = graph.Dealer().Odds(unseen);
    d.actions.push_back({Action::Stand, hand.stand});
    d.actions.push_back({Action::Hit, graph.HitValue(start, best)});
    if (d.firstDecision) {
        if (doubleAllowed) d.actions.push_back({Action::Double, graph.DoubleValue(start)});
        d.actions.push_back({Action::Surrender, -0.5});
    }
    // Only a strictly higher value takes over, so a tie keeps the earlier action. With stand -0.6,
    // hit -0.55 and surrender -0.5, best moves to hit and then surrender; if nothing beats stand,
    // d.best keeps its initial value.
    double top = d.actions.front().value;
    for (const ActionValue& a : d.actions)
        if (a.value > top) {
            top = a.value;
            d.best = a.action;
        }
    return d;
}

}  // namespace zolvena::odds
