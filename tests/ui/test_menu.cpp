// The menu commands on the real window.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "ui/advisor.h"
#include "ui/advisor_window.h"
#include "ui/card_image.h"
#include "ui/hints_setting.h"
#include "ui/platform.h"
#include "ui/up_down.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Writes Ann's record with $3000 in the constructor, so the players' file is there before StartAs
// makes the window. Tests that need another sum write the record again before starting.
class MenuTest : public WindowTest {
protected:
    // The F1 test later compares the money with this same 3000 to show that no key played a hand.
    MenuTest() { WritePlayers({{"Ann", 3000}}); }
};

// One row of the expected menu table: name is the object name that findChild looks up, caption the
// UTF-8 text shown, and the two flags are compared with the action's own.
struct MenuItem {
    const char* name;
    const char* caption;
    bool checkable;
    bool enabled;
};

// 2, 6, 9, J and K: nothing; the reserve would give nothing either.
constexpr std::initializer_list<TCardCode> kNothingDeal = {11, 52, 83, 104, 121, 22, 63, 34, 92, 113};
// A pair of jacks: a combination as dealt.
constexpr std::initializer_list<TCardCode> kJacksDeal = {101, 102, 23, 34, 81, 12, 53, 64, 72, 133};

// Leaves a hand between the deal and the draw with one card picked, goes to the other table and
// back, and compares pictures, positions, button text and state with those from before the switch.
TEST_F(MenuTest, SwitchingTablesLeavesAnOpenPokerHandAsItWas) {
    StartAs("Ann");
    // The order of the cards is fixed before the click, so the deal gives a known hand that wins
    // nothing.
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    // A click on a card moves it up by 20 pixels, from 296 to 276. Only the second box is clicked,
    // which is why index 1 alone is expected at 276 after the return.
    QTest::mouseClick(window->PokerImages[1], Qt::LeftButton);
    ASSERT_EQ(window->PokerImages[1]->y(), 276);
    // The paths are copied before the switch, since comparing the images with themselves
    // afterwards would prove nothing.
    std::vector<QString> shown;
    for (auto* image : window->PokerImages) shown.push_back(image->LoadedPath());

    window->BlackJack1->trigger();
    EXPECT_TRUE(window->Panel2->isVisible());
    EXPECT_EQ(window->Stat1->text(), QStringLiteral("Играем в Black Jack..."));
    EXPECT_FALSE(window->BlackJack1->isEnabled());
    EXPECT_TRUE(window->N2->isEnabled());

    window->N2->trigger();
    EXPECT_FALSE(window->Panel2->isVisible());
    EXPECT_EQ(window->Stat1->text(), QStringLiteral("Играем в покер..."));
    EXPECT_TRUE(window->BlackJack1->isEnabled());
    EXPECT_FALSE(window->N2->isEnabled());
    for (std::size_t box = 0; box < 5; ++box) {
        EXPECT_EQ(window->PokerImages[box]->LoadedPath(), shown[box]) << "box " << box + 1;
        EXPECT_EQ(window->PokerImages[box]->y(), box == 1 ? 276 : 296) << "box " << box + 1;
    }
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Менять"));
    // Still 1, so the next click on Button1 draws for this hand instead of dealing a new one.
    EXPECT_EQ(window->State().PokerDrawPending, 1);
}

// Starts with the focus on the poker button, the worst case for a switch of tables, then sends
// Space, six Tabs and Return and checks that no poker hand was begun.
TEST_F(MenuTest, NoKeyOnTheBlackJackTablePlaysTheHiddenPokerHand) {
    StartAs("Ann");
    window->show();
    QApplication::setActiveWindow(window.get());
    // QApplication::focusWidget is null while no window of the program is active, so the focus
    // checks below mean something only after the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Button1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window->Button1);
    // A key goes where a real one would: to the widget with the focus.
    auto press = [this](Qt::Key key) {
        // Looked up again at every press, because Tab moves the focus between presses. With no
        // focus at all the key goes to the window itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.get(), key);
    };
    window->BlackJack1->trigger();
    // Space on a focused Button1, or Tab round the table's buttons onto it, would deal under the panel.
    press(Qt::Key_Space);
    // The focus is checked after each Tab, not just at the end, so a stop on Button1 in the middle
    // of the round is caught too.
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), window->Button1) << "after " << i + 1 << " tabs";
    }
    press(Qt::Key_Return);
    // A deal would have left 1 here, as it does in the test above.
    EXPECT_EQ(window->State().PokerDrawPending, 0);
    EXPECT_EQ(window->Stat1->text(), QStringLiteral("Играем в Black Jack..."));  // a deal would write its hint

    window->N2->trigger();
    // Coming back to poker gives the focus to the button again, so the keyboard works there
    // without a click.
    EXPECT_EQ(QApplication::focusWidget(), window->Button1);
}

// Turns the option off, deals one card to each side while the labels are hidden, then turns it on
// again and expects the points of those cards at once.
TEST_F(MenuTest, PointsOptionHidesBothPointLabelsWhichStillFollowTheGame) {
    StartAs("Ann");
    ToBlackJack();
    window->BlackJack2->trigger();
    EXPECT_FALSE(window->BlackJack2->isChecked());
    // isHidden asks about the label's own hiding, while isVisible would also be false when a
    // parent is hidden.
    EXPECT_TRUE(window->Label9->isHidden());
    EXPECT_TRUE(window->Label10->isHidden());

    // The shoe gives the cards in this order: the ten goes to the player and shows as 10 on
    // Label10, the seven to the dealer and shows as 7 on Label9.
    StackShoe({kTen, kSeven});
    window->BlackJack().DealPlayerCard();
    window->BlackJack().DealDealerCard();

    window->BlackJack2->trigger();
    EXPECT_TRUE(window->BlackJack2->isChecked());
    EXPECT_FALSE(window->Label9->isHidden());
    EXPECT_FALSE(window->Label10->isHidden());
    EXPECT_EQ(window->Label10->text(), QStringLiteral("10"));
    EXPECT_EQ(window->Label9->text(), QStringLiteral("7"));
}

// Plays one hand across the change of the option: the deal with sounds off, the draw with sounds
// on. The same pair of jacks is silent the first time and sounds the second.
TEST_F(MenuTest, SoundsOptionFlipsSoundOnWithItsTick) {
    StartAs("Ann");
    window->N10->trigger();
    EXPECT_FALSE(window->State().SoundOn);
    EXPECT_FALSE(window->N10->isChecked());
    StackPokerDeal(kJacksDeal);
    window->Button1->click();
    EXPECT_TRUE(sounds.played.empty()) << "a dealt pair of jacks sounded with sounds off";

    window->N10->trigger();
    EXPECT_TRUE(window->State().SoundOn);
    EXPECT_TRUE(window->N10->isChecked());
    // No card was picked, so the draw changes nothing and the pair stands. The list holds exactly
    // one sound, which also shows that the silent deal was not played late.
    window->Button1->click();  // kept: the jacks sound after the draw
    EXPECT_EQ(sounds.played, (std::vector<Sound>{Sound::Combination}));
}

TEST_F(MenuTest, ExitClosesTheWindow) {
    StartAs("Ann");
    // Without this check a window that was never shown would pass the test below.
    ASSERT_TRUE(window->isVisible());
    window->N7->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.questions.empty());  // no question before closing
}

// Runs once from below 5000 and once from above it, so a restart that only tops up a poor player,
// or only adds a fixed sum, would fail.
TEST_F(MenuTest, RestartGivesFiveThousandOnBothLabelsAndInTheRecord) {
    for (const std::int32_t before : {3000, 12000}) {
        SCOPED_TRACE(before);
        WritePlayers({{"Ann", before}});
        StartAs("Ann");
        // One step takes the poker bet from 100 to 110, a value that differs from the starting
        // one, so the check below can tell a kept bet from a reset one.
        window->UpDown1->Step(+1);  // the bets stay
        window->N8->trigger();
        EXPECT_EQ(window->State().Money, 5000);
        EXPECT_EQ(window->Label3->text(), QStringLiteral("$5000"));
        EXPECT_EQ(window->Label12->text(), QStringLiteral("$5000"));
        // Read from the players' file while the window is still open, so the new sum has to be
        // written by the restart itself and not on closing.
        EXPECT_EQ(Record(0), RecordBytes("Ann", 5000));
        EXPECT_EQ(window->State().PokerBet, 110);
        // The window goes before the next round writes a new record for Ann and starts again.
        window.reset();
    }
}

TEST_F(MenuTest, RulesDocumentsOpenFromTheProgramFolder) {
    StartAs("Ann");
    const std::pair<QAction*, const char*> cases[] = {{window->BlackJack3, "bjack.txt"},
                                                      {window->VideoPoker1, "vpoker.txt"}};
    for (const auto& [item, file] : cases) {
        // Emptied for each item, so the comparison with a one-element list also proves that one
        // trigger opens one document.
        documents.opened.clear();
        item->trigger();
        EXPECT_EQ(documents.opened, std::vector<QString>{QString::fromStdString(folder.WithSlash() + file)});
    }
    EXPECT_TRUE(errors.shown.empty());
}

// F1 is "Правила" of the game in play, F10 opens the menu bar, Ctrl+Q is
// "Выйти из игры"; the menus' texts stay as designed, with no keys written in.
TEST_F(MenuTest, F1F10AndCtrlQDoWhatADesktopsPlayerExpects) {
    StartAs("Ann");
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), key, modifiers);
    };
    // The game starts at the poker table, so the first F1 opens the poker rules. After the switch
    // the same key has to open those of Black Jack.
    press(Qt::Key_F1);
    EXPECT_EQ(documents.opened, std::vector<QString>{QString::fromStdString(folder.WithSlash() + "vpoker.txt")});
    window->BlackJack1->trigger();
    press(Qt::Key_F1);
    ASSERT_EQ(documents.opened.size(), 2u);
    EXPECT_EQ(documents.opened[1], QString::fromStdString(folder.WithSlash() + "bjack.txt"));
    window->N2->trigger();
    QMenu* game = window->N1->menu();
    bool opened = false;
    // Queued before F10 is pressed, so the check runs while the menu is open, be it in a loop the
    // menu runs itself or in the processEvents call below. That call also makes sure it has run
    // before the locals it captures by reference go away.
    QTimer::singleShot(0, [&] {
        opened = game->isVisible() && window->menuBar()->activeAction() == window->N1;
        // The first Escape closes the popup, the second takes the highlight off the bar. The check
        // for a null activeAction below depends on both.
        QTest::keyClick(game, Qt::Key_Escape);
        QTest::keyClick(window->menuBar(), Qt::Key_Escape);
    });
    press(Qt::Key_F10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened) << "F10 opens the first menu";
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
    for (QAction* item : window->N1->menu()->actions()) EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
    EXPECT_EQ(window->State().Money, 3000) << "no key played anything";
    // The offscreen platform gives the table no activation back from a closed menu, as a desktop does.
    QApplication::setActiveWindow(window.get());
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// A desktop with nothing to open plain text: the rules in a window of the
// program's own, read only; and none when the desktop's viewer took them.
TEST(DesktopDocumentOpener, ShowsTheTextItselfWhereTheDesktopHasNoViewer) {
    // Uses the real rules file of the program, and reads it here separately to have the text that
    // the fallback window must show.
    const QString path = QString::fromStdString(std::string(ZOLVENA_APP_DIR) + "/vpoker.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    {
        // The callback stands for the desktop: returning true says that a viewer took the
        // document. The opener must then have asked once, with a local file URL, and keep no
        // window of its own.
        std::vector<QUrl> asked;
        ui::DesktopDocumentOpener viewerThere([&](const QUrl& url) {
            asked.push_back(url);
            return true;
        });
        viewerThere.Open(path);
        EXPECT_EQ(asked, std::vector<QUrl>{QUrl::fromLocalFile(path)});
        EXPECT_TRUE(viewerThere.Shown().empty());
    }
    ui::DesktopDocumentOpener noViewer([](const QUrl&) { return false; });
    // Tried before the real file, so that the single window counted below can come only from the
    // file that exists.
    noViewer.Open(path + QStringLiteral(".missing"));
    EXPECT_TRUE(noViewer.Shown().empty()) << "no file, nothing shown";
    noViewer.Open(path);
    ASSERT_EQ(noViewer.Shown().size(), 1u);
    // qobject_cast gives null for a widget of another type, so the assertion after it also checks
    // what kind of window was made.
    auto* shown = qobject_cast<QPlainTextEdit*>(noViewer.Shown().front());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("vpoker.txt"));
    EXPECT_EQ(shown->toPlainText(), text);
    // A QPointer turns null when its widget is destroyed, so this tells a deleted window from one
    // that is merely hidden, and the deletion must be done by the time CloseAll returns.
    QPointer<QWidget> gone = shown;
    noViewer.CloseAll();
    EXPECT_TRUE(gone.isNull()) << "closed with the table";
}

TEST_F(MenuTest, AboutBoxHasItsTitleOneOkNoIconAndFourLines) {
    StartAs("Ann");
    QString text;
    // Registered before the trigger, because the box is answered while the menu command is still
    // running. The value returned here is the answer, as if OK were pressed.
    Expect([&](QDialog& dialog) {
        auto* box = dynamic_cast<QMessageBox*>(&dialog);
        // Throws instead of using ASSERT, which contains a plain return and so does not compile in
        // a lambda that returns an int.
        if (box == nullptr) throw std::logic_error("expected a message box");
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About Zolvena!"));
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box->buttons().size(), 1);
        // Copied out so that the text can be examined after the box has closed.
        text = box->text();
        return static_cast<int>(QMessageBox::Ok);
    });
    window->N12->trigger();
    // An expected dialog still waiting here would mean that the command opened none.
    EXPECT_TRUE(dialogs.empty());

    const QStringList shownLines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(shownLines.size(), 4) << text.toStdString();
    EXPECT_EQ(shownLines[0], QStringLiteral("Игра Zolvena! v.1.0"));

    // The program's text parts its lines with a carriage return, while the box must show line
    // feeds. Splitting each at its own separator has to give the same four lines.
    const QString about = ui::TForm1::AboutText();
    EXPECT_FALSE(about.contains(QLatin1Char('\n')));
    EXPECT_EQ(about.split(QLatin1Char('\r')), shownLines);
    // The contact line sends the player to a file that lies in the program folder.
    EXPECT_TRUE(shownLines[2].contains(QStringLiteral("README.md"))) << shownLines[2].toStdString();
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ZOLVENA_APP_DIR "/README.md")));
}

}  // namespace
}  // namespace zolvena::testing

// ---- the advisor's menu ---------------------------------------------------------

namespace zolvena::testing {
namespace {

// Adds the hints setting to the fixture. It is kept outside the test's folder and outlives a
// window, so it is put back to off both before and after each test.
class AdvisorMenuTest : public MenuTest {
protected:
    AdvisorMenuTest() { ui::SaveHintsTicked(false); }
    // The window is destroyed first, while the base class would do it only after this body, so
    // nothing it does on closing can come after the setting is cleared.
    ~AdvisorMenuTest() override {
        window.reset();
        ui::SaveHintsTicked(false);
    }
    // The QSettings object is made only to ask where the settings file lies; no value is read or
    // written through it.
    static QString SettingsFile() { return QSettings(QStringLiteral("Zolvena"), QStringLiteral("Zolvena")).fileName(); }
};

// Checks the new entry's place on the bar both in the list of actions and in pixels, then each
// item's text and flags against a table.
TEST_F(AdvisorMenuTest, SovetnikStandsJustAfterTheLastDesignedEntryWithItsItems) {
    StartAs("Ann");
    // Lets pending layout work finish, since the geometry of the bar's entries is measured next.
    QCoreApplication::processEvents();
    QMenuBar* bar = window->menuBar();
    EXPECT_EQ(bar->actions(), (QList<QAction*>{window->N1, window->N11, window->N12, window->advisorMenu}));
    const QRect about = bar->actionGeometry(window->N12);
    const QRect advice = bar->actionGeometry(window->advisorMenu);
    // An entry that is not laid out has an empty rectangle, and the comparisons below would then
    // say nothing.
    ASSERT_FALSE(about.isEmpty());
    EXPECT_GT(advice.left(), about.right());
    // QRect::right is the last pixel inside, so an entry directly beside it starts at right + 1.
    // Starts from 1 to 15 pixels past it are accepted.
    EXPECT_LT(advice.left(), about.right() + 16);
    EXPECT_EQ(advice.top(), about.top());
    EXPECT_EQ(advice.height(), about.height());
    ASSERT_NE(window->advisorMenu->menu(), nullptr);
    EXPECT_EQ(window->advisorMenu->menu()->actions(),
              (QList<QAction*>{window->hintsAction, window->trainingAction, window->oddsAction, window->statisticsAction,
                                window->mistakesAction}));

    const MenuItem items[] = {
        {"advisorMenu", "Советник", false, true},
        {"hintsAction", "Подсказки", true, true},
        {"trainingAction", "Тренировка", true, true},
        {"oddsAction", "Шансы игры…", false, true},
        {"statisticsAction", "Статистика…", false, true},
        {"mistakesAction", "Разбор ошибок…", false, true},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.name);
        // Found by object name and not through the window's member, so the names themselves are
        // tested too.
        auto* action = window->findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->isCheckable(), item.checkable);
        EXPECT_FALSE(action->isChecked());  // "Подсказки" and "Тренировка" start off
        EXPECT_EQ(action->isEnabled(), item.enabled);
        EXPECT_TRUE(action->shortcut().isEmpty());
        EXPECT_FALSE(action->text().contains(QLatin1Char('&')));
    }
}

// One bar: the arrow keys go on from "О программе" to "Советник" and back.
TEST_F(AdvisorMenuTest, TheKeyboardReachesSovetnikAlongTheBar) {
    StartAs("Ann");
    QMenuBar* bar = window->menuBar();
    bar->setActiveAction(window->N12);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), window->advisorMenu);
    QMenu* advice = window->advisorMenu->menu();
    ASSERT_NE(advice, nullptr);
    // An open popup takes the keys in place of the bar, so Left goes to whichever of the two would
    // get it on a desktop.
    if (advice->isVisible()) QTest::keyClick(advice, Qt::Key_Left);
    else QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->activeAction(), window->N12);
    // Leaves no popup open and no entry active when the fixture destroys the window.
    for (QMenu* menu : window->findChildren<QMenu*>()) menu->close();
    bar->setActiveAction(nullptr);
}

// The window comes from its module in the program folder, over the history
// of the hands just played.
TEST_F(AdvisorMenuTest, StatisticsOpensTheCurrentPlayersStatisticsWindow) {
    // Copied in before the start, because the module is looked for in the program folder, which
    // here is the test's own.
    std::filesystem::copy_file(std::string(ZOLVENA_APP_DIR) + "/zolvena-statistics.so", folder.File("zolvena-statistics.so"));
    StartAs("Ann");
    window->statisticsAction->trigger();
    QWidget* statistics = nullptr;
    // The module's window is no member of the table, so it is picked out of the program's
    // top-level windows by its title and by being visible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Статистика")) statistics = widget;
    ASSERT_NE(statistics, nullptr);
    // The module's own window: no hands yet for this new player.
    const auto* notice = statistics->findChild<QLabel*>(QStringLiteral("noticeLabel"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("У игрока «Ann» ещё нет сыгранных раздач и игр."));
    EXPECT_TRUE(errors.shown.empty());
    statistics->close();
}

// Escape closes "Статистика…", the module's window and the notice shown without it alike.
TEST_F(AdvisorMenuTest, EscapeClosesTheStatisticsWindow) {
    for (const bool module : {true, false}) {
        SCOPED_TRACE(module ? "the module's window" : "the notice without the module");
        // The first round copies the module in and the second takes it away again, so the second
        // gets the notice. Removing a file that is not there is no error for std::filesystem.
        if (module)
            std::filesystem::copy_file(std::string(ZOLVENA_APP_DIR) + "/zolvena-statistics.so",
                                       folder.File("zolvena-statistics.so"), std::filesystem::copy_options::overwrite_existing);
        else
            std::filesystem::remove(folder.File("zolvena-statistics.so"));
        StartAs("Ann");
        window->statisticsAction->trigger();
        // Escape may delete the window as well as hide it. The QPointer turns null in the first
        // case, and the check after the key accepts either.
        QPointer<QWidget> statistics;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->windowTitle() == QStringLiteral("Статистика")) statistics = widget;
        ASSERT_NE(statistics, nullptr);
        QApplication::setActiveWindow(statistics);  // as the window system does with a window opened
        ASSERT_TRUE(QTest::qWaitForWindowActive(statistics));
        QTest::keyClick(statistics, Qt::Key_Escape);
        EXPECT_TRUE(statistics.isNull() || !statistics->isVisible());
        // Escape must close the statistics alone and leave the table open.
        EXPECT_TRUE(window->isVisible());
        window.reset();
    }
}

// Goes through three windows: the first ticks the option, the second must start ticked and is
// unticked, the third must start unticked.
TEST_F(AdvisorMenuTest, HintsTicksAndUnticksItselfAndIsRememberedByTheNextWindow) {
    StartAs("Ann");
    window->hintsAction->trigger();
    EXPECT_TRUE(window->hintsAction->isChecked());
    ASSERT_NE(window->AdvisorOrNull(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(SettingsFile()));
    EXPECT_FALSE(SettingsFile().startsWith(QString::fromStdString(folder.Path().string())))
        << "a setting in the program folder";

    window.reset();
    // Create without showing, so that the tick can be checked before the table appears and the
    // advisor is made.
    Create();
    EXPECT_TRUE(window->hintsAction->isChecked()) << "left ticked, the next start has it ticked";
    EXPECT_EQ(window->AdvisorOrNull(), nullptr) << "nothing of it before the table is shown";
    window->show();
    EXPECT_EQ(window->AdvisorOrNull(), nullptr) << "the table's first showing waited for the advisor";
    // Up just after it, once the table is on the screen.
    ASSERT_TRUE(WaitFor([this] { return window->AdvisorOrNull() != nullptr; }));
    EXPECT_TRUE(window->AdvisorOrNull()->Window().isVisible());

    window->hintsAction->trigger();
    EXPECT_FALSE(window->hintsAction->isChecked());
    window.reset();
    Create();
    EXPECT_FALSE(window->hintsAction->isChecked());
    EXPECT_EQ(window->AdvisorOrNull(), nullptr);
}

// A hand begun before the table's first paint was handled is followed from its deal.
TEST_F(AdvisorMenuTest, LeftTickedTheAdvisorIsUpBeforeAHandBegunAtOnce) {
    // Saved before the window is made, since the tick is read from the setting at the start.
    ui::SaveHintsTicked(true);
    Create();
    // The answer to the name dialog is prepared first, because FormShow asks for the name and
    // waits for it.
    Expect(TypeAndOk("Ann"));
    window->FormShow();
    window->show();
    // No events have been handled since show, so the advisor is not up yet. The click below has to
    // bring it up itself, before it deals.
    ASSERT_EQ(window->AdvisorOrNull(), nullptr);
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    ASSERT_NE(window->AdvisorOrNull(), nullptr);
    ui::AdvisorWindow& advisor = window->AdvisorOrNull()->Window();
    EXPECT_TRUE(advisor.isVisible());
    EXPECT_EQ(advisor.pages->currentWidget(), advisor.pokerPage);
    // The heading names the bet of the hand in play, so an advisor made only after the deal,
    // without being told of it, would not show it.
    EXPECT_EQ(advisor.pokerHeading->text(), QStringLiteral("Видеопокер, ставка $100")) << "it saw the deal";
    EXPECT_NE(window->HistoryOrNull(), nullptr) << "the rest of the start came with it";
    EXPECT_EQ(window->State().PokerDrawPending, 1);
    EXPECT_TRUE(errors.shown.empty());
}

// Plays a hand at both tables with the option off, then looks for the advisor in every way it
// could show: its objects, its window and its settings file.
TEST_F(AdvisorMenuTest, WithHintsOffNothingOfTheAdvisorIsMadeNorWritten) {
    // The fixture's constructor saves the setting and may have made the file, so it is removed
    // here for the last check to mean anything.
    QFile::remove(SettingsFile());
    StartAs("Ann");
    // Counted after the start, so the total at the end also catches a new top-level window that
    // does not bear the advisor's name.
    const auto windowsAtStart = QApplication::topLevelWidgets().size();
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    window->Button1->click();
    ToBlackJack();
    StackShoe({kTen, kSeven, kNine, kTen});
    window->Button2->click();
    window->Button6->click();
    EXPECT_EQ(window->AdvisorOrNull(), nullptr);
    EXPECT_EQ(window->OddsOrNull(), nullptr);
    EXPECT_EQ(window->findChildren<QWidget*>(QStringLiteral("advisorWindow")).size(), 0);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsAtStart);
    EXPECT_FALSE(QFileInfo::exists(SettingsFile())) << "nothing written while the option is untouched";
}

}  // namespace
}  // namespace zolvena::testing
