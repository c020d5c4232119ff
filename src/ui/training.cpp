#include "training.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QWidget>

#include "core/services.h"
#include "core/table_state.h"
#include "ui/answered_boxes.h"
#include "ui/blackjack_panel.h"
#include "ui/guard.h"
#include "ui/poker_panel.h"

namespace zolvena::ui {

Training::Training(Table table, advice::DecisionSession& session) : table_(table), session_(session) {}

// A press still held is dropped here, not made: only Stop makes it.
Training::~Training() { Unfollow(); }

void Training::Start() {
    if (started_) return;
    started_ = true;
    session_.AddListener(*this);
    session_.Want();  // what is open now is valued at once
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
    session_.RemoveListener(*this);
    session_.Unwant();
    held_.reset();
}

// ---- what is on the table ---------------------------------------------------------

void Training::PokerChanged() {
    if (!held_ || held_->move) return;
    const advice::PokerHandNow& hand = session_.Poker();
    // A card raised or lowered after "Менять": the player is deciding again.
    if (hand.id != held_->id || !hand.Open() || hand.raised != held_->raised) {
        held_.reset();
        return;
    }
    if (hand.Answered()) Answered();
}

void Training::BlackJackChanged() {
    if (!held_ || !held_->move) return;
    const advice::BlackJackDecisionNow* open = session_.BlackJack().Open();
    if (open && open->id == held_->id && open->Answered()) Answered();
}

// ---- the presses ------------------------------------------------------------------

void Training::Change(Press press) {
    if (held_ || asking_) return;
    const advice::PokerHandNow& hand = session_.Poker();
    if (!hand.Open()) {
        press();  // a hand the session never saw dealt has nothing to go by
        return;
    }
    if (!hand.Answered()) {
        held_ = Held{std::nullopt, hand.id, hand.raised, table_.state.PlayerName, std::move(press)};
        return;
    }
    DecideChange(press);
}

void Training::Move(BlackJackAction move, Press press) {
    if (held_ || asking_) return;
    const advice::BlackJackDecisionNow* open = session_.BlackJack().Open();
    if (open == nullptr) {
        press();
        return;
    }
    if (!open->Answered()) {
        held_ = Held{move, open->id, 0, table_.state.PlayerName, std::move(press)};
        return;
    }
    DecideMove(move, press);
}

void Training::DecideChange(const Press& press) {
    const advice::PokerHandNow& hand = session_.Poker();
    if (!hand.analysis) {
        press();
        return;
    }
    AskThenPress(rule_.Hold(hand.deal->shown, *hand.analysis, hand.Held(), hand.deal->bet), press);
}

void Training::DecideMove(BlackJackAction move, const Press& press) {
    const advice::BlackJackDecisionNow* open = session_.BlackJack().Open();
    if (open == nullptr || !open->values) {
        press();
        return;
    }
    AskThenPress(rule_.Move(*open->values, move, open->point.bet), press);
}

void Training::AskThenPress(const std::optional<advice::TrainingRule::Warning>& warning, const Press& press) {
    if (!warning) {
        press();
        return;
    }
    asking_ = true;
    const bool goOn = table_.boxes.ConfirmWarning(warning->question);
    asking_ = false;
    if (!goOn) return;  // back to the decision as it was
    // The table's own question was in the same box: it is not asked again,
    // and only in this press, however it ends.
    if (!warning->tableQuestion.empty()) table_.boxes.Answer(warning->tableQuestion, true);
    struct ForgetAfter {
        AnsweredBoxes& boxes;
        ~ForgetAfter() { boxes.Forget(); }
    } forget{table_.boxes};
    press();
}

void Training::Answered() {
    // Not inside the odds service's delivery: the move may pump the event loop for seconds.
    QMetaObject::invokeMethod(&context_, [this] { DecideHeld(); }, Qt::QueuedConnection);
}

// What the session says is open, on the table the player sees, with no dialog over it.
bool Training::StillOpen(const Held& held) const {
    // A dialog up (the player's choice clears the name while it is), another
    // player, or no table on the screen: not the decision that was pressed.
    if (QApplication::activeModalWidget() != nullptr || held.player != table_.state.PlayerName ||
        !table_.pokerPanel.Button1->window()->isVisible())
        return false;
    const bool blackJackShown = !table_.blackJackPanel.Panel2->isHidden();
    if (!held.move) {
        const advice::PokerHandNow& hand = session_.Poker();
        return hand.Open() && hand.id == held.id && hand.raised == held.raised && !blackJackShown;
    }
    const advice::BlackJackDecisionNow* open = session_.BlackJack().Open();
    const bool allowed = (*held.move != BlackJackAction::Double && *held.move != BlackJackAction::Surrender) ||
                         (open && open->point.first);
    return open && open->id == held.id && blackJackShown && allowed;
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
