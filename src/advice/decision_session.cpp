#include "advice/decision_session.h"

#include <algorithm>

#include "advice/decision_cards.h"

namespace zolvena::advice {

std::optional<ChoiceValue> PokerHandNow::Value() const {
    if (!analysis) return std::nullopt;
    return ValueHold(*analysis, Held());
}

const BlackJackDecisionNow* BlackJackGameNow::Open() const {
    if (settlement || decisions.empty() || decisions.back().taken) return nullptr;
    return &decisions.back();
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
    if (wanted_++ > 0) return;
    ValuePoker();
    ValueDecisions();
}

void DecisionSession::Unwant() {
    if (wanted_ > 0) --wanted_;
}

OddsClient& DecisionSession::Odds() {
    if (!odds_) odds_ = std::make_unique<OddsClient>(service_());
    return *odds_;
}

void DecisionSession::PokerChanged() {
    // A listener may go while being told: told from a copy.
    const std::vector<SessionListener*> listeners = listeners_;
    for (SessionListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->PokerChanged();
}

void DecisionSession::BlackJackChanged() {
    const std::vector<SessionListener*> listeners = listeners_;
    for (SessionListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) listener->BlackJackChanged();
}

// ---- poker ----------------------------------------------------------------

void DecisionSession::ValuePoker() {
    if (!Wanted() || !poker_.deal || poker_.Answered() || pokerAsked_) return;
    pokerAsked_ = true;
    Odds().Holds(poker_.deal->shown, [this, id = poker_.id](const std::optional<odds::PokerHoldAnalysis>& analysis) {
        if (id != poker_.id) return;  // a hand no longer played
        poker_.analysis = analysis;
        poker_.refused = !analysis;
        if (analysis) poker_.chart = AdviseByChart(poker_.deal->shown, &*analysis);
        PokerChanged();
    });
}

void DecisionSession::PokerDealt(const PokerDeal& deal) {
    poker_ = {};
    poker_.id = ++hands_;
    poker_.deal = deal;
    poker_.raised = deal.raised;
    poker_.chart = AdviseByChart(deal.shown, nullptr);  // microseconds: the line is there with the cards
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
    poker_.drew = held;
    PokerChanged();
}

void DecisionSession::PokerPaid(const PokerPayment& payment) {
    poker_.payment = payment;
    PokerChanged();
}

void DecisionSession::PokerVoided(TMoney) {
    poker_ = {};
    poker_.id = ++hands_;
    PokerChanged();
}

// ---- Black Jack -------------------------------------------------------------

void DecisionSession::ValueDecisions() {
    if (!Wanted()) return;
    for (BlackJackDecisionNow& decision : game_.decisions) {
        if (decision.Answered() || decision.pending) continue;
        decision.pending = true;
        Odds().Decision(DecisionCardsOf(decision.point), [this, id = decision.id](const std::optional<odds::Decision>& values) {
            for (BlackJackDecisionNow& done : game_.decisions) {
                if (done.id != id) continue;
                done.pending = false;
                done.failed = !values;
                done.values = values;
                BlackJackChanged();
            }
        });
    }
}

void DecisionSession::BlackJackStaked(TMoney bet, TMoney, bool doubled) {
    if (doubled) return;  // the move, told next
    game_ = {};
    game_.staked = bet;
    BlackJackChanged();
}

void DecisionSession::BlackJackDecision(const BlackJackDecisionPoint& point) {
    if (game_.settlement) game_ = {};
    BlackJackDecisionNow decision;
    decision.id = ++decisions_;
    decision.point = point;
    game_.decisions.push_back(std::move(decision));
    ValueDecisions();
    BlackJackChanged();
}

void DecisionSession::BlackJackActed(BlackJackAction action) {
    if (game_.decisions.empty() || game_.decisions.back().taken) return;
    game_.decisions.back().taken = action;
    BlackJackChanged();
}

void DecisionSession::BlackJackSettled(const BlackJackSettlement& settlement) {
    if (game_.settlement) game_ = {};  // a game settled before any decision
    game_.settlement = settlement;
    BlackJackChanged();
}

}  // namespace zolvena::advice
