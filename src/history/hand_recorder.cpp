#include "history/hand_recorder.h"

#include <algorithm>

#include "advice/choice_value.h"
#include "advice/decision_cards.h"
#include "blackjack/hand_score.h"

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
    if (settlement.outcome == BlackJackOutcome::Won) return points(settlement.dealer) > 21 ? kDealerBust : kWin;
    return points(settlement.player) > 21 ? kBust : kLoss;
}

}  // namespace

HandRecorder::HandRecorder(HistorySink& sink, const TableState& state, advice::OddsService& odds, Clock clock)
    : sink_(sink), state_(state), clock_(std::move(clock)), odds_(odds) {
    if (!clock_) clock_ = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
}

// Rows still waiting for their values are in the file without them: only
// said to be done. Nobody is told: whoever listens may be gone already.
HandRecorder::~HandRecorder() {
    for (const std::shared_ptr<Hand>& hand : settled_) sink_.Put(hand->key, hand->row, true);
}

std::size_t HandRecorder::Waiting() const { return settled_.size(); }

std::shared_ptr<HandRecorder::Hand> HandRecorder::Stake(Game game, TMoney bet, TMoney money) {
    if (state_.PlayerName.empty()) return nullptr;
    auto hand = std::make_shared<Hand>();
    hand->key = ++keys_;
    HandRecord& row = hand->row;
    row.player = state_.PlayerName;
    row.playedAt = clock_();
    row.game = game;
    row.bet = bet;
    row.result = std::string(kCutShort);
    row.moneyAfter = money;
    row.unconfirmedFrom = static_cast<std::int64_t>(money) + bet;
    Write(*hand);
    return hand;
}

// users.pin keeps the whole sum, so a save that came through confirms every
// change before it, and one that failed leaves the row waiting: the next
// change's save, or the settlement, or else the next start decides.
void HandRecorder::Confirm(bool saved) {
    if (!saved || !hand_ || !hand_->row.unconfirmedFrom) return;
    hand_->row.unconfirmedFrom.reset();
    Write(*hand_);
}

void HandRecorder::Write(Hand& hand) {
    sink_.Put(hand.key, hand.row, hand.finished);
    if (afterWrite_) afterWrite_();
}

bool HandRecorder::Valued(const Hand& hand) {
    if (hand.row.game == Game::Poker) return hand.analysis.has_value();
    return std::all_of(hand.decisions.begin(), hand.decisions.end(),
                       [](const Decision& decision) { return decision.values.has_value(); });
}

// The values of the net result, per dollar of the bet: the payout's
// expectation less the bet itself at poker; at Black Jack the first
// decision's best, less what each move taken lost against the best there.
void HandRecorder::AddValues(Hand& hand) {
    HandRecord& row = hand.row;
    if (row.game == Game::Poker) {
        if (!hand.analysis || !*hand.analysis) return;
        const advice::ChoiceValue value = advice::ValueHold(**hand.analysis, hand.held);
        row.bestEv = value.best - 1.0;
        row.chosenEv = value.chosen - 1.0;
        DecisionRecord& hold = row.decisions.emplace_back();
        hold.cards = row.dealt;
        hold.held = row.held;
        Cards best;
        for (int box = 1; box <= 5; ++box)
            if ((*hand.analysis)->holds.front().Holds(box)) best.push_back(row.dealt[static_cast<std::size_t>(box - 1)]);
        hold.bestHeld = std::move(best);
        hold.chosenValue = *row.chosenEv;
        hold.bestValue = *row.bestEv;
        return;
    }
    // A game that ended in its deal had no choice to value.
    if (hand.decisions.empty() || !hand.valued) return;
    std::optional<double> best;
    double lost = 0;
    for (const Decision& decision : hand.decisions) {
        if (!decision.values || !*decision.values) return;
        const odds::Decision& values = **decision.values;
        if (values.firstDecision) best = advice::ValueOf(values, values.best);
        if (!decision.taken) continue;
        const std::optional<advice::ChoiceValue> value = advice::ValueAction(values, *decision.taken);
        if (!value) return;
        lost += value->Cost();
    }
    if (!best) return;
    row.bestEv = best;
    row.chosenEv = *best - lost;
    // Every move with what it saw, for practice.
    for (const Decision& decision : hand.decisions) {
        if (!decision.taken || !decision.cards) continue;
        const odds::Decision& values = **decision.values;
        const std::optional<advice::ChoiceValue> value = advice::ValueAction(values, *decision.taken);
        DecisionRecord& move = row.decisions.emplace_back();
        move.cards = decision.player;
        move.dealer = decision.dealer;
        move.seen = decision.cards->otherSeen;
        move.shoe = decision.cards->shoe;
        move.doubleAllowed = decision.cards->doubleAllowed;
        move.move = odds::ActionLetter(advice::EngineAction(*decision.taken));
        move.bestMove = odds::ActionLetter(values.best);
        move.chosenValue = value->chosen;
        move.bestValue = value->best;
    }
}

// The row as the settlement left it goes at once, so that it and users.pin
// agree; its values follow when they come. It is never written ahead: the
// settlement's save came just before it, and the hand was played even if that
// save or the stake's failed, so the next start must not void it; if
// users.pin holds other money, that start writes the difference as an entry.
void HandRecorder::Settle(const std::shared_ptr<Hand>& hand) {
    hand->settled = true;
    hand->row.playedAt = clock_();
    hand->row.unconfirmedFrom.reset();
    Write(*hand);
    FinishIfValued(hand);
}

void HandRecorder::FinishIfValued(const std::shared_ptr<Hand>& hand) {
    const auto waiting = std::find(settled_.begin(), settled_.end(), hand);
    if (!Valued(*hand)) {
        if (waiting == settled_.end()) settled_.push_back(hand);
        return;
    }
    AddValues(*hand);
    hand->finished = true;
    Write(*hand);
    if (waiting != settled_.end()) settled_.erase(waiting);
}

// ---- poker --------------------------------------------------------------------

void HandRecorder::PokerStaking(TMoney bet, TMoney money) { hand_ = Stake(Game::Poker, bet, money); }

void HandRecorder::PokerStakeSaved(bool saved) {
    if (hand_ && hand_->row.game == Game::Poker) Confirm(saved);
}

void HandRecorder::PokerDealt(const PokerDeal& deal) {
    if (!hand_ || hand_->row.game != Game::Poker) return;
    const std::shared_ptr<Hand> hand = hand_;
    hand->row.dealt = CardsOf(deal.shown);
    Write(*hand);
    odds_.Holds(deal.shown, [this, hand](const std::optional<odds::PokerHoldAnalysis>& analysis) {
        hand->analysis = analysis;
        if (hand->settled && !hand->finished) FinishIfValued(hand);
    });
}

void HandRecorder::PokerDrew(PokerBoxes held) {
    if (!hand_ || hand_->row.game != Game::Poker || hand_->row.dealt.size() != 5) return;
    hand_->held = held;
    hand_->row.held.clear();
    for (int box = 1; box <= 5; ++box)
        if (HasBox(held, box)) hand_->row.held.push_back(hand_->row.dealt[static_cast<std::size_t>(box - 1)]);
    Write(*hand_);
}

void HandRecorder::PokerVoided(TMoney) {
    if (hand_) sink_.Remove(hand_->key);
    hand_.reset();
}

void HandRecorder::PokerPaid(const PokerPayment& payment) {
    const std::shared_ptr<Hand> hand = std::move(hand_);
    if (!hand || hand->row.game != Game::Poker) return;
    HandRecord& row = hand->row;
    row.bet = payment.bet;
    row.finalCards = CardsOf(payment.final);
    row.result = std::string(payment.combination);
    row.paid = payment.paid;
    row.moneyAfter = payment.money;
    Settle(hand);
}

// ---- Black Jack -------------------------------------------------------------------

void HandRecorder::BlackJackStaking(TMoney bet, TMoney money, bool doubled) {
    if (!doubled) {
        hand_ = Stake(Game::BlackJack, bet, money);
        return;
    }
    if (!hand_ || hand_->row.game != Game::BlackJack) return;
    hand_->row.doubled = true;
    hand_->row.moneyAfter = money;
    // Before the double's stake alone: if the game's stake is not confirmed
    // either, the next start finds neither sum and writes the difference.
    hand_->row.unconfirmedFrom = static_cast<std::int64_t>(money) + bet;
    Write(*hand_);
}

void HandRecorder::BlackJackStakeSaved(bool saved) {
    if (hand_ && hand_->row.game == Game::BlackJack) Confirm(saved);
}

void HandRecorder::BlackJackDecision(const BlackJackDecisionPoint& point) {
    if (!hand_ || hand_->row.game != Game::BlackJack) return;
    const std::shared_ptr<Hand> hand = hand_;
    HandRecord& row = hand->row;
    if (point.player.size() >= 2) row.dealt = {point.player[0], point.dealer, point.player[1]};
    row.dealerCards = {point.dealer};
    row.playerCards = point.player;
    if (point.first) Write(*hand);  // the cards dealt
    // A decision the player did not act on is asked again.
    if (!hand->decisions.empty() && !hand->decisions.back().taken) hand->decisions.pop_back();
    const int id = ++decisions_;
    Decision& made = hand->decisions.emplace_back();
    made.id = id;
    made.dealer = point.dealer;
    made.player = point.player;
    // The cards as the advisor takes them, so that both value a choice alike.
    std::optional<advice::DecisionCards> cards;
    try {
        cards = advice::DecisionCardsOf(point);
    } catch (const std::exception&) {
    }
    if (!cards) {
        hand->valued = false;  // no figures for this game; the row is still written
        hand->decisions.back().values.emplace();
        return;
    }
    hand->decisions.back().cards = cards;
    odds_.Decision(*cards, [this, hand, id](const std::optional<odds::Decision>& values) {
        for (Decision& decision : hand->decisions)
            if (decision.id == id) decision.values = values;
        if (hand->settled && !hand->finished) FinishIfValued(hand);
    });
}

void HandRecorder::BlackJackActed(BlackJackAction action) {
    if (!hand_ || hand_->row.game != Game::BlackJack) return;
    std::string& actions = hand_->row.actions;
    if (!actions.empty()) actions += ',';
    actions += odds::ActionLetter(advice::EngineAction(action));
    if (!hand_->decisions.empty() && !hand_->decisions.back().taken) hand_->decisions.back().taken = action;
    Write(*hand_);
}

void HandRecorder::BlackJackSettled(const BlackJackSettlement& settlement) {
    const std::shared_ptr<Hand> hand = std::move(hand_);
    if (!hand || hand->row.game != Game::BlackJack) return;
    const std::string_view outcome = OutcomeName(settlement);
    if (outcome.empty()) {  // voided: the stake came back
        sink_.Remove(hand->key);
        return;
    }
    HandRecord& row = hand->row;
    row.bet = settlement.bet;
    row.doubled = settlement.doubled;
    row.surrendered = settlement.outcome == BlackJackOutcome::Surrendered;
    if (settlement.player.size() >= 2 && !settlement.dealer.empty())
        row.dealt = {settlement.player[0], settlement.dealer[0], settlement.player[1]};
    row.dealerCards = settlement.dealer;
    row.playerCards = settlement.player;
    row.result = std::string(outcome);
    row.paid = settlement.paid;
    row.moneyAfter = settlement.money;
    Settle(hand);
}

// ---- the bankroll -------------------------------------------------------------------

// Nothing to write for a restart that leaves the money as it was.
void HandRecorder::Restarting(TMoney before, TMoney after) {
    if (state_.PlayerName.empty() || after == before) return;
    sink_.PutEntry({.player = state_.PlayerName,
                    .playedAt = clock_(),
                    .cause = EntryCause::Restart,
                    .amount = static_cast<std::int64_t>(after) - before,
                    .moneyAfter = after});
    if (afterWrite_) afterWrite_();
}

}  // namespace zolvena::history
