#include "additions.h"

#include <QStringList>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QWindow>

#include "advice/decision_session.h"
#include "blackjack/blackjack_table.h"
#include "core/bankroll.h"
#include "core/player_file.h"
#include "core/table_state.h"
#include "history/hand_recorder.h"
#include "history/history_store.h"
#include "poker/poker_table.h"
#include "ui/advisor.h"
#include "ui/advisor_window.h"
#include "ui/after_first_expose.h"
#include "ui/announcer.h"
#include "ui/beside_table.h"
#include "ui/blackjack_panel.h"
#include "ui/guard.h"
#include "ui/hints_setting.h"
#include "ui/history_retry.h"
#include "ui/mistakes_window.h"
#include "ui/odds_window.h"
#include "ui/platform.h"
#include "ui/poker_panel.h"
#include "ui/statistics_opener.h"
#include "ui/training.h"
#include "ui/window_odds.h"

namespace zolvena::ui {

namespace {

// Before the recorder writes anything: what the last run wrote ahead of
// users.pin is settled against it. A file that cannot be read now is left
// for the table to report at its next save, and the history unsettled.
void Reconcile(history::HistoryStore& store, TPlayerFile& players) {
    std::vector<std::pair<std::string, std::int64_t>> money;
    try {
        for (const PlayerEntry& player : players.ReadPlayers()) money.emplace_back(player.name, player.money);
    } catch (const PlayerFileError&) {
        return;
    }
    store.Reconcile(money);
}

}  // namespace

Additions::Additions(Table table)
    : table_(table), session_(std::make_unique<advice::DecisionSession>([this]() -> advice::OddsService& { return Odds(); })) {
    // From the first hand on: whatever is ticked later finds the table as it is.
    table_.poker.AddObserver(*session_);
    table_.blackjack.AddObserver(*session_);
    announcer_ = std::make_unique<Announcer>(table_.window, *session_);
    // Left ticked at the last run: the advisor comes up just after the table
    // is first shown, so neither the player dialog nor the table waits for it.
    table_.hints.setChecked(HintsTicked());
    // It follows the tables from the rest of the start, which comes before any hand.
    table_.training.setChecked(IsTicked(AdvisorTick::Training));
}

Additions::~Additions() {
    CloseWindows();
    table_.poker.RemoveObserver(*session_);
    table_.blackjack.RemoveObserver(*session_);
    if (recorder_) {
        table_.poker.RemoveObserver(*recorder_);
        table_.blackjack.RemoveObserver(*recorder_);
        table_.bankroll.RemoveObserver(*recorder_);
    }
}

void Additions::DeferStart() { startPending_ = true; }

void Additions::TableShown() {
    // Building and showing the advisor would hold up the table's first
    // showing by some 15 ms: it comes up just after, with the rest of the start.
    if (table_.hints.isChecked() && !advisor_) advisorPending_ = true;
    if ((startPending_ || advisorPending_) && table_.window.windowHandle())
        new AfterFirstExpose(*table_.window.windowHandle(), table_.window,
                             [this] { RunGuarded(table_.errors, [this] { FinishStart(); }); });
}

// The database and the audio libraries would cost the table's first showing
// some 15 ms: they come just after it, or before a hand, whichever is first.
void Additions::FinishStart() {
    if (advisorPending_) {
        advisorPending_ = false;
        // Its own guard: an advisor that cannot be shown stops neither the history nor the hand.
        RunGuarded(table_.errors, [this] {
            if (table_.hints.isChecked() && !advisor_) ShowAdvisor();
        });
    }
    if (TrainingTicked()) StartTraining();
    if (!startPending_) return;
    startPending_ = false;
    StartHistory();
    if (table_.sounds) table_.sounds->Prepare();
}

advice::OddsService& Additions::Odds() {
    if (!oddsService_) oddsService_ = std::make_unique<WindowOdds>();
    return oddsService_->Service();
}

void Additions::StartHistory() {
    if (history_) return;
    historyRetry_ = std::make_unique<HistoryRetry>();
    history_ = std::make_unique<history::HistoryStore>(table_.state.AppPath,
                                                       history::HistoryStore::Options{historyRetry_.get(), {}});
    Reconcile(*history_, table_.state.PlayerFile);
    history_->SetOnStatus([this] { ShowHistoryStatus(); });  // rows written by a retry, too
    recorder_ = std::make_unique<history::HandRecorder>(*history_, table_.state, *session_);
    recorder_->SetAfterWrite([this] { ShowHistoryStatus(); });
    table_.poker.AddObserver(*recorder_);
    table_.blackjack.AddObserver(*recorder_);
    table_.bankroll.AddObserver(*recorder_);
    ShowHistoryStatus();
}

// What the opening of the history did (a file set aside), then why it is
// not kept, if it is not: in the advisor only, never in a box during play.
void Additions::ShowHistoryStatus() {
    if (!advisor_ || !history_) return;
    const history::HistoryStatus& status = history_->Status();
    QStringList said;
    if (!status.notice.empty()) said << QString::fromStdString(status.notice);
    if (!status.reason.empty()) said << QString::fromStdString(status.reason);
    advisor_->Window().SetHistoryStatus(said.join(QLatin1Char('\n')));
}

void Additions::HintsClick() {
    const bool ticked = table_.hints.isChecked();
    SaveHintsTicked(ticked);
    if (ticked)
        ShowAdvisor();
    else if (advisor_)
        advisor_->SetShown(false);
}

void Additions::TrainingClick() {
    const bool ticked = table_.training.isChecked();
    SaveTicked(AdvisorTick::Training, ticked);
    if (ticked)
        StartTraining();
    else if (training_)
        training_->Stop();
}

bool Additions::TrainingTicked() const { return table_.training.isChecked(); }

void Additions::StartTraining() {
    if (!training_)
        training_ = std::make_unique<ui::Training>(
            ui::Training::Table{table_.state, table_.pokerPanel, table_.blackJackPanel, table_.boxes, table_.errors},
            *session_);
    training_->Start();
}

void Additions::Button1Pressed(const Press& press) {
    // The deal press is never asked about.
    if (TrainingTicked() && training_ && table_.state.PokerDrawPending == 1)
        training_->Change(press);
    else
        press();
}

void Additions::BlackJackMovePressed(BlackJackAction move, const Press& press) {
    if (TrainingTicked() && training_)
        training_->Move(move, press);
    else
        press();
}

void Additions::ShowAdvisor() {
    if (!advisor_) {
        advisor_ = std::make_unique<Advisor>(table_.window, *table_.blackJackPanel.Panel2, *session_);
        // Closed by its own ×: unticked and saved so, as by the menu.
        advisor_->Window().closedByPlayer = [this] {
            table_.hints.setChecked(false);
            RunGuarded(table_.errors, [this] { HintsClick(); });
        };
    }
    ShowHistoryStatus();
    advisor_->SetShown(true);
}

MistakesWindow* Additions::MistakesOrNull() { return mistakes_.data(); }
OddsWindow* Additions::OddsOrNull() { return odds_.data(); }

void Additions::CloseWindows() {
    std::vector<QPointer<QWidget>> windows = std::move(statistics_);
    windows.emplace_back(odds_.data());
    windows.emplace_back(mistakes_.data());
    for (const QPointer<QWidget>& window : windows) delete window.data();
}

// Shown, or brought to the front where the player left it.
void Additions::Open(QWidget& window) {
    if (window.isVisible()) {
        window.raise();
        window.activateWindow();
        return;
    }
    ShowBesideTable(window, table_.window, kNarrowestBeside);
}

void Additions::StatisticsClick() {
    StartHistory();  // a window shown before any player was chosen has none yet
    QWidget* statistics = MakeStatisticsWindow(nullptr, *history_, Odds(), table_.state.PlayerName,
                                               QString::fromStdString(table_.state.AppPath));
    std::erase_if(statistics_, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    statistics_.emplace_back(statistics);
    Open(*statistics);
}

void Additions::MistakesClick() {
    StartHistory();  // before any player was chosen there is none yet
    if (mistakes_ == nullptr) mistakes_ = new MistakesWindow(nullptr, history_.get(), Odds(), table_.state.AppPath);
    mistakes_->Load(table_.state.PlayerName);
    Open(*mistakes_);
}

void Additions::PlayerChosen() {
    if (table_.state.PlayerName != shownPlayer_) session_->Forget();
    shownPlayer_ = table_.state.PlayerName;
    if (mistakes_ != nullptr) mistakes_->Load(table_.state.PlayerName);
}

void Additions::OddsClick() {
    if (odds_ == nullptr) {
        odds_ = new OddsWindow(nullptr, Odds());
        odds_->SetBeside(&table_.window);
    }
    Open(*odds_);
}

}  // namespace zolvena::ui
