#pragma once
// The player's statistics: per game what was played, staked and paid, the
// return against the game's return under best play, the biggest win, the
// runs, and the cost of the player's mistakes apart from luck; a chart of
// the money after every hand and one of each game's results.
//
// Everything is read from the history when the window is made; the store is
// not kept. A history that is not being kept is said so in the window, with
// the store's reason, never in a box.

#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "history/history_store.h"

class QChartView;
class QGridLayout;
class QLabel;

namespace zolvena::ui {

class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own over `parent`; playerName is UTF-8, as the history keeps it.
    StatisticsWindow(QWidget* parent, const history::HistoryStore& store, const std::string& playerName);

    // The labels tests and screen readers find by these names.
    // Figures: "<game>.<figure>", game "poker" or "blackJack", figure one of
    // played, staked, paid, actualReturn, bestReturn, biggestWin, winningRun,
    // losingRun, mistakes, luck.
    QLabel* Figure(history::Game game, const char* figure) const;
    QLabel* Notice() const { return notice_; }  // why there is nothing, or less, to show
    QChartView* MoneyChart() const { return moneyChart_; }
    QChartView* ResultsChart(history::Game game) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowFigures(const history::HistoryStatistics& figures);
    void ShowBestReturns();
    QChartView* MakeMoneyChart(const history::HistoryStatistics& figures);
    QChartView* MakeResultsChart(history::Game game, const history::GameStatistics& figures);

    QLabel* notice_ = nullptr;
    QWidget* content_ = nullptr;
    QChartView* moneyChart_ = nullptr;
    std::array<QChartView*, 2> resultsCharts_{};
    bool askBestReturns_ = false;  // once painted
};

}  // namespace zolvena::ui
