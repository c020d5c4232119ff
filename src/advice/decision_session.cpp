/*
 * Follows the poker hand and the Black Jack game as the tables report them, and keeps the state
 * that listeners read. While someone wants values, each new deal or decision is sent to the odds
 * client, and the answer comes back to a callback that finds its target by id. A hand or game that
 * leaves the table with an answer outstanding moves to pokerGone_ or gamesGone_, so the answer can
 * still be told. Changes are announced after the state is updated, so a listener sees the new
 * state.
 */
#include "advice/decision_session.h"

#include <algorithm>

#include "advice/decision_cards.h"

namespace zolvena::advice {

std::optional<ChoiceValue> PokerHandNow::Value() const {
    if (!analysis) return std::nullopt;
    // Worked out on each call, because Held() follows the raised boxes until the draw.
    return ValueHold(*analysis, Held());
}

const BlackJackDecisionNow* BlackJackGameNow::Open() const {
    // The pointer refers into the decisions vector, so it must not be kept past the next decision
    // or game.
    if (settlement || decisions.empty() || decisions.back().taken) return nullptr;
    return &decisions.back();
}

bool BlackJackGameNow::Answered() const {
    // Looks at pending, not at values: a decision never asked about doesn't hold the game back,
    // and a game without decisions counts as answered.
    return std::all_of(decisions.begin(), decisions.end(), [](const BlackJackDecisionNow& d) { return !d.pending; });
}

DecisionSession::DecisionSession(std::function<OddsService&()> odds) : service_(std::move(odds)) {}

DecisionSession::~DecisionSession() = default;

void DecisionSession::AddListener(SessionListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void DecisionSession::RemoveListener(SessionListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

void DecisionSession::Want() {
    // Only the step from zero to one values what is already open; later callers just raise the
    // count, and each needs its own Unwant.
    if (wanted_++ > 0) return;
    ValuePoker();
    ValueDecisions();
}

void DecisionSession::Unwant() {
    // Dropping to zero stops new requests, but those already sent are still handled when they
    // answer.
    if (wanted_ > 0) --wanted_;
}

OddsClient& DecisionSession::Odds() {
    if (!odds_) odds_ = std::make_unique<OddsClient>(service_());
    return *odds_;
}

// A listener may go while being told: told from a copy.
template <class Tell>
void DecisionSession::TellListeners(Tell tell) {
    const std::vector<SessionListener*> listeners = listeners_;
    // A listener removed by an earlier one in the same round may no longer exist, so each pointer
    // is looked up in the live list before use. One added during the round waits for the next.
    for (SessionListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) tell(*listener);
}

void DecisionSession::PokerChanged() {
    TellListeners([](SessionListener& listener) { listener.PokerChanged(); });
}

void DecisionSession::BlackJackChanged() {
    TellListeners([](SessionListener& listener) { listener.BlackJackChanged(); });
}

void DecisionSession::Forget() {
    // A hand that is not open is one already drawn or no deal at all.
    if (!poker_.Open()) {
        SetAsideAsked();
        poker_ = {};
        poker_.id = ++hands_;
        pokerAsked_ = false;
        PokerChanged();
    }
    // A game that is staked but has no decision yet is still being dealt, so it stays.
    if (game_.settlement || (game_.decisions.empty() && !game_.staked)) {
        NewGame();
        BlackJackChanged();
    }
}

// ---- poker ----------------------------------------------------------------

void DecisionSession::ValuePoker() {
    if (!Wanted() || !poker_.deal || poker_.Answered() || pokerAsked_) return;
    pokerAsked_ = true;
    // The callback captures the id, not a reference, because by the time it runs the hand may have
    // been replaced or moved to pokerGone_.
    Odds().Holds(poker_.deal->shown, [this, id = poker_.id](const std::optional<odds::PokerHoldAnalysis>& analysis) {
        const bool onTable = id == poker_.id;
        const auto gone = std::find_if(pokerGone_.begin(), pokerGone_.end(),
                                       [id](const PokerHandNow& hand) { return hand.id == id; });
        if (!onTable && gone == pokerGone_.end()) return;
        PokerHandNow& hand = onTable ? poker_ : *gone;
        hand.analysis = analysis;
        hand.refused = !analysis;
        // The line was chosen at the deal without an analysis; this second call adds the verdict
        // and the cost.
        if (analysis) hand.chart = AdviseByChart(hand.deal->shown, &*analysis);
        if (onTable) PokerChanged();
        // Copied before the erase below, since hand may refer to the very element being removed.
        const PokerHandNow valued = hand;
        if (!onTable) pokerGone_.erase(gone);
        TellListeners([&valued](SessionListener& listener) { listener.PokerValued(valued); });
    });
}

// A hand asked about and not answered yet is kept until it is.
void DecisionSession::SetAsideAsked() {
    if (pokerAsked_ && !poker_.Answered()) pokerGone_.push_back(poker_);
}

void DecisionSession::PokerDealt(const PokerDeal& deal) {
    SetAsideAsked();
    poker_ = {};
    poker_.id = ++hands_;
    poker_.deal = deal;
    poker_.raised = deal.raised;
    poker_.chart = AdviseByChart(deal.shown, nullptr);  // microseconds: the line is there with the cards
    // Cleared before ValuePoker, which would otherwise take the new deal as already asked about.
    pokerAsked_ = false;
    ValuePoker();
    PokerChanged();
}

void DecisionSession::PokerRaisedChanged(PokerBoxes raised) {
    if (!poker_.Open()) return;  // the deal tells its own; the draw has decided
    poker_.raised = raised;
    PokerChanged();
}

void DecisionSession::PokerDrew(PokerBoxes held) {
    // From here Held() returns the drawn boxes and Open() is false, while an answer still on its
    // way can be stored in the same hand.
    poker_.drew = held;
    PokerChanged();
}

void DecisionSession::PokerPaid(const PokerPayment& payment) {
    poker_.payment = payment;
    PokerChanged();
}

void DecisionSession::PokerVoided(TMoney) {
    SetAsideAsked();
    poker_ = {};
    poker_.id = ++hands_;
    PokerChanged();
}

// ---- Black Jack -------------------------------------------------------------

void DecisionSession::ValueDecisions() {
    if (!Wanted()) return;
    for (BlackJackDecisionNow& decision : game_.decisions) {
        // Makes repeated calls harmless: only decisions not yet asked about go out, and a failed
        // one counts as answered, so it isn't retried.
        if (decision.Answered() || decision.pending) continue;
        decision.pending = true;
        Odds().Decision(DecisionCardsOf(decision.point), [this, id = decision.id](const std::optional<odds::Decision>& values) {
            // Decision ids come from one counter that runs on across games, so a decision's id
            // also identifies its game.
            const auto asked = [id](const BlackJackGameNow& game) {
                return std::any_of(game.decisions.begin(), game.decisions.end(),
                                   [id](const BlackJackDecisionNow& d) { return d.id == id; });
            };
            const bool onTable = asked(game_);
            const auto gone = std::find_if(gamesGone_.begin(), gamesGone_.end(), asked);
            if (!onTable && gone == gamesGone_.end()) return;
            BlackJackGameNow& game = onTable ? game_ : *gone;
            for (BlackJackDecisionNow& done : game.decisions) {
                if (done.id != id) continue;
                done.pending = false;
                done.failed = !values;
                done.values = values;
            }
            if (onTable) BlackJackChanged();
            const BlackJackGameNow valued = game;
            // A game gone from the table stays until its last answer: with two decisions pending,
            // the first answer keeps it and the second removes it. The copy above outlives the
            // erase.
            if (!onTable && game.Answered()) gamesGone_.erase(gone);
            TellListeners([&valued](SessionListener& listener) { listener.BlackJackValued(valued); });
        });
    }
}

// The game before, with answers still to come, is kept until they have.
void DecisionSession::NewGame() {
    // Must run before the reset, which would lose the pending decisions and leave their answers
    // with nowhere to go.
    if (!game_.Answered()) gamesGone_.push_back(std::move(game_));
    game_ = {};
    game_.id = ++games_;
}

void DecisionSession::BlackJackStaked(TMoney bet, TMoney, bool doubled) {
    if (doubled) return;  // the move, told next
    NewGame();
    game_.staked = bet;
    BlackJackChanged();
}

void DecisionSession::BlackJackDecision(const BlackJackDecisionPoint& point) {
    // A decision that arrives after a settlement belongs to the next game, even if no stake was
    // reported for it.
    if (game_.settlement) NewGame();
    BlackJackDecisionNow decision;
    decision.id = ++decisions_;
    decision.point = point;
    game_.decisions.push_back(std::move(decision));
    // Runs after the push because it walks game_.decisions, and before the notice so that
    // listeners already see the decision as pending.
    ValueDecisions();
    BlackJackChanged();
}

void DecisionSession::BlackJackActed(BlackJackAction action) {
    // A move with no decision waiting is ignored, so a repeated report can't overwrite the first
    // one.
    if (game_.decisions.empty() || game_.decisions.back().taken) return;
    game_.decisions.back().taken = action;
    BlackJackChanged();
}

void DecisionSession::BlackJackSettled(const BlackJackSettlement& settlement) {
    if (game_.settlement) NewGame();  // a game settled before any decision
    game_.settlement = settlement;
    BlackJackChanged();
}

}  // namespace zolvena::advice
