#pragma once
// What a screen reader is told without looking: the cards dealt, the hand's
// or game's result. Each is an alert (an accessible object of the alert
// role shown anew with its text), as readers speak alerts as they come; it
// takes no room on the screen. The result banner is an alert too.

#include <QLabel>
#include <QString>

#include "advice/decision_session.h"

namespace zolvena::ui {

// Widgets with this property set are alerts to a reader (MarkAsAlert).
inline constexpr const char* kAlertProperty = "zolvenaAlert";
void MarkAsAlert(QWidget& widget);
// A caption whose words the control beside it says with its own ("У тебя:
// $5000"): left out for a reader, who would hear them twice.
inline constexpr const char* kSaidBesideProperty = "zolvenaSaidBeside";
void MarkAsSaidBeside(QWidget& caption);
// A label of a table another covers while it is shown (the poker table's
// under the Black Jack table's): not there for a reader meanwhile.
inline constexpr const char* kCoveredByProperty = "zolvenaCoveredBy";
void MarkAsCoveredBy(QLabel& label, QWidget& cover);

class Announcer final : public advice::SessionListener {
public:
    // `table`: the window the alerts are of; `session`: what is on the tables.
    Announcer(QWidget& table, advice::DecisionSession& session);
    ~Announcer() override;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void Say(const QString& text);
    const QLabel& Label() const { return *label_; }

    // advice::SessionListener
    void PokerChanged() override;
    void BlackJackChanged() override;

private:
    advice::DecisionSession& session_;
    QLabel* label_;
    int pokerDealt_ = 0;  // the hand whose deal was said
    int pokerPaid_ = 0;   // and whose result
    int gameDealt_ = 0;
};

}  // namespace zolvena::ui
