/*
 * Puts a question between a press and the move when the odds say the move is costly. Table events
 * keep hand_ and decision_ as numbered records of what is open, and each new record sends a
 * request to the odds service, whose answer is stored in it. Change and Move make a press at once
 * when there is no record, hold it while the answer is out, or else pass it to the rule. An answer
 * to a held press queues DecideHeld, which checks StillOpen before deciding.
 */
#include "training.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include "advice/decision_cards.h"
#include "blackjack/blackjack_table.h"
#include "core/services.h"
#include "core/table_state.h"
#include "poker/poker_table.h"
#include "ui/blackjack_panel.h"
#include "ui/guard.h"
#include "ui/poker_panel.h"

namespace zolvena::ui {

Training::Training(Table table, advice::OddsService& odds) : table_(table), odds_(odds) {}

// A press still held is dropped here, not made: only Stop makes it.
Training::~Training() { Unfollow(); }

void Training::Start() {
    if (started_) return;
    started_ = true;
    table_.poker.AddObserver(*this);
    table_.blackjack.AddObserver(*this);
    // Ticked in the middle of a hand or a game: the decision before the player now.
    if (table_.state.PokerDrawPending == 1 && table_.pokerPanel.Button1->isEnabled())
        AskHand(table_.poker.DealtHand());
    if (table_.state.BlackJackActive != 0 && table_.blackJackPanel.Button6->isEnabled())
        AskDecision(table_.blackjack.DecisionPoint());
}

void Training::Stop() {
    if (!started_) return;
    std::optional<Held> held = std::move(held_);
    held_.reset();
    // Judged before Unfollow, which clears the hand and the decision StillOpen compares with. The
    // press comes after it, so the events it causes are no longer followed.
    const bool open = held && StillOpen(*held);
    Unfollow();
    if (open) held->press();
}

void Training::Unfollow() {
    if (!started_) return;
    started_ = false;
    table_.poker.RemoveObserver(*this);
    table_.blackjack.RemoveObserver(*this);
    hand_.reset();
    decision_.reset();
    held_.reset();
}

// ---- what is on the table ---------------------------------------------------------

void Training::AskHand(const PokerDeal& deal) {
    // Hands and decisions draw their ids from one counter, so each record has its own.
    hand_ = Hand{++ids_, deal.shown, deal.bet, {}};
    odds_.Holds(deal.shown, [this, id = hand_->id](const std::optional<odds::PokerHoldAnalysis>& holds) {
        // An answer for an earlier hand is dropped: with hand 3 on the table, the answer to hand 2
        // finds another id.
        if (!hand_ || hand_->id != id) return;
        hand_->holds = {true, holds};
        Answered(true, id);
    });
}

void Training::AskDecision(const BlackJackDecisionPoint& point) {
    decision_ = Decision{++ids_, point.bet, {}};
    odds_.Decision(advice::DecisionCardsOf(point), [this, id = decision_->id](const std::optional<odds::Decision>& moves) {
        if (!decision_ || decision_->id != id) return;
        // An empty value still counts as answered: the press then goes through with no question
        // instead of waiting.
        decision_->moves = {true, moves};
        Answered(false, id);
    });
}

void Training::PokerDealt(const PokerDeal& deal) { AskHand(deal); }
// A card raised or lowered after "Менять": the player is deciding again.
void Training::PokerRaisedChanged(PokerBoxes) {
    if (held_ && !held_->move) held_.reset();
}
void Training::PokerDrew(PokerBoxes) { hand_.reset(); }
void Training::PokerVoided(TMoney) { hand_.reset(); }

void Training::BlackJackStaked(TMoney, TMoney, bool doubled) {
    // A stake that doubles leaves the decision open; BlackJackActed clears it once the move is
    // reported.
    if (!doubled) decision_.reset();
}
void Training::BlackJackDecision(const BlackJackDecisionPoint& point) { AskDecision(point); }
void Training::BlackJackActed(BlackJackAction) { decision_.reset(); }
void Training::BlackJackSettled(const BlackJackSettlement&) { decision_.reset(); }

// ---- the presses ------------------------------------------------------------------

void Training::Change(Press press) {
    // asking_ also keeps out a second press while the question is up.
    if (held_ || asking_) return;
    if (!hand_) {
        press();  // a hand this never saw dealt has nothing to go by
        return;
    }
    if (!hand_->holds.answered) {
        held_ = Held{std::nullopt, hand_->id, table_.state.PlayerName, std::move(press)};
        return;
    }
    DecideChange(press);
}

void Training::Move(BlackJackAction move, Press press) {
    if (held_ || asking_) return;
    if (!decision_) {
        press();
        return;
    }
    if (!decision_->moves.answered) {
        held_ = Held{move, decision_->id, table_.state.PlayerName, std::move(press)};
        return;
    }
    DecideMove(move, press);
}

void Training::DecideChange(const Press& press) {
    if (!hand_->holds.values) {
        press();
        return;
    }
    // The cards not raised are the ones held: of five boxes, raised 00101 gives held 11010. The ~
    // also sets the bits above the boxes, and the mask removes them.
    const auto held = static_cast<PokerBoxes>(~table_.poker.RaisedBoxes() & kAllPokerBoxes);
    AskThenPress(rule_.Hold(hand_->shown, *hand_->holds.values, held, hand_->bet), press);
}

void Training::DecideMove(BlackJackAction move, const Press& press) {
    if (!decision_->moves.values) {
        press();
        return;
    }
    AskThenPress(rule_.Move(*decision_->moves.values, move, decision_->bet), press);
}

void Training::AskThenPress(const std::optional<advice::TrainingRule::Warning>& warning, const Press& press) {
    if (warning) {
        asking_ = true;
        const bool goOn = table_.boxes.Confirm(warning->question);
        asking_ = false;
        if (!goOn) return;  // back to the decision as it was
    }
    press();
}

void Training::Answered(bool poker, int id) {
    // A held "Менять" has no move, so for a hand's answer has_value() is false and poker is true:
    // they differ, and it goes on. Equal means the answer is for the other game.
    if (!held_ || held_->move.has_value() == poker || held_->id != id) return;
    // Not inside the odds service's delivery: the move may pump the event loop for seconds.
    QMetaObject::invokeMethod(&context_, [this] { DecideHeld(); }, Qt::QueuedConnection);
}

bool Training::StillOpen(const Held& held) const {
    // A dialog up (the player's choice clears the name while it is), another
    // player, or no table on the screen: not the decision that was pressed.
    if (QApplication::activeModalWidget() != nullptr || held.player != table_.state.PlayerName ||
        !table_.pokerPanel.Button1->window()->isVisible())
        return false;
    const bool blackJackShown = !table_.blackJackPanel.Panel2->isHidden();
    if (!held.move)
        return hand_ && hand_->id == held.id && table_.state.PokerDrawPending == 1 && !blackJackShown &&
               table_.pokerPanel.Button1->isEnabled();
    const BlackJackPanel& p = table_.blackJackPanel;
    QPushButton* button = *held.move == BlackJackAction::Hit      ? p.Button5
                          : *held.move == BlackJackAction::Stand  ? p.Button6
                          : *held.move == BlackJackAction::Double ? p.Button4
                                                                  : p.Button7;
    return decision_ && decision_->id == held.id && table_.state.BlackJackActive != 0 && blackJackShown &&
           button->isEnabled();
}

void Training::DecideHeld() {
    // The press may have been dropped since this call was queued.
    if (!held_) return;
    // Taken out first, so that held_ is empty while the question or the move runs.
    const Held held = std::move(*held_);
    held_.reset();
    if (!StillOpen(held)) return;  // the decision has gone meanwhile
    RunGuarded(table_.errors, [&] {
        if (held.move)
            DecideMove(*held.move, held.press);
        else
            DecideChange(held.press);
    });
}

}  // namespace zolvena::ui
