/*
 * Fills the advisor window from a DecisionSession and keeps that window in step with the table.
 * The session's changes arrive at PokerChanged and BlackJackChanged; each rewrites its own page
 * from the session's present state, then the icon text. Table events come through an event filter,
 * which places, shows and hides the window and picks the page. SetShown tells the session whether
 * values are wanted, and the destructor withdraws a want still standing. Values come as multiples
 * of the bet and are multiplied by it before they are written as money.
 */
#include "advisor.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <array>

#include "advice/choice_value.h"
#include "advice/decision_cards.h"
#include "odds/blackjack_shoe.h"
#include "ui/advice_text.h"
#include "ui/advisor_window.h"
#include "ui/spoken_names.h"

namespace zolvena::ui {

namespace {

// Its size bounds the rows FillBlackJack clears. A row is then picked by the action's own numeric
// value, so those values must stay within this size and fit the window's rows.
constexpr std::array<odds::Action, 4> kActions = {odds::Action::Stand, odds::Action::Hit, odds::Action::Double,
                                                  odds::Action::Surrender};

// What a choice cost against the best one, or that it was the best.
QString CostText(bool best, double cost) {
    return best ? QStringLiteral("Лучший выбор") : QStringLiteral("Цена ошибки: ") + DollarText(cost);
}

// HandTotal and IsSoft get only the sum of the card values and whether an ace is among them, so
// the order of the cards matters just for the names. With no cards the bare label comes back,
// which is not empty, so hideEmpty leaves such a line in sight.
QString HandText(const QString& who, const std::vector<TCardCode>& cards) {
    if (cards.empty()) return who;
    int hard = 0;
    bool ace = false;
    for (TCardCode code : cards) {
        hard += odds::ValueOf(code);
        ace = ace || odds::ValueOf(code) == odds::kAceValue;
    }
    const int total = odds::HandTotal(hard, ace);
    return who + CardNames(cards) + QStringLiteral(" — ") + (odds::IsSoft(hard, ace) ? QStringLiteral("мягкие ") : QString()) +
           QString::number(total);
}

// A voided game names no payout, as its text already says the stake came back. An outcome outside
// the cases gives an empty text, and hideEmpty then hides the result line.
QString OutcomeText(const BlackJackSettlement& s) {
    const QString paid = QStringLiteral(", выплата ") + WholeDollarText(s.paid);
    switch (s.outcome) {
        case BlackJackOutcome::PlayerBlackJack: return QStringLiteral("Итог: Black Jack") + paid;
        case BlackJackOutcome::DealerBlackJack: return QStringLiteral("Итог: Black Jack у крупье") + paid;
        case BlackJackOutcome::BlackJackTie:
        case BlackJackOutcome::Tie: return QStringLiteral("Итог: ничья") + paid;
        case BlackJackOutcome::Won: return QStringLiteral("Итог: выигрыш") + paid;
        case BlackJackOutcome::Lost: return QStringLiteral("Итог: проигрыш") + paid;
        case BlackJackOutcome::Surrendered: return QStringLiteral("Итог: сдался") + paid;
        case BlackJackOutcome::Voided: return QStringLiteral("Игра не состоялась, ставка возвращена");
    }
    return {};
}

}  // namespace

// The pages are filled by hand once, because the session may already hold a deal or a game whose
// change was told before this listener joined. ShowTable goes first, so that the icon text is read
// from the right page. Both widgets and the session are kept by reference and used again in the
// destructor, so they must outlive the advisor.
Advisor::Advisor(QWidget& table, QWidget& blackJackTable, advice::DecisionSession& session)
    : table_(table), blackJackTable_(blackJackTable), session_(session), window_(std::make_unique<AdvisorWindow>(table)) {
    table_.installEventFilter(this);
    blackJackTable_.installEventFilter(this);
    session_.AddListener(*this);
    ShowTable();
    PokerChanged();
    BlackJackChanged();
}

// A want is withdrawn only if SetShown(true) left one standing, which keeps Want and Unwant
// paired. The listener is removed so that the session does not call an advisor that is gone.
Advisor::~Advisor() {
    if (shown_) session_.Unwant();
    session_.RemoveListener(*this);
    table_.removeEventFilter(this);
    blackJackTable_.removeEventFilter(this);
}

// Want and Unwant are called only when the state changes, so a repeated SetShown(true) asks for
// nothing twice, yet still picks the page and places the window again.
void Advisor::SetShown(bool shown) {
    if (shown != shown_) {
        // Valued while in sight; what came while hidden is valued now.
        if (shown) session_.Want();
        else session_.Unwant();
    }
    shown_ = shown;
    if (!shown) {
        window_->hide();
        return;
    }
    ShowTable();
    window_->Place();
    // With the table itself hidden the window stays down; shown_ is already set, and the table's
    // Show event in eventFilter brings it up.
    if (table_.isVisible()) window_->show();
}

bool Advisor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &table_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                window_->Place();
                break;
            case QEvent::Show:
                if (shown_) {
                    window_->Place();
                    window_->show();
                }
                break;
            case QEvent::Hide:
                // shown_ is left as it is, so the window returns with the table, and the session's
                // values stay wanted meanwhile.
                window_->hide();
                break;
            default:
                break;
        }
    } else if (watched == &blackJackTable_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        ShowTable();
    }
    // Events are only watched: the base class's answer lets the table handle them as usual.
    return QObject::eventFilter(watched, event);
}

void Advisor::ShowTable() {
    // isHidden tells of the widget's own hiding, not its parent's. When the whole table window is
    // hidden, the Black Jack widget gets a Hide event too, but the page does not flip to poker.
    if (blackJackTable_.isHidden())
        window_->ShowPokerPage();
    else
        window_->ShowBlackJackPage();
    ShowIconText();
}

// The advice of the table shown in one line, as the window's icon text: what
// a task bar shows, and what can be read from outside the program.
void Advisor::ShowIconText() {
    // Every line as a reader says it: cards in words, the best move named.
    for (QLabel* label : window_->findChildren<QLabel*>()) SetSpokenName(label, SpokenText(label->text()));
    // Stays empty until the table in sight has values, which clears an icon text left from an
    // earlier hand.
    QString advice;
    const advice::BlackJackGameNow& game = session_.BlackJack();
    if (window_->pages->currentWidget() == window_->pokerPage) {
        if (session_.Poker().analysis) advice = window_->bestHold->text();
    } else if (!game.decisions.empty() && game.decisions.back().values) {
        advice = ActionCaption(game.decisions.back().values->best);
    }
    window_->setWindowIconText(advice);
}

// ---- poker ----------------------------------------------------------------

void Advisor::PokerChanged() {
    FillPoker();
    ShowIconText();
}

// All the lines are cleared first, so each early return leaves only what applies at that stage: no
// deal, values awaited or refused, or values ready. The payment is written before the deal is
// checked, so a result can stay in sight without a deal.
void Advisor::FillPoker() {
    AdvisorWindow& w = *window_;
    const advice::PokerHandNow& poker = session_.Poker();
    for (QLabel* label : {w.bestHold, w.bestWin, w.chartLine, w.chartHold, w.chartVerdict, w.chartCost, w.chosenHold,
                          w.chosenWin, w.holdDifference, w.pokerResult, w.pokerCost})
        label->clear();
    if (poker.payment)
        w.pokerResult->setText(QString::fromUtf8(poker.payment->combination.data(),
                                                 static_cast<qsizetype>(poker.payment->combination.size())) +
                               QStringLiteral(", выплата ") +
                               WholeDollarText(poker.payment->paid));
    if (!poker.deal) {
        w.pokerHeading->setText(QStringLiteral("Видеопокер"));
        if (!poker.payment) w.bestHold->setText(QStringLiteral("Совет будет после раздачи"));
        return;
    }
    const PokerDeal& deal = *poker.deal;
    w.pokerHeading->setText(QStringLiteral("Видеопокер, ставка ") + WholeDollarText(deal.bet));
    // Goes before the check for the analysis, so the chart's hold can be read while the exact
    // values are still being worked out.
    FillChart();
    if (!poker.analysis) {
        w.bestHold->setText(poker.refused ? QStringLiteral("Эту раздачу оценить не удалось")
                                           : QStringLiteral("Считаю…"));
        return;
    }
    // Held and Value are read only past the check above; Value is dereferenced unchecked, so it
    // must have a value whenever there is an analysis.
    const PokerBoxes held = poker.Held();
    const advice::ChoiceValue value = *poker.Value();
    const double bet = static_cast<double>(deal.bet);
    // The first hold of the analysis is taken as the best one, so this line depends on the order
    // of that list.
    w.bestHold->setText(HoldText(deal.shown, poker.analysis->holds.front().boxes));
    w.bestWin->setText(QStringLiteral("в среднем ") + NetWithPayoutText(value.best * bet, bet));
    w.chosenHold->setText(HoldText(deal.shown, held));
    w.chosenWin->setText(QStringLiteral("в среднем ") + NetWithPayoutText(value.chosen * bet, bet));
    // The cost is negated to read as a loss: 0.05 of a $200 bet is written "−$10,00". Once the
    // cards are drawn, the line below gives the same sum unsigned, as the price of the mistake.
    w.holdDifference->setText(value.isBest ? QStringLiteral("Лучший выбор")
                                           : QStringLiteral("Разница: ") + DollarText(-value.Cost() * bet));
    if (poker.drew) w.pokerCost->setText(CostText(value.isBest, value.Cost() * bet));
}

// The chart's line and hold, and against the exact holds whether it is an
// exception worth learning and what following the chart costs at the bet.
void Advisor::FillChart() {
    AdvisorWindow& w = *window_;
    const advice::PokerHandNow& poker = session_.Poker();
    // Without a chart its four lines stay as FillPoker cleared them. The deal is dereferenced
    // below with no check, so this must be called only when there is one.
    if (!poker.chart) return;
    const advice::ChartAdvice& chart = *poker.chart;
    w.chartLine->setText(QStringLiteral("Строка %1 — «").arg(chart.line) + QString::fromStdString(chart.name) +
                         QStringLiteral("»"));
    w.chartHold->setText(HoldText(poker.deal->shown, chart.hold));
    switch (chart.verdict) {
        case advice::ChartVerdict::kNotValued: break;
        case advice::ChartVerdict::kBest: w.chartVerdict->setText(QStringLiteral("Совпадает с лучшим выбором")); break;
        case advice::ChartVerdict::kAsGood:
            w.chartVerdict->setText(QStringLiteral("Стоит столько же, сколько лучший выбор"));
            break;
        case advice::ChartVerdict::kException: {
            w.chartVerdict->setText(QStringLiteral("Исключение: здесь лучше не по таблице"));
            // A chart cost of 0.002 at a $100 bet is $0,20 and is written as a sum; 0.00002 is a
            // fifth of a cent, which DollarText would round to "$0,00".
            const double dollars = chart.cost * static_cast<double>(poker.deal->bet);
            // Half a cent and more shows as a cent at least; less is still a loss, and said so.
            w.chartCost->setText(dollars < advice::kLeastCost ? QStringLiteral("По таблице потеряешь в среднем меньше цента")
                                                 : QStringLiteral("По таблице потеряешь в среднем ") + DollarText(dollars));
            break;
        }
    }
}

// ---- Black Jack -------------------------------------------------------------

void Advisor::BlackJackChanged() {
    FillBlackJack();
    ShowIconText();
}

// Everything is cleared and the action rows hidden before the state is read, since the actions
// offered may differ from one decision to the next. Each way out calls hideEmpty, so no blank line
// keeps its place.
void Advisor::FillBlackJack() {
    AdvisorWindow& w = *window_;
    const advice::BlackJackGameNow& game = session_.BlackJack();
    for (QLabel* label : {w.dealerCards, w.playerCards, w.blackJackTaken, w.blackJackCost, w.blackJackResult})
        label->clear();
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        w.actionNames[i]->clear();
        w.actionValues[i]->clear();
        w.actionNames[i]->setVisible(false);
        w.actionValues[i]->setVisible(false);
    }
    w.actionsCaption->setVisible(false);
    // Each line says what is on the table now, or nothing at all.
    const auto hideEmpty = [&w] {
        for (QLabel* label : {w.dealerCards, w.playerCards, w.blackJackTaken, w.blackJackCost, w.blackJackResult})
            label->setHidden(label->text().isEmpty());
    };
    const BlackJackSettlement* settled = game.settlement ? &*game.settlement : nullptr;
    const advice::BlackJackDecisionNow* latest = game.decisions.empty() ? nullptr : &game.decisions.back();
    if (latest == nullptr && settled == nullptr && !game.staked) {
        w.blackJackHeading->setText(QStringLiteral("Black Jack"));
        w.dealerCards->setText(QStringLiteral("Совет будет после раздачи"));
        hideEmpty();
        return;
    }
    // The settlement's bet comes before the last decision's, and the bare stake serves only while
    // neither exists.
    const TMoney bet = settled ? settled->bet : latest ? latest->point.bet : *game.staked;
    w.blackJackHeading->setText(QStringLiteral("Black Jack, ставка ") + WholeDollarText(bet));
    if (settled) {
        w.dealerCards->setText(HandText(QStringLiteral("Крупье: "), settled->dealer));
        w.playerCards->setText(HandText(QStringLiteral("Ты: "), settled->player));
        w.blackJackResult->setText(OutcomeText(*settled));
    } else if (latest) {
        // While a move is played out (the dealer's turn, a double's card) the
        // hands as the last decision had them stay in sight, until the
        // settlement tells them whole.
        w.dealerCards->setText(HandText(QStringLiteral("Крупье: "), {latest->point.dealer}));
        w.playerCards->setText(HandText(QStringLiteral("Ты: "), latest->point.player));
    }
    // Else the cards are being dealt: told at the first decision or the settlement.
    if (latest == nullptr) {
        hideEmpty();
        return;
    }

    // The values of the decision now (or the last of the game), the one taken in bold.
    if (latest->values) {
        const odds::Decision& d = *latest->values;
        for (const odds::ActionValue& a : d.actions) {
            // The action's number is the row, so an action keeps its place whatever the order of
            // d.actions. A value of −0.5 at a bet of $50 is written "−$25,00".
            const auto i = static_cast<std::size_t>(a.action);
            const bool taken = latest->taken && advice::EngineAction(*latest->taken) == a.action;
            w.actionNames[i]->setText((a.action == d.best ? QStringLiteral("★ ") : QString()) + ActionCaption(a.action));
            w.actionValues[i]->setText(NetText(a.value * latest->point.bet));
            for (QLabel* label : {w.actionNames[i], w.actionValues[i]}) {
                QFont font = label->font();
                font.setBold(taken);
                label->setFont(font);
                label->setVisible(true);
            }
        }
        w.actionsCaption->setText(latest->taken ? QStringLiteral("До твоего хода — в среднем:")
                                                : QStringLiteral("Если сейчас сыграть — в среднем:"));
        w.actionsCaption->setVisible(!d.actions.empty());
    } else if (!latest->taken) {
        // The first action's row is borrowed for the message, as the rows are all hidden at this
        // point. A move taken before its values came leaves them hidden.
        w.actionNames[0]->setText(latest->failed ? QStringLiteral("Это решение оценить не удалось")
                                                 : QStringLiteral("Считаю…"));
        w.actionNames[0]->setVisible(true);
        w.actionsCaption->setText(QStringLiteral("Если сейчас сыграть — в среднем:"));
        w.actionsCaption->setVisible(!latest->failed);
    }

    // What the last move taken cost: after a hit that one stays in sight at the next decision.
    for (auto it = game.decisions.rbegin(); it != game.decisions.rend(); ++it) {
        // Searched from the newest back: with a hit taken and the next decision still open, the
        // open one is passed over and the hit is shown. If that decision has no values, the move
        // is named without a cost.
        if (!it->taken) continue;
        w.blackJackTaken->setText(QStringLiteral("Твой ход: ") + ActionCaption(advice::EngineAction(*it->taken)));
        if (it->values)
            if (const std::optional<advice::ChoiceValue> value = advice::ValueAction(*it->values, *it->taken))
                w.blackJackCost->setText(CostText(value->isBest, value->Cost() * static_cast<double>(it->point.bet)));
        break;
    }
    hideEmpty();
}

}  // namespace zolvena::ui
