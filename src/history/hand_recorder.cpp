#include "history/hand_recorder.h"

#include <algorithm>

#include "advice/choice_value.h"
#include "advice/decision_cards.h"
#include "blackjack/hand_score.h"
#include "odds/poker_draws.h"
#include "odds/poker_holds.h"

namespace zolvena::history {

namespace {

Cards CardsOf(const std::array<TCardCode, 5>& cards) { return {cards.begin(), cards.end()}; }

// The history writes an action by the engine's letter.
static_assert(odds::ActionLetter(odds::Action::Hit) == kHit && odds::ActionLetter(odds::Action::Stand) == kStand &&
              odds::ActionLetter(odds::Action::Double) == kDouble &&
              odds::ActionLetter(odds::Action::Surrender) == kSurrenderAction);

std::string_view OutcomeName(const BlackJackSettlement& settlement) {
    switch (settlement.outcome) {
        case BlackJackOutcome::PlayerBlackJack: return kPlayerBlackJack;
        case BlackJackOutcome::DealerBlackJack: return kDealerBlackJack;
        case BlackJackOutcome::BlackJackTie:
        case BlackJackOutcome::Tie: return kPush;
        case BlackJackOutcome::Surrendered: return kSurrender;
        case BlackJackOutcome::Voided: return {};
        case BlackJackOutcome::Won: break;
        case BlackJackOutcome::Lost: break;
    }
    // Scored as the table scored it.
    auto points = [](const std::vector<TCardCode>& hand) {
        std::int32_t total = 0;
        std::int32_t aces = 0;
        for (TCardCode code : hand) AddCardPoints(code, total, aces);
        return total;
    };
    if (settlement.outcome == BlackJackOutcome::Won)
        return points(settlement.dealer) > 21 ? kDealerBust : kWin;
    return points(settlement.player) > 21 ? kBust : kLoss;
}

}  // namespace

HandRecorder::HandRecorder(HistorySink& sink, const TableState& state, Clock clock)
    : sink_(sink), state_(state), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
}

HandRecorder::~HandRecorder() {
    if (warmDraws_.valid()) warmDraws_.wait();
}

void HandRecorder::Write(const HandRecord& row) {
    sink_.Append(row);
    if (afterWrite_) afterWrite_();
}

HandRecord HandRecorder::Row(Game game, TMoney bet) const {
    HandRecord row;
    row.player = state_.PlayerName;
    row.playedAt = clock_();
    row.game = game;
    row.bet = bet;
    return row;
}

// ---- poker --------------------------------------------------------------------

void HandRecorder::PokerDealt(const PokerDeal& deal) {
    deal_ = deal;
    held_ = kAllPokerBoxes;
    // The first analysis needs a table of every hand; it is built while the
    // player looks at the cards, so the payment never waits on it for long.
    if (!warmDraws_.valid())
        warmDraws_ = std::async(std::launch::async, [] { (void)odds::PokerDrawTable::FullDeck(); });
}

void HandRecorder::PokerDrew(PokerBoxes held) { held_ = held; }

void HandRecorder::PokerVoided(TMoney) { deal_.reset(); }

void HandRecorder::PokerPaid(const PokerPayment& payment) {
    if (!deal_ || state_.PlayerName.empty()) {
        deal_.reset();
        return;
    }
    HandRecord row = Row(Game::Poker, payment.bet);
    row.dealt = CardsOf(deal_->shown);
    for (int box = 1; box <= 5; ++box)
        if (HasBox(held_, box)) row.held.push_back(deal_->shown[static_cast<std::size_t>(box - 1)]);
    row.finalCards = CardsOf(payment.final);
    row.result = std::string(payment.combination);
    row.paid = payment.paid;
    row.moneyAfter = payment.money;
    // Of the net result: the payout's expectation less the bet itself.
    const advice::ChoiceValue value = advice::ValueHold(odds::AnalysePokerHolds(deal_->shown), held_);
    row.bestEv = value.best - 1.0;
    row.chosenEv = value.chosen - 1.0;
    deal_.reset();
    Write(row);
}

// ---- Black Jack -------------------------------------------------------------------

void HandRecorder::BlackJackDecision(const BlackJackDecisionPoint& point) {
    if (point.first) {
        actions_.clear();
        bestEv_.reset();
        lost_ = 0;
        valued_ = true;
    }
    // The cards as the advisor takes them, so that both value a choice alike.
    std::optional<advice::DecisionCards> cards;
    try {
        cards = advice::DecisionCardsOf(point);
    } catch (const std::exception&) {
        valued_ = false;  // no figures for this game; the row is still written
    }
    decision_ = cards ? std::async(std::launch::async,
                                   [cards = std::move(*cards)] { return advice::AnalyseDecisionAt(cards); })
                      : std::future<std::optional<odds::Decision>>();
}

std::optional<odds::Decision> HandRecorder::TakeDecision() {
    if (!decision_.valid()) return std::nullopt;
    std::optional<odds::Decision> decision = decision_.get();
    if (!decision) {
        valued_ = false;  // a hand the engine has no decision for
        return std::nullopt;
    }
    if (decision->firstDecision) bestEv_ = advice::ValueOf(*decision, decision->best);
    return decision;
}

void HandRecorder::BlackJackActed(BlackJackAction action) {
    if (!actions_.empty()) actions_ += ',';
    actions_ += odds::ActionLetter(advice::EngineAction(action));
    const std::optional<odds::Decision> decision = TakeDecision();
    if (!decision) return;
    if (const std::optional<advice::ChoiceValue> value = advice::ValueAction(*decision, action))
        lost_ += value->Cost();
    else
        valued_ = false;
}

void HandRecorder::BlackJackSettled(const BlackJackSettlement& settlement) {
    TakeDecision();  // one not acted on still gives the game its best value
    const std::string_view outcome = OutcomeName(settlement);
    const bool played = !outcome.empty() && !state_.PlayerName.empty();
    if (played) {
        HandRecord row = Row(Game::BlackJack, settlement.bet);
        row.doubled = settlement.doubled;
        row.surrendered = settlement.outcome == BlackJackOutcome::Surrendered;
        if (settlement.player.size() >= 2 && !settlement.dealer.empty())
            row.dealt = {settlement.player[0], settlement.dealer[0], settlement.player[1]};
        row.actions = actions_;
        row.dealerCards = settlement.dealer;
        row.playerCards = settlement.player;
        row.result = std::string(outcome);
        row.paid = settlement.paid;
        row.moneyAfter = settlement.money;
        // A game that ended in its deal had no choice to value.
        if (bestEv_ && valued_) {
            row.bestEv = bestEv_;
            row.chosenEv = *bestEv_ - lost_;
        }
        Write(row);
    }
    actions_.clear();
    bestEv_.reset();
    lost_ = 0;
    valued_ = true;
}

}  // namespace zolvena::history
