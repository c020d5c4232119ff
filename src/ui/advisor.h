#pragma once
// The advisor: a view of the decision session (advice/decision_session.h)
// that writes into its window what the best play is worth against the
// player's own, in dollars at the bet played. While it is shown the session
// values what comes, off the interface thread, so the table's effects never
// wait for the figures.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "advice/decision_session.h"

namespace zolvena::ui {

class AdvisorWindow;

class Advisor final : public QObject, public advice::SessionListener {
public:
    // `table` is the main window; `blackJackTable` the panel whose showing
    // says which table is played.
    Advisor(QWidget& table, QWidget& blackJackTable, advice::DecisionSession& session);
    ~Advisor() override;

    // Ticked: the window stands beside the table whenever the table is shown.
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    AdvisorWindow& Window() { return *window_; }
    // An analysis is still being worked out.
    bool Busy() const { return session_.Valuing(); }

    // advice::SessionListener
    void PokerChanged() override;
    void BlackJackChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTable();
    void FillPoker();
    void FillChart();
    void FillBlackJack();
    void ShowIconText();

    QWidget& table_;
    QWidget& blackJackTable_;
    advice::DecisionSession& session_;
    std::unique_ptr<AdvisorWindow> window_;
    bool shown_ = false;
};

}  // namespace zolvena::ui
