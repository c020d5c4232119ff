#pragma once
// "Тренировка": before "Менять" or a Black Jack move that costs half a cent
// or more at the bet against the best play, the player is asked first
// (advice::TrainingRule says when and what). It applies the rule to the
// decision session (advice/decision_session.h), which values each hand's
// holds and each decision as they come while "Тренировка" is ticked, so
// that the values are usually in before the press.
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

#include "advice/decision_session.h"
#include "advice/training_rule.h"

namespace zolvena {
class BlackJackTable;
class ErrorSink;
class MessageBoxes;
class PokerTable;
struct TableState;
}  // namespace zolvena

namespace zolvena::ui {

class AnsweredBoxes;
struct BlackJackPanel;
struct PokerPanel;

class Training final : public advice::SessionListener {
public:
    struct Table {
        TableState& state;
        PokerPanel& pokerPanel;
        BlackJackPanel& blackJackPanel;
        AnsweredBoxes& boxes;  // the question box, shared with the tables
        ErrorSink& errors;    // for a move made when its values come in
    };
    // The move as the click makes it: the table's handler and what the window does after.
    using Press = std::function<void()>;

    Training(Table table, advice::DecisionSession& session);
    ~Training() override;
    Training(const Training&) = delete;
    Training& operator=(const Training&) = delete;

    // Ticked: the session's decisions valued, from what is on the tables now.
    void Start();
    // Unticked: a press held is made now as pressed, with no question: the
    // player pressed it and switched the warning off.
    void Stop();

    // "Менять", the hand in its draw phase.
    void Change(Press press);
    // A Black Jack move of the decision now.
    void Move(BlackJackAction move, Press press);

    // A press waits for its values.
    bool Holding() const { return held_.has_value(); }
    // Values are being worked out.
    bool Valuing() const { return session_.Valuing(); }

    // advice::SessionListener
    void PokerChanged() override;
    void BlackJackChanged() override;

private:
    struct Held {
        std::optional<BlackJackAction> move;  // nothing: "Менять"
        int id = 0;                           // of the hand or the decision
        PokerBoxes raised = 0;                // "Менять": the boxes raised when pressed
        std::string player;                   // whose press it was
        Press press;
    };

    // Values in: a press held for them is decided, from the event loop.
    void Answered();
    void DecideHeld();
    // The press now, or after "Да", or not at all.
    void DecideChange(const Press& press);
    void DecideMove(BlackJackAction move, const Press& press);
    void AskThenPress(const std::optional<advice::TrainingRule::Warning>& warning, const Press& press);
    bool StillOpen(const Held& held) const;
    void Unfollow();

    Table table_;
    advice::DecisionSession& session_;
    advice::TrainingRule rule_;
    bool started_ = false;
    bool asking_ = false;  // the question is up
    std::optional<Held> held_;
    QObject context_;  // the held press is decided through it; dropped with it
};

}  // namespace zolvena::ui
