/*
 * Translates a table's Black Jack decision into the engine's terms, checks that the engine can
 * take it, and asks for its values. DecisionCardsOf builds the counts, CanValue tests them,
 * calling DecisionLeft for the hand itself, and AnalyseDecisionAt runs the engine.
 */
#include "advice/decision_cards.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace zolvena::advice {

DecisionCards DecisionCardsOf(const BlackJackDecisionPoint& point) {
    DecisionCards cards;
    for (TCardCode code : point.seen) ++cards.otherSeen[static_cast<std::size_t>(odds::ValueOf(code) - 1)];
    // Each hand card leaves the seen count once, so it isn't counted both there and in the hand.
    // With two fives seen and one in the hand, otherSeen keeps one; with none seen, the shoe grows
    // by one five.
    auto takeOut = [&](TCardCode code) {
        const auto k = static_cast<std::size_t>(odds::ValueOf(code) - 1);
        if (cards.otherSeen[k] > 0)
            --cards.otherSeen[k];
        else
            ++cards.shoe[k];  // dealt before the refill
    };
    cards.dealer = odds::ValueOf(point.dealer);
    cards.doubleAllowed = point.canDouble;
    takeOut(point.dealer);
    for (TCardCode code : point.player) {
        cards.player.push_back(odds::ValueOf(code));
        takeOut(code);
    }
    return cards;
}

bool DecisionLeft(const std::vector<int>& player) {
    if (player.size() < 2) return false;
    int hard = 0;
    bool ace = false;
    for (std::size_t i = 0; i < player.size(); ++i) {
        hard += player[i];
        ace = ace || player[i] == odds::kAceValue;
        // Each prefix of two or more cards is tested, not only the full hand: 10, 6, 5 reaches 21
        // at the third card and leaves no decision.
        if (i >= 1 && odds::HandTotal(hard, ace) >= 21) return false;
    }
    return true;
}

bool CanValue(const DecisionCards& cards) {
    const auto isValue = [](int value) { return value >= odds::kAceValue && value <= odds::kTenValue; };
    // This must come first, because the values index inPlay below.
    if (!isValue(cards.dealer) || !std::all_of(cards.player.begin(), cards.player.end(), isValue)) return false;
    if (!DecisionLeft(cards.player)) return false;
    odds::Counts inPlay{};
    ++inPlay[static_cast<std::size_t>(cards.dealer - 1)];
    for (const int value : cards.player) ++inPlay[static_cast<std::size_t>(value - 1)];
    for (std::size_t k = 0; k < inPlay.size(); ++k) {
        const int limit = k == odds::kTenValue - 1 ? odds::kMaxTenCount : odds::kMaxLowCount;
        const std::int64_t shoe = cards.shoe[k], seen = cards.otherSeen[k];
        // otherSeen leaves out the cards in play, so both are added: 23 seen and 2 in play don't
        // fit a shoe of 24.
        if (shoe < 0 || shoe > limit || seen < 0 || seen + inPlay[k] > shoe) return false;
    }
    return true;
}

std::optional<odds::Decision> AnalyseDecisionAt(const DecisionCards& cards) {
    try {
        return odds::AnalyseDecision(cards.dealer, cards.player, cards.otherSeen, cards.shoe, cards.doubleAllowed);
    } catch (const std::exception&) {
        return std::nullopt;  // a hand with no decision to make
    }
}

}  // namespace zolvena::advice
