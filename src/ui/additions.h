#pragma once
// What the game has beyond the designed table, behind one controller the
// window owns and forwards to: the advisor ("Подсказки"), the hand history
// and its recorder, the one odds service they share, the odds window and the
// statistics window, and the rest of the start that waits for the table's
// first showing.

#include <memory>

class QAction;
class QMainWindow;

namespace zolvena {
class BlackJackTable;
class ErrorSink;
class PokerTable;
struct TableState;
namespace advice {
class OddsService;
}
namespace history {
class HandRecorder;
class HistoryStore;
}  // namespace history
}  // namespace zolvena

namespace zolvena::ui {

class Advisor;
struct BlackJackPanel;
class MistakesWindow;
class OddsWindow;
struct PokerPanel;
class QtSoundPlayer;
class WindowOdds;

class Additions {
public:
    // What of the table the additions follow and look at.
    struct Table {
        QMainWindow& window;
        TableState& state;
        PokerTable& poker;
        BlackJackTable& blackjack;
        PokerPanel& pokerPanel;
        BlackJackPanel& blackJackPanel;
        QAction& hints;  // "Подсказки"
        ErrorSink& errors;
        QtSoundPlayer* sounds;  // the window's own, prepared with the rest of the start; null for a stand-in
    };

    // Ticks "Подсказки" as it was left at the last run.
    explicit Additions(Table table);
    ~Additions();
    Additions(const Additions&) = delete;
    Additions& operator=(const Additions&) = delete;

    // A player is chosen: the rest of the start waits for the table's first showing.
    void DeferStart();
    // The table is being shown.
    void TableShown();
    // The rest of the start, once: the advisor if "Подсказки" is ticked, the
    // hand history and its recorder, the sound module. Run just after the
    // table's first showing, or before the first hand if that comes sooner.
    void FinishStart();

    // "Подсказки" (its tick already flipped), "Шансы игры…", "Статистика…".
    void HintsClick();
    void OddsClick();
    void StatisticsClick();
    // "Разбор ошибок…": opened over the table, the current player's list read afresh.
    void MistakesClick();
    MistakesWindow* MistakesOrNull() { return mistakes_; }

    // Made the first time each is asked for (the history by FinishStart); null until then.
    Advisor* AdvisorOrNull() { return advisor_.get(); }
    history::HistoryStore* HistoryOrNull() { return history_.get(); }
    OddsWindow* OddsOrNull() { return odds_; }

private:
    advice::OddsService& Odds();
    void StartHistory();
    // Says in the advisor why the history is not kept, if it is not.
    void ShowHistoryStatus();
    void ShowAdvisor();

    Table table_;
    bool startPending_ = false;  // a player chosen, FinishStart not run yet
    bool advisorPending_ = false;  // shown with "Подсказки" ticked, the advisor not up yet
    // The odds of the additions, begun when one first asks; before them, so it outlives them.
    std::unique_ptr<WindowOdds> oddsService_;
    std::unique_ptr<Advisor> advisor_;
    // The hand history, begun once a player is chosen; kept whether or not
    // the advisor is shown.
    std::unique_ptr<history::HistoryStore> history_;
    std::unique_ptr<history::HandRecorder> recorder_;
    OddsWindow* odds_ = nullptr;
    MistakesWindow* mistakes_ = nullptr;
};

}  // namespace zolvena::ui
