// The table's keys on the real window: each acts as its click, through the
// same handler, also while an effect pumps; a key for a control that cannot
// be clicked does nothing; the question boxes keep their own keys.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

#include "ui/card_image.h"
#include "ui/up_down.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// One key press as the tests send it: the code and modifiers go to Qt, the text is read as UTF-8,
// and the name appears only in failure messages. The pointers are not owned, so a string behind
// them, such as one from c_str(), must outlive the Key.
struct Key {
    const char* name;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Qt names a Russian letter by its capital's code, whatever case was typed.
constexpr auto kKeyER = static_cast<Qt::Key>(0x0420), kKeyYERU = static_cast<Qt::Key>(0x042B),
               kKeyVE = static_cast<Qt::Key>(0x0412), kKeyKA = static_cast<Qt::Key>(0x041A);

const Key kEnter{"Enter", Qt::Key_Return, "\r"};
// Qt gives the keypad's Enter a code of its own, Key_Enter, apart from the main Key_Return, so
// both have to be tried to cover the two keys.
const Key kKeypadEnter{"keypad Enter", Qt::Key_Enter, "\r", Qt::KeypadModifier};
const Key kH{"h", Qt::Key_H, "h"};
const Key kS{"s", Qt::Key_S, "s"};
const Key kD{"d", Qt::Key_D, "d"};
const Key kR{"r", Qt::Key_R, "r"};

// The first five codes are the dealt hand and the rest are handed out in order by the draw.
// Changing boxes 1, 3 and 5 therefore puts 22, 63 and 34 there, while box 2 keeps its 52.
constexpr std::initializer_list<TCardCode> kNothingDeal = {11, 52, 83, 104, 121, 22, 63, 34, 92, 113};

// Takes the first list by value, so the caller's own is not changed, and returns it with the
// second appended. It builds an expected history out of two runs of equal values.
std::vector<int> Then(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const kDoubleQuestion = "Удвоить ставку?";
const char* const kSurrenderQuestion = "Отказаться от игры за половину ставки?";

class KeysTest : public WindowTest {
protected:
    // The player is written before any test calls StartAs, with enough money that the stakes of a
    // long run of cases do not use it up.
    KeysTest() { WritePlayers({{"Ann", 100000}}); }

    // A key pressed on the window, delivered as the platform delivers one.
    void Press(const Key& key) {
        // Sent to the native window rather than to a widget, so Qt itself picks the receiver, as
        // with a real key. Click sends the press and then the release, and the window's handler
        // has run by the time this returns.
        QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key.key, QString::fromUtf8(key.text), key.modifiers);
    }
    // The same, posted to where the window's focus is: handled at the next pump.
    void PostPress(const Key& key) {
        // The receiver is chosen now, not when the event is handled: if the focus moves before the
        // next pump, the key still goes to the widget that had it here. Without a focus widget the
        // window itself receives it.
        QWidget* focus = window->focusWidget();
        // The event queue takes ownership of the event, so it must be allocated with new and not
        // deleted here.
        QCoreApplication::postEvent(focus != nullptr ? focus : window.get(),
                                    new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers, QString::fromUtf8(key.text)));
    }

    // The tops of the poker cards in box order: 296 is a card at rest and 276 one raised for the
    // draw, so one comparison shows both the card that moved and the ones that did not.
    std::vector<int> BoxTops() const {
        std::vector<int> tops;
        for (auto* image : window->PokerImages) tops.push_back(image->y());
        return tops;
    }

    // Ends a game still open: a surrender where it may, else a stand.
    void EndGame() {
        // With no game open there is nothing to do, so a test may call this between cases without
        // knowing how the last one ended.
        if (window->State().BlackJackActive == 0) return;
        if (window->Button7->isEnabled()) {
            // Replaces whatever answers were queued, so that the question the surrender asks gets
            // Yes. A No would leave the game open.
            boxes.answers = {true};
            window->Button7->click();
        } else {
            window->Button6->click();
        }
        // A fatal failure leaves only this helper; the test that called it runs on.
        ASSERT_EQ(window->State().BlackJackActive, 0);
    }
    // The shoe for one game: 10 and 7 against a 9, then a 2 to hit, then the dealer's.
    void StackGame() { StackShoe({kTen, kNine, kSeven, kTwo, kEight, kTen, kTen}); }
    // A game waiting for its first decision, every move enabled.
    void FirstDecision() {
        // The old game is closed before the shoe is stacked, because a stand lets the dealer draw
        // and would use up cards meant for the new game.
        EndGame();
        StackGame();
        window->Button2->click();
        ASSERT_TRUE(window->Button4->isEnabled());
        // Two cards show that the deal is complete and that no hit has been taken yet.
        ASSERT_EQ(window->State().PlayerCardCount, 2);
    }

    // Each button is paired with the name that the case tables and the click counts use for it.
    std::vector<std::pair<QPushButton*, const char*>> BlackJackButtons() const {
        return {{window->Button2, "Button2"}, {window->Button5, "Button5"}, {window->Button6, "Button6"},
                {window->Button4, "Button4"}, {window->Button7, "Button7"}};
    }
    // Which Black Jack buttons were clicked, and how often, while `act` ran.
    std::map<std::string, int> ClicksDuring(const std::function<void()>& act) {
        // A QSignalSpy is a QObject and cannot be copied, so each is held by pointer to let the
        // vector grow.
        std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> spies;
        for (auto [button, name] : BlackJackButtons())
            spies.emplace_back(name, std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        // The spies are already connected here, so clicks made by events handled inside the action
        // are counted as well.
        act();
        std::map<std::string, int> clicks;
        // Buttons without a click are left out. An empty map thus means that no button was
        // clicked, and a map with one entry of 1 means that this button was clicked once and the
        // others not at all.
        for (const auto& [name, spy] : spies)
            if (spy->count() > 0) clicks[name] = static_cast<int>(spy->count());
        return clicks;
    }

    // QApplication::focusWidget() is null while the application has no active window, so tests
    // that look at the focus call this first.
    void Activate() {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

// ---- poker ------------------------------------------------------------------

TEST_F(KeysTest, DigitsOfTheMainRowAndTheKeypadRaiseAndLowerTheirCardBox) {
    StartAs("Ann");
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    // Mirrors the five cards. Every box is pressed twice, once from each block of keys, and so
    // returns to rest: box 2 goes 296, 276, 296. An odd box gets a third press and stays at 276.
    std::vector<int> expected(5, 296);
    for (int box = 1; box <= 5; ++box) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + box);
        // Both keys below point into this string, so it has to live for the whole pass over the
        // box.
        const std::string digit = std::to_string(box);
        const Key mainRow{"main row", key, digit.c_str()};
        const Key keypad{"keypad", key, digit.c_str(), Qt::KeypadModifier};
        for (const Key& press : {mainRow, keypad}) {
            SCOPED_TRACE(std::string(press.name) + " " + digit);
            Press(press);
            expected[static_cast<std::size_t>(box - 1)] = expected[static_cast<std::size_t>(box - 1)] == 296 ? 276 : 296;
            EXPECT_EQ(BoxTops(), expected);
        }
        // Left raised for the draw when it is an odd box.
        if (box % 2 == 1) Press(mainRow);
        if (box % 2 == 1) expected[static_cast<std::size_t>(box - 1)] = 276;
    }
    EXPECT_EQ(BoxTops(), std::vector<int>({276, 296, 276, 296, 276}));
    // The keys marked the cards as clicks do: the draw changes boxes 1, 3 and 5.
    Press(kEnter);
    // The draw fills the raised boxes from left to right with the sixth, seventh and eighth codes
    // of the deal: 22, 63 and 34.
    EXPECT_EQ(window->PokerImages[0]->LoadedPath(), Face(22));
    EXPECT_EQ(window->PokerImages[1]->LoadedPath(), Face(52));
    EXPECT_EQ(window->PokerImages[2]->LoadedPath(), Face(63));
    EXPECT_EQ(window->PokerImages[4]->LoadedPath(), Face(34));
    // Zero again shows that Enter made the draw and closed the hand.
    EXPECT_EQ(window->State().PokerDrawPending, 0);
}

TEST_F(KeysTest, DigitsDoNothingWithNoHandOpenNorUnderTheBlackJackTable) {
    StartAs("Ann");
    const Key digits[] = {{"1", Qt::Key_1, "1"}, {"3", Qt::Key_3, "3"}, {"keypad 5", Qt::Key_5, "5", Qt::KeypadModifier}};
    for (const Key& digit : digits) {
        SCOPED_TRACE(digit.name);
        Press(digit);
        EXPECT_EQ(BoxTops(), std::vector<int>(5, 296)) << "no hand open";
    }
    StackPokerDeal(kNothingDeal);
    // Opens a hand before the table is switched, so that the digits below can be refused only
    // because the poker table is hidden and not for want of a hand.
    window->Button1->click();
    ToBlackJack();
    for (const Key& digit : digits) {
        SCOPED_TRACE(digit.name);
        Press(digit);
        EXPECT_EQ(BoxTops(), std::vector<int>(5, 296)) << "the poker table is hidden";
    }
    window->N2->trigger();
    // The same key 3 now raises the third card, which proves that the hand stayed open under the
    // other table.
    Press(digits[1]);
    EXPECT_EQ(BoxTops(), std::vector<int>({296, 296, 276, 296, 296})) << "shown again";
}

// ---- Black Jack -------------------------------------------------------------

struct MoveKeyCase {
    Key press;
    const char* button;  // the one clicked
};

// Every case starts from a fresh position, presses one key and expects exactly one click on its
// button and none on the other four. The state is then checked too, since a click counted by a spy
// does not show that the handler did its work.
TEST_F(KeysTest, EachBlackJackKeyClicksItsButtonOnEitherLayout) {
    const MoveKeyCase cases[] = {
        {kEnter, "Button2"},
        {kKeypadEnter, "Button2"},
        {kH, "Button5"},
        {{"Р", kKeyER, "р"}, "Button5"},
        {{"shifted H", Qt::Key_H, "H", Qt::ShiftModifier}, "Button5"},
        {kS, "Button6"},
        {{"Ы", kKeyYERU, "ы"}, "Button6"},
        {kD, "Button4"},
        {{"В", kKeyVE, "в"}, "Button4"},
        {{"shifted В", kKeyVE, "В", Qt::ShiftModifier}, "Button4"},
        {kR, "Button7"},
        {{"К", kKeyKA, "к"}, "Button7"},
    };
    StartAs("Ann");
    ToBlackJack();
    for (const MoveKeyCase& c : cases) {
        SCOPED_TRACE(c.press.name);
        const std::string button = c.button;
        // This button starts a game, so its cases need a closed game and a stacked shoe. The
        // others need a game at its first decision, where all moves are enabled.
        if (button == "Button2") {
            EndGame();
            StackGame();
        } else {
            FirstDecision();
        }
        // Read after the deal in the cases of a move, so the stake of 500 is already gone from it.
        // In the Button2 cases it is read before the deal, which is why 500 is subtracted below.
        const std::int32_t money = window->State().Money;
        const std::size_t questions = boxes.questions.size();

        EXPECT_EQ(ClicksDuring([&] { Press(c.press); }), (std::map<std::string, int>{{button, 1}}));

        // And the click's handler ran, with all it does first.
        const TableState& state = window->State();
        if (button == "Button2") {
            EXPECT_EQ(state.BlackJackActive, 1);
            EXPECT_EQ(state.Money, money - 500);
            EXPECT_EQ(state.PlayerCardCount, 2);
        } else if (button == "Button5") {
            // The two dealt cards and the 2 from the shoe: 10, 7 and 2 make 19, so the hit does
            // not bust.
            EXPECT_EQ(state.PlayerCardCount, 3);
        } else if (button == "Button6") {
            EXPECT_EQ(state.BlackJackActive, 0);
            // No hit was taken, so the 2 meant for it goes to the dealer: 9 and 2 make 11, and the
            // 8 brings 19.
            EXPECT_EQ(state.DealerCardCount, 3);  // 9, 2, 8
        } else {
            // Asked first, and answered No: the game goes on untouched.
            ASSERT_EQ(boxes.questions.size(), questions + 1);
            EXPECT_EQ(boxes.questions.back(), button == "Button4" ? kDoubleQuestion : kSurrenderQuestion);
            EXPECT_EQ(state.BlackJackActive, 1);
            EXPECT_EQ(state.Money, money);
        }
    }
    EndGame();
    EXPECT_TRUE(errors.shown.empty());
}

// A key press that must change nothing, with the situation it is tried in; autoRepeat marks a
// press that comes from a key held down.
struct IdleKeyCase {
    const char* when;
    Key press;
    bool autoRepeat = false;
};

TEST_F(KeysTest, KeysOfDisabledButtonsHeldKeysAndCombinationsDoNothing) {
    StartAs("Ann");
    ToBlackJack();
    auto expectNothing = [this](const IdleKeyCase& c) {
        SCOPED_TRACE(std::string(c.when) + ": " + c.press.name);
        const TableState& state = window->State();
        // The tuple copies the values, while the state is a reference to the live table. Building
        // the same tuple after the press therefore compares old with new.
        const auto before = std::make_tuple(state.Money, state.BlackJackActive, state.PlayerCardCount,
                                            state.DealerCardCount, boxes.questions.size());
        const auto clicks = ClicksDuring([&] {
            if (c.autoRepeat) {
                // Built by hand, because the key helper used by Press has no argument for
                // auto-repeat. sendEvent does not take ownership, so the event may live on the
                // stack.
                QKeyEvent held(QEvent::KeyPress, c.press.key, c.press.modifiers, QString::fromUtf8(c.press.text), true);
                QApplication::sendEvent(window.get(), &held);
            } else {
                Press(c.press);
            }
        });
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(std::make_tuple(state.Money, state.BlackJackActive, state.PlayerCardCount, state.DealerCardCount,
                                  boxes.questions.size()),
                  before);
    };
    // Enter is left out here because with no game open it would rightly start one.
    for (const Key& move : {kH, kS, kD, kR}) expectNothing({"no game", move});

    FirstDecision();
    for (const IdleKeyCase& c : {IdleKeyCase{"first decision", kEnter}, IdleKeyCase{"first decision", kKeypadEnter},
                                 IdleKeyCase{"held", kH, true}, IdleKeyCase{"held", kR, true},
                                 IdleKeyCase{"with Ctrl", {"Ctrl+H", Qt::Key_H, "\x08", Qt::ControlModifier}},
                                 IdleKeyCase{"with Alt", {"Alt+S", Qt::Key_S, "s", Qt::AltModifier}}})
        expectNothing(c);

    Press(kH);  // 10, 7 and 2: 19
    ASSERT_EQ(window->State().PlayerCardCount, 3);
    // H and S are not in this list: at 19 the game is still open and both are legal moves.
    for (const Key& move : {kD, kR, kEnter}) expectNothing({"after a hit", move});
    EndGame();
}

TEST_F(KeysTest, BlackJackKeysLeaveAGameOnTheHiddenTableAlone) {
    StartAs("Ann");
    ToBlackJack();
    FirstDecision();
    window->N2->trigger();
    for (const Key& move : {kH, kS, kD, kR, Key{"Р", kKeyER, "р"}}) {
        SCOPED_TRACE(move.name);
        // The count covers the Black Jack buttons only, so it shows that none of them was reached
        // through the hidden table.
        EXPECT_TRUE(ClicksDuring([&] { Press(move); }).empty());
        EXPECT_EQ(window->State().PlayerCardCount, 2);
        EXPECT_TRUE(boxes.questions.empty());
    }
    // Enter is the poker table's own there: a deal, not "Игра".
    StackPokerDeal(kNothingDeal);
    EXPECT_TRUE(ClicksDuring([&] { Press(kEnter); }).empty());
    // Both games are open at once now: the poker hand waits for its draw and the Black Jack game
    // is as it was.
    EXPECT_EQ(window->State().PokerDrawPending, 1);
    EXPECT_EQ(window->State().BlackJackActive, 1);
}

// The question boxes are the platform's own: they take the keys while they
// are open, and Enter and Escape answer them.
class QuestionKeysTest : public KeysTest {
protected:
    // These tests need real message boxes on the screen instead of the scripted answers the other
    // tests queue.
    QuestionKeysTest() { ownBoxes = true; }

    // While the next box is open: `inBox` is typed into it after `atTable`
    // was pressed on the main window; what the box said is kept.
    void AnswerNextBox(std::vector<Key> atTable, std::vector<Key> inBox) {
        // Call this before the press that opens the box. That press does not return until the box
        // closes, so the typing is left to a zero timer, which fires in the box's own event loop.
        // The lists are copied into the lambda because this method has returned by then.
        QTimer::singleShot(0, [this, atTable, inBox] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                ADD_FAILURE() << "no question box";
                return;
            }
            asked = box->text();
            for (const Key& key : atTable) Press(key);
            for (const Key& key : inBox) {
                // An earlier key may already have closed the box, and the rest must not be typed
                // into a closed window.
                if (!box->isVisible()) break;
                QTest::sendKeyEvent(QTest::Click, box->windowHandle(), key.key, QString::fromUtf8(key.text), key.modifiers);
            }
            if (box->isVisible()) {
                // The message reads the last key of the list, so the list for the box must not be
                // empty.
                ADD_FAILURE() << "the box did not take " << inBox.back().name;
                // Closes the box by force, so that an unanswered question fails the test instead
                // of hanging it.
                box->done(QMessageBox::No);
            }
        });
    }
    QString asked;
};

struct QuestionCase {
    const char* what;
    Key move;
    const char* question;
    Key answer;
    bool yes;
};

// The order of the cases matters. Both refusals leave the first game open, the double is then made
// in that same game and ends it, and the last case deals a new one to surrender.
TEST_F(QuestionKeysTest, EnterSaysYesAndEscapeNoWhileTheTableKeysWait) {
    const Key escape{"Escape", Qt::Key_Escape, "\x1b"};
    const QuestionCase cases[] = {
        {"surrender refused", kR, kSurrenderQuestion, escape, false},
        {"double refused", kD, kDoubleQuestion, escape, false},
        {"double by keypad Enter", kD, kDoubleQuestion, kKeypadEnter, true},
        {"surrender by Enter", kR, kSurrenderQuestion, kEnter, true},
    };
    StartAs("Ann");
    ToBlackJack();
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A game is dealt just for the first and the last case. The refusals use no cards, so the
        // shoe stacked once still has the 2 and the 8 ready for the double.
        if (window->State().BlackJackActive == 0) {
            StackGame();
            window->Button2->click();
        }
        const std::int32_t money = window->State().Money;
        // The table's keys, pressed on the window behind the box, and the box's own letters, do nothing.
        AnswerNextBox({kH, kS, kEnter}, {kH, c.answer});
        // Returns after the box has been answered and the move carried out, so the checks below
        // see the final state.
        Press(c.move);
        EXPECT_EQ(asked, QString::fromUtf8(c.question));
        const TableState& state = window->State();
        if (!c.yes) {
            EXPECT_EQ(state.BlackJackActive, 1);
            EXPECT_EQ(state.PlayerCardCount, 2);
            EXPECT_EQ(state.Money, money);
        } else if (c.move.key == Qt::Key_D) {
            // The stake again, one card (10, 7, 2), the dealer to 17 (9, 8), then the win of 4 x 500.
            EXPECT_EQ(state.PlayerCardCount, 3);
            EXPECT_EQ(state.BlackJackActive, 0);
            EXPECT_EQ(state.Money, money - 500 + 2000);
        } else {
            EXPECT_EQ(state.BlackJackActive, 0);
            // The surrender gives back half of the stake of 500.
            EXPECT_EQ(state.Money, money + 250);
        }
    }
    EXPECT_TRUE(errors.shown.empty());
}

// ---- the focus ---------------------------------------------------------------

struct FocusCase {
    const char* what;
    // The card list lives as long as the case it is written in, because the braces initialise the
    // aggregate directly. A copy of a case would point to the same cards without keeping them
    // alive.
    std::initializer_list<TCardCode> shoe;
    std::vector<Key> keys;
    const char* focus;
};

// Each case plays its keys from a closed game and looks where the focus ends up. An open game
// leads to the button for another card, a settled one to the button that starts the next game.
TEST_F(KeysTest, AfterEveryMoveTheFocusIsOnTheNextButtonToPress) {
    const FocusCase cases[] = {
        {"a deal", {kTen, kNine, kSeven, kTwo, kEight}, {kEnter}, "Button5"},
        {"a hit below 21", {kTen, kNine, kSeven, kTwo, kEight}, {kEnter, kH}, "Button5"},
        {"a stand", {kTen, kNine, kSeven, kEight}, {kEnter, kS}, "Button2"},
        {"a black jack settled at once", {kAce, kNine, kKing}, {kEnter}, "Button2"},
    };
    StartAs("Ann");
    Activate();
    ToBlackJack();
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.what);
        EndGame();
        // The third shoe has no 2 for a hit: after the stand the dealer's 9 takes the 8 and stops
        // at 17.
        StackShoe(c.shoe);
        for (const Key& key : c.keys) Press(key);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
        EXPECT_TRUE(QApplication::focusWidget()->isEnabled());
    }
    EndGame();

    // Space, on the button with the focus, plays on.
    StackShoe({kTen, kNine, kSeven, kTwo, kEight});
    // Unlike Enter, Space has no meaning for the table and presses the button that has the focus.
    // The deal therefore works only if the settled game left the focus on Button2, and the second
    // press only if the deal moved it to Button5.
    Press({"Space", Qt::Key_Space, " "});
    EXPECT_EQ(window->State().PlayerCardCount, 2) << "Space on \"Игра\"";
    Press({"Space", Qt::Key_Space, " "});
    EXPECT_EQ(window->State().PlayerCardCount, 3) << "Space on \"Ещё карту\"";
    EndGame();
}

TEST_F(KeysTest, TheFocusComesBackToButton1AfterTheDealAndTheDraw) {
    StartAs("Ann");
    Activate();
    window->Button1->setFocus();
    StackPokerDeal(kNothingDeal);
    Press(kEnter);
    EXPECT_EQ(QApplication::focusWidget(), window->Button1) << "after the deal";
    // Space reaches Button1 only through the focus, so the finished draw confirms that the deal
    // gave the focus back.
    Press({"Space", Qt::Key_Space, " "});
    EXPECT_EQ(window->State().PokerDrawPending, 0) << "Space drew";
    EXPECT_EQ(QApplication::focusWidget(), window->Button1) << "after the draw";
}

TEST_F(KeysTest, TheBlackJackTableShownMidGameFocusesAMoveNotTheHiddenButton1) {
    StartAs("Ann");
    Activate();
    ToBlackJack();
    FirstDecision();
    window->N2->trigger();
    ASSERT_EQ(QApplication::focusWidget(), window->Button1);
    ToBlackJack();
    EXPECT_EQ(QApplication::focusWidget(), window->Button5);
    // Had the focus stayed on the hidden Button1, this Enter could have dealt there. No poker hand
    // is dealt in this test, so the pending flag must still be 0.
    Press(kEnter);
    EXPECT_EQ(window->State().PokerDrawPending, 0) << "Enter dealt the hidden poker hand";
    EndGame();
}

// ---- during the effects ----------------------------------------------------

TEST_F(KeysTest, ADigitDuringTheDealFlickerMarksItsCard) {
    StartAs("Ann");
    StackPokerDeal(kNothingDeal);
    std::vector<int> secondTop;
    PumpProbe probe([&](int pump) {
        // The position is noted before the key is posted, so the 50th reading is still 296 and the
        // change shows from the 51st on.
        secondTop.push_back(window->PokerImages[1]->y());
        if (pump == 50) PostPress({"2", Qt::Key_2, "2"});
    });
    // Started before the click, because the click does not return until the whole deal effect has
    // run.
    probe.Start();
    window->Button1->click();
    probe.Stop();
    ASSERT_EQ(secondTop.size(), 100u);
    // Posted at the 50th pump, handled at the 51st, before it looked.
    EXPECT_EQ(secondTop, Then(std::vector<int>(50, 296), std::vector<int>(50, 276)));
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Менять"));
}

TEST_F(KeysTest, TheBlackJackTableShownFromTheMenuDuringTheDealPlaysByItsKeysInsideIt) {
    StartAs("Ann");
    StackPokerDeal(kNothingDeal);
    // Both decks are stacked beforehand, since the two games are dealt inside the single click on
    // Button1 below.
    StackGame();
    struct Seen {
        std::int32_t active;
        int cards;
    };
    std::vector<Seen> seen;
    bool gameDone = false;
    PumpProbe probe([&](int pump) {
        seen.push_back({window->State().BlackJackActive, window->State().PlayerCardCount});
        // Queued, so that the menu action runs from the pump's event handling, as a user's choice
        // would, and not inside the probe's callback.
        if (pump == 10) QMetaObject::invokeMethod(window->BlackJack1, [this] { window->BlackJack1->trigger(); }, Qt::QueuedConnection);
        if (pump == 12) PostPress(kEnter);
        // The deal's cards are in flight: H waits for the decision and does nothing.
        if (pump == 20) PostPress(kH);
        // The moment of the decision is not a fixed pump, so the probe waits for the button to be
        // enabled. The flag makes sure that S is posted once.
        if (!gameDone && window->Button5->isEnabled()) {
            gameDone = true;
            PostPress(kS);
        }
    });
    probe.Start();
    window->Button1->click();
    probe.Stop();

    // Guards the indexing below. Pumps count from 1 and the vector from 0: seen[11] belongs to
    // pump 12, where Enter was posted, and seen[12] to pump 13, where it had been handled.
    ASSERT_GT(seen.size(), 20u);
    EXPECT_EQ(seen[11].active, 0);
    EXPECT_EQ(seen[12].active, 1) << "Enter started the game at the pump after it";
    EXPECT_TRUE(gameDone);
    // The game was dealt, stood and settled inside the poker deal, which then ended.
    EXPECT_EQ(window->State().BlackJackActive, 0);
    EXPECT_EQ(window->State().PlayerCardCount, 2) << "H during the deal took no card";
    // The dealer's third card agrees with this: the 2 that a hit would have taken went to the
    // dealer.
    EXPECT_EQ(window->State().DealerCardCount, 3);
    EXPECT_EQ(window->State().PokerDrawPending, 1);
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Менять"));
    EXPECT_EQ(window->State().Money, 100000 - 100 - 500);  // 17 against the dealer's 9, 2 and 8
}

// Keys typed while a menu of the bar is open go past its items, which have
// no access letters, to the table beneath.
TEST_F(KeysTest, ADigitWithAMenuOpenStillReachesTheTable) {
    StartAs("Ann");
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    QMenu* game = window->N1->menu();
    ASSERT_NE(game, nullptr);
    // Opens the menu without a mouse. From here on it is the active popup, the place where Qt
    // sends the keys.
    window->menuBar()->setActiveAction(window->N1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    ASSERT_EQ(QApplication::activePopupWidget(), game);
    QTest::sendKeyEvent(QTest::Click, game->windowHandle(), Qt::Key_4, QStringLiteral("4"), Qt::NoModifier);
    EXPECT_EQ(BoxTops(), std::vector<int>({296, 296, 296, 276, 296}));
    // The popup is closed and the bar released, so that no open menu is left when the window is
    // torn down.
    game->close();
    window->menuBar()->setActiveAction(nullptr);
}

// ---- the bet ----------------------------------------------------------------------

const Key kUp{"Up", Qt::Key_Up, ""};
const Key kDown{"Down", Qt::Key_Down, ""};
const Key kPlus{"+", Qt::Key_Plus, "+", Qt::ShiftModifier};
const Key kEqual{"= (the + key unshifted)", Qt::Key_Equal, "="};
const Key kKeypadPlus{"keypad +", Qt::Key_Plus, "+", Qt::KeypadModifier};
const Key kMinus{"-", Qt::Key_Minus, "-"};
const Key kKeypadMinus{"keypad -", Qt::Key_Minus, "-", Qt::KeypadModifier};
const Key kPageUp{"PageUp", Qt::Key_PageUp, ""};
const Key kPageDown{"PageDown", Qt::Key_PageDown, ""};

// Each key steps the bet of the table shown as its arrows do, the edit and
// the bet alike, from wherever the focus is on the table, and the other
// table's bet stays; PageUp and PageDown go to the next hundred, stopping at
// the ends.
TEST_F(KeysTest, TheBetKeysStepTheShownTablesBetAsItsArrowsDo) {
    struct Case {
        const Key* key;
        int poker;      // from 100 by tens, 10 to 200
        int blackJack;  // from 500 by fifties, 50 to 1000
    };
    const Case cases[] = {
        {&kUp, 110, 550},       {&kPlus, 110, 550},        {&kEqual, 110, 550},     {&kKeypadPlus, 110, 550},
        {&kDown, 90, 450},      {&kMinus, 90, 450},        {&kKeypadMinus, 90, 450}, {&kPageUp, 200, 600},
        {&kPageDown, 10, 400},
    };
    StartAs("Ann");
    for (const bool blackJack : {false, true}) {
        if (blackJack) ToBlackJack();
        ui::UpDown* upDown = blackJack ? window->UpDown2 : window->UpDown1;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(blackJack ? "Black Jack, " : "poker, ") + c.key->name);
            while (upDown->Position() != (blackJack ? 500 : 100)) upDown->Step(upDown->Position() < (blackJack ? 500 : 100) ? 1 : -1);
            const TMoney otherBefore = blackJack ? window->State().PokerBet : window->State().BlackJackBet;
            Press(*c.key);
            const int expected = blackJack ? c.blackJack : c.poker;
            EXPECT_EQ(upDown->Position(), expected);
            EXPECT_EQ(blackJack ? window->State().BlackJackBet : window->State().PokerBet, expected);
            EXPECT_EQ(upDown->Associate()->text(), QString::number(expected));
            EXPECT_EQ(blackJack ? window->State().PokerBet : window->State().BlackJackBet, otherBefore);
        }
    }
    // At the top the keys go no further, PageUp included.
    for (int i = 0; i < 30; ++i) Press(kUp);
    EXPECT_EQ(window->State().BlackJackBet, 1000);
    Press(kPageUp);
    EXPECT_EQ(window->State().BlackJackBet, 1000);
    // A held key repeats, as a held arrow does.
    Press({"Down, held", Qt::Key_Down, ""});
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(window.get(), &repeat);
    EXPECT_EQ(window->State().BlackJackBet, 900);
}

// While a hand or a game is open the bet stays, by keys as by the arrows;
// and the Black Jack bet's keys under the poker table are poker's.
TEST_F(KeysTest, TheBetKeysLeaveTheBetOfAnOpenHandOrGame) {
    StartAs("Ann");
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    for (const Key* key : {&kUp, &kDown, &kPageUp, &kPageDown}) Press(*key);
    EXPECT_EQ(window->State().PokerBet, 100);
    EXPECT_EQ(window->stavka->text(), QStringLiteral("100"));
    Press(kEnter);
    ToBlackJack();
    FirstDecision();
    const TMoney doubledBefore = window->State().BlackJackBet;
    for (const Key* key : {&kUp, &kDown, &kPageUp, &kPageDown}) Press(*key);
    EXPECT_EQ(window->State().BlackJackBet, doubledBefore);
    EXPECT_EQ(window->bstavka->text(), QStringLiteral("500"));
    EXPECT_EQ(window->State().PokerBet, 100);
    EndGame();
}

// ---- the keys named -------------------------------------------------------------

TEST_F(KeysTest, EachButtonNamesItsKeyInItsTooltipAndKeepsItsCaption) {
    struct Named {
        QPushButton* button;
        const char* caption;
        const char* tooltip;
    };
    StartAs("Ann");
    const Named buttons[] = {
        {window->Button1, "Раздать", "Клавиша Enter"},
        {window->Button2, "Игра", "Клавиша Enter"},
        {window->Button5, "Ещё карту", "Клавиша H (Р в русской раскладке)"},
        {window->Button6, "Хватит!", "Клавиша S (Ы в русской раскладке)"},
        {window->Button4, "Удвоить", "Клавиша D (В в русской раскладке)"},
        {window->Button7, "Сдаюсь", "Клавиша R (К в русской раскладке)"},
    };
    for (const Named& named : buttons) {
        SCOPED_TRACE(named.caption);
        EXPECT_EQ(named.button->text(), QString::fromUtf8(named.caption));
        EXPECT_EQ(named.button->toolTip(), QString::fromUtf8(named.tooltip));
    }
    const std::vector<QWidget*> bets = {window->stavka, window->UpDown1, window->bstavka, window->UpDown2};
    for (QWidget* bet : bets)
        EXPECT_EQ(bet->toolTip(),
                  QStringLiteral("Ставка: клавиши ↑ и ↓ или + и −, PageUp и PageDown — до следующей сотни"))
            << bet->objectName().toStdString();
}

}  // namespace
}  // namespace zolvena::testing
