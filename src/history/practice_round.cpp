/*
 * Replays one past decision as practice: it asks the odds service for the values, takes the
 * player's choice, judges it and hands the record to the sink. Values and choice may come in
 * either order; whichever is second leads to Judge. The stage goes from open through valuing to
 * judged, or to refused when no value can be had, and choices are taken only while it is open. The
 * functions at the end turn stored decisions into the engine's input and keep a list of mistakes
 * in step.
 */
#include "history/practice_round.h"

#include <algorithm>
#include <utility>

#include "advice/choice_value.h"
#include "history/hand_record.h"

namespace zolvena::history {

namespace {

std::chrono::sys_seconds SystemNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace

// An empty clock falls back to the system's, in whole seconds.
PracticeRound::PracticeRound(advice::OddsService& odds, PracticeSink& sink, Clock now)
    : sink_(sink), now_(now ? std::move(now) : Clock(SystemNow)), odds_(odds) {}

PracticeRound::~PracticeRound() = default;

void PracticeRound::SetOnAnswer(std::function<void()> onAnswer) { onAnswer_ = std::move(onAnswer); }

void PracticeRound::Deal(const Mistake& mistake, std::string player) {
    Clear();
    dealt_ = mistake;
    player_ = std::move(player);
    stage_ = Stage::kOpen;
    // Taken after Clear has raised the count, and kept by the callback. The stage is already open,
    // so an answer given at once within the call is handled like a late one.
    const int deal = deals_;
    if (IsPoker()) {
        odds_.Holds(ShownOf(mistake.decision), [this, deal](const std::optional<odds::PokerHoldAnalysis>& analysis) {
            // An answer for a round since cleared or replaced is dropped here; it would otherwise
            // value the wrong cards.
            if (deal != deals_) return;
            analysis_ = analysis;
            Answered(analysis.has_value());
        });
    } else {
        odds_.Decision(CardsOfMove(mistake.decision), [this, deal](const std::optional<odds::Decision>& values) {
            if (deal != deals_) return;
            values_ = values;
            Answered(values.has_value());
        });
    }
}

void PracticeRound::Clear() {
    // Makes any answer still on its way stale, also when no new round follows.
    ++deals_;
    player_.clear();
    dealt_.reset();
    stage_ = Stage::kEmpty;
    raised_ = 0;
    hold_.reset();
    move_.reset();
    analysis_.reset();
    values_.reset();
    result_.reset();
}

void PracticeRound::Answered(bool valued) {
    if (!valued) {
        // Nothing can be judged, whether chosen already or not.
        stage_ = Stage::kRefused;
    } else if (stage_ == Stage::kValuing) {
        Judge();
    } else {
        return;  // the values wait for the choice
    }
    // Reached on refusal and after judging, which may itself end in a refusal, so the listener has
    // to look at the stage.
    if (onAnswer_) onAnswer_();
}

bool PracticeRound::Allows(odds::Action action) const {
    if (!dealt_ || IsPoker()) return false;
    const DecisionRecord& d = dealt_->decision;
    // Doubling and surrender belong to the first two cards; after a hit only hit and stand are
    // left.
    const bool first = d.cards.size() == 2;
    switch (action) {
        case odds::Action::Hit:
        case odds::Action::Stand: return true;
        case odds::Action::Double: return first && d.doubleAllowed;
        case odds::Action::Surrender: return first;
    }
    return false;
}

bool PracticeRound::Toggle(int box) {
    if (stage_ != Stage::kOpen || !IsPoker() || box < 1 || box > 5) return false;
    // A second toggle puts the card back: box 3 flips the bit of value 4 on and then off.
    raised_ ^= static_cast<PokerBoxes>(1u << (box - 1));
    return true;
}

bool PracticeRound::Draw() {
    if (stage_ != Stage::kOpen || !IsPoker()) return false;
    // Raised boxes are the ones to be replaced, so raising 2 and 4 holds 1, 3 and 5.
    hold_ = static_cast<PokerBoxes>(kAllPokerBoxes & ~raised_);
    Choose();
    return true;
}

bool PracticeRound::Move(odds::Action action) {
    if (stage_ != Stage::kOpen || !Allows(action)) return false;
    move_ = action;
    Choose();
    return true;
}

void PracticeRound::Choose() {
    stage_ = Stage::kValuing;
    // Values that came first are used at once, and onAnswer_ is then not called: the caller of
    // Draw or Move sees the new stage on return.
    if (IsPoker() ? analysis_.has_value() : values_.has_value()) Judge();
}

// Needs the dealt mistake, the choice and the values of its game all present; Answered and Choose
// see to that.
void PracticeRound::Judge() {
    const Mistake& m = *dealt_;
    PracticeResult result;
    bool exactly = false;
    if (IsPoker()) {
        const advice::ChoiceValue value = advice::ValueHold(*analysis_, *hold_);
        // The engine's payouts are of the whole bet; the history's values of the net result.
        result.best = value.best;
        result.chosen = value.chosen;
        exactly = value.isBest;
        // The first hold of the analysis is taken as the best one.
        result.bestHeld = KeptCards(m.decision.cards, analysis_->holds.front().boxes);
        result.record.choice = CardsText(KeptCards(m.decision.cards, *hold_));
    } else {
        const std::optional<advice::ChoiceValue> value = advice::ValueAction(*values_, advice::TableAction(*move_));
        if (!value) {
            // The engine has no value for a move the table allowed there.
            stage_ = Stage::kRefused;
            return;
        }
        result.best = value->best;
        result.chosen = value->chosen;
        exactly = value->isBest;
        result.bestMove = values_->best;
        result.record.choice = std::string(1, odds::ActionLetter(*move_));
    }
    result.verdict = JudgePractice(result.best, result.chosen, exactly, m.bet);
    PracticeRecord& record = result.record;
    record.player = player_;
    record.situation = SituationKey(m.decision);
    record.handId = m.handId;
    record.step = m.step;
    record.playedAt = now_();
    record.best = result.verdict.best;
    record.cost = result.verdict.cost;
    const bool anyone = !player_.empty();
    // A false from PutPractice can mean the round waits in memory, so KeepsPractice decides
    // between waiting and not kept. A round without a player's name is judged but never handed
    // over.
    if (anyone && sink_.PutPractice(record))
        result.kept = PracticeKept::kWritten;
    else if (anyone && sink_.KeepsPractice())
        result.kept = PracticeKept::kWaits;
    else
        result.kept = PracticeKept::kNotKept;
    result_ = std::move(result);
    stage_ = Stage::kJudged;
}

// Boxes count from 1 and cards from 0: holding boxes 1 and 3 keeps dealt[0] and dealt[2], in dealt
// order. A hand shorter than five is read only to its end.
Cards KeptCards(const Cards& dealt, PokerBoxes held) {
    Cards kept;
    for (int box = 1; box <= 5 && box <= static_cast<int>(dealt.size()); ++box)
        if (HasBox(held, box)) kept.push_back(dealt[static_cast<std::size_t>(box - 1)]);
    return kept;
}

advice::PokerShown ShownOf(const DecisionRecord& decision) {
    advice::PokerShown shown{};
    // Bounded by both sizes: surplus cards are ignored, and places without a card stay zero.
    std::copy_n(decision.cards.begin(), std::min<std::size_t>(shown.size(), decision.cards.size()), shown.begin());
    return shown;
}

advice::DecisionCards CardsOfMove(const DecisionRecord& decision) {
    advice::DecisionCards cards;
    cards.dealer = odds::ValueOf(decision.dealer);
    for (const TCardCode code : decision.cards) cards.player.push_back(odds::ValueOf(code));
    cards.otherSeen = decision.seen;
    cards.shoe = decision.shoe;
    cards.doubleAllowed = decision.doubleAllowed;
    return cards;
}

// Returns the indexes of the hand's poker rows, also when there is no analysis; bestHeld is then
// left as it was.
std::vector<std::size_t> TakeBestHold(std::vector<Mistake>& mistakes, std::int64_t handId,
                                      const std::optional<odds::PokerHoldAnalysis>& analysis) {
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < mistakes.size(); ++i) {
        DecisionRecord& d = mistakes[i].decision;
        if (mistakes[i].handId != handId || IsBlackJack(d)) continue;
        if (analysis) d.bestHeld = KeptCards(d.cards, analysis->holds.front().boxes);
        rows.push_back(i);
    }
    return rows;
}

std::vector<std::size_t> CountRound(std::vector<Mistake>& mistakes, const PracticeResult& result) {
    std::vector<std::size_t> rows;
    // Only a best round that still waits is added by hand; one already written is counted when the
    // mistakes are read from the file.
    if (result.kept != PracticeKept::kWaits || !result.record.best) return rows;
    for (std::size_t i = 0; i < mistakes.size(); ++i) {
        // Rows match by situation, not by hand, so one round can raise the count of several.
        if (SituationKey(mistakes[i].decision) != result.record.situation) continue;
        ++mistakes[i].playedRight;
        rows.push_back(i);
    }
    return rows;
}

}  // namespace zolvena::history
