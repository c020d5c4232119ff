#pragma once
// "Шансы игры…": the exact figures of both games as this table plays them,
// worked out once in the background the first time the window is opened and
// kept for the run.

#include <QDialog>
#include <QFutureWatcher>

#include "odds/blackjack_game.h"
#include "odds/poker_game.h"

class QLabel;
class QProgressBar;
class QTabWidget;
class QTableWidget;

namespace zolvena::ui {

struct GameFigures {
    odds::PokerGameResult poker;
    odds::GameOdds blackJack;
};

// The chart's cell text and colour for an action: S, H, D, R; "-" where play never comes.
QColor ChartColour(char letter);

class OddsWindow final : public QDialog {
public:
    explicit OddsWindow(QWidget* parent);
    ~OddsWindow() override;

    bool Ready() const { return figures_.has_value(); }

    QProgressBar* progress;
    QLabel* progressText;
    QTabWidget* tabs;
    QLabel* pokerBestReturn;
    QLabel* pokerStandReturn;
    QTableWidget* pokerFinals;  // a row per combination, Royal Flush first: multiplier, best play, never drawing
    QLabel* blackJackBest;
    QLabel* blackJackChart;
    QLabel* blackJackHitBelow17;
    QTableWidget* firstChart;  // the first decision: rows "hard 4" .. "soft 20", columns the dealer's 2 .. 10, A
    QTableWidget* laterChart;

private:
    void Show(const GameFigures& figures);

    QFutureWatcher<GameFigures> watcher_;
    std::optional<GameFigures> figures_;
};

}  // namespace zolvena::ui
