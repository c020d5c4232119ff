// The bet arrows: the changing event before the move, the ranges, the
// refusals while a hand or a game is open, and who writes the bet box how.

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "ui/up_down.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// ---- the arrows on their own -------------------------------------------------

struct Proposal {
    int proposed;
    int positionThen;
    friend bool operator==(const Proposal&, const Proposal&) = default;
};

// Each proposal is logged with the position at that moment, which shows whether the event came
// before the move. The arrows run from 10 to 200 in steps of 10 and start at 100. parent is
// declared first and so destroyed last; otherwise it would delete the edit, a member, as its own
// child.
class UpDownTest : public ::testing::Test {
protected:
    UpDownTest() : edit(&parent), arrows(&parent, &edit, 10, 200, 10, 100) {
        arrows.SetChangingHandler([this](int proposed) {
            seen.push_back({proposed, arrows.Position()});
            return allow;
        });
    }
    QWidget parent;
    QLineEdit edit;
    ui::UpDown arrows;
    std::vector<Proposal> seen;
    bool allow = true;
};

TEST_F(UpDownTest, ChangingEventSeesTheProposalBeforeTheMoveAndMayRefuseIt) {
    arrows.Step(+1);
    EXPECT_EQ(arrows.Position(), 110);
    allow = false;
    arrows.Step(-1);
    EXPECT_EQ(arrows.Position(), 110);
    EXPECT_EQ(edit.text(), QStringLiteral("110"));
    EXPECT_EQ(seen, (std::vector<Proposal>{{110, 100}, {100, 110}}));
}

// From 100, ten presses reach 200 and the eleventh proposes 210 with the position still at 200.
// Nineteen presses down reach 10 and the twentieth proposes 0, so the handler has seen 11 + 20 =
// 31 calls.
TEST_F(UpDownTest, PressesPastEitherEndStillReachTheChangingEvent) {
    for (int i = 0; i < 11; ++i) arrows.Step(+1);
    EXPECT_EQ(arrows.Position(), 200);
    EXPECT_EQ(seen.back(), (Proposal{210, 200}));
    for (int i = 0; i < 20; ++i) arrows.Step(-1);
    EXPECT_EQ(arrows.Position(), 10);
    EXPECT_EQ(seen.back(), (Proposal{0, 10}));
    EXPECT_EQ(seen.size(), 31u);
}

TEST_F(UpDownTest, MouseAndKeysGoThroughTheSameStep) {
    arrows.setGeometry(0, 0, 15, 32);
    parent.show();
    QCoreApplication::sendPostedEvents();  // lays the two arrows out
    QTest::mouseClick(arrows.findChild<QToolButton*>(QStringLiteral("up")), Qt::LeftButton);
    // The key goes to the edit, not to the arrows, and still arrives as an ordinary step from 110
    // to 120.
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::mouseClick(arrows.findChild<QToolButton*>(QStringLiteral("down")), Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<Proposal>{{110, 100}, {120, 110}, {110, 120}}));
    EXPECT_EQ(arrows.Position(), 110);
}

// ---- on the window -----------------------------------------------------------

class BetBoxTest : public WindowTest {
protected:
    BetBoxTest() {
        WritePlayers({{"Ann", 5000}});
        StartAs("Ann");
    }
    static QString Grouped(int value) { return QLocale::system().toString(value); }
};

// The arrows and the box are pointers to members of TForm1, so a row can name them without a
// window and the loop applies them to the current one.
struct RangeCase {
    const char* what;
    ui::UpDown* ui::TForm1::*arrows;
    QLineEdit* ui::TForm1::*box;
    int minimum, maximum, step, start;
};

TEST_F(BetBoxTest, RangesStepsAndStartsAndTheBetFollowsPastEitherEnd) {
    using ui::TForm1;
    const RangeCase cases[] = {
        {"poker", &TForm1::UpDown1, &TForm1::stavka, 10, 200, 10, 100},
        {"black jack", &TForm1::UpDown2, &TForm1::bstavka, 50, 1000, 50, 500},
    };
    // Without grouping, the comparisons with Grouped could not tell the arrows' writing from plain
    // digits.
    ASSERT_NE(Grouped(1000), QStringLiteral("1000")) << "the test locale should group thousands";
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ui::UpDown* arrows = window.get()->*c.arrows;
        QLineEdit* box = window.get()->*c.box;
        EXPECT_EQ(arrows->Associate(), box);
        EXPECT_EQ(arrows->Minimum(), c.minimum);
        EXPECT_EQ(arrows->Maximum(), c.maximum);
        EXPECT_EQ(arrows->Increment(), c.step);
        EXPECT_EQ(arrows->Position(), c.start);
        // The maximum of 200 is what tells poker from Black Jack here, so a change of the poker
        // range must be followed in this condition.
        auto bet = [&] { return c.maximum == 200 ? window->State().PokerBet : window->State().BlackJackBet; };

        // Both rows need 10 steps to the top: (200 - 100) / 10 and (1000 - 500) / 50. The <= in
        // the loop adds the press past the end.
        const int toTop = (c.maximum - c.start) / c.step;
        for (int i = 0; i <= toTop; ++i) arrows->Step(+1);  // one press past the top
        EXPECT_EQ(arrows->Position(), c.maximum);
        EXPECT_EQ(bet(), c.maximum);
        EXPECT_EQ(box->text(), Grouped(c.maximum));

        // Counted from the maximum, where the loop above left the arrows: 19 steps in both rows,
        // so 20 presses.
        const int toBottom = (c.maximum - c.minimum) / c.step;
        for (int i = 0; i <= toBottom; ++i) arrows->Step(-1);
        EXPECT_EQ(arrows->Position(), c.minimum);
        EXPECT_EQ(bet(), c.minimum);
        EXPECT_EQ(box->text(), Grouped(c.minimum));
    }
    // These labels follow the poker bet, which ended at 10; 2500 is 250 times that, and the Black
    // Jack pass did not disturb it.
    EXPECT_EQ(window->cmi[1]->text(), QStringLiteral("10"));
    EXPECT_EQ(window->cmi[9]->text(), QStringLiteral("2500"));
}

TEST_F(BetBoxTest, PokerBetIsRefusedWhileAHandIsOpenByArrowsAndKeys) {
    QCoreApplication::sendPostedEvents();  // lays the arrows out
    QToolButton* up = window->UpDown1->findChild<QToolButton*>(QStringLiteral("up"));
    // One click and one key, so an accepted press takes the bet two steps up, from 100 to 120.
    auto press = [&] {
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::keyClick(window->stavka, Qt::Key_Up);
    };
    press();  // between hands both reach the bet
    ASSERT_EQ(window->State().PokerBet, 120);

    StackPokerDeal({11, 52, 83, 104, 121, 22, 63, 34, 92, 113});
    window->Button1->click();
    ASSERT_EQ(window->State().PokerDrawPending, 1);
    press();
    EXPECT_EQ(window->UpDown1->Position(), 120);
    EXPECT_EQ(window->State().PokerBet, 120);
    EXPECT_EQ(window->stavka->text(), QStringLiteral("120"));
    EXPECT_EQ(window->cmi[9]->text(), QStringLiteral("30000"));
}

TEST_F(BetBoxTest, BlackJackBetIsRefusedWhileAGameIsOn) {
    ToBlackJack();
    // The player gets ten and seven against the dealer's nine. 17 is no Black Jack, so the game is
    // still open after the deal.
    StackShoe({kTen, kNine, kSeven});
    window->Button2->click();
    ASSERT_EQ(window->State().BlackJackActive, 1);
    window->UpDown2->Step(+1);
    window->UpDown2->Step(-1);
    EXPECT_EQ(window->UpDown2->Position(), 500);
    EXPECT_EQ(window->State().BlackJackBet, 500);
    EXPECT_EQ(window->bstavka->text(), QStringLiteral("500"));
}

// The arrows group their digits; the program's own writes, at a double and at
// the settlement, are plain digits.
TEST_F(BetBoxTest, DoubleAndSettlementWritePlainDigits) {
    ToBlackJack();
    for (int i = 0; i < 10; ++i) window->UpDown2->Step(+1);
    ASSERT_EQ(window->bstavka->text(), Grouped(1000));

    // The spy starts after the arrows' own writes and so collects just the texts of the double and
    // the settlement.
    QSignalSpy written(window->bstavka, &QLineEdit::textChanged);
    StackShoe({kFive, kTen, kSix, kNine, kSeven});  // 11 against 10; doubled to 20; dealer 17
    boxes.answers = {true};
    window->Button2->click();
    window->Button4->click();
    ASSERT_EQ(boxes.questions.size(), 1u);
    QStringList texts;
    for (const auto& arguments : written) texts << arguments.at(0).toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("2000"), QStringLiteral("1000")}));
    EXPECT_EQ(window->State().BlackJackBet, 1000);
    // 1000 is staked at the deal and 1000 more at the double; the win pays twice the doubled bet
    // of 2000, which leaves 7000.
    EXPECT_EQ(window->State().Money, 5000 - 1000 - 1000 + 4000);
    EXPECT_EQ(window->UpDown2->Position(), 1000);
}

}  // namespace
}  // namespace zolvena::testing
