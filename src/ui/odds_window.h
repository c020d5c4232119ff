#pragma once
// "Шансы игры…": the exact figures of both games as this table plays them,
// worked out once by the odds service the first time the window is opened and
// kept for the run.

#include <QDialog>
#include <optional>

#include "advice/odds_service.h"

class QLabel;
class QProgressBar;
class QTabWidget;
class QTableWidget;

namespace zolvena::ui {

// The chart's cell text and colour for an action: S, H, D, R; "-" where play never comes.
QColor ChartColour(char letter);

class OddsWindow final : public QDialog {
public:
    OddsWindow(QWidget* parent, advice::OddsService& odds);
    ~OddsWindow() override;

    bool Ready() const { return figures_.has_value(); }
    // The table it opens beside (ui/beside_table.h), also when it grows.
    void SetBeside(QWidget* table) { beside_ = table; }

    QProgressBar* progress;
    QLabel* progressText;
    QTabWidget* tabs;
    QLabel* pokerBestReturn;
    QLabel* pokerStandReturn;
    QTableWidget* pokerFinals;  // a row per combination, Royal Flush first: multiplier, best play, never drawing
    QLabel* pokerChartReturn;
    QLabel* pokerChartLoss;     // best play's return less the chart's
    QTableWidget* pokerChart;   // the strategy chart, a row per line numbered from 1: what to hold, the deals it plays
    QLabel* blackJackBest;
    QLabel* blackJackChart;
    QLabel* blackJackHitBelow17;
    QTableWidget* firstChart;  // the first decision: rows "hard 4" .. "soft 20", columns the dealer's 2 .. 10, A
    QTableWidget* laterChart;

protected:
    bool event(QEvent* event) override;

private:
    void Show(const advice::GameFigures& figures);
    // No larger than the screen it is on, and all on it.
    void FitToScreen();

    QWidget* beside_ = nullptr;
    std::optional<advice::GameFigures> figures_;
    advice::OddsClient odds_;  // last: its answers go before the rest
};

}  // namespace zolvena::ui
