// "Шансы игры…": made at the first asking, worked out in the background,
// and showing the engine's own figures of both games.

#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTableWidget>
#include <QThread>
#include <cmath>
#include <map>
#include <set>

#include "odds/blackjack_game.h"
#include "odds/poker_classify.h"
#include "odds/poker_draws.h"
#include "odds/poker_game.h"
#include "odds/poker_strategy.h"
#include "ui/beside_table.h"
#include "ui/odds_window.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// "93,4431 % = …" or "−0,3874 %": the percentage it starts with, written in
// the added windows' style (a decimal comma, `places` decimals, a no-break
// space apart and before "%", a true minus).
double LeadingPercent(const QString& text, int places) {
    // Only the start is anchored, so whatever follows the first percent sign is ignored. The
    // number must have exactly `places` decimals: "93,4431 %" matches with 4 and fails with 5, so
    // a wrong precision fails the test as well as a wrong value.
    const QRegularExpression form(QStringLiteral("^(−?)(\\d{1,3}(?:\u00A0\\d{3})*),(\\d{%1})\u00A0%").arg(places));
    const QRegularExpressionMatch match = form.match(text);
    EXPECT_TRUE(match.hasMatch()) << text.toStdString();
    // The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
    // The NaN makes the caller's comparison fail too, since no NaN is near, above or below
    // anything.
    if (!match.hasMatch()) return std::nan("");
    const QString number = match.captured(2).remove(QChar(0x00A0)) + QLatin1Char('.') + match.captured(3);
    bool ok = false;
    const double value = number.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return match.captured(1).isEmpty() ? value : -value;
}

// Numerator and denominator in full, with no rounding. Tests compare it with the end of a label,
// so the window must write the fraction digit for digit as the engine gives it, on top of showing
// a percentage near enough.
QString ExactText(const odds::PokerFraction& f) {
    return QString::fromStdString(odds::ToDecimalString(f.Numerator()) + "/" + odds::ToDecimalString(f.Denominator()));
}

class OddsWindowTest : public WindowTest {
protected:
    OddsWindowTest() { WritePlayers({{"Ann", 3000}}); }

    // Triggers the menu action and keeps the event loop turning until the figures are in or a
    // minute has passed. It returns the window in either case, so each test asserts Ready() itself
    // before reading any figure.
    ui::OddsWindow& OpenAndWait() {
        window->oddsAction->trigger();
        ui::OddsWindow* odds = window->OddsOrNull();
        // A function returning a reference cannot use ASSERT, so an exception ends the test here
        // instead of a null pointer being followed.
        if (odds == nullptr) throw std::logic_error("no odds window");
        QElapsedTimer clock;
        clock.start();
        while (!odds->Ready() && clock.elapsed() < 60000) {
            // This thread has to go on handling events while it waits, or whatever reaches the
            // window through the event loop would never arrive. The short sleep after it keeps the
            // wait from spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return *odds;
    }
};

TEST_F(OddsWindowTest, ShowsThePokerReturnAndTheChanceOfEveryFinalCombination) {
    StartAs("Ann");
    EXPECT_EQ(window->OddsOrNull(), nullptr) << "nothing of it before it is asked for";
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.Ready());
    EXPECT_TRUE(odds.isVisible());
    EXPECT_FALSE(odds.isModal());
    EXPECT_EQ(odds.windowTitle(), QStringLiteral("Шансы игры"));
    EXPECT_EQ(odds.progress->value(), odds.progress->maximum());

    // The expected figures are worked out afresh by the engine, not written down as constants, so
    // the test checks what the window shows and not the engine's arithmetic.
    const odds::PokerGameResult poker = odds::PlayWholePokerGame(odds::PokerDrawTable::FullDeck(), 4);
    // The tolerance is half a unit of the last decimal shown: with four decimals, 93,4431 may
    // stand for anything from 93.44305 to 93.44315. Labels with five decimals are held to 0.000005
    // in the same way.
    EXPECT_NEAR(LeadingPercent(odds.pokerBestReturn->text(), 4), 100 * poker.bestReturn.ToDouble(), 0.00005);
    EXPECT_TRUE(odds.pokerBestReturn->text().endsWith(ExactText(poker.bestReturn)));
    EXPECT_NEAR(LeadingPercent(odds.pokerStandReturn->text(), 4), 100 * poker.standReturn.ToDouble(), 0.00005);
    EXPECT_TRUE(odds.pokerStandReturn->text().endsWith(ExactText(poker.standReturn)));

    ASSERT_EQ(odds.pokerFinals->rowCount(), odds::kPokerCombinationCount);
    for (int row = 0; row < odds::kPokerCombinationCount; ++row) {
        // The table runs against the enum's order: row 0 holds the highest value,
        // kPokerCombinationCount - 1, and the last row holds value 0. The engine's arrays are
        // indexed by the enum value, not by the row.
        const auto combination = static_cast<odds::PokerCombination>(odds::kPokerCombinationCount - 1 - row);
        const auto c = static_cast<std::size_t>(combination);
        const std::string name(odds::CombinationName(combination));
        SCOPED_TRACE(name);
        EXPECT_EQ(odds.pokerFinals->verticalHeaderItem(row)->text().toStdString(), name);
        const int multiplier = odds::kPokerMultipliers[c];
        EXPECT_EQ(odds.pokerFinals->item(row, 0)->text(),
                  multiplier == 0 ? QStringLiteral("—") : QStringLiteral("x%1").arg(multiplier));
        EXPECT_NEAR(LeadingPercent(odds.pokerFinals->item(row, 1)->text(), 5), 100 * poker.bestFinals[c].ToDouble(), 0.000005);
        EXPECT_NEAR(LeadingPercent(odds.pokerFinals->item(row, 2)->text(), 5), 100 * poker.standFinals[c].ToDouble(), 0.000005);
    }
}

// The strategy chart's lines from the start, its return and loss and how
// often each line plays once the service has played every deal by it.
TEST_F(OddsWindowTest, ThePokerPageShowsTheStrategyChartAndItsReturnAgainstBestPlay) {
    StartAs("Ann");
    // OpenAndWait is not used here because the test must see the window before its figures are in.
    // The chart's lines have to be there at once, while the return and the shares are still empty.
    window->oddsAction->trigger();
    ui::OddsWindow* shown = window->OddsOrNull();
    ASSERT_NE(shown, nullptr);
    ui::OddsWindow& odds = *shown;
    const odds::PokerChart chart = odds::PokerStrategyChart();
    ASSERT_EQ(chart.size(), 30u);
    ASSERT_EQ(odds.pokerChart->rowCount(), 30);
    ASSERT_EQ(odds.pokerChart->columnCount(), 2);
    for (int row = 0; row < 30; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(odds.pokerChart->verticalHeaderItem(row)->text(), QString::number(row + 1));
        EXPECT_EQ(odds.pokerChart->item(row, 0)->text().toStdString(),
                  odds::PokerPatternName(chart[static_cast<std::size_t>(row)]));
    }
    // The test itself processes no events between the trigger and these checks. Putting a wait or
    // processEvents above them could let the results in and make them fail.
    EXPECT_FALSE(odds.Ready());
    EXPECT_TRUE(odds.pokerChartReturn->text().isEmpty()) << "counted, never known before";
    EXPECT_TRUE(odds.pokerChart->item(0, 1)->text().isEmpty());

    QElapsedTimer clock;
    clock.start();
    while (!odds.Ready() && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    ASSERT_TRUE(odds.Ready());
    // The same chart whose lines were compared above is played, so lineDeals[row] belongs to the
    // table's row of that number.
    const odds::PokerChartResult played = odds::PlayPokerChart(odds::PokerDrawTable::FullDeck(), chart, 4);
    EXPECT_NEAR(LeadingPercent(odds.pokerChartReturn->text(), 4), 100 * played.chartReturn.ToDouble(), 0.00005);
    EXPECT_TRUE(odds.pokerChartReturn->text().endsWith(ExactText(played.chartReturn))) << odds.pokerChartReturn->text().toStdString();
    EXPECT_NEAR(LeadingPercent(odds.pokerChartLoss->text(), 5), 100 * played.loss.ToDouble(), 0.000005);
    EXPECT_TRUE(odds.pokerChartLoss->text().endsWith(ExactText(played.loss)));
    // The loss is read back from the label, so it must be above zero even after rounding to five
    // decimals.
    EXPECT_GT(LeadingPercent(odds.pokerChartLoss->text(), 5), 0) << "the chart loses something against best play";
    // The best return from playing the chart must be the very fraction shown for best play, which
    // ties the two calculations together.
    EXPECT_TRUE(odds.pokerBestReturn->text().endsWith(ExactText(played.bestReturn)));
    for (int row = 0; row < 30; ++row) {
        SCOPED_TRACE(row + 1);
        // 2598960 is the number of five-card hands in a 52-card deck, so the quotient is the share
        // of all deals that this line decides. A line playing 259896 deals would show as 10,0000
        // %.
        const double share = static_cast<double>(played.lineDeals[static_cast<std::size_t>(row)]) / 2598960.0;
        EXPECT_NEAR(LeadingPercent(odds.pokerChart->item(row, 1)->text(), 4), 100 * share, 0.00005);
    }
}

TEST_F(OddsWindowTest, ShowsBlackJacksThreeFiguresAndTheChartOfTotalsInColour) {
    StartAs("Ann");
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.Ready());
    const odds::GameOdds game = odds::AnalyseGame();
    EXPECT_NEAR(LeadingPercent(odds.blackJackBest->text(), 4), 100 * game.compositionDependent, 0.00005);
    EXPECT_NEAR(LeadingPercent(odds.blackJackChart->text(), 4), 100 * game.totalDependent, 0.00005);
    EXPECT_NEAR(LeadingPercent(odds.blackJackHitBelow17->text(), 4), 100 * game.hitBelow17, 0.00005);
    EXPECT_LT(game.hitBelow17, game.totalDependent);  // three different figures, told apart

    // Up cards in column order. The ace counts as 1 for the engine but stands last, so column 9
    // asks for up card 1 and column 8 for 10.
    const int ups[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
    // Shared by both charts on purpose: a letter met in the first chart must have the same colour
    // in the later one.
    std::map<QString, QColor> colourOf;
    for (const auto& [table, phase] : {std::pair{odds.firstChart, odds::Phase::First}, std::pair{odds.laterChart, odds::Phase::Later}}) {
        SCOPED_TRACE(phase == odds::Phase::First ? "first" : "later");
        ASSERT_EQ(table->columnCount(), 10);
        EXPECT_EQ(table->horizontalHeaderItem(8)->text(), QStringLiteral("10"));
        EXPECT_EQ(table->horizontalHeaderItem(9)->text(), QStringLiteral("A"));
        // Counts the rows the table should have so far. Hard totals come first, then soft ones,
        // and a total that is reached against no up card has no row, so a row's number cannot be
        // worked out from its total alone.
        int rows = 0;
        for (const bool soft : {false, true})
            for (int total = soft ? 12 : 4; total <= 20; ++total) {
                bool reached = false;
                for (const int up : ups) reached = reached || game.chart.Reached(phase, soft, total, up);
                if (!reached) continue;
                SCOPED_TRACE((soft ? "soft " : "hard ") + std::to_string(total));
                // Stops before a missing row is asked for its header and cells, which would be
                // null pointers.
                ASSERT_LT(rows, table->rowCount());
                EXPECT_EQ(table->verticalHeaderItem(rows)->text(),
                          (soft ? QStringLiteral("мягкие %1") : QStringLiteral("жёсткие %1")).arg(total));
                for (int column = 0; column < 10; ++column) {
                    const int up = ups[column];
                    // A row is there as soon as one up card reaches its total, so some of its
                    // cells may still be unreachable. Those show "-", and the chart is not asked
                    // for their action.
                    const QString letter = game.chart.Reached(phase, soft, total, up)
                                               ? QString(QLatin1Char(odds::ActionLetter(game.chart.Get(phase, soft, total, up))))
                                               : QStringLiteral("-");
                    const QTableWidgetItem* cell = table->item(rows, column);
                    EXPECT_EQ(cell->text(), letter) << "against " << up;
                    const QColor colour = cell->background().color();
                    // emplace keeps an entry that is already there, so `known` holds the colour
                    // first seen for this letter and every later cell is compared with that one.
                    auto [known, added] = colourOf.emplace(letter, colour);
                    EXPECT_EQ(known->second, colour) << "one colour for each letter";
                }
                ++rows;
            }
        // Catches rows left over at the end, which the loop above would never look at.
        EXPECT_EQ(table->rowCount(), rows);
    }
    EXPECT_EQ(colourOf.size(), 5u) << "S, H, D, R and -";
    // The map proves one colour per letter, the set proves one letter per colour: if H and D
    // shared a colour, the set would hold 4 entries against the map's 5.
    std::set<QRgb> distinct;
    for (const auto& [letter, colour] : colourOf) distinct.insert(colour.rgb());
    EXPECT_EQ(distinct.size(), colourOf.size());
}

TEST_F(OddsWindowTest, IsWorkedOutOnceAndKeptForTheRun) {
    StartAs("Ann");
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.Ready());
    const QString shown = odds.pokerBestReturn->text();
    odds.close();
    window->oddsAction->trigger();
    EXPECT_EQ(window->OddsOrNull(), &odds);
    EXPECT_TRUE(odds.isVisible());
    // No events are processed after the second trigger, so the figures must have stayed in the
    // window while it was closed.
    EXPECT_TRUE(odds.Ready()) << "at once, without working it out again";
    EXPECT_EQ(odds.pokerBestReturn->text(), shown);
}

// However small the screen, the window stays on it on every tab, whatever
// page it shows, and scrolls what does not fit; switching tabs never resizes it.
TEST_F(OddsWindowTest, StaysOnTheScreenOnEveryTabAndScrollsWhatDoesNotFit) {
    StartAs("Ann");
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.Ready());
    QCoreApplication::processEvents();
    const QRect available = odds.screen()->availableGeometry();
    // Taken before the first tab switch. Each page is held to this one size, so a window that grew
    // for a larger page and shrank back would still be caught.
    const QSize shown = odds.size();
    for (int tab = 0; tab < odds.tabs->count(); ++tab) {
        SCOPED_TRACE(odds.tabs->tabText(tab).toStdString());
        odds.tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const QRect frame = odds.frameGeometry();
        EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                               << frame.height() << " on " << available.width() << "x" << available.height();
        EXPECT_EQ(odds.size(), shown);
        // What the page needs and the window has no room for, it scrolls to.
        auto* area = qobject_cast<QScrollArea*>(odds.tabs->currentWidget());
        // Each page must itself be a scroll area, since the checks below compare its content with
        // its viewport.
        ASSERT_NE(area, nullptr);
        const QSize page = area->widget()->minimumSizeHint();
        if (page.height() > area->viewport()->height()) {
            EXPECT_TRUE(area->verticalScrollBar()->isVisible()) << page.height() << " in " << area->viewport()->height();
        }
        if (page.width() > area->viewport()->width()) {
            EXPECT_TRUE(area->horizontalScrollBar()->isVisible()) << page.width() << " in " << area->viewport()->width();
        }
        // Where the screen has room, beside the table where there is room for both, the whole page is in sight.
        QSize room = available.size() - (odds.frameGeometry().size() - odds.size());
        // `room` is the largest size without the frame, so the frame's width comes off both
        // limits. With 1000 pixels on the screen, 600 beside the table and a frame adding 10, the
        // first limit is 990, the second 590, and 590 is kept.
        room.setWidth(std::min(room.width(), ui::WidthBesideTable(*window, ui::kNarrowestBeside) -
                                                 (odds.frameGeometry().width() - odds.width())));
        // A window narrower than the room could have been wider, so its page must fit without
        // being cut. At the full width scrolling is allowed and nothing is asked here. The height
        // is treated the same way.
        if (odds.width() < room.width()) {
            EXPECT_LE(page.width(), area->viewport()->width()) << "room left on the screen, yet the page is cut";
        }
        if (odds.height() < room.height()) {
            EXPECT_LE(page.height(), area->viewport()->height()) << "room left on the screen, yet the page is cut";
        }
    }
}

// S, H, D and R are told in Russian beside the charts, each on its own colour.
TEST_F(OddsWindowTest, TheChartsLettersAreToldInRussianBesideThem) {
    StartAs("Ann");
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.Ready());
    // The charts' page is brought to the front and its events are handled first, because the
    // positions compared below are those of the laid-out page.
    odds.tabs->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const std::pair<char, const char*> letters[] = {
        {'S', "— хватит"}, {'H', "— ещё карту"}, {'D', "— удвоить"}, {'R', "— сдаться"}, {'-', "— так не бывает"}};
    for (const auto& [letter, words] : letters) {
        SCOPED_TRACE(letter);
        // The labels are found by object name, the letter being the suffix: "legendS" is the
        // coloured square and "legendTextS" the words beside it. Renaming them in the window
        // breaks this lookup.
        const auto* swatch = odds.findChild<QLabel*>(QStringLiteral("legend") + QLatin1Char(letter));
        const auto* said = odds.findChild<QLabel*>(QStringLiteral("legendText") + QLatin1Char(letter));
        ASSERT_NE(swatch, nullptr);
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(swatch->text(), QString(QLatin1Char(letter)));
        EXPECT_EQ(swatch->palette().color(QPalette::Window), ui::ChartColour(letter));
        EXPECT_EQ(said->text(), QString::fromUtf8(words));
        // Beside the charts, not under them.
        const QPoint at = swatch->mapTo(&odds, QPoint(0, 0));
        // Both points are mapped into the window's coordinates, as the widgets may have different
        // parents. The square must start to the right of the later chart's right edge and above
        // its bottom edge.
        EXPECT_GT(at.x(), odds.laterChart->mapTo(&odds, QPoint(odds.laterChart->width(), 0)).x());
        EXPECT_LT(at.y(), odds.laterChart->mapTo(&odds, QPoint(0, odds.laterChart->height())).y());
    }
}

// The pages by keys: Right on the tabs from the start, Ctrl+Tab and
// Ctrl+PgDn forward and Ctrl+Shift+Tab and Ctrl+PgUp back from anywhere in it.
TEST_F(OddsWindowTest, ItsPagesTurnByTheKeysADesktopUses) {
    StartAs("Ann");
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.Ready());
    ASSERT_EQ(odds.tabs->count(), 2);
    EXPECT_EQ(odds.focusWidget(), odds.tabs->tabBar());
    QApplication::setActiveWindow(&odds);
    QTest::keyClick(odds.tabs->tabBar(), Qt::Key_Right);
    EXPECT_EQ(odds.tabs->currentIndex(), 1);
    // The steps depend on each other: each starts on the page the last one left, beginning with
    // page 1. With only two pages, Ctrl+Tab from 1 to 0 and Ctrl+Shift+Tab from 0 to 1 also show
    // that turning wraps round at both ends.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 0},
                 {Qt::Key_PageDown, Qt::ControlModifier, 1},
                 {Qt::Key_PageUp, Qt::ControlModifier, 0},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        // The keys go to a table inside a page and not to the tab bar, so they must work without
        // the tabs having the focus. Qt reports Shift+Tab as Key_Backtab, hence that key in the
        // last step.
        QTest::keyClick(odds.firstChart, step.key, step.modifiers);
        EXPECT_EQ(odds.tabs->currentIndex(), step.page);
    }
}

TEST_F(OddsWindowTest, EscapeClosesIt) {
    StartAs("Ann");
    ui::OddsWindow& odds = OpenAndWait();
    ASSERT_TRUE(odds.isVisible());
    QTest::keyClick(&odds, Qt::Key_Escape);
    EXPECT_FALSE(odds.isVisible());
    // Escape must close the odds alone and leave the game's window open.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace zolvena::testing
