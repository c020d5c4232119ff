/*
 * Turns a decision at the table into the card counts the engine takes and has it valued, with an
 * exception from the engine becoming an empty answer.
 */
#include "advice/decision_cards.h"

#include <stdexcept>

namespace zolvena::advice {

DecisionCards DecisionCardsOf(const BlackJackDecisionPoint& point) {
    DecisionCards cards;
    for (TCardCode code : point.seen) ++cards.otherSeen[static_cast<std::size_t>(odds::ValueOf(code) - 1)];
    auto takeOut = [&](TCardCode code) {
        const auto k = static_cast<std::size_t>(odds::ValueOf(code) - 1);
        if (cards.otherSeen[k] > 0)
            --cards.otherSeen[k];
        else
            ++cards.shoe[k];  // dealt before the refill
    };
    cards.dealer = odds::ValueOf(point.dealer);
    cards.doubleAllowed = point.canDouble;
    // point.seen normally holds the hands as well: with 10, 5, 6 and 9 seen, taking out the
    // dealer's 10 and the player's 5 and 6 leaves only the 9.
    takeOut(point.dealer);
    for (TCardCode code : point.player) {
        cards.player.push_back(odds::ValueOf(code));
        takeOut(code);
    }
    return cards;
}

std::optional<odds::Decision> AnalyseDecisionAt(const DecisionCards& cards) {
    try {
        return odds::AnalyseDecision(cards.dealer, cards.player, cards.otherSeen, cards.shoe, cards.doubleAllowed);
    } catch (const std::exception&) {
        return std::nullopt;  // a hand with no decision to make
    }
}

}  // namespace zolvena::advice
