#pragma once
// The player's statistics as the program hands them (statistics_plugin.h):
// a notice on top, then a table of figures with a column for each game, a
// chart of the money after every row and one of each game's results, and the
// changes of money that were no hand, if there were any. A figure the program
// has only later is written in when it comes. Whatever the window must say,
// it says in the window, never in a box.

#include <QString>
#include <QWidget>
#include <string_view>
#include <vector>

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
    // A window of its own over `parent`; of the data only the money points and
    // the games' keys are kept, to draw the line at any size and write figures in.
    StatisticsWindow(QWidget* parent, const StatisticsData& shown);

    QWidget* Widget() override { return this; }
    bool ShowsFigures() const override { return content_ != nullptr; }
    void SetFigureTexts(const std::string& key, const std::vector<std::string>& texts) override;

    // The labels tests and screen readers find by these names: a figure is
    // "<game key>.<row key>" (GameColumn, FigureRow); null where there is none.
    QLabel* Figure(std::string_view game, std::string_view row) const;
    QLabel* Notice() const { return notice_; }  // why there is nothing, or less, to show
    // The changes of money that were no hand, line i's labels named
    // "entry<i>.date", "entry<i>.what", "entry<i>.amount"; null when there are none.
    QWidget* Entries() const { return entries_; }
    QChartView* MoneyChart() const { return moneyChart_; }
    QChartView* ResultsChart(std::string_view game) const;

private:
    void ShowFigures(const Figures& figures, const std::vector<MoneyEntry>& entries);
    QWidget* MakeEntries(QWidget* parent, const std::vector<MoneyEntry>& entries);
    QChartView* MakeMoneyChart(const MoneyChartData& money);
    void DrawMoney(int columns);
    QChartView* MakeResultsChart(const GameColumn& game, std::size_t column);

    QLabel* notice_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* entries_ = nullptr;
    QChartView* moneyChart_ = nullptr;
    QLineSeries* moneySeries_ = nullptr;
    std::vector<MoneyPoint> money_;
    std::int64_t moneyPlaces_ = 0;
    int moneyColumns_ = -1;
    std::vector<QString> gameKeys_;
};

}  // namespace zolvena::plugins
