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

// Won and Lost leave the switch to be split by points: a win over a dealer's 24 is a dealer bust,
// over 19 a plain win. Voided gives an empty name, by which BlackJackSettled knows to remove the
// row.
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

HandRecorder::HandRecorder(HistorySink& sink, const TableState& state, advice::DecisionSession& session, Clock clock)
    : sink_(sink), state_(state), session_(session), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
    session_.AddListener(*this);
    session_.Want();
}

// Rows still waiting for their values are in the file without them: only
// said to be done. Nobody is told: whoever listens may be gone already.
HandRecorder::~HandRecorder() {
    session_.RemoveListener(*this);
    session_.Unwant();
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

// The values of the net result, per dollar of the bet.
void HandRecorder::AddValues(HandRecord& row, const advice::PokerHandNow& hand) {
    const std::optional<advice::ChoiceValue> value = hand.Value();
    if (!value || row.dealt.size() != 5) return;
    row.bestEv = value->best;
    row.chosenEv = value->chosen;
    DecisionRecord& hold = row.decisions.emplace_back();
    hold.cards = row.dealt;
    hold.held = row.held;
    Cards best;
    for (int box = 1; box <= 5; ++box)
        if (hand.analysis->holds.front().Holds(box)) best.push_back(row.dealt[static_cast<std::size_t>(box - 1)]);
    hold.bestHeld = std::move(best);
    hold.chosenValue = *row.chosenEv;
    hold.bestValue = *row.bestEv;
}

// The first decision's best, less what each move taken lost against the
// best there. A decision asked again before any move counts for nothing.
void HandRecorder::AddValues(HandRecord& row, const advice::BlackJackGameNow& game) {
    std::optional<double> best;
    double lost = 0;
    for (const advice::BlackJackDecisionNow& decision : game.decisions) {
        if (!decision.values) {
            if (decision.taken) return;  // a move nothing can value: no figures for the game
            continue;
        }
        const odds::Decision& values = *decision.values;
        if (values.firstDecision) best = advice::ValueOf(values, values.best);
        if (!decision.taken) continue;
        const std::optional<advice::ChoiceValue> value = advice::ValueAction(values, *decision.taken);
        if (!value) return;
        lost += value->Cost();
    }
    // A game that ended in its deal had no choice to value.
    if (!best) return;
    row.bestEv = best;
    row.chosenEv = *best - lost;
    // Every move with what it saw, for practice.
    for (const advice::BlackJackDecisionNow& decision : game.decisions) {
        if (!decision.taken || !decision.values) continue;
        const advice::DecisionCards cards = advice::DecisionCardsOf(decision.point);
        const std::optional<advice::ChoiceValue> value = advice::ValueAction(*decision.values, *decision.taken);
        DecisionRecord& move = row.decisions.emplace_back();
        move.cards = decision.point.player;
        move.dealer = decision.point.dealer;
        move.seen = cards.otherSeen;
        move.shoe = cards.shoe;
        move.doubleAllowed = cards.doubleAllowed;
        move.move = odds::ActionLetter(advice::EngineAction(*decision.taken));
        move.bestMove = odds::ActionLetter(decision.values->best);
        move.chosenValue = value->chosen;
        move.bestValue = value->best;
    }
}

// The row as the settlement left it goes at once, so that it and users.pin
// agree; its values follow when they come. It is never written ahead: the
// settlement's save came just before it, and the hand was played even if that
// save or the stake's failed, so the next start must not void it; if
// users.pin holds other money, that start writes the difference as an entry.
//
// The session's hand or game now is this one, whether the session was told
// of the settlement yet or not: its id came with the deal or the stake.
void HandRecorder::Settle(const std::shared_ptr<Hand>& hand) {
    hand->settled = true;
    hand->row.playedAt = clock_();
    hand->row.unconfirmedFrom.reset();
    Write(*hand);
    if (hand->row.game == Game::Poker) {
        const advice::PokerHandNow& now = session_.Poker();
        hand->valuedAs = now.id;
        if (now.Answered()) {
            AddValues(hand->row, now);
            return Finish(*hand);
        }
    } else {
        const advice::BlackJackGameNow& now = session_.BlackJack();
        hand->valuedAs = now.id;
        if (now.Answered()) {
            AddValues(hand->row, now);
            return Finish(*hand);
        }
    }
    settled_.push_back(hand);
}

void HandRecorder::Finish(Hand& hand) {
    hand.finished = true;
    Write(hand);
}

std::shared_ptr<HandRecorder::Hand> HandRecorder::WaitingFor(Game game, int id) const {
    const auto it = std::find_if(settled_.begin(), settled_.end(), [&](const std::shared_ptr<Hand>& hand) {
        return hand->row.game == game && hand->valuedAs == id;
    });
    return it == settled_.end() ? nullptr : *it;
}

void HandRecorder::PokerValued(const advice::PokerHandNow& now) {
    const std::shared_ptr<Hand> hand = WaitingFor(Game::Poker, now.id);
    if (!hand) return;  // not settled yet: the settlement finds the values
    settled_.erase(std::find(settled_.begin(), settled_.end(), hand));
    AddValues(hand->row, now);
    Finish(*hand);
}

void HandRecorder::BlackJackValued(const advice::BlackJackGameNow& now) {
    const std::shared_ptr<Hand> hand = WaitingFor(Game::BlackJack, now.id);
    if (!hand || !now.Answered()) return;
    settled_.erase(std::find(settled_.begin(), settled_.end(), hand));
    AddValues(hand->row, now);
    Finish(*hand);
}

// ---- poker --------------------------------------------------------------------

void HandRecorder::PokerStaking(TMoney bet, TMoney money) { hand_ = Stake(Game::Poker, bet, money); }

void HandRecorder::PokerStakeSaved(bool saved) {
    if (hand_ && hand_->row.game == Game::Poker) Confirm(saved);
}

void HandRecorder::PokerDealt(const PokerDeal& deal) {
    if (!hand_ || hand_->row.game != Game::Poker) return;
    hand_->row.dealt = CardsOf(deal.shown);
    Write(*hand_);
}

void HandRecorder::PokerDrew(PokerBoxes held) {
    if (!hand_ || hand_->row.game != Game::Poker || hand_->row.dealt.size() != 5) return;
    hand_->row.held.clear();
    for (int box = 1; box <= 5; ++box)
        if (HasBox(held, box)) hand_->row.held.push_back(hand_->row.dealt[static_cast<std::size_t>(box - 1)]);
    Write(*hand_);
}

// The hand is dropped unsettled, so an odds answer that comes later is stored in it but writes no
// row.
void HandRecorder::PokerVoided(TMoney) {
    if (hand_) sink_.Remove(hand_->key);
    hand_.reset();
}

void HandRecorder::PokerPaid(const PokerPayment& payment) {
    // Moving empties hand_ even when the check below returns, so no later event reaches this hand.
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
    HandRecord& row = hand_->row;
    if (point.player.size() >= 2) row.dealt = {point.player[0], point.dealer, point.player[1]};
    row.dealerCards = {point.dealer};
    row.playerCards = point.player;
    if (point.first) Write(*hand_);  // the cards dealt
}

void HandRecorder::BlackJackActed(BlackJackAction action) {
    if (!hand_ || hand_->row.game != Game::BlackJack) return;
    std::string& actions = hand_->row.actions;
    if (!actions.empty()) actions += ',';
    actions += odds::ActionLetter(advice::EngineAction(action));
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
    // A game that ended in its deal had no decision to set dealt, so it is taken from the
    // settlement's cards.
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
