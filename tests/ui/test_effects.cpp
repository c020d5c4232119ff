// The effects on the real widgets, observed pump by pump and event by event,
// and input that arrives while an effect pumps.

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTest>
#include <chrono>

#include "core/pacing.h"
#include "ui/card_image.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// Plays black jack deals, poker hands and a shoe fill on a live window, records what the widgets
// look like meanwhile, and compares the record with a sequence worked out by arithmetic. A test
// first scripts the cards, then puts a PumpProbe or an EventSpy in place, sets the game going
// through a button or a table call, and checks the collected values once that call has returned.
// The probe samples state at pumps, while the spy catches moves, resizes and visibility changes
// between them. EffectsTest starts each of its tests with Ann holding 3000, so the money checks
// count from there.
class EffectsTest : public WindowTest {
protected:
    // The player record is written before the start, so that StartAs("Ann") has an Ann with 3000
    // to start with.
    EffectsTest() {
        WritePlayers({{"Ann", 3000}});
        StartAs("Ann");
    }
    // Looks only among Panel2's direct children and gives null when no card has that name. Probes
    // must test for null, since they may run before the card exists, and the clearing test relies
    // on null to show that a card is gone.
    ui::CardImage* Card(const char* name) const {
        return window->Panel2->findChild<ui::CardImage*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
};

// from, from + step, ... (count values)
std::vector<int> Steps(int from, int step, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(from + i * step);
    return values;
}

// Takes the first list by value and appends to that copy, so calls can be nested and the caller's
// lists stay as they were.
std::vector<int> Then(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Black Jack card flight ---------------------------------------------------

struct FlightCase {
    const char* name;
    bool dealer;
    // The top at which the card comes to rest, which is not a whole number of steps from the deck.
    int rowTop;
    // Signed: the dealer's row lies above the deck, the player's below it.
    int topStep;
};

TEST_F(EffectsTest, FirstCardOfARowFliesFaceDownFromTheDeckToItsPlace) {
    const FlightCase cases[] = {{"comp1", true, 7, -15}, {"user1", false, 302, +15}};
    ToBlackJack();
    for (const FlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        StackShoe({kQueen});
        std::vector<int> lefts, tops;
        std::vector<QString> pictures;
        // The probe reads the card by name at each pump instead of holding a pointer, because the
        // card is only made during the deal. Pumps without the card add nothing, so the lists
        // start with its first appearance.
        PumpProbe probe([&](int) {
            if (ui::CardImage* card = Card(c.name)) {
                lefts.push_back(card->x());
                tops.push_back(card->y());
                pictures.push_back(card->LoadedPath());
            }
        });
        probe.Start();
        if (c.dealer)
            window->BlackJack().DealDealerCard();
        else
            window->BlackJack().DealPlayerCard();
        probe.Stop();

        // One pump once the card is made at the deck, then twenty steps: each
        // puts the card where it stands, then moves it on by 15 on each axis.
        EXPECT_EQ(lefts, Then({536}, Steps(536, -15, 20)));  // ... 251
        // The vertical move stops after ten steps while the horizontal one goes on. For the player
        // the tops run 154, 154, 169, ... 289 and then stay at 289 for ten more pumps; for the
        // dealer they fall to 19 and stay there.
        EXPECT_EQ(tops, Then(Then({154}, Steps(154, c.topStep, 10)), std::vector<int>(10, 154 + 9 * c.topStep)));
        // The back is shown at all 21 pumps, so the face may be loaded only after the last one.
        EXPECT_EQ(pictures, std::vector<QString>(21, Back()));
        ui::CardImage* card = Card(c.name);
        ASSERT_NE(card, nullptr);
        // The steps end short of the place, at (251, 289) for the player and (251, 19) for the
        // dealer. The final jump to left 242 and the row's top has no pump of its own and shows
        // only here.
        EXPECT_EQ(card->geometry(), QRect(242, c.rowTop, 80, 123));
        EXPECT_EQ(card->LoadedPath(), Face(kQueen));
    }
}

struct CloseUpCase {
    int before;                // cards already in the player's row
    // Must hold as many entries as "before" says: the expected moves are built from this list, but
    // the new card's name comes from "before".
    std::vector<int> closeUp;  // their new lefts, card 1 first
    int newLeft;
};

// "user3 moved" for each move of a dealt card, "pump" for each pump.
TEST_F(EffectsTest, RowClosesUpOneCardAtATimeBeforeTheNewCardFlies) {
    // Lefts include the new card's place. Two or six cards stand 90 apart, as in 197 and 287; with
    // seven the spacing drops to 35, from 164 to 374.
    const CloseUpCase cases[] = {
        {1, {197}, 287},
        {5, {17, 107, 197, 287, 377}, 467},
        {6, {164, 199, 234, 269, 304, 339}, 374},
    };
    ToBlackJack();
    for (const CloseUpCase& c : cases) {
        SCOPED_TRACE(c.before);
        window->BlackJack().ClearBlackJackTable();
        // Four twos and three threes make 17, so even the seven card row stays below 21.
        StackShoe({kTwo, kTwo, kTwo, kTwo, kThree, kThree, kThree});
        // These deals run before the spy and the probe exist, so the log holds only the deal under
        // test.
        for (int i = 0; i < c.before; ++i) window->BlackJack().DealPlayerCard();

        std::vector<std::string> log;
        EventSpy spy([&](QObject* watched, QEvent* event) {
            const std::string name = watched->objectName().toStdString();
            // Name and parent are read when the event arrives. The new card's first move is
            // therefore logged only if it already has its "user" name and sits in Panel2 by then.
            if (event->type() == QEvent::Move && name.rfind("user", 0) == 0 && watched->parent() == window->Panel2) {
                const QPoint at = static_cast<QMoveEvent*>(event)->pos();
                log.push_back(name + " " + std::to_string(at.x()) + "," + std::to_string(at.y()));
            }
        });
        spy.Watch(window->Panel2, true);
        for (QObject* child : window->Panel2->children()) spy.Watch(child);
        PumpProbe probe([&](int) { log.push_back("pump"); });
        probe.Start();
        window->BlackJack().DealPlayerCard();
        probe.Stop();

        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.closeUp.size(); ++i) {
            expected.push_back("user" + std::to_string(i + 1) + " " + std::to_string(c.closeUp[i]) + ",302");
            expected.push_back("pump");
        }
        const std::string added = "user" + std::to_string(c.before + 1);
        expected.push_back(added + " 536,154");  // made at the deck
        expected.push_back("pump");
        // Has to stop the test when the log is short, because the next check takes an iterator
        // expected.size() entries into it.
        ASSERT_GE(log.size(), expected.size());
        // Compares only the opening of the log, up to the new card's first pump at the deck. The
        // steps of the flight itself are left to the flight test.
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(expected.size())),
                  expected);
        // The landing is the very last entry, so no pump may follow it.
        EXPECT_EQ(log.back(), added + " " + std::to_string(c.newLeft) + ",302");
        for (std::size_t i = 0; i < c.closeUp.size(); ++i)
            EXPECT_EQ(Card(("user" + std::to_string(i + 1)).c_str())->pos(), QPoint(c.closeUp[i], 302));
    }
}

// Qt keeps sibling widgets in the child list from bottom to top, so a higher index is drawn above.
// The comparison means something only for widgets with the same parent.
int StackIndex(QWidget* widget) { return widget->parentWidget()->children().indexOf(widget); }

TEST_F(EffectsTest, DealtCardsLieAboveEarlierOnesAndTheTableButBelowControlsAndBanner) {
    ToBlackJack();
    StackShoe({kTen, kNine, kSeven});
    window->Button2->click();  // player, dealer, player
    ui::CardImage* user1 = Card("user1");
    ui::CardImage* comp1 = Card("comp1");
    ui::CardImage* user2 = Card("user2");
    ASSERT_TRUE(user1 && comp1 && user2);
    EXPECT_LT(StackIndex(user1), StackIndex(comp1));
    EXPECT_LT(StackIndex(comp1), StackIndex(user2));
    for (QWidget* table : std::initializer_list<QWidget*>{window->Image6, window->Label7, window->Label8, window->Label9,
                                                          window->Label10, window->Label13, window->Label14,
                                                          window->Bevel1, window->Bevel2, window->Bevel3})
        EXPECT_GT(StackIndex(user1), StackIndex(table)) << table->objectName().toStdString();
    for (QWidget* control :
         std::initializer_list<QWidget*>{window->bstavka, window->Button2, window->Button4, window->Button5,
                                         window->Button6, window->Button7, window->Panel3, window->GroupBox1})
        EXPECT_LT(StackIndex(user2), StackIndex(control)) << control->objectName().toStdString();

    // Where the banner crosses the dealer's card, the banner is seen.
    window->BlackJackScreen().ShowBanner("x", BannerColour::Red);
    // The point lies inside the dealer's single card, which covers 242 to 321 across and 7 to 129
    // down. childAt returns the topmost visible child there, so the answer changes from banner to
    // card once the banner is hidden.
    EXPECT_EQ(window->Panel2->childAt(250, 110), window->Panel3);
    window->BlackJackScreen().HideBanner();
    EXPECT_EQ(window->Panel2->childAt(250, 110), comp1);
}

TEST_F(EffectsTest, NextGameFreesTheDealtPictures) {
    ToBlackJack();
    StackShoe({kTen, kNine, kSeven});
    window->Button2->click();
    window->BlackJack().ClearBlackJackTable();
    // No event loop runs between the clearing and this search, so the cards must have left the
    // panel by the time ClearBlackJackTable returns. Deletion merely queued for later would still
    // be found here.
    for (const char* name : {"user1", "comp1", "user2"}) EXPECT_EQ(Card(name), nullptr) << name;
    EXPECT_EQ(window->Label9->text(), QStringLiteral("0"));
    EXPECT_EQ(window->Label10->text(), QStringLiteral("0"));
}

// ---- poker flip, flicker and blink ------------------------------------------

// Dealt 2, 6, 9, J, K; the reserve 3, 7, 4, 10, Q: nothing, before and after a change of 1, 3 and 5.
constexpr std::initializer_list<TCardCode> kNothingDeal = {11, 52, 83, 104, 121, 22, 63, 34, 92, 113};

struct FlipFrame {
    int box;
    int left;
    int top;
    int width;
    QString picture;
    friend bool operator==(const FlipFrame&, const FlipFrame&) = default;
};

// GoogleTest finds this by argument lookup and uses it to print a frame in a failure. Only the
// last part of the picture path is shown, to keep the line short.
void PrintTo(const FlipFrame& f, std::ostream* out) {
    *out << "box" << f.box << " (" << f.left << "," << f.top << ") w" << f.width << " "
         << f.picture.section(QLatin1Char('/'), -1).toStdString();
}

TEST_F(EffectsTest, ChangedCardsFlipOneAfterAnotherNarrowingAboutTheirCentre) {
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    for (int box : {1, 3, 5}) QTest::mouseClick(window->PokerImages[static_cast<std::size_t>(box - 1)], Qt::LeftButton);

    std::vector<FlipFrame> frames;
    EventSpy spy([&](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::Resize) return;
        auto* image = static_cast<ui::CardImage*>(watched);
        const int box = image->objectName().mid(5).toInt();
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        // Taken while the resize is delivered, so the left edge must already be the new one at
        // that moment. The expected lefts hold only if position and width change together or the
        // position goes first.
        frames.push_back({box, image->x(), image->y(), size.width(), image->LoadedPath()});
    });
    for (auto* image : window->PokerImages) spy.Watch(image);
    window->Button1->click();

    std::vector<FlipFrame> expected;
    // Changed boxes take the reserve cards in order, from the left: 22, 63 and 34 are the sixth to
    // eighth codes of the deal.
    const std::pair<int, TCardCode> flips[] = {{1, 22}, {3, 63}, {5, 34}};
    const TCardCode dealt[] = {11, 52, 83, 104, 121};
    for (const auto& [box, newCode] : flips) {
        const int left = 80 + 96 * (box - 1);
        // One picture for each half turn: the old face narrows, the back widens, the back narrows,
        // the new face widens. The picture changes only at width 0.
        const QString pictures[] = {Face(dealt[box - 1]), Back(), Back(), Face(newCode)};
        for (int half = 0; half < 4; ++half) {
            const bool narrowing = half % 2 == 0;
            for (int step = 1; step <= 40; ++step) {
                // Left edge plus half the width stays at left + 40. Box 3 has left 272: narrowing
                // step 10 gives left 282 and width 60, widening step 10 gives left 302 and width
                // 20, both centred on 312. Top 296 from the first frame on means the raised card
                // is back in line before it flips.
                expected.push_back(narrowing ? FlipFrame{box, left + step, 296, 80 - 2 * step, pictures[half]}
                                             : FlipFrame{box, left + 40 - step, 296, 2 * step, pictures[half]});
            }
        }
    }
    EXPECT_EQ(frames, expected);
    for (std::size_t box = 0; box < 5; ++box)
        EXPECT_EQ(window->PokerImages[box]->geometry(), QRect(80 + 96 * static_cast<int>(box), 296, 80, 123));
    EXPECT_EQ(window->State().Money, 3000 - 100);  // nothing pays
}

TEST_F(EffectsTest, RightAndMiddleClicksMarkAPokerCardLikeTheLeftOne) {
    const std::pair<const char*, Qt::MouseButton> buttons[] = {{"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        StackPokerDeal(kNothingDeal);
        window->Button1->click();
        ui::CardImage* second = window->PokerImages[1];
        ui::CardImage* fourth = window->PokerImages[3];
        // A click toggles the mark, 276 being raised and 296 in line. The second card is clicked
        // twice and so kept, the fourth once and so changed.
        QTest::mouseClick(second, button);
        EXPECT_EQ(second->y(), 276);
        QTest::mouseClick(second, button);
        EXPECT_EQ(second->y(), 296);
        QTest::mouseClick(fourth, button);
        EXPECT_EQ(fourth->y(), 276);

        window->Button1->click();
        EXPECT_EQ(second->LoadedPath(), Face(52));
        EXPECT_EQ(fourth->LoadedPath(), Face(22));  // the first reserve card
        EXPECT_EQ(fourth->y(), 296);
    }
}

TEST_F(EffectsTest, DealFlickerShowsEachOfItsHundredPassesAndTakesClicksMeanwhile) {
    // Pass p draws slots p, p+5, ..., p+45 (wrapped): ten different cards.
    auto slotOfPass = [](int pass, int card) { return (pass + 5 * card) % 52 + 1; };
    // Four slots share a rank: the tens count the rank, the last digit runs from 1 to 4. Slot 4
    // gives 14, slot 5 gives 21 and slot 52 gives 134.
    auto codeOfSlot = [](int slot) { return static_cast<TCardCode>(10 * ((slot - 1) / 4 + 1) + (slot - 1) % 4 + 1); };
    for (int pass = 1; pass <= 100; ++pass)
        for (int card = 0; card < 10; ++card) slots.Push(slotOfPass(pass, card));

    std::vector<std::vector<QString>> shown;
    std::vector<int> secondTop;
    ui::CardImage* second = window->PokerImages[1];
    PumpProbe probe([&](int pump) {
        std::vector<QString> five;
        for (auto* image : window->PokerImages) five.push_back(image->LoadedPath());
        shown.push_back(five);
        secondTop.push_back(second->y());
        // Posted, not sent, so the press waits in the queue, which also owns the event and deletes
        // it. No release follows, so the press alone has to mark the card.
        if (pump == 50)
            QCoreApplication::postEvent(second, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                                                second->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                                                Qt::LeftButton, Qt::NoModifier));
    });
    probe.Start();
    window->Button1->click();
    probe.Stop();

    ASSERT_EQ(shown.size(), 100u);
    for (int pass = 1; pass <= 100; ++pass) {
        std::vector<QString> expected;
        for (int card = 0; card < 5; ++card) expected.push_back(Face(codeOfSlot(slotOfPass(pass, card))));
        EXPECT_EQ(shown[static_cast<std::size_t>(pass - 1)], expected) << "pass " << pass;
    }
    // Pump 50 reads the top before it posts the press, so it still sees 296; the mark shows from
    // pump 51.
    EXPECT_EQ(secondTop, Then(std::vector<int>(50, 296), std::vector<int>(50, 276)));
    // The hand waits with the clicked card marked.
    EXPECT_EQ(second->y(), 276);
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Менять"));
    EXPECT_TRUE(window->Button1->isEnabled());
}

struct BlinkCase {
    const char* what;
    std::initializer_list<TCardCode> deal;
    // Also the index into window->cm, whose rows run from 1 to 9.
    int row;  // 0: none
};

TEST_F(EffectsTest, PayingRowNameBlinksEightTimesAndEndsVisible) {
    const BlinkCase cases[] = {
        {"two pair", {101, 102, 23, 24, 81, 12, 53, 64, 72, 133}, 2},
        {"nothing", kNothingDeal, 0},
    };
    for (const BlinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        StackPokerDeal(c.deal);
        window->Button1->click();

        std::vector<std::pair<int, bool>> changes;
        EventSpy spy([&](QObject* watched, QEvent* event) {
            if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
                changes.emplace_back(watched->objectName().mid(2).toInt(), event->type() == QEvent::Show);
        });
        for (int row = 1; row <= 9; ++row) spy.Watch(window->cm[static_cast<std::size_t>(row)]);
        std::vector<bool> atPumps;
        // For the hand that pays nothing any pump would add an entry, so the empty expectation
        // also proves that the payment does not pump at all.
        PumpProbe probe([&](int) { atPumps.push_back(c.row != 0 && window->cm[static_cast<std::size_t>(c.row)]->isVisible()); });
        probe.Start();
        window->Button1->click();  // no card raised: straight to the payment
        probe.Stop();

        std::vector<std::pair<int, bool>> expected;
        std::vector<bool> expectedAtPumps;
        if (c.row != 0) {
            for (int i = 0; i < 8; ++i) {
                // Even toggles hide and odd ones show. Eight of them therefore begin with a hide
                // and leave the name visible.
                expected.emplace_back(c.row, i % 2 == 1);
                expectedAtPumps.push_back(i % 2 == 1);
            }
        }
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(atPumps, expectedAtPumps);
        for (int row = 1; row <= 9; ++row) EXPECT_TRUE(window->cm[static_cast<std::size_t>(row)]->isVisible()) << row;
    }
}

// The pacing itself, once: the window tests hand in a pause of their own
// and are told each pause as the effects ask for it; the program's own pump
// really waits that long.
class PacingTest : public WindowTest {};

TEST_F(PacingTest, APaymentsBlinkAsksItsPausesAndTheRealPumpWaitsThemOut) {
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "the real pauses" : "the tests' pause");
        // The old window goes first, and the pause settings are changed before StartAs brings up
        // the next one. Writing the players again puts Ann back to 3000 for the second round.
        window.reset();
        paused = 0;
        realPauses = real;
        WritePlayers({{"Ann", 3000}});
        StartAs("Ann");
        StackPokerDeal({101, 102, 23, 24, 81, 12, 53, 64, 72, 133});  // two pair
        window->Button1->click();
        const auto start = std::chrono::steady_clock::now();
        window->Button1->click();  // no card raised: straight to the payment, and its blink
        const auto took = std::chrono::steady_clock::now() - start;
        const int blink = pacing::kBlinkToggles * pacing::kBlinkPause;
        // The count was cleared before the start and the deal, so those may not add a pause to it
        // either. With the real pump it stays 0, and the elapsed time is checked instead.
        EXPECT_EQ(paused, real ? 0 : blink);
        if (real) {
            // Only a lower bound: a sleep may last longer than asked, and the payment does other
            // work besides.
            EXPECT_GE(took, std::chrono::milliseconds(blink)) << "slept through every pause";
        }
    }
}

// ---- shoe progress -----------------------------------------------------------

TEST_F(EffectsTest, ShoeFillShowsItsProgressAtEveryPumpInsideTheGroupBox) {
    ToBlackJack();
    std::vector<int> values;
    std::vector<bool> boxShown;
    PumpProbe probe([&](int) {
        values.push_back(window->ProgressBar1->value());
        boxShown.push_back(window->GroupBox1->isVisible());
    });
    probe.Start();
    window->BlackJack().ShuffleShoe();
    probe.Stop();
    // the bar reads cards placed + 1: 2 after the first, full after the 259th
    EXPECT_EQ(values, Then(Steps(2, 1, 259), {260}));
    EXPECT_EQ(boxShown, std::vector<bool>(260, true));
    EXPECT_TRUE(window->GroupBox1->isHidden());
    EXPECT_EQ(window->ProgressBar1->maximum(), 260);
}

// ---- input during a pump -----------------------------------------------------

TEST_F(EffectsTest, MenuCommandDuringACardFlightRunsInsideIt) {
    ToBlackJack();
    StackShoe({kTen, kNine, kSeven});
    struct AtPump {
        std::int32_t money;
        QPoint user1;
        Bytes record;
    };
    std::vector<AtPump> seen;
    PumpProbe probe([&](int pump) {
        ui::CardImage* card = Card("user1");
        // Sampled before the command is queued, so the entry for pump 5, seen[4], still shows the
        // state without it.
        seen.push_back({window->State().Money, card ? card->pos() : QPoint(), Record(0)});
        // Queued so that the trigger does not run inside the probe but when a later pump delivers
        // events, in the middle of the flight.
        if (pump == 5) QMetaObject::invokeMethod(window->N8, [this] { window->N8->trigger(); }, Qt::QueuedConnection);
    });
    probe.Start();
    window->Button2->click();
    probe.Stop();

    ASSERT_GT(seen.size(), 6u);
    EXPECT_EQ(seen[4].money, 2500);  // the stake is taken
    EXPECT_EQ(seen[5].money, 5000);  // the restart ran at the pump after it was given
    EXPECT_EQ(seen[5].record, RecordBytes("Ann", 5000));
    EXPECT_NE(seen[5].user1, QPoint(242, 302)) << "the first card had landed already";
    EXPECT_EQ(window->State().BlackJackActive, 1);  // and the game went on
    // The restart's 5000 stands: the stake of 500 taken before it is not charged again as the deal
    // goes on.
    EXPECT_EQ(window->State().Money, 5000);
    EXPECT_TRUE(window->Button5->isEnabled());
    // The second card's usual place in a row of two, so the deal finished its layout despite the
    // restart.
    EXPECT_EQ(Card("user2")->pos(), QPoint(287, 302));
}

TEST_F(EffectsTest, EnterPressesButton1OnThePokerTable) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Each key plays a whole hand, the first press dealing and the second changing, so the
        // second key starts from a finished game.
        StackPokerDeal(kNothingDeal);
        QTest::keyClick(window->Button1, key);
        EXPECT_EQ(window->State().PokerDrawPending, 1);
        EXPECT_EQ(window->Button1->text(), QStringLiteral("Менять"));
        QTest::keyClick(window->Button1, key);
        EXPECT_EQ(window->State().PokerDrawPending, 0);
    }
    // Two hands at a stake of 100 each; neither pays, and the change itself costs nothing.
    EXPECT_EQ(window->State().Money, 3000 - 200);
}

}  // namespace
}  // namespace zolvena::testing
