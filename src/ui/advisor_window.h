#pragma once
// The advisor's small window beside the table. It only shows what the
// advisor writes into it; it never takes the focus, so every key and click
// stays with the table.

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QStackedWidget;

namespace zolvena::ui {

// Where the advisor's frame goes: beside the table's frame, level with its
// top, to the right when the screen has room there, else to the left when it
// has room there, else to the right all the same: never over the table.
QPoint AdvisorPosition(const QRect& tableFrame, const QSize& advisorFrame, const QRect& screen);

class AdvisorWindow final : public QWidget {
public:
    static constexpr int kWidth = 190;
    static constexpr int kGap = 6;  // between the two frames

    // `table` is the main window it stands beside and follows.
    explicit AdvisorWindow(QWidget& table);

    // Beside the table, on the table's screen, its frame level with the
    // table's and as tall.
    void Place();
    void ShowPokerPage();
    void ShowBlackJackPage();

    QStackedWidget* pages;
    QWidget* pokerPage;
    QLabel* pokerHeading;
    QLabel* bestHold;
    QLabel* bestWin;
    QLabel* chartLine;     // the strategy chart's line for the deal
    QLabel* chartHold;     // and the hold it gives
    QLabel* chartVerdict;  // whether best play agrees, once the holds are valued
    QLabel* chartCost;     // for an exception: what following the chart costs at the bet
    QLabel* chosenHold;
    QLabel* chosenWin;
    QLabel* holdDifference;
    QLabel* pokerResult;
    QLabel* pokerCost;

    QWidget* blackJackPage;
    QLabel* blackJackHeading;
    QLabel* dealerCards;
    QLabel* playerCards;
    QLabel* actionsCaption;  // over the actions, while there are any
    // Stand, hit, double, surrender: the name (the best marked) and the value.
    std::array<QLabel*, 4> actionNames{};
    std::array<QLabel*, 4> actionValues{};
    QLabel* blackJackTaken;
    QLabel* blackJackCost;
    QLabel* blackJackResult;

    // The bottom line, for whoever reports on the hand history.
    QLabel* historyStatus;
    // What the history's opening did, or why it is not kept: wrapped within
    // the window's width, file names too, and given the lines it needs.
    void SetHistoryStatus(const QString& said);

    // Called when the player closes it with its own ×, not when the program ends.
    std::function<void()> closedByPlayer;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr int kSettlingMoves = 3;

    QWidget& table_;
    int settlingMoves_ = 0;  // moves after a showing still put right
};

}  // namespace zolvena::ui
