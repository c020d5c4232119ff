// Where the windows added beside the table open: the rule by numbers, and
// the three windows on the screen this run has (1366 x 768, 1024 x 768, or
// as a 2x desktop).

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "ui/beside_table.h"
#include "ui/mistakes_window.h"
#include "ui/odds_window.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Each row gives a screen, the table's frame and the wanted size, then the expected window and
// table position. In the first row the table ends at 646 + 628 = 1274 and the window starts at
// 1282, leaving a gap of 8.
TEST(PlaceBesideTable, BesideWhereThereIsRoomTheTableSlidWhereOnlyTheScreenHasItOverItWhereNot) {
    struct Case {
        const char* name;
        QRect screen, table;
        QSize wanted;
        QRect window;
        QPoint tableAfter;
    };
    const QRect hd(0, 0, 1920, 1080), wide(0, 0, 1366, 768), small(0, 0, 1024, 768);
    // The 1366 row slides the table to 0, so the window starts at 628 + 8 = 636 and is cut from
    // 760 to the remaining 730. Its top moves from 134 to 128, because 640 high from 134 would end
    // at 774, below 768. In the 1024 row both sides have 198 free, and the tie goes to the right
    // edge: 1024 - 760 = 264.
    const Case cases[] = {
        {"room on the right", hd, {646, 290, 628, 500}, {300, 400}, {1282, 290, 300, 400}, {646, 290}},
        {"the table at the right edge: on its left", hd, {1290, 0, 628, 500}, {760, 640}, {522, 0, 760, 640},
         {1290, 0}},
        {"neither side wide enough, the screen is: the table slid left", hd, {646, 290, 628, 500}, {760, 640},
         {1160, 290, 760, 640}, {524, 290}},
        {"1366: narrowed to the room the screen has, the table at its left", wide, {369, 134, 628, 500}, {760, 640},
         {636, 128, 730, 640}, {0, 134}},
        {"more room on the left: the window there, the table slid right", wide, {500, 0, 628, 500}, {600, 500},
         {0, 0, 600, 500}, {608, 0}},
        {"1024: no room for both, over the table at the roomier side's edge", small, {198, 134, 628, 500}, {760, 640},
         {264, 128, 760, 640}, {198, 134}},
        {"taller and wider than the screen: the screen's size, at its top", small, {198, 134, 628, 500}, {1200, 900},
         {0, 0, 1024, 768}, {198, 134}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::BesideTable placed = ui::PlaceBesideTable(c.table, c.wanted, ui::kNarrowestBeside, c.screen);
        EXPECT_EQ(placed.window, c.window) << placed.window.x() << "," << placed.window.y() << " "
                                           << placed.window.width() << "x" << placed.window.height();
        EXPECT_EQ(placed.table, c.tableAfter) << placed.table.x() << "," << placed.table.y();
        EXPECT_TRUE(c.screen.contains(placed.window));
        EXPECT_TRUE(c.screen.contains(QRect(placed.table, c.table.size())));
        // Overlap is ruled out only where the screen can hold the table, the gap and the narrowest
        // window side by side. Elsewhere lying over the table is the expected answer.
        if (c.screen.width() >= c.table.width() + ui::kBesideGap + ui::kNarrowestBeside) {
            EXPECT_FALSE(placed.window.intersects(QRect(placed.table, c.table.size()))) << "over the table";
        }
    }
}

class BesideTableTest : public WindowTest {
protected:
    // Ann must be in the file before StartAs, so that she is found there with her 3000 and not
    // made anew.
    BesideTableTest() { WritePlayers({{"Ann", 3000}}); }

    // The window opened from its menu item, and where it and the table stand then.
    void ExpectBeside(QWidget* opened) {
        // A failed ASSERT leaves only this helper; the calling test goes on to its next window.
        ASSERT_NE(opened, nullptr);
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened->isVisible());
        EXPECT_EQ(opened->parentWidget(), nullptr) << "a window of its own";
        ASSERT_NE(opened->windowHandle(), nullptr);
        // Window managers keep a transient window above its parent, so the link has to be absent
        // at the native level too, not just among the widgets.
        EXPECT_EQ(opened->windowHandle()->transientParent(), nullptr) << "not kept above the table";
        const QRect screen = window->screen()->availableGeometry();
        const QRect table = window->frameGeometry();
        const QRect placed = opened->frameGeometry();
        EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                             << placed.height();
        // A table larger than the screen cannot lie within it, so the check is made only when its
        // frame fits.
        if (table.width() <= screen.width() && table.height() <= screen.height()) {
            EXPECT_TRUE(screen.contains(table)) << "the table slid off the screen";
        }
        if (screen.width() >= table.width() + ui::kBesideGap + ui::kNarrowestBeside) {
            EXPECT_FALSE(placed.intersects(window->geometry()))
                << "over the table: " << placed.x() << "," << placed.width() << " against " << table.x() << ","
                << table.width() << " on " << screen.width();
        }
        // Closed here so that the next window is checked with only the table in its way.
        opened->close();
    }
};

TEST_F(BesideTableTest, EachWindowOpensBesideTheTableAsAWindowOfItsOwn) {
    StartAs("Ann");
    window->mistakesAction->trigger();
    ExpectBeside(window->MistakesOrNull());
    window->oddsAction->trigger();
    ExpectBeside(window->OddsOrNull());
    window->statisticsAction->trigger();
    // This window is looked up by object name among the visible top-level ones. If none is found
    // the pointer stays null and ExpectBeside fails on its first check.
    QWidget* statistics = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("StatisticsWindow") && top->isVisible()) statistics = top;
    ExpectBeside(statistics);
}

// Closing the table closes them: nothing of the game stays on the screen.
TEST_F(BesideTableTest, TheyGoWithTheTable) {
    StartAs("Ann");
    window->mistakesAction->trigger();
    window->oddsAction->trigger();
    // QPointer turns null when its object is destroyed, so the checks after close() tell a deleted
    // window from one merely hidden.
    QPointer<QWidget> mistakes = window->MistakesOrNull();
    QPointer<QWidget> odds = window->OddsOrNull();
    ASSERT_TRUE(mistakes && odds);
    window->close();
    EXPECT_TRUE(mistakes.isNull());
    EXPECT_TRUE(odds.isNull());
}

}  // namespace
}  // namespace zolvena::testing
