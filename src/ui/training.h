#pragma once
// "Тренировка": before "Менять" or a Black Jack move that costs half a cent
// or more at the bet against the best play, the player is asked first
// (advice::TrainingRule says when and what). It follows both tables only
// while ticked, and asks the odds service for each hand's holds and each
// decision as they come, so that the values are usually in before the press.
// A press that comes before them is held, the window live, and decided when
// they arrive; a press made while one is held is ignored. A held press is
// only made on the decision it was pressed for, as the player left it: a
// changed hold, the other game shown, another player, the window closed or
// a dialog up when the values come drop it.

#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "advice/odds_service.h"
#include "advice/training_rule.h"
#include "blackjack/blackjack_observer.h"
#include "poker/poker_observer.h"

namespace zolvena {
class BlackJackTable;
class ErrorSink;
class MessageBoxes;
class PokerTable;
struct TableState;
}  // namespace zolvena

namespace zolvena::ui {

struct BlackJackPanel;
struct PokerPanel;

class Training final : public PokerObserver, public BlackJackObserver {
public:
    struct Table {
        TableState& state;
        PokerTable& poker;
        BlackJackTable& blackjack;
        PokerPanel& pokerPanel;
        BlackJackPanel& blackJackPanel;
        MessageBoxes& boxes;  // the question box
        ErrorSink& errors;    // for a move made when its values come in
    };
    // The move as the click makes it: the table's handler and what the window does after.
    using Press = std::function<void()>;

    Training(Table table, advice::OddsService& odds);
    ~Training() override;
    Training(const Training&) = delete;
    Training& operator=(const Training&) = delete;

    // Ticked: follows both tables, from what is on them now.
    void Start();
    // Unticked: follows nothing, and a press held is made now as pressed,
    // with no question: the player pressed it and switched the warning off.
    void Stop();

    // "Менять", the hand in its draw phase.
    void Change(Press press);
    // A Black Jack move of the decision now.
    void Move(BlackJackAction move, Press press);

    // A press waits for its values.
    bool Holding() const { return held_.has_value(); }
    // Values are being worked out.
    bool Valuing() const { return odds_.Pending() > 0; }

    // PokerObserver
    void PokerDealt(const PokerDeal& deal) override;
    void PokerRaisedChanged(PokerBoxes raised) override;
    void PokerDrew(PokerBoxes held) override;
    void PokerVoided(TMoney money) override;
    // BlackJackObserver
    void BlackJackStaked(TMoney bet, TMoney money, bool doubled) override;
    void BlackJackDecision(const BlackJackDecisionPoint& point) override;
    void BlackJackActed(BlackJackAction action) override;
    void BlackJackSettled(const BlackJackSettlement& settlement) override;

private:
    template <class Values>
    struct Valued {
        bool answered = false;
        std::optional<Values> values;  // nothing: the engine could not value it
    };
    struct Hand {
        int id = 0;
        std::array<TCardCode, 5> shown{};
        TMoney bet = 0;
        Valued<odds::PokerHoldAnalysis> holds;
    };
    struct Decision {
        int id = 0;
        TMoney bet = 0;
        Valued<odds::Decision> moves;
    };
    struct Held {
        std::optional<BlackJackAction> move;  // nothing: "Менять"
        int id = 0;                           // of the hand or the decision
        std::string player;                   // whose press it was
        Press press;
    };

    void AskHand(const PokerDeal& deal);
    void AskDecision(const BlackJackDecisionPoint& point);
    // Values in: a press held for them is decided, from the event loop.
    void Answered(bool poker, int id);
    void DecideHeld();
    // The press now, or after "Да", or not at all.
    void DecideChange(const Press& press);
    void DecideMove(BlackJackAction move, const Press& press);
    void AskThenPress(const std::optional<advice::TrainingRule::Warning>& warning, const Press& press);
    bool StillOpen(const Held& held) const;
    void Unfollow();

    Table table_;
    advice::TrainingRule rule_;
    bool started_ = false;
    bool asking_ = false;  // the question is up
    std::optional<Hand> hand_;
    std::optional<Decision> decision_;
    std::optional<Held> held_;
    int ids_ = 0;
    QObject context_;          // the held press is decided through it; dropped with it
    advice::OddsClient odds_;  // last: its answers go before the rest
};

}  // namespace zolvena::ui
