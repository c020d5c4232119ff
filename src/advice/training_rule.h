#pragma once
// "Тренировка": whether a choice about to be made is worth enough less than
// the best one to ask the player first, and the question to ask.

#include <array>
#include <optional>
#include <string>

#include "advice/choice_value.h"
#include "blackjack/blackjack_observer.h"
#include "core/money.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "poker/poker_observer.h"

namespace zolvena::advice {

// In dollars at the bet played: less than this shows as "$0,00", which is
// nothing to stop the player for.
inline constexpr double kCostlyFromDollars = kHalfCent;

class TrainingRule {
public:
    explicit TrainingRule(double costlyFrom = kCostlyFromDollars) : costlyFrom_(costlyFrom) {}

    struct Warning {
        double cost = 0;  // dollars at the bet, the best play's over the chosen
        std::string question;
        // The table's own question for the move (a double, a surrender),
        // asked first in the warning's box and answered by it.
        std::string tableQuestion;
    };

    // Whether a choice of this value at `bet` costs enough to ask. A tie with
    // the best is never costly.
    bool Costly(const ChoiceValue& value, TMoney bet) const;

    // "Менять" with the boxes `held` kept (the ones not raised).
    std::optional<Warning> Hold(const std::array<TCardCode, 5>& shown, const odds::PokerHoldAnalysis& analysis,
                                PokerBoxes held, TMoney bet) const;
    // A Black Jack move. Nothing for a move the decision does not allow: the
    // table says why itself when it is made.
    std::optional<Warning> Move(const odds::Decision& decision, BlackJackAction move, TMoney bet) const;

private:
    double CostShown(double cost) const;

    double costlyFrom_;
};

// The cards kept, as the object of "оставить", in box order: "валета пик и даму червей".
std::string KeptCardWords(const std::array<TCardCode, 5>& shown, PokerBoxes held);

}  // namespace zolvena::advice
