#include "advisor.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QLabel>
#include <QStackedWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <array>

#include "odds/blackjack_shoe.h"
#include "odds/poker_draws.h"
#include "ui/advice_text.h"
#include "ui/advisor_window.h"

namespace zolvena::ui {

namespace {

constexpr std::array<odds::Action, 4> kActions = {odds::Action::Stand, odds::Action::Hit, odds::Action::Double,
                                                  odds::Action::Surrender};

const odds::PokerHold* HoldOf(const odds::PokerHoldAnalysis& analysis, PokerBoxes held) {
    for (const odds::PokerHold& hold : analysis.holds)
        if (hold.boxes == (held & kAllPokerBoxes)) return &hold;
    return nullptr;
}

// The hold's expected payout at the bet, in dollars.
double Dollars(const odds::PokerHold& hold, TMoney bet) {
    return static_cast<double>(hold.payout) * bet / static_cast<double>(hold.draws);
}

bool SameValue(const odds::PokerHold& a, const odds::PokerHold& b) {
    return static_cast<odds::UInt128>(a.payout) * b.draws == static_cast<odds::UInt128>(b.payout) * a.draws;
}

// What a choice cost against the best one, or that it was the best.
QString CostText(bool best, double cost) {
    return best ? QStringLiteral("Лучший выбор") : QStringLiteral("Ошибка: ") + DollarText(-cost);
}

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

QString OutcomeText(const BlackJackSettlement& s) {
    const QString paid = QStringLiteral(", выплата ") + QString::fromStdString(FormatMoney(SaturateMoney(s.paid)));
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

odds::Action EngineAction(BlackJackAction action) {
    switch (action) {
        case BlackJackAction::Hit: return odds::Action::Hit;
        case BlackJackAction::Stand: return odds::Action::Stand;
        case BlackJackAction::Double: return odds::Action::Double;
        case BlackJackAction::Surrender: return odds::Action::Surrender;
    }
    return odds::Action::Stand;
}

DecisionCards DecisionCardsOf(const BlackJackDecisionPoint& point) {
    DecisionCards cards;
    for (TCardCode code : point.seen) ++cards.otherSeen[static_cast<std::size_t>(odds::ValueOf(code) - 1)];
    auto takeOut = [&](TCardCode code) {
        const auto k = static_cast<std::size_t>(odds::ValueOf(code) - 1);
        if (cards.otherSeen[k] > 0)
            --cards.otherSeen[k];
        else
            ++cards.shoe[k];  // dealt before the refill
    };
    cards.dealer = odds::ValueOf(point.dealer);
    cards.doubleAllowed = point.canDouble;
    takeOut(point.dealer);
    for (TCardCode code : point.player) {
        cards.player.push_back(odds::ValueOf(code));
        takeOut(code);
    }
    return cards;
}

Advisor::Advisor(QWidget& table, QWidget& blackJackTable)
    : table_(table), blackJackTable_(blackJackTable), window_(std::make_unique<AdvisorWindow>(table)) {
    table_.installEventFilter(this);
    blackJackTable_.installEventFilter(this);
    // The shared draw table takes tens of milliseconds: build it now, aside.
    RunInBackground<bool>(
        [] {
            odds::PokerDrawTable::FullDeck();
            return true;
        },
        [this](bool) {
            drawTableReady_ = true;
            AnalysePoker();
        });
    ShowTable();
    ShowPoker();
    ShowBlackJack();
}

Advisor::~Advisor() {
    table_.removeEventFilter(this);
    blackJackTable_.removeEventFilter(this);
}

template <class Result>
void Advisor::RunInBackground(std::function<Result()> work, std::function<void(Result)> done) {
    // The watcher lives here, on the interface thread: its finished() comes
    // as a queued call, and never once the advisor is gone.
    auto* watcher = new QFutureWatcher<Result>(this);
    ++pending_;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
        --pending_;
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void Advisor::SetShown(bool shown) {
    shown_ = shown;
    if (!shown) {
        window_->hide();
        return;
    }
    AnalyseDecisions();  // what came while it was hidden
    ShowTable();
    window_->Place();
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
                window_->hide();
                break;
            default:
                break;
        }
    } else if (watched == &blackJackTable_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        ShowTable();
    }
    return QObject::eventFilter(watched, event);
}

void Advisor::ShowTable() {
    if (blackJackTable_.isHidden())
        window_->ShowPokerPage();
    else
        window_->ShowBlackJackPage();
    ShowIconText();
}

// The advice of the table shown in one line, as the window's icon text: what
// a task bar shows, and what can be read from outside the program.
void Advisor::ShowIconText() {
    QString advice;
    if (window_->pages->currentWidget() == window_->pokerPage) {
        if (poker_.analysis) advice = window_->bestHold->text();
    } else if (!game_.decisions.empty() && game_.decisions.back().values) {
        advice = ActionCaption(game_.decisions.back().values->best);
    }
    window_->setWindowIconText(advice);
}

// ---- poker ----------------------------------------------------------------

void Advisor::PokerDealt(const PokerDeal& deal) {
    poker_ = {};
    poker_.deal = deal;
    poker_.raised = deal.raised;
    AnalysePoker();
}

void Advisor::PokerRaisedChanged(PokerBoxes raised) {
    if (!poker_.deal || poker_.drew) return;  // the deal tells its own; the draw has decided
    poker_.raised = raised;
    ShowPoker();
}

void Advisor::PokerDrew(PokerBoxes held) {
    poker_.drew = held;
    ShowPoker();
}

void Advisor::PokerPaid(const PokerPayment& payment) {
    poker_.payment = payment;
    ShowPoker();
}

void Advisor::PokerVoided(TMoney) {
    poker_ = {};
    ShowPoker();
}

// The 32 holds take microseconds once the draw table is built: only that is
// waited for aside.
void Advisor::AnalysePoker() {
    if (drawTableReady_ && poker_.deal && !poker_.analysis) poker_.analysis = odds::AnalysePokerHolds(poker_.deal->shown);
    ShowPoker();
}

void Advisor::ShowPoker() {
    FillPoker();
    ShowIconText();
}

void Advisor::FillPoker() {
    AdvisorWindow& w = *window_;
    for (QLabel* label : {w.bestHold, w.bestWin, w.chosenHold, w.chosenWin, w.holdDifference, w.pokerResult, w.pokerCost})
        label->clear();
    if (poker_.payment)
        w.pokerResult->setText(QString::fromUtf8(poker_.payment->combination.data(),
                                                 static_cast<qsizetype>(poker_.payment->combination.size())) +
                               QStringLiteral(", выплата ") +
                               QString::fromStdString(FormatMoney(SaturateMoney(poker_.payment->paid))));
    if (!poker_.deal) {
        w.pokerHeading->setText(QStringLiteral("Видеопокер"));
        if (!poker_.payment) w.bestHold->setText(QStringLiteral("Совет будет после раздачи"));
        return;
    }
    const PokerDeal& deal = *poker_.deal;
    w.pokerHeading->setText(QStringLiteral("Видеопокер, ставка ") + QString::fromStdString(FormatMoney(deal.bet)));
    if (!poker_.analysis) {
        w.bestHold->setText(QStringLiteral("Считаю…"));
        return;
    }
    const odds::PokerHold& best = poker_.analysis->holds.front();
    const PokerBoxes held = poker_.drew ? *poker_.drew : static_cast<PokerBoxes>(~poker_.raised & kAllPokerBoxes);
    const odds::PokerHold& chosen = *HoldOf(*poker_.analysis, held);
    const bool isBest = SameValue(chosen, best);
    const double cost = Dollars(best, deal.bet) - Dollars(chosen, deal.bet);
    w.bestHold->setText(HoldText(deal.shown, best.boxes));
    w.bestWin->setText(QStringLiteral("в среднем ") + DollarText(Dollars(best, deal.bet)));
    w.chosenHold->setText(HoldText(deal.shown, held));
    w.chosenWin->setText(QStringLiteral("в среднем ") + DollarText(Dollars(chosen, deal.bet)));
    w.holdDifference->setText(isBest ? QStringLiteral("Лучший выбор") : QStringLiteral("Разница: ") + DollarText(-cost));
    if (poker_.drew) w.pokerCost->setText(CostText(isBest, cost));
}

// ---- Black Jack -------------------------------------------------------------

void Advisor::BlackJackDecision(const BlackJackDecisionPoint& point) {
    if (game_.settlement) game_ = {};
    DecisionState decision;
    decision.id = ++decisions_;
    decision.point = point;
    game_.decisions.push_back(std::move(decision));
    AnalyseDecisions();
}

void Advisor::BlackJackActed(BlackJackAction action) {
    if (game_.decisions.empty() || game_.decisions.back().taken) return;
    game_.decisions.back().taken = action;
    ShowBlackJack();
}

void Advisor::BlackJackSettled(const BlackJackSettlement& settlement) {
    if (game_.settlement) game_ = {};  // a game settled before any decision
    game_.settlement = settlement;
    ShowBlackJack();
}

void Advisor::AnalyseDecisions() {
    for (DecisionState& state : game_.decisions) {
        if (!shown_ || state.values || state.pending || state.failed) continue;
        state.pending = true;
        const int id = state.id;
        const DecisionCards cards = DecisionCardsOf(state.point);
        RunInBackground<std::optional<odds::Decision>>(
            [cards]() -> std::optional<odds::Decision> {
                try {
                    return odds::AnalyseDecision(cards.dealer, cards.player, cards.otherSeen, cards.shoe,
                                                 cards.doubleAllowed);
                } catch (const std::exception&) {
                    return std::nullopt;  // a hand the engine has no decision for
                }
            },
            [this, id](std::optional<odds::Decision> values) {
                for (DecisionState& done : game_.decisions) {
                    if (done.id != id) continue;
                    done.pending = false;
                    done.failed = !values;
                    done.values = std::move(values);
                    ShowBlackJack();
                }
            });
    }
    ShowBlackJack();
}

void Advisor::ShowBlackJack() {
    FillBlackJack();
    ShowIconText();
}

void Advisor::FillBlackJack() {
    AdvisorWindow& w = *window_;
    for (QLabel* label : {w.dealerCards, w.playerCards, w.blackJackTaken, w.blackJackCost, w.blackJackResult})
        label->clear();
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        w.actionNames[i]->clear();
        w.actionValues[i]->clear();
        w.actionNames[i]->setVisible(false);
        w.actionValues[i]->setVisible(false);
    }
    const BlackJackSettlement* settled = game_.settlement ? &*game_.settlement : nullptr;
    const DecisionState* latest = game_.decisions.empty() ? nullptr : &game_.decisions.back();
    if (latest == nullptr && settled == nullptr) {
        w.blackJackHeading->setText(QStringLiteral("Black Jack"));
        w.dealerCards->setText(QStringLiteral("Совет будет после раздачи"));
        return;
    }
    const TMoney bet = settled ? settled->bet : latest->point.bet;
    w.blackJackHeading->setText(QStringLiteral("Black Jack, ставка ") + QString::fromStdString(FormatMoney(bet)));
    if (settled) {
        w.dealerCards->setText(HandText(QStringLiteral("Крупье: "), settled->dealer));
        w.playerCards->setText(HandText(QStringLiteral("Ты: "), settled->player));
        w.blackJackResult->setText(OutcomeText(*settled));
    } else {
        w.dealerCards->setText(HandText(QStringLiteral("Крупье: "), {latest->point.dealer}));
        w.playerCards->setText(HandText(QStringLiteral("Ты: "), latest->point.player));
    }
    if (latest == nullptr) return;

    // The values of the decision now (or the last of the game), the one taken in bold.
    if (latest->values) {
        const odds::Decision& d = *latest->values;
        for (const odds::ActionValue& a : d.actions) {
            const auto i = static_cast<std::size_t>(a.action);
            const bool taken = latest->taken && EngineAction(*latest->taken) == a.action;
            w.actionNames[i]->setText((a.action == d.best ? QStringLiteral("★ ") : QString()) + ActionCaption(a.action));
            w.actionValues[i]->setText(DollarText(a.value * latest->point.bet));
            for (QLabel* label : {w.actionNames[i], w.actionValues[i]}) {
                QFont font = label->font();
                font.setBold(taken);
                label->setFont(font);
                label->setVisible(true);
            }
        }
    } else if (!latest->failed) {
        w.actionNames[0]->setText(QStringLiteral("Считаю…"));
        w.actionNames[0]->setVisible(true);
    }

    // What the last move taken cost: after a hit that one stays in sight at the next decision.
    for (auto it = game_.decisions.rbegin(); it != game_.decisions.rend(); ++it) {
        if (!it->taken) continue;
        const odds::Action taken = EngineAction(*it->taken);
        w.blackJackTaken->setText(QStringLiteral("Твой ход: ") + ActionCaption(taken));
        if (it->values) {
            double best = 0;
            double chosen = 0;
            for (const odds::ActionValue& a : it->values->actions) {
                if (a.action == it->values->best) best = a.value;
                if (a.action == taken) chosen = a.value;
            }
            w.blackJackCost->setText(CostText(chosen >= best, (best - chosen) * it->point.bet));
        }
        break;
    }
}

}  // namespace zolvena::ui
