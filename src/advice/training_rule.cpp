#include "advice/training_rule.h"

#include <algorithm>

#include "advice/decision_cards.h"
#include "core/card_words.h"
#include "core/number_text.h"

namespace zolvena::advice {

namespace {

// The values are sums of many products: a cost that is the threshold on
// paper may come out a hair below it.
constexpr double kRoundingSlack = kHalfCent - kLeastCost;

std::string Quoted(BlackJackAction action) { return std::string("«") + BlackJackActionCaption(action) + "»"; }

std::string HowMuch(double cost, TMoney bet) {
    return "Так в среднем на " + CentsText(cost) + " больше при ставке " + DollarsText(bet) + ".";
}

}  // namespace

std::string KeptCardWords(const std::array<TCardCode, 5>& shown, PokerBoxes held) {
    std::string words;
    for (int box = 1; box <= 5; ++box) {
        if (!HasBox(held, box)) continue;
        if (!words.empty()) words += ", ";
        words += CardWords(shown[static_cast<std::size_t>(box - 1)]);
    }
    return words;
}

bool TrainingRule::Costly(const ChoiceValue& value, TMoney bet) const {
    if (value.isBest) return false;
    return value.Cost() * static_cast<double>(bet) >= costlyFrom_ - kRoundingSlack;
}

// A cost let through by the slack still says the threshold, never "$0,00".
double TrainingRule::CostShown(double cost) const { return std::max(cost, costlyFrom_); }

std::optional<TrainingRule::Warning> TrainingRule::Hold(const std::array<TCardCode, 5>& shown,
                                                        const odds::PokerHoldAnalysis& analysis, PokerBoxes held,
                                                        TMoney bet) const {
    const ChoiceValue value = ValueHold(analysis, held);
    if (!Costly(value, bet)) return std::nullopt;
    const auto best = static_cast<PokerBoxes>(analysis.holds.front().boxes & kAllPokerBoxes);
    const double cost = value.Cost() * static_cast<double>(bet);
    std::string bestPlay = best == 0                ? "Лучше поменять все пять карт."
                            : best == kAllPokerBoxes ? "Лучше ничего не менять."
                                                     : "Лучше оставить: " + KeptCardWords(shown, best) + ".";
    return Warning{cost, bestPlay + "\n" + HowMuch(CostShown(cost), bet) + "\nВсё равно менять, как выбрано?"};
}

std::optional<TrainingRule::Warning> TrainingRule::Move(const odds::Decision& decision, BlackJackAction move,
                                                        TMoney bet) const {
    const std::optional<ChoiceValue> value = ValueAction(decision, move);
    if (!value || !Costly(*value, bet)) return std::nullopt;
    const double cost = value->Cost() * static_cast<double>(bet);
    return Warning{cost, "Лучший ход здесь: " + Quoted(TableAction(decision.best)) + ".\n" +
                             HowMuch(CostShown(cost), bet) + "\nВсё равно сделать ход " + Quoted(move) + "?"};
}

}  // namespace zolvena::advice
