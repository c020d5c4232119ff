#pragma once
// The advisor: follows both tables through their observers and writes into
// its window what the best play is worth against the player's own, in
// dollars at the bet played. The exact figures come from the odds engine;
// anything slower than a few microseconds runs off the interface thread and
// comes back as a queued call, so the table's effects never wait for it.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "blackjack/blackjack_observer.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "poker/poker_observer.h"

namespace zolvena::ui {

class AdvisorWindow;

// A Black Jack decision as the engine takes it: values, and the seen cards
// other than the two hands. A hand card that is not among the seen ones was
// dealt before the shoe was refilled under the game: it is given back to the
// shoe, so that the unseen cards are the refilled shoe's.
struct DecisionCards {
    int dealer = 0;
    std::vector<int> player;
    odds::Counts otherSeen{};
    odds::Counts shoe = odds::FullShoe();
    bool doubleAllowed = true;
};
DecisionCards DecisionCardsOf(const BlackJackDecisionPoint& point);
// The table's move as the engine names it.
odds::Action EngineAction(BlackJackAction action);

class Advisor final : public QObject, public PokerObserver, public BlackJackObserver {
public:
    // `table` is the main window; `blackJackTable` the panel whose showing
    // says which table is played.
    Advisor(QWidget& table, QWidget& blackJackTable);
    ~Advisor() override;

    // Ticked: the window stands beside the table whenever the table is shown.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    AdvisorWindow& Window() { return *window_; }
    // An analysis is still being worked out.
    bool Busy() const { return pending_ > 0; }

    // PokerObserver
    void PokerDealt(const PokerDeal& deal) override;
    void PokerRaisedChanged(PokerBoxes raised) override;
    void PokerDrew(PokerBoxes held) override;
    void PokerPaid(const PokerPayment& payment) override;
    void PokerVoided(TMoney money) override;

    // BlackJackObserver
    void BlackJackDecision(const BlackJackDecisionPoint& point) override;
    void BlackJackActed(BlackJackAction action) override;
    void BlackJackSettled(const BlackJackSettlement& settlement) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PokerHand {
        std::optional<PokerDeal> deal;
        PokerBoxes raised = 0;
        std::optional<PokerBoxes> drew;
        std::optional<PokerPayment> payment;
        std::optional<odds::PokerHoldAnalysis> analysis;
    };
    struct DecisionState {
        int id = 0;  // a result for no decision of the game now played is dropped
        BlackJackDecisionPoint point;
        std::optional<odds::Decision> values;
        bool pending = false;
        bool failed = false;  // the engine had nothing to say about it
        std::optional<BlackJackAction> taken;
    };
    struct BlackJackGame {
        std::vector<DecisionState> decisions;
        std::optional<BlackJackSettlement> settlement;
    };

    template <class Result>
    void RunInBackground(std::function<Result()> work, std::function<void(Result)> done);
    void AnalysePoker();
    void AnalyseDecisions();
    void ShowTable();
    void ShowPoker();
    void ShowBlackJack();
    void FillPoker();
    void FillBlackJack();
    void ShowIconText();

    QWidget& table_;
    QWidget& blackJackTable_;
    std::unique_ptr<AdvisorWindow> window_;
    bool shown_ = false;
    int pending_ = 0;
    bool drawTableReady_ = false;
    PokerHand poker_;
    BlackJackGame game_;
    int decisions_ = 0;
};

}  // namespace zolvena::ui
