// The advisor beside the real window: what it says after a scripted deal,
// clicks and the draw, and at a Black Jack decision with a stacked shoe,
// against the engine's own figures worked out here for the same cards; and
// that it never takes the table's focus, keys or clicks.

#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <functional>
#include <tuple>

#include "chart_exceptions.h"
#include "refusing_engines.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"
#include "ui/advice_text.h"
#include "ui/advisor.h"
#include "ui/advisor_window.h"
#include "ui/card_image.h"
#include "ui/hints_setting.h"
#include "ui/up_down.h"
#include "ui/window_odds.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Cards by rank and suit, as the advisor names them: suits 1..4 are ♣ ♦ ♥ ♠.
constexpr TCardCode kJackSpades = 104, kJackHearts = 103, kTwoClubs = 11, kFiveDiamonds = 42, kNineHearts = 83;
constexpr TCardCode kThreeClubs = 21, kFourDiamonds = 32, kSevenHearts = 63, kEightSpades = 74, kQueenDiamonds = 112;

// Dollars as the advisor writes them, from a figure worked out here: in the
// Russian forms as Qt writes them, a decimal comma and the thousands apart by
// a no-break space, a true minus before the dollar sign.
QString Dollars(double amount) {
    const QString text = QStringLiteral("$") + QLocale(QLocale::Russian, QLocale::Russia).toString(std::abs(amount), 'f', 2);
    return amount < -0.005 ? QStringLiteral("−") + text : text;
}
// A value as the money changes by: signed, "+" too.
QString Net(double amount) { return amount >= 0.005 ? QStringLiteral("+") + Dollars(amount) : Dollars(amount); }
// Poker's, the payout beside: `payout` with the stake, at `bet`.
QString NetAndPayout(double payout, int bet) {
    return Net(payout - bet) + QStringLiteral(" (выплата\u00A0") + Dollars(payout) + QStringLiteral(")");
}

double HoldDollars(const odds::PokerHoldAnalysis& analysis, int boxes, int bet) {
    for (const odds::PokerHold& hold : analysis.holds)
        if (hold.boxes == boxes) return static_cast<double>(hold.payout) * bet / hold.draws;
    ADD_FAILURE() << "no hold " << boxes;
    return 0;
}

class AdvisorTest : public WindowTest {
protected:
    AdvisorTest() {
        ui::SaveHintsTicked(false);
        WritePlayers({{"Ann", 3000}});
    }
    ~AdvisorTest() override {
        window.reset();
        ui::SaveHintsTicked(false);
    }

    // Shown, with "Подсказки" ticked and the advisor done with what it had to work out.
    ui::Advisor& TickHints() {
        window->hintsAction->trigger();
        ui::Advisor* advisor = window->AdvisorOrNull();
        if (advisor == nullptr) throw std::logic_error("no advisor after the tick");
        Settle();
        return *advisor;
    }
    void Settle() { EXPECT_TRUE(WaitFor([this] { return !window->AdvisorOrNull()->Busy(); })); }
    ui::AdvisorWindow& Shown() { return window->AdvisorOrNull()->Window(); }

    static constexpr std::initializer_list<TCardCode> kJacksDeal = {
        kJackSpades, kJackHearts, kTwoClubs, kFiveDiamonds, kNineHearts,
        kThreeClubs, kFourDiamonds, kSevenHearts, kEightSpades, kQueenDiamonds};
    const odds::PokerHoldAnalysis jacks =
        odds::AnalysePokerHolds({kJackSpades, kJackHearts, kTwoClubs, kFiveDiamonds, kNineHearts});
};

TEST_F(AdvisorTest, PokerDealShowsTheBestHoldAndFollowsEveryClickAndTheDraw) {
    StartAs("Ann");
    TickHints();
    for (int press = 0; press < 5; ++press) window->UpDown1->Step(+1);  // the bet 150
    StackPokerDeal(kJacksDeal);
    window->Button1->click();
    ui::AdvisorWindow& a = Shown();
    EXPECT_EQ(a.pages->currentWidget(), a.pokerPage);
    EXPECT_EQ(a.pokerHeading->text(), QStringLiteral("Видеопокер, ставка $150"));
    EXPECT_EQ(a.bestHold->text(), QStringLiteral("Считаю…")) << "worked out aside, the deal never waits";
    Settle();

    // The engine, for the same five cards: the best hold and what it is worth at the bet.
    const odds::PokerHold& best = jacks.holds.front();
    ASSERT_EQ(best.boxes, 0b00011) << "the pair of jacks";
    const double bestDollars = HoldDollars(jacks, 0b00011, 150);
    EXPECT_EQ(a.bestHold->text(), QStringLiteral("Поменяй: 2♣ 5♦ 9♥, оставь: J♠ J♥"));
    EXPECT_EQ(a.bestWin->text(), QStringLiteral("в среднем ") + NetAndPayout(bestDollars, 150));
    // The chart says the same here.
    EXPECT_EQ(a.chartLine->text(), QStringLiteral("Строка 11 — «Старшая пара (валеты и выше)»"));
    EXPECT_EQ(a.chartHold->text(), a.bestHold->text());
    EXPECT_EQ(a.chartVerdict->text(), QStringLiteral("Совпадает с лучшим выбором"));
    EXPECT_TRUE(a.chartCost->text().isEmpty());

    // Nothing raised yet: all five held, which pays the jacks and nothing more.
    struct Step {
        int click;  // box clicked, 0 for none
        int held;
        const char* hold;
    };
    const Step steps[] = {
        {0, 0b11111, "Ничего не меняй"},
        {3, 0b11011, "Поменяй: 2♣, оставь: J♠ J♥ 5♦ 9♥"},
        {4, 0b10011, "Поменяй: 2♣ 5♦, оставь: J♠ J♥ 9♥"},
        {5, 0b00011, "Поменяй: 2♣ 5♦ 9♥, оставь: J♠ J♥"},
        {5, 0b10011, "Поменяй: 2♣ 5♦, оставь: J♠ J♥ 9♥"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.hold);
        if (step.click != 0) QTest::mouseClick(window->PokerImages[static_cast<std::size_t>(step.click - 1)], Qt::LeftButton);
        const double chosen = HoldDollars(jacks, step.held, 150);
        EXPECT_EQ(a.chosenHold->text(), QString::fromUtf8(step.hold));
        EXPECT_EQ(a.chosenWin->text(), QStringLiteral("в среднем ") + NetAndPayout(chosen, 150));
        EXPECT_EQ(a.holdDifference->text(), step.held == best.boxes ? QStringLiteral("Лучший выбор")
                                                                    : QStringLiteral("Разница: ") + Dollars(chosen - bestDollars));
        EXPECT_TRUE(a.pokerCost->text().isEmpty());
    }

    window->Button1->click();  // 2♣ and 5♦ changed for 3♣ and 4♦: the jacks pay
    EXPECT_EQ(a.chosenHold->text(), QStringLiteral("Поменяй: 2♣ 5♦, оставь: J♠ J♥ 9♥"));
    EXPECT_EQ(a.pokerResult->text(), QStringLiteral("Jacks or Better, выплата $150"));
    const double cost = bestDollars - HoldDollars(jacks, 0b10011, 150);
    ASSERT_GT(cost, 0.005);
    EXPECT_EQ(a.pokerCost->text(), QStringLiteral("Цена ошибки: ") + Dollars(cost));
}

// For a deal the chart plays worse than best play (found by the engine), the
// line is named with the cards, and once the holds are valued the advisor
// says it is an exception and what following the chart costs at the bet.
TEST_F(AdvisorTest, NamesTheChartsLineAndForAnExceptionWhatFollowingTheChartCosts) {
    const std::vector<ChartException> found = FindChartExceptions(1, 0.01);
    ASSERT_EQ(found.size(), 1u);
    const ChartException& e = found.front();
    StartAs("Ann");
    TickHints();
    for (int press = 0; press < 10; ++press) window->UpDown1->Step(+1);  // the bet 200
    StackPokerDeal(e.cards);
    window->Button1->click();
    ui::AdvisorWindow& a = Shown();
    ASSERT_EQ(a.pokerHeading->text(), QStringLiteral("Видеопокер, ставка $200"));
    const odds::PokerChart chart = odds::PokerStrategyChart();
    const QString line = QStringLiteral("Строка %1 — «").arg(e.choice.line) +
                         QString::fromStdString(odds::PokerPatternName(chart[static_cast<std::size_t>(e.choice.line - 1)])) +
                         QStringLiteral("»");
    const QString chartHold = ui::HoldText(e.Dealt(), e.choice.boxes);
    EXPECT_EQ(a.bestHold->text(), QStringLiteral("Считаю…"));
    EXPECT_EQ(a.chartLine->text(), line) << "the chart is applied at once, with no count to wait for";
    EXPECT_EQ(a.chartHold->text(), chartHold);
    EXPECT_TRUE(a.chartVerdict->text().isEmpty());
    Settle();

    EXPECT_EQ(a.chartLine->text(), line);
    EXPECT_EQ(a.chartHold->text(), chartHold);
    EXPECT_EQ(a.bestHold->text(), ui::HoldText(e.Dealt(), e.analysis.holds.front().boxes));
    EXPECT_NE(a.bestHold->text(), a.chartHold->text());
    EXPECT_EQ(a.chartVerdict->text(), QStringLiteral("Исключение: здесь лучше не по таблице"));
    const double cost = HoldDollars(e.analysis, e.analysis.holds.front().boxes, 200) -
                        HoldDollars(e.analysis, e.choice.boxes, 200);
    ASSERT_GE(cost, 2.0);
    EXPECT_EQ(a.chartCost->text(), QStringLiteral("По таблице потеряешь в среднем ") + Dollars(cost));

    // Following the chart is what the player chose: the cost after the draw is the same.
    for (int box = 1; box <= 5; ++box)
        if (!HasBox(e.choice.boxes, box)) QTest::mouseClick(window->PokerImages[static_cast<std::size_t>(box - 1)], Qt::LeftButton);
    EXPECT_EQ(a.chosenHold->text(), chartHold);
    window->Button1->click();
    EXPECT_EQ(a.pokerCost->text(), QStringLiteral("Цена ошибки: ") + Dollars(cost));
    EXPECT_EQ(a.chartCost->text(), QStringLiteral("По таблице потеряешь в среднем ") + Dollars(cost));
}

// The value of each allowed action in dollars at the bet, from the engine.
struct ActionRow {
    odds::Action action;
    const char* caption;
};
constexpr ActionRow kActionRows[] = {{odds::Action::Stand, "Хватит!"},
                                     {odds::Action::Hit, "Ещё карту"},
                                     {odds::Action::Double, "Удвоить"},
                                     {odds::Action::Surrender, "Сдаюсь"}};

void ExpectActions(ui::AdvisorWindow& a, const odds::Decision& d, int bet) {
    for (const ActionRow& row : kActionRows) {
        SCOPED_TRACE(row.caption);
        const auto i = static_cast<std::size_t>(row.action);
        const odds::ActionValue* value = nullptr;
        for (const odds::ActionValue& v : d.actions)
            if (v.action == row.action) value = &v;
        if (value == nullptr) {
            EXPECT_TRUE(a.actionNames[i]->isHidden()) << "an action not allowed now";
            continue;
        }
        EXPECT_FALSE(a.actionNames[i]->isHidden());
        EXPECT_EQ(a.actionNames[i]->text(),
                  (row.action == d.best ? QStringLiteral("★ ") : QString()) + QString::fromUtf8(row.caption));
        EXPECT_EQ(a.actionValues[i]->text(), Net(value->value * bet));
    }
}

double ValueOf(const odds::Decision& d, odds::Action action) {
    for (const odds::ActionValue& v : d.actions)
        if (v.action == action) return v.value;
    ADD_FAILURE() << "not allowed";
    return 0;
}

TEST_F(AdvisorTest, BlackJackDecisionsShowEveryAllowedActionAndWhatTheMoveTakenCost) {
    StartAs("Ann");
    ToBlackJack();
    TickHints();
    ui::AdvisorWindow& a = Shown();
    EXPECT_EQ(a.pages->currentWidget(), a.blackJackPage);

    // Ten and six against a ten; a three, then the dealer's eight.
    StackShoe({kTen, kTen + 1, kSix, kThree, kEight});
    window->Button2->click();
    Settle();
    EXPECT_EQ(a.blackJackHeading->text(), QStringLiteral("Black Jack, ставка $500"));
    EXPECT_EQ(a.dealerCards->text(), QStringLiteral("Крупье: 10♦ — 10"));
    EXPECT_EQ(a.playerCards->text(), QStringLiteral("Ты: 10♣ 6♣ — 16"));
    const odds::Decision first = odds::AnalyseDecision(10, {10, 6}, odds::Counts{});
    ASSERT_EQ(first.actions.size(), 4u);
    ExpectActions(a, first, 500);

    window->Button5->click();  // a hit, to 19
    Settle();
    EXPECT_EQ(a.playerCards->text(), QStringLiteral("Ты: 10♣ 6♣ 3♣ — 19"));
    const odds::Decision later = odds::AnalyseDecision(10, {10, 6, 3}, odds::Counts{});
    ASSERT_EQ(later.actions.size(), 2u);
    ExpectActions(a, later, 500);
    // the hit's cost stays in sight until the next move
    EXPECT_EQ(a.blackJackTaken->text(), QStringLiteral("Твой ход: Ещё карту"));
    const double hitCost = (ValueOf(first, first.best) - ValueOf(first, odds::Action::Hit)) * 500;
    EXPECT_EQ(a.blackJackCost->text(), first.best == odds::Action::Hit ? QStringLiteral("Лучший выбор")
                                                                       : QStringLiteral("Цена ошибки: ") + Dollars(hitCost));

    window->Button6->click();  // 19 against 18: won
    EXPECT_EQ(a.blackJackTaken->text(), QStringLiteral("Твой ход: Хватит!"));
    EXPECT_EQ(a.blackJackCost->text(), later.best == odds::Action::Stand ? QStringLiteral("Лучший выбор")
                                                                         : QStringLiteral("Цена ошибки: ") +
                                                                               Dollars((ValueOf(later, later.best) -
                                                                                        ValueOf(later, odds::Action::Stand)) * 500));
    EXPECT_EQ(a.dealerCards->text(), QStringLiteral("Крупье: 10♦ 8♣ — 18"));
    EXPECT_EQ(a.blackJackResult->text(), QStringLiteral("Итог: выигрыш, выплата $1\u00A0000"));
}

// What the advisor's Black Jack page shows at one moment: each line's text, or
// nothing for a hidden one.
struct BlackJackLines {
    QString dealer, player, caption;
    bool operator==(const BlackJackLines&) const = default;
    friend void PrintTo(const BlackJackLines& l, std::ostream* out) {
        *out << '{' << l.dealer.toStdString() << " | " << l.player.toStdString() << " | " << l.caption.toStdString() << '}';
    }
};
BlackJackLines LinesOf(const ui::AdvisorWindow& a) {
    const auto shown = [](const QLabel* label) { return label->isHidden() ? QString() : label->text(); };
    return {shown(a.dealerCards), shown(a.playerCards), shown(a.actionsCaption)};
}

// While the dealer draws and the banner stands, and while the next game is
// dealt, the hands are not those of the last decision: those lines go, and
// come back told by the settlement. A dealt black jack has no decision, so
// nothing stands over the actions.
TEST_F(AdvisorTest, EveryBlackJackLineTellsTheTableNowOrIsHidden) {
    StartAs("Ann");
    ToBlackJack();
    TickHints();
    ui::AdvisorWindow& a = Shown();
    std::vector<BlackJackLines> seen;  // at every pump the banner stood, or the deal ran
    bool dealing = false;
    PumpProbe probe([&](int) {
        if (dealing || window->Panel3->isVisible()) seen.push_back(LinesOf(a));
    });
    probe.Start();

    // 10♣ 9♣ against 3♦, standing; the dealer draws 5♣ and 10♥ to 18.
    StackShoe({kTen, kThree + 1, kNine, kFive, kTen + 2});
    window->Button2->click();
    Settle();
    const BlackJackLines deciding{QStringLiteral("Крупье: 3♦ — 3"), QStringLiteral("Ты: 10♣ 9♣ — 19"),
                                  QStringLiteral("Если сейчас сыграть — в среднем:")};
    EXPECT_EQ(LinesOf(a), deciding);
    seen.clear();
    window->Button6->click();
    ASSERT_FALSE(seen.empty()) << "the banner was never seen";
    // While the dealer plays and the banner stands, the hands as the stand left them.
    for (const BlackJackLines& lines : seen) {
        EXPECT_EQ(lines, (BlackJackLines{QStringLiteral("Крупье: 3♦ — 3"), QStringLiteral("Ты: 10♣ 9♣ — 19"),
                                         QStringLiteral("До твоего хода — в среднем:")}));
    }
    EXPECT_EQ(LinesOf(a), (BlackJackLines{QStringLiteral("Крупье: 3♦ 5♣ 10♥ — 18"), QStringLiteral("Ты: 10♣ 9♣ — 19"),
                                          QStringLiteral("До твоего хода — в среднем:")}));

    // A♣ K♣ against 10♦, which takes its one card more, 5♣.
    StackShoe({kAce, kTen + 1, kKing, kFive});
    seen.clear();
    dealing = true;
    window->Button2->click();
    dealing = false;
    ASSERT_FALSE(seen.empty());
    for (const BlackJackLines& lines : seen) EXPECT_EQ(lines, BlackJackLines{});
    EXPECT_EQ(a.blackJackHeading->text(), QStringLiteral("Black Jack, ставка $500"));
    EXPECT_EQ(LinesOf(a), (BlackJackLines{QStringLiteral("Крупье: 10♦ 5♣ — 15"), QStringLiteral("Ты: A♣ K♣ — мягкие 21"), {}}));
    for (std::size_t i = 0; i < a.actionNames.size(); ++i) EXPECT_TRUE(a.actionNames[i]->isHidden()) << i;
    EXPECT_TRUE(a.blackJackTaken->isHidden());
    EXPECT_TRUE(a.blackJackCost->isHidden());
    EXPECT_EQ(a.blackJackResult->text(), QStringLiteral("Итог: Black Jack, выплата $1\u00A0250"));
    EXPECT_FALSE(a.blackJackResult->isHidden());
}

// Another player sits down: the last player's hand and game are not shown as theirs.
TEST_F(AdvisorTest, AnotherPlayerSeesNoneOfTheLastPlayersHandOrGame) {
    WritePlayers({{"Ann", 3000}, {"Bob", 700}});
    StartAs("Ann");
    TickHints();
    ui::AdvisorWindow& a = Shown();
    window->Button1->click();
    window->Button1->click();
    Settle();
    ASSERT_FALSE(a.pokerResult->text().isEmpty()) << "Ann's hand, paid";
    ToBlackJack();
    StackShoe({kTen, kThree + 1, kNine, kFive, kTen + 2});
    window->Button2->click();
    window->Button6->click();
    ASSERT_FALSE(a.blackJackResult->text().isEmpty()) << "Ann's game, settled";
    Expect(TypeAndOk(QStringLiteral("Bob")));
    window->N4->trigger();
    ASSERT_EQ(window->windowTitle(), QStringLiteral("Zolvena! Player Name: Bob"));
    EXPECT_EQ(a.blackJackHeading->text(), QStringLiteral("Black Jack"));
    EXPECT_EQ(a.dealerCards->text(), QStringLiteral("Совет будет после раздачи"));
    EXPECT_TRUE(a.blackJackResult->text().isEmpty());
    EXPECT_EQ(a.pokerHeading->text(), QStringLiteral("Видеопокер"));
    EXPECT_TRUE(a.pokerResult->text().isEmpty());
    EXPECT_EQ(a.bestHold->text(), QStringLiteral("Совет будет после раздачи"));
}

// $800 less the stake of $500 leaves too little to double seven and four
// against a six, where a double would be best: it is neither offered nor starred.
TEST_F(AdvisorTest, ADoubleTheMoneyCannotCoverIsNotOffered) {
    WritePlayers({{"Bea", 800}});
    StartAs("Bea");
    ToBlackJack();
    TickHints();
    ui::AdvisorWindow& a = Shown();
    StackShoe({kSeven, kSix, kFour});
    window->Button2->click();
    Settle();
    ASSERT_EQ(odds::AnalyseDecision(6, {7, 4}, odds::Counts{}).best, odds::Action::Double);
    const odds::Decision without = odds::AnalyseDecision(6, {7, 4}, odds::Counts{}, odds::FullShoe(), false);
    ASSERT_EQ(without.actions.size(), 3u);
    ExpectActions(a, without, 500);
    EXPECT_EQ(without.best, odds::Action::Hit);
}

TEST_F(AdvisorTest, SeenCardsOfEarlierGamesCountInTheNextDecision) {
    StartAs("Ann");
    ToBlackJack();
    TickHints();
    StackShoe({kTen, kSeven, kNine, kTen + 1, kTwo, kThree, kFour});
    window->Button2->click();
    window->Button6->click();  // 19 against 7 and 10
    window->Button2->click();  // 2 and 4 against a 3
    Settle();
    odds::Counts otherSeen{};
    for (const int value : {10, 7, 9, 10}) ++otherSeen[static_cast<std::size_t>(value - 1)];
    ExpectActions(Shown(), odds::AnalyseDecision(3, {2, 4}, otherSeen), 500);
}

TEST_F(AdvisorTest, NeverTheActiveWindowAndTheTableKeepsItsKeysAndClicks) {
    StartAs("Ann");
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    TickHints();
    ui::AdvisorWindow& a = Shown();
    ASSERT_TRUE(a.isVisible());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Советник"));
    EXPECT_TRUE(a.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(a.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(a.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(a.frameGeometry().intersects(window->frameGeometry())) << "over the table";
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(QGuiApplication::focusWindow(), window->windowHandle());

    // Enter deals and a click raises a card, as with no advisor at all.
    StackPokerDeal(kJacksDeal);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(window->State().PokerDrawPending, 1);
    Settle();
    QTest::mouseClick(&a, Qt::LeftButton);  // a click on the advisor itself
    QTest::mouseClick(window->PokerImages[2], Qt::LeftButton);
    EXPECT_EQ(window->PokerImages[2]->y(), 276);
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(QGuiApplication::focusWindow(), window->windowHandle()) << "where the keyboard goes";
    EXPECT_EQ(a.chosenHold->text(), QStringLiteral("Поменяй: 2♣, оставь: J♠ J♥ 5♦ 9♥"));
}

TEST_F(AdvisorTest, FollowsTheTableShownAndUntickingHidesIt) {
    StartAs("Ann");
    ui::Advisor& advisor = TickHints();
    ui::AdvisorWindow& a = advisor.Window();
    EXPECT_EQ(a.pages->currentWidget(), a.pokerPage);
    window->BlackJack1->trigger();
    EXPECT_EQ(a.pages->currentWidget(), a.blackJackPage);
    window->N2->trigger();
    EXPECT_EQ(a.pages->currentWidget(), a.pokerPage);

    window->hintsAction->trigger();
    EXPECT_FALSE(a.isVisible());
    StackPokerDeal(kJacksDeal);
    window->Button1->click();  // dealt while hidden
    window->hintsAction->trigger();
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(&window->AdvisorOrNull()->Window(), &a) << "the same advisor, not a new one";
    Settle();
    EXPECT_EQ(a.bestHold->text(), QStringLiteral("Поменяй: 2♣ 5♦ 9♥, оставь: J♠ J♥"));

    // It goes where the table goes.
    const QPoint beside = a.pos() - window->frameGeometry().topLeft();
    window->move(window->pos() + QPoint(-40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(a.pos() - window->frameGeometry().topLeft(), beside);
    EXPECT_EQ(a.y(), window->frameGeometry().top());
}

// The tick and the window always agree: closed by its own ×, the advisor is
// unticked and saved so, and the next click brings it back. Closed as the
// program ends, after the table, it stays ticked for the next run.
TEST_F(AdvisorTest, ClosedByItsOwnCrossItIsUntickedAndSavedSo) {
    StartAs("Ann");
    TickHints();
    ui::AdvisorWindow& a = Shown();
    ASSERT_TRUE(ui::HintsTicked());
    EXPECT_TRUE(a.close());
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(window->hintsAction->isChecked());
    EXPECT_FALSE(ui::HintsTicked());

    window->hintsAction->trigger();
    EXPECT_TRUE(window->hintsAction->isChecked());
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(ui::HintsTicked());

    window->close();
    a.close();
    EXPECT_TRUE(window->hintsAction->isChecked());
    EXPECT_TRUE(ui::HintsTicked());
}

TEST_F(AdvisorTest, TickedInTheMiddleOfAHandOrAGameItShowsWhatIsOnTheTable) {
    StartAs("Ann");
    StackPokerDeal(kJacksDeal);
    window->Button1->click();
    QTest::mouseClick(window->PokerImages[4], Qt::LeftButton);
    ToBlackJack();
    StackShoe({kTen, kTen + 1, kSix});
    window->Button2->click();

    TickHints();
    ui::AdvisorWindow& a = Shown();
    EXPECT_EQ(a.pages->currentWidget(), a.blackJackPage);
    ExpectActions(a, odds::AnalyseDecision(10, {10, 6}, odds::Counts{}), 500);
    EXPECT_EQ(a.bestHold->text(), QStringLiteral("Поменяй: 2♣ 5♦ 9♥, оставь: J♠ J♥"));
    EXPECT_EQ(a.chosenHold->text(), QStringLiteral("Поменяй: 9♥, оставь: J♠ J♥ 2♣ 5♦"));
}

TEST(AdvisorPosition, StandsBesideTheTableWhereTheScreenHasRoomAndNeverOverIt) {
    const QSize advisor(196, 470);
    struct Case {
        const char* name;
        QRect table;
        QRect screen;
        QPoint expected;
    };
    const Case cases[] = {
        {"room on the right", {100, 50, 626, 470}, {0, 0, 1280, 1024}, {100 + 626 + 6, 50}},
        {"only just room on the right", {0, 0, 626, 470}, {0, 0, 626 + 6 + 196, 600}, {632, 0}},
        {"no room right, room left", {600, 10, 626, 470}, {0, 0, 1280, 1024}, {600 - 6 - 196, 10}},
        {"room on neither side: right all the same", {100, 0, 626, 470}, {0, 0, 800, 600}, {732, 0}},
        {"on a second screen, no room right", {1600, 40, 626, 470}, {1280, 0, 1024, 768}, {1600 - 6 - 196, 40}},
        {"on a second screen, no room left", {1290, 40, 626, 470}, {1280, 0, 700, 768}, {1290 + 626 + 6, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = ui::AdvisorPosition(c.table, advisor, c.screen);
        EXPECT_EQ(at, c.expected);
        EXPECT_FALSE(QRect(at, advisor).intersects(c.table));
    }
}

TEST(AdviceText, DollarsPercentsCardsAndHoldsAsTheAdditionsWriteThem) {
    const std::pair<double, const char*> dollars[] = {
        {123.4, "$123,40"},  {-12.4, "−$12,40"},     {0.0, "$0,00"},      {-0.004, "$0,00"},
        {-0.005, "−$0,01"},  {0.125, "$0,13"},       {1999.995, "$2\u00A0000,00"}, {50000.0, "$50\u00A0000,00"},
        {-1234.5, "−$1\u00A0234,50"},
    };
    for (const auto& [amount, text] : dollars) EXPECT_EQ(ui::DollarText(amount), QString::fromUtf8(text)) << amount;
    const std::pair<std::int64_t, const char*> whole[] = {
        {150, "$150"}, {999, "$999"}, {10000, "$10\u00A0000"}, {-35, "−$35"}, {2147483647, "$2\u00A0147\u00A0483\u00A0647"}};
    for (const auto& [amount, text] : whole) EXPECT_EQ(ui::WholeDollarText(amount), QString::fromUtf8(text)) << amount;
    const std::tuple<double, int, const char*> percents[] = {
        {0.934431, 4, "93,4431\u00A0%"}, {-0.003874, 4, "−0,3874\u00A0%"}, {0.0000248, 5, "0,00248\u00A0%"}};
    for (const auto& [fraction, places, text] : percents)
        EXPECT_EQ(ui::PercentageText(fraction, places), QString::fromUtf8(text)) << fraction;

    const std::pair<TCardCode, const char*> cards[] = {{11, "2♣"}, {92, "10♦"}, {103, "J♥"}, {134, "A♠"}, {0, "?"}};
    for (const auto& [code, text] : cards) EXPECT_EQ(ui::CardName(code), QString::fromUtf8(text)) << int(code);

    const std::array<TCardCode, 5> shown = {134, 92, 11, 103, 121};
    const std::pair<int, const char*> holds[] = {
        {0b00000, "Поменяй все"},
        {0b11111, "Ничего не меняй"},
        {0b01001, "Поменяй: 10♦ 2♣ K♣, оставь: A♠ J♥"},
        {0b00010, "Поменяй: A♠ 2♣ J♥ K♣, оставь: 10♦"},
        {0b11110, "Поменяй: A♠, оставь: 10♦ 2♣ J♥ K♣"}};
    for (const auto& [boxes, text] : holds)
        EXPECT_EQ(ui::HoldText(shown, static_cast<PokerBoxes>(boxes)), QString::fromUtf8(text)) << boxes;
}


// A deal or a decision the odds cannot value (the engine throws, or has
// nothing) is said to be so, never "Считаю…" for ever; the chart's line,
// which needs no odds, is still there.
TEST_F(AdvisorTest, ADealOrDecisionTheOddsCannotValueIsSaidToBeSo) {
    StartAs("Ann");
    for (const RefusingEngines::Fails fails : {RefusingEngines::Fails::kThrows, RefusingEngines::Fails::kNothing}) {
        SCOPED_TRACE(fails == RefusingEngines::Fails::kThrows ? "throws" : "nothing");
        RefusingEngines engines(fails);
        ui::WindowOdds odds(1, engines.Engines());
        const LetGoAtEnd letGo{engines};
        advice::DecisionSession session([&]() -> advice::OddsService& { return odds.Service(); });
        ui::Advisor advisor(*window, *window->Panel2, session);
        advisor.SetShown(true);
        ui::AdvisorWindow& a = advisor.Window();

        session.PokerDealt({{kJackSpades, kJackHearts, kTwoClubs, kFiveDiamonds, kNineHearts}, "Jacks or Better", 0, 100,
                            2900});
        EXPECT_EQ(a.bestHold->text(), QStringLiteral("Считаю…"));
        engines.LetGo();
        ASSERT_TRUE(WaitFor([&] { return !advisor.Busy(); }));
        EXPECT_EQ(a.bestHold->text(), QStringLiteral("Эту раздачу оценить не удалось"));
        EXPECT_EQ(a.bestWin->text(), QString());
        EXPECT_EQ(a.chosenWin->text(), QString());
        EXPECT_FALSE(a.chartLine->text().isEmpty());

        BlackJackDecisionPoint point;
        point.dealer = kTen;
        point.player = {kNine, kSeven};
        point.seen = {kNine, kTen, kSeven};
        point.first = true;
        point.canDouble = true;
        point.bet = 500;
        session.BlackJackStaked(500, 2400, false);
        session.BlackJackDecision(point);
        ASSERT_TRUE(WaitFor([&] { return !advisor.Busy(); }));
        EXPECT_EQ(a.actionNames[0]->text(), QStringLiteral("Это решение оценить не удалось"));
        EXPECT_FALSE(a.actionNames[0]->isHidden());
        EXPECT_TRUE(a.actionValues[0]->text().isEmpty());
        EXPECT_TRUE(a.actionsCaption->isHidden());
    }
}

}  // namespace
}  // namespace zolvena::testing
