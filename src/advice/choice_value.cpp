/*
 * Looks up a player's choice in the odds engine's results and sets it beside the best one, as net
 * worth per unit of the bet. Poker goes through HoldOf and ValueHold, Black Jack through the
 * two-argument ValueOf and ValueAction.
 */
#include "advice/choice_value.h"

#include "advice/decision_cards.h"

namespace zolvena::advice {

const odds::PokerHold& HoldOf(const odds::PokerHoldAnalysis& analysis, PokerBoxes held) {
    const auto boxes = static_cast<std::uint8_t>(held & kAllPokerBoxes);
    // The mask above drops bits beyond the five boxes, so the comparison can match one of the
    // listed holds.
    for (const odds::PokerHold& hold : analysis.holds)
        if (hold.boxes == boxes) return hold;
    return analysis.holds.front();  // every one of the 32 is there
}

ChoiceValue ValueHold(const odds::PokerHoldAnalysis& analysis, PokerBoxes held) {
    const odds::PokerHold& best = analysis.holds.front();
    const odds::PokerHold& chosen = HoldOf(analysis, held);
    // Compared as fractions: two holds of equal worth are both best.
    const bool same = static_cast<odds::UInt128>(best.payout) * chosen.draws ==
                      static_cast<odds::UInt128>(chosen.payout) * best.draws;
    // Ev counts the stake as part of the payout, so one unit comes off: 0.75 becomes a net -0.25.
    return {best.Ev().ToDouble() - 1.0, chosen.Ev().ToDouble() - 1.0, same};
}

std::optional<double> ValueOf(const odds::Decision& decision, odds::Action action) {
    for (const odds::ActionValue& value : decision.actions)
        if (value.action == action) return value.value;
    return std::nullopt;
}

std::optional<ChoiceValue> ValueAction(const odds::Decision& decision, BlackJackAction action) {
    const std::optional<double> best = ValueOf(decision, decision.best);
    const std::optional<double> chosen = ValueOf(decision, EngineAction(action));
    if (!best || !chosen) return std::nullopt;
    // The best value bounds the others, so >= holds only on a tie, and a tied move counts as best.
    return ChoiceValue{*best, *chosen, *chosen >= *best};
}

}  // namespace zolvena::advice
