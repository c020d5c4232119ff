#pragma once
// The player's statistics: per game what was played, staked and paid, the
// return against the game's return under best play, the biggest win, the
// runs, and the cost of the player's mistakes apart from luck; a chart of
// the money after every hand and one of each game's results; and the
// changes of money that were no hand, if there were any.
//
// The program reads the history and hands the window its figures; the
// returns under best play follow when the program has counted them. A
// history that is not being kept is said so in the window, with the store's
// reason, never in a box.

#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "history/hand_record.h"
#include "plugins/statistics_plugin.h"

class QChartView;
class QGridLayout;
class QLabel;
class QLineSeries;
class QPointF;

namespace zolvena::plugins {

class StatisticsWindow : public QWidget, public StatisticsWindowInterface {
    Q_OBJECT
public:
    // A window of its own over `parent`; of the data only the money series is kept, to draw it at any size.
    StatisticsWindow(QWidget* parent, const StatisticsData& data);

    QWidget* Widget() override { return this; }
    bool ShowsBestReturns() const override { return content_ != nullptr; }
    void SetBestReturns(const std::optional<BestReturns>& returns) override;

    // The labels tests and screen readers find by these names.
    // Figures: "<game>.<figure>", game "poker" or "blackJack", figure one of
    // played, staked, paid, actualReturn, bestReturn, biggestWin, winningRun,
    // losingRun, mistakes, luck.
    QLabel* Figure(history::Game game, const char* figure) const;
    QLabel* Notice() const { return notice_; }  // why there is nothing, or less, to show
    // The changes of money that were no hand, line i's labels named
    // "entry<i>.date", "entry<i>.what", "entry<i>.amount"; null when there are none.
    QWidget* Entries() const { return entries_; }
    QChartView* MoneyChart() const { return moneyChart_; }
    QChartView* ResultsChart(history::Game game) const;

private:
    void ShowFigures(const PlayerFigures& figures, const std::vector<MoneyEntry>& entries);
    QWidget* MakeEntries(QWidget* parent, const std::vector<MoneyEntry>& entries);
    QChartView* MakeMoneyChart(const PlayerFigures& figures);
    void DrawMoney(int columns);
    QChartView* MakeResultsChart(history::Game game, const GameFigures& figures);

    QLabel* notice_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* entries_ = nullptr;
    QChartView* moneyChart_ = nullptr;
    QLineSeries* moneySeries_ = nullptr;
    std::vector<MoneyPoint> money_;
    std::int64_t moneyRows_ = 0;
    int moneyColumns_ = -1;
    std::array<QChartView*, 2> resultsCharts_{};
};

}  // namespace zolvena::plugins
