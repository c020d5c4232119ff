#pragma once
// What the game has beyond the designed table, behind one controller the
// window owns and forwards to: the advisor ("Подсказки"), the question
// before a costly move ("Тренировка"), the hand history
// and its recorder, the one odds service they share, the odds window and the
// statistics window, and the rest of the start that waits for the table's
// first showing.

#include <functional>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "blackjack/blackjack_observer.h"

class QAction;
class QWidget;
class QMainWindow;

namespace zolvena {
class Bankroll;
class BlackJackTable;
class ErrorSink;
class MessageBoxes;
class PokerTable;
struct TableState;
namespace advice {
class DecisionSession;
class OddsService;
}
namespace history {
class HandRecorder;
class HistoryStore;
class RetryTimer;
}  // namespace history
}  // namespace zolvena

namespace zolvena::ui {

class Advisor;
class Announcer;
class AnsweredBoxes;
struct BlackJackPanel;
class MistakesWindow;
class OddsWindow;
struct PokerPanel;
class QtSoundPlayer;
class Training;
class WindowOdds;

class Additions {
public:
    // What of the table the additions follow and look at.
    struct Table {
        QMainWindow& window;
        TableState& state;
        Bankroll& bankroll;  // "Начать заново", which the hand history writes as it comes
        PokerTable& poker;
        BlackJackTable& blackjack;
        PokerPanel& pokerPanel;
        BlackJackPanel& blackJackPanel;
        QAction& hints;  // "Подсказки"
        QAction& training;  // "Тренировка"
        AnsweredBoxes& boxes;
        ErrorSink& errors;
        QtSoundPlayer* sounds;  // the window's own, prepared with the rest of the start; null for a stand-in
    };

    // Ticks "Подсказки" and "Тренировка" as they were left at the last run.
    explicit Additions(Table table);
    ~Additions();
    Additions(const Additions&) = delete;
    Additions& operator=(const Additions&) = delete;

    // A player is chosen: the rest of the start waits for the table's first showing.
    void DeferStart();
    // The table is being shown.
    void TableShown();
    // The rest of the start, once: the advisor if "Подсказки" is ticked, the
    // training if "Тренировка" is, the hand history and its recorder, the
    // sound module. Run just after the table's first showing, or before the
    // first hand if that comes sooner.
    void FinishStart();

    // "Подсказки" (its tick already flipped), "Шансы игры…", "Статистика…".
    void HintsClick();
    void TrainingClick();  // its tick already flipped
    void OddsClick();
    void StatisticsClick();
    // "Разбор ошибок…": opened over the table, the current player's list read afresh.
    void MistakesClick();
    MistakesWindow* MistakesOrNull();
    // The table is closing: so do the windows opened beside it.
    void CloseWindows();
    // Another player was chosen from the menu (or the choice ended): the
    // mistakes window, if there is one, is the current player's again.
    void PlayerChosen();

    // Button1 and the Black Jack moves, as the click makes them: with
    // "Тренировка" ticked, "Менять" and the moves go through it first; the deal
    // and everything else at once.
    using Press = std::function<void()>;
    void Button1Pressed(const Press& press);
    void BlackJackMovePressed(BlackJackAction move, const Press& press);

    // Made the first time each is asked for (the history by FinishStart); null until then.
    Advisor* AdvisorOrNull() { return advisor_.get(); }
    history::HistoryStore* HistoryOrNull() { return history_.get(); }
    OddsWindow* OddsOrNull();
    const Announcer& Announcements() const { return *announcer_; }
    ui::Training* TrainingOrNull() { return training_.get(); }

private:
    advice::OddsService& Odds();
    void StartHistory();
    // Says in the advisor why the history is not kept, if it is not.
    void ShowHistoryStatus();
    void ShowAdvisor();
    void StartTraining();
    void Open(QWidget& window);
    bool TrainingTicked() const;

    Table table_;
    std::string shownPlayer_;  // whose hands the additions show
    bool startPending_ = false;  // a player chosen, FinishStart not run yet
    bool advisorPending_ = false;  // shown with "Подсказки" ticked, the advisor not up yet
    // The odds of the additions, begun when one first asks; before them, so it outlives them.
    std::unique_ptr<WindowOdds> oddsService_;
    // What is open on the tables, for the advisor and "Тренировка" alike.
    std::unique_ptr<advice::DecisionSession> session_;
    std::unique_ptr<Announcer> announcer_;  // tells a reader the deals and results
    std::unique_ptr<Advisor> advisor_;
    // Made at the first tick, and kept to follow the tables while ticked.
    std::unique_ptr<ui::Training> training_;
    // The hand history, begun once a player is chosen; kept whether or not
    // the advisor is shown.
    std::unique_ptr<history::RetryTimer> historyRetry_;  // outlives the store that uses it
    std::unique_ptr<history::HistoryStore> history_;
    std::unique_ptr<history::HandRecorder> recorder_;
    // Windows of their own, not the table's, so that the table activated
    // comes in front of them; closed and gone with the table.
    QPointer<OddsWindow> odds_;
    QPointer<MistakesWindow> mistakes_;
    std::vector<QPointer<QWidget>> statistics_;
};

}  // namespace zolvena::ui
