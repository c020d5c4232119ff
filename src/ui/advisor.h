#pragma once
// The advisor: follows both tables through their observers and writes into
// its window what the best play is worth against the player's own, in
// dollars at the bet played. The exact figures come from the odds service,
// off the interface thread, so the table's effects never wait for them.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "advice/chart_advice.h"
#include "advice/odds_service.h"
#include "blackjack/blackjack_observer.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "poker/poker_observer.h"

namespace zolvena::ui {

class AdvisorWindow;

class Advisor final : public QObject, public PokerObserver, public BlackJackObserver {
public:
    // `table` is the main window; `blackJackTable` the panel whose showing
    // says which table is played.
    Advisor(QWidget& table, QWidget& blackJackTable, advice::OddsService& odds);
    ~Advisor() override;

    // Ticked: the window stands beside the table whenever the table is shown.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    AdvisorWindow& Window() { return *window_; }
    // An analysis is still being worked out.
    bool Busy() const { return odds_.Pending() > 0; }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PokerHand {
        int id = 0;  // an answer for a hand no longer played is dropped
        std::optional<PokerDeal> deal;
        PokerBoxes raised = 0;
        std::optional<PokerBoxes> drew;
        std::optional<PokerPayment> payment;
        std::optional<odds::PokerHoldAnalysis> analysis;
        bool refused = false;  // the engine had nothing to say about the deal
        std::optional<advice::ChartAdvice> chart;  // at once from the cards; judged once the holds are valued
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
        std::optional<TMoney> staked;  // begun: the cards are being dealt
        std::vector<DecisionState> decisions;
        std::optional<BlackJackSettlement> settlement;
    };

    void AnalyseDecisions();
    void ShowTable();
    void ShowPoker();
    void ShowBlackJack();
    void FillPoker();
    void FillChart();
    void FillBlackJack();
    void ShowIconText();

    QWidget& table_;
    QWidget& blackJackTable_;
    std::unique_ptr<AdvisorWindow> window_;
    bool shown_ = false;
    PokerHand poker_;
    int pokerHands_ = 0;
    BlackJackGame game_;
    int decisions_ = 0;
    advice::OddsClient odds_;  // last: its answers go before the rest
};

}  // namespace zolvena::ui
