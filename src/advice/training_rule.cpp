/*
 * Decides whether a choice costs enough against the best one to stop the player, and words the
 * question. Hold and Move each turn the choice into a ChoiceValue, scale its cost to the bet, let
 * Costly compare that with the threshold, and return nothing when the choice may pass. Otherwise
 * they name the better play and its gain. The rule keeps no state but its threshold, so calls may
 * come in any order.
 */
#include "advice/training_rule.h"

#include <algorithm>
#include <vector>

#include "advice/decision_cards.h"
#include "blackjack/blackjack_table.h"
#include "core/card_words.h"
#include "core/number_text.h"

namespace zolvena::advice {

namespace {

// The values are sums of many products: a cost that is the threshold on
// paper may come out a hair below it.
constexpr double kRoundingSlack = kHalfCent - kLeastCost;

std::string Quoted(BlackJackAction action) { return std::string("«") + BlackJackActionCaption(action) + "»"; }

std::string HowMuch(double cost, TMoney bet) {
    return "Это в среднем на " + CentsText(cost) + " выгоднее при ставке " + DollarsText(bet) + ".";
}

// What the player is about to do, as "Всё равно …?" ends.
const char* Anyway(BlackJackAction move) {
    switch (move) {
        case BlackJackAction::Hit: return "взять ещё карту";
        case BlackJackAction::Stand: return "остановиться";
        case BlackJackAction::Double: return "удвоить";
        case BlackJackAction::Surrender: return "сдаться";
    }
    // Each of the four moves returns above; only a value outside the enum gets here.
    return "";
}

const char* TableQuestion(BlackJackAction move) {
    // The same texts the table itself confirms a double or a surrender with; null means the move
    // has no question of its own.
    if (move == BlackJackAction::Double) return kDoubleQuestion;
    if (move == BlackJackAction::Surrender) return kSurrenderQuestion;
    return nullptr;
}

}  // namespace

std::string KeptCardWords(const std::array<TCardCode, 5>& shown, PokerBoxes held) {
    std::vector<std::string> cards;
    for (int box = 1; box <= 5; ++box)
        if (HasBox(held, box)) cards.push_back(CardWordsKept(shown[static_cast<std::size_t>(box - 1)]));
    std::string words;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Cards a, b, c give "a, b и c", two give "a и b", and none leaves the string empty.
        if (i > 0) words += i + 1 == cards.size() ? " и " : ", ";
        words += cards[i];
    }
    return words;
}

bool TrainingRule::Costly(const ChoiceValue& value, TMoney bet) const {
    // Without this a threshold of zero would make a tie costly too.
    if (value.isBest) return false;
    // At a bet of 10, a cost of 0.0005 per dollar makes 0.005 and is asked about; 0.0004 makes
    // 0.004 and passes.
    return value.Cost() * static_cast<double>(bet) >= costlyFrom_ - kRoundingSlack;
}

// A cost let through by the slack still says the threshold, never "$0,00".
double TrainingRule::CostShown(double cost) const { return std::max(cost, costlyFrom_); }

std::optional<TrainingRule::Warning> TrainingRule::Hold(const std::array<TCardCode, 5>& shown,
                                                        const odds::PokerHoldAnalysis& analysis, PokerBoxes held,
                                                        TMoney bet) const {
    const ChoiceValue value = ValueHold(analysis, held);
    if (!Costly(value, bet)) return std::nullopt;
    // The first hold is taken as the best, so the analysis must have at least one and list the
    // best first.
    const auto best = static_cast<PokerBoxes>(analysis.holds.front().boxes & kAllPokerBoxes);
    const double cost = value.Cost() * static_cast<double>(bet);
    std::string bestPlay = best == 0                ? "Лучше поменять все пять карт."
                            : best == kAllPokerBoxes ? "Лучше ничего не менять."
                                                     : "Лучше оставить " + KeptCardWords(shown, best) + ".";
    return Warning{cost, bestPlay + "\n" + HowMuch(CostShown(cost), bet) + "\nВсё равно сыграть так?", {}};
}

std::optional<TrainingRule::Warning> TrainingRule::Move(const odds::Decision& decision, BlackJackAction move,
                                                        TMoney bet) const {
    const std::optional<ChoiceValue> value = ValueAction(decision, move);
    if (!value || !Costly(*value, bet)) return std::nullopt;
    const double cost = value->Cost() * static_cast<double>(bet);
    const std::string why = "Лучший ход здесь: " + Quoted(TableAction(decision.best)) + ".\n" + HowMuch(CostShown(cost), bet);
    // The table's question opens the text and also goes out as tableQuestion, so the caller can
    // tell it has been put already. A hit or a stand ends with Anyway's words instead.
    if (const char* asked = TableQuestion(move)) return Warning{cost, std::string(asked) + "\n\n" + why, asked};
    return Warning{cost, why + "\nВсё равно " + Anyway(move) + "?", {}};
}

}  // namespace zolvena::advice
