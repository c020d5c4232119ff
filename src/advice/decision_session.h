#pragma once
// The decision before the player now, and the one just made: the one place
// that follows both tables for the additions. It keeps the poker hand (its
// deal, the boxes raised, the hold drawn, the payment) and the Black Jack
// game (each decision point, the move taken, the settlement), asks the odds
// service for their values while someone wants them, and drops an answer
// for a hand or decision no longer on the table, except to say it was
// valued. The advisor shows it, "Тренировка" applies its rule to it, the
// hand recorder writes its values; none reads a widget to know what is open.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "advice/chart_advice.h"
#include "advice/choice_value.h"
#include "advice/odds_service.h"
#include "blackjack/blackjack_observer.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "poker/poker_observer.h"

namespace zolvena::advice {

struct PokerHandNow {
    int id = 0;  // a new one at every deal
    std::optional<PokerDeal> deal;
    PokerBoxes raised = 0;
    std::optional<PokerBoxes> drew;  // the hold, once drawn
    std::optional<PokerPayment> payment;
    std::optional<odds::PokerHoldAnalysis> analysis;
    bool refused = false;  // the engine had nothing to say about the deal
    std::optional<ChartAdvice> chart;  // at once from the cards; judged once the holds are valued

    // The hold is being chosen.
    bool Open() const { return deal.has_value() && !drew; }
    bool Answered() const { return analysis.has_value() || refused; }
    // The boxes kept: drawn, or those not raised while the hold is open.
    PokerBoxes Held() const { return drew ? *drew : static_cast<PokerBoxes>(~raised & kAllPokerBoxes); }
    // What the hold kept is worth against the best, once the holds are valued.
    std::optional<ChoiceValue> Value() const;
};

struct BlackJackDecisionNow {
    int id = 0;
    BlackJackDecisionPoint point;
    std::optional<odds::Decision> values;
    bool pending = false;
    bool failed = false;  // the engine had nothing to say about it
    std::optional<BlackJackAction> taken;

    bool Answered() const { return values.has_value() || failed; }
};

struct BlackJackGameNow {
    int id = 0;  // a new one at every stake
    std::optional<TMoney> staked;  // begun: the cards are being dealt
    std::vector<BlackJackDecisionNow> decisions;
    std::optional<BlackJackSettlement> settlement;

    // The decision waiting for the player's move, if one is.
    const BlackJackDecisionNow* Open() const;
    // Every decision asked about has its answer.
    bool Answered() const;
};

class SessionListener {
public:
    virtual ~SessionListener() = default;
    virtual void PokerChanged() {}
    virtual void BlackJackChanged() {}
    // An answer came for a hand or game, on the table or gone from it since.
    virtual void PokerValued(const PokerHandNow& /*hand*/) {}
    virtual void BlackJackValued(const BlackJackGameNow& /*game*/) {}
};

class DecisionSession final : public PokerObserver, public BlackJackObserver {
public:
    // The odds service is made the first time values are wanted.
    explicit DecisionSession(std::function<OddsService&()> odds);
    ~DecisionSession() override;
    DecisionSession(const DecisionSession&) = delete;
    DecisionSession& operator=(const DecisionSession&) = delete;

    const PokerHandNow& Poker() const { return poker_; }
    const BlackJackGameNow& BlackJack() const { return game_; }

    void AddListener(SessionListener& listener);
    void RemoveListener(SessionListener& listener);

    // While anyone wants them, each deal and decision is valued as it comes,
    // and what is open when the first asks is valued then.
    void Want();
    void Unwant();
    bool Wanted() const { return wanted_ > 0; }
    // Values are being worked out.
    bool Valuing() const { return odds_ && odds_->Pending() > 0; }

    // Another player sits down: a hand or game over is no longer shown as
    // theirs. One still open stays, as the table keeps it.
    void Forget();

    // PokerObserver
    void PokerDealt(const PokerDeal& deal) override;
    void PokerRaisedChanged(PokerBoxes raised) override;
    void PokerDrew(PokerBoxes held) override;
    void PokerPaid(const PokerPayment& payment) override;
    void PokerVoided(TMoney money) override;

    // BlackJackObserver
    void BlackJackStaked(TMoney bet, TMoney money, bool doubled) override;
    void BlackJackDecision(const BlackJackDecisionPoint& point) override;
    void BlackJackActed(BlackJackAction action) override;
    void BlackJackSettled(const BlackJackSettlement& settlement) override;

private:
    OddsClient& Odds();
    void ValuePoker();
    void ValueDecisions();
    void PokerChanged();
    void BlackJackChanged();
    template <class Tell>
    void TellListeners(Tell tell);
    void SetAsideAsked();
    void NewGame();

    std::function<OddsService&()> service_;
    std::vector<SessionListener*> listeners_;
    int wanted_ = 0;
    PokerHandNow poker_;
    bool pokerAsked_ = false;
    int hands_ = 0;
    BlackJackGameNow game_;
    int games_ = 0;
    int decisions_ = 0;
    // Gone from the table with an answer still to come: kept to say so.
    std::vector<PokerHandNow> pokerGone_;
    std::vector<BlackJackGameNow> gamesGone_;
    std::unique_ptr<OddsClient> odds_;  // last: its answers go before the rest
};

}  // namespace zolvena::advice
