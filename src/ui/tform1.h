#pragma once
// The main window, where the parts are put together: the poker table, the
// Black Jack table lying over it and the menu (each made in its own file),
// the views the game classes draw on, the game classes themselves, and the
// additions behind their one controller. Its handlers forward to them.

#include <QMainWindow>
#include <functional>
#include <memory>

#include "blackjack/blackjack_table.h"
#include "core/bankroll.h"
#include "core/player_choice.h"
#include "core/random_slots.h"
#include "core/services.h"
#include "core/table_state.h"
#include "history/history_store.h"
#include "poker/poker_table.h"
#include "ui/additions.h"
#include "ui/answered_boxes.h"
#include "ui/blackjack_panel.h"
#include "ui/guard.h"
#include "ui/main_menu.h"
#include "ui/platform.h"
#include "ui/player_choice_window.h"
#include "ui/poker_panel.h"
#include "ui/pump.h"
#include "ui/table_keys.h"
#include "ui/table_views.h"

class QAction;
class QDialog;
class QPushButton;

namespace zolvena::ui {

class CloseRequestFilter;

// What the window uses of the world; tests replace any of them.
struct TForm1Services {
    MessageBoxes* boxes = nullptr;
    ErrorSink* errors = nullptr;
    SoundPlayer* sounds = nullptr;
    SlotSource* slotSource = nullptr;
    DocumentOpener* documents = nullptr;
    // Shows a modal dialog and returns its result (QDialog::Accepted or Rejected).
    std::function<int(QDialog&)> runDialog;
    // The effects' pauses; none: real ones, to the millisecond.
    std::function<void(int)> pause;
};

// The controls are the panels' and the menu's, under their designed names:
// `window->Button1`, `window->Panel2`, `window->hintsAction`.
class TForm1 : public QMainWindow,
               public PokerPanel,
               public BlackJackPanel,
               public MainMenu {
    Q_OBJECT
public:
    explicit TForm1(const QString& appPath, TForm1Services services = {});
    ~TForm1() override;

    // The first showing: the player choice, before the window is visible.
    void FormShow();
    // The rest of the start, once, the advisor among it (Additions::FinishStart).
    void FinishStart() { additions_->FinishStart(); }

    // Handlers named after their control and event.
    void FormCreate();
    void ShowMoney() { bankroll_.ShowMoney(); }
    // With the rest of the start first, so that the history writes it as it comes.
    void N8Click() {
        FinishStart();
        bankroll_.N8Click();
    }
    void ChoosePlayer() { choice_.ChoosePlayer(); }
    void N4Click();
    void N6Click();
    void N7Click();
    void BlackJack1Click();
    void N2Click();
    void BlackJack2Click();
    void N10Click();
    void BlackJack3Click();
    void VideoPoker1Click();
    void N12Click();

    // The advisor's menu: "Подсказки" (its tick already flipped), "Шансы игры…",
    // and the current player's statistics from the hand history.
    void HintsClick() { additions_->HintsClick(); }
    // "Тренировка" (its tick already flipped): a question before a costly move.
    void TrainingClick() { additions_->TrainingClick(); }
    void OddsClick() { additions_->OddsClick(); }
    void StatisticsClick() { additions_->StatisticsClick(); }
    // "Разбор ошибок…": the player's costliest decisions, to practise.
    void MistakesClick() { additions_->MistakesClick(); }
    MistakesWindow* MistakesOrNull() { return additions_->MistakesOrNull(); }
    // Made the first time each is asked for (the history by FinishStart);
    // null until then.
    Advisor* AdvisorOrNull() { return additions_->AdvisorOrNull(); }
    history::HistoryStore* HistoryOrNull() { return additions_->HistoryOrNull(); }
    OddsWindow* OddsOrNull() { return additions_->OddsOrNull(); }
    const Announcer& Announcements() const { return additions_->Announcements(); }
    Training* TrainingOrNull() { return additions_->TrainingOrNull(); }

    TableState& State() { return state_; }
    PokerTable& Poker() { return poker_; }
    BlackJackTable& BlackJack() { return blackjack_; }

    // The About box's text: four lines separated by carriage returns.
    static QString AboutText();

    // What the game classes draw on, and the one pump and pause of both.
    PokerTableView& PokerScreen() { return pokerView_; }
    BlackJackTableView& BlackJackScreen() { return blackJackView_; }
    TablePump& Pacer() { return pump_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StepBet(UpDown& upDown, TableKey key);
    void ConnectTables();
    void ConnectMenu();
    template <class F>
    void Connect(QAction* action, F body);
    template <class F>
    void ConnectButton(QPushButton* button, F body);
    // Runs a handler body; an exception ends it and is shown in the error box.
    template <class F>
    void Guard(F body) {
        RunGuarded(*services_.errors, body);
    }
    int RunDialog(QDialog& dialog);
    // A click on poker card box 1 to 5, by the mouse or by its key.
    void CardBoxClick(int box);
    // After a Black Jack button's handler: the focus on the move to make next.
    void FocusBlackJackTable();

    bool closing_ = false;  // first: the adapters below watch it
    TableState state_;
    TForm1Services services_;
    std::unique_ptr<MessageBoxes> ownBoxes_;
    std::unique_ptr<ErrorSink> ownErrors_;
    std::unique_ptr<QtSoundPlayer> ownSounds_;
    std::unique_ptr<SlotSource> ownSlots_;
    std::unique_ptr<DocumentOpener> ownDocuments_;
    TablePump pump_{closing_};
    // The views hold the panels, whose controls are made in the constructor's body.
    PokerTableView pokerView_{*this, pump_};
    BlackJackTableView blackJackView_{*this, pump_};
    MoneyLabels money_{*this, *this};
    PlayerChoiceWindow choiceView_;
    Bankroll bankroll_;
    AnsweredBoxes boxes_;
    TableServices tableServices_;
    PokerTable poker_;
    BlackJackTable blackjack_;
    PlayerChoice choice_{state_, bankroll_, choiceView_};
    std::unique_ptr<CloseRequestFilter> closeRequests_;
    // After the tables it follows, so it goes before them.
    std::unique_ptr<Additions> additions_;
};

}  // namespace zolvena::ui
