// What a hand tells its observers, when, and that telling them changes
// nothing on the table.

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "poker_fixture.h"

namespace zolvena::testing {
namespace {

// Plays scripted hands on a PokerTable with observers attached and compares what they were told,
// written as lines of text, with the exact sequence expected. The text helpers turn cards and box
// sets into short strings, so one comparison checks both content and order. Clicks come either
// between two button presses or from view.onPump, which places them inside a running deal or draw.
// The deal uses up pumps 1 to 100 of a fresh view, so pump 101 is the first one of the draw.
std::string CardsText(const std::array<TCardCode, 5>& cards) {
    constexpr std::string_view ranks = "23456789TJQKA";
    constexpr std::string_view suits = "cdhs";
    std::string text;
    for (TCardCode code : cards) {
        if (!text.empty()) text += ' ';
        // Ranks and suits count from 1 and string positions from 0: rank 10, suit 1 picks ranks[9]
        // and suits[0], giving "Jc", the form Cards() reads.
        text += ranks[static_cast<std::size_t>(CardRank(code) - 1)];
        text += suits[static_cast<std::size_t>(CardSuit(code) - 1)];
    }
    return text;
}

// Boxes as the digits of the boxes in them: "134"; "-" for none.
std::string BoxesText(PokerBoxes boxes) {
    std::string text;
    for (int box = 1; box <= 5; ++box)
        if (HasBox(boxes, box)) text += static_cast<char>('0' + box);
    // An empty set becomes "-" so that "held" or "raised" is still followed by something visible
    // in the expected lines.
    return text.empty() ? "-" : text;
}

// Leaves out the three stake callbacks, so staking adds no line here and the event counts in the
// tests below don't include it.
struct RecordingObserver final : PokerObserver {
    std::vector<std::string> events;
    void PokerDealt(const PokerDeal& d) override {
        events.push_back("dealt " + CardsText(d.shown) + " | " + std::string(d.combination) + " | raised " +
                         BoxesText(d.raised) + " | bet " + std::to_string(d.bet) + " | money " +
                         std::to_string(d.money));
    }
    void PokerRaisedChanged(PokerBoxes raised) override { events.push_back("raised " + BoxesText(raised)); }
    void PokerDrew(PokerBoxes held) override { events.push_back("drew, held " + BoxesText(held)); }
    void PokerPaid(const PokerPayment& p) override {
        events.push_back("paid " + CardsText(p.final) + " | " + std::string(p.combination) + " | paid " +
                         std::to_string(p.paid) + " | money " + std::to_string(p.money) + " | bet " +
                         std::to_string(p.bet));
    }
    void PokerVoided(TMoney money) override { events.push_back("voided | money " + std::to_string(money)); }
};

class PokerObserverTest : public PokerTableTest {
protected:
    // The body runs once the observer member is built, although it is declared below, so every
    // test of this fixture starts with it attached.
    PokerObserverTest() { table.AddObserver(observer); }
    RecordingObserver observer;
};

TEST_F(PokerObserverTest, AHandTellsItsDealClicksDrawAndPaymentInOrder) {
    Deal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
    table.Image1MouseDown(3);
    table.Image1MouseDown(4);
    table.Image1MouseDown(5);
    table.Image1MouseDown(5);  // lowered again: kept
    table.Button1Click();

    // Raised boxes are the ones to change, and the held set is the rest: raised 34 leaves 125. The
    // reserve is used in order, so 3c goes to box 3 and 4d to box 4. The pair of jacks returns the
    // bet: 4900 + 100 = 5000.
    EXPECT_EQ(observer.events, (std::vector<std::string>{
                                   "dealt Jc Jd 2h 5s 8c | Jacks or Better | raised - | bet 100 | money 4900",
                                   "raised 3",
                                   "raised 34",
                                   "raised 345",
                                   "raised 34",
                                   "drew, held 125",
                                   "paid Jc Jd 3c 4d 8c | Jacks or Better | paid 100 | money 5000 | bet 100",
                               }));
}

// The stake is told once it is saved, before any card: a hand cut short
// there is still known to have staked.
TEST_F(PokerObserverTest, TheStakeIsToldOnceSavedBeforeTheDeal) {
    struct StakeObserver final : PokerObserver {
        // A local struct can't see the fixture, so the test hands it a function that reads the
        // saved money at the moment of the callback.
        std::function<std::string()> saved;
        void PokerStaked(TMoney bet, TMoney money) override {
            told.push_back("staked " + std::to_string(bet) + " | money " + std::to_string(money) + " | saved " + saved());
        }
        void PokerDealt(const PokerDeal&) override { told.push_back("dealt"); }
        std::vector<std::string> told;
    } stakes;
    stakes.saved = [this] { return std::to_string(Saved()); };
    table.AddObserver(stakes);
    Deal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
    EXPECT_EQ(stakes.told, (std::vector<std::string>{"staked 100 | money 4900 | saved 4900", "dealt"}));
    // The observer is a local and the table outlives it, so it has to be detached before the test
    // returns.
    table.RemoveObserver(stakes);
}

// The stake is told before users.pin saves it, then whether the save came
// through, then once more after it: so a history can write it ahead.
TEST_F(PokerObserverTest, TheStakeIsToldBeforeItsSaveAndThenWhetherItWasSaved) {
    struct Case {
        const char* name;
        bool recordGone;  // another program took the player's record away
        const char* saved;
    };
    // The case that takes the record away comes last, because nothing puts the record back
    // afterwards.
    for (const Case c : {Case{"saved", false, "yes"}, Case{"the record gone", true, "no"}}) {
        SCOPED_TRACE(c.name);
        if (c.recordGone) {
            // The file itself is made anew with only another player in it, so the lookup of
            // kPlayer finds no record rather than no file.
            std::filesystem::remove(state.PlayerFile.Path());
            state.PlayerFile.EnsurePlayerFile();
            state.PlayerFile.AppendPlayer("Петя");
        }
        struct StakeObserver final : PokerObserver {
            std::function<std::string()> file;
            // The money told here already has the bet taken off, 4900, while the file still holds
            // 5000.
            void PokerStaking(TMoney bet, TMoney money) override {
                told.push_back("staking " + std::to_string(bet) + " | money " + std::to_string(money) + " | file " + file());
            }
            void PokerStakeSaved(bool saved) override {
                told.push_back(std::string("saved ") + (saved ? "yes" : "no") + " | file " + file());
            }
            // Told after a failed save as well: the hand goes on and is dealt even with no record
            // to write to.
            void PokerStaked(TMoney bet, TMoney money) override {
                told.push_back("staked " + std::to_string(bet) + " | money " + std::to_string(money) + " | file " + file());
            }
            void PokerDealt(const PokerDeal&) override { told.push_back("dealt"); }
            std::vector<std::string> told;
        } stakes;
        stakes.file = [this] {
            // Saved() would throw on an empty result, so the lookup is tested here and its absence
            // becomes text.
            const std::optional<PlayerEntry> found = state.PlayerFile.FindPlayer(kPlayer);
            return found ? std::to_string(found->money) : std::string("no record");
        };
        table.AddObserver(stakes);
        // Sets the same starting money for each case, so 4900 is right whatever the previous hand
        // paid.
        state.Money = 5000;
        Deal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
        table.RemoveObserver(stakes);
        const std::string after = c.recordGone ? "no record" : "4900";
        const std::string before = c.recordGone ? "no record" : "5000";
        EXPECT_EQ(stakes.told, (std::vector<std::string>{"staking 100 | money 4900 | file " + before,
                                                         std::string("saved ") + c.saved + " | file " + after,
                                                         "staked 100 | money 4900 | file " + after, "dealt"}));
        // The same button deals and draws. Without this click the hand would stay open, and the
        // next case's Deal would draw instead of dealing.
        table.Button1Click();  // the hand played out
    }
}

TEST_F(PokerObserverTest, AHandThatPaysNothingTellsAPaymentOfNothing) {
    state.PokerBet = 30;
    Deal("2c 5d 9h Js Kc 3c 4d 7h 8s Qd");
    for (int box = 1; box <= 5; ++box) table.Image1MouseDown(box);
    table.Button1Click();
    // One deal, five raises, one draw and one payment make eight. The size is asserted first
    // because the lines below index into the vector.
    ASSERT_EQ(observer.events.size(), 8u);
    EXPECT_EQ(observer.events[0], "dealt 2c 5d 9h Js Kc | Nothing | raised - | bet 30 | money 4970");
    EXPECT_EQ(observer.events[6], "drew, held -");
    // With all five boxes raised the whole reserve replaces the hand, in its own order. The bet
    // was 30, so 5000 - 30 = 4970 stays.
    EXPECT_EQ(observer.events[7], "paid 3c 4d 7h 8s Qd | Nothing | paid 0 | money 4970 | bet 30");
}

TEST_F(PokerObserverTest, TheDealTellsTheCardsRaisedBeforeItEnded) {
    // Box 1 raised again once the draw has passed it: it starts the next hand raised.
    Deal("2c 5d 9h Js Kc 3c 4d 7h 8s Qd");
    table.Image1MouseDown(1);
    view.onPump = [&](int pump) {
        // Box 1 was lowered when its flip began, so this click raises it again, and it is not
        // changed a second time.
        if (pump == 101) table.Image1MouseDown(1);
    };
    table.Button1Click();
    ASSERT_EQ(view.BoxAt(1).top, 276);

    // Box 4 raised in the middle of the flicker.
    const int before = view.pumps;
    // Pumps go on counting over both hands, so the middle of the second deal is found from the
    // count reached so far.
    view.onPump = [&](int pump) {
        if (pump == before + 50) table.Image1MouseDown(4);
    };
    observer.events.clear();
    ScriptDeal("3h 6d Td Qs Ac 4s 5c 7d 8h 9c");
    table.Button1Click();
    // The click on box 4 is told at once, before the deal, and already includes box 1, left raised
    // by the hand before. Two stakes of 100 and no win leave 4800.
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"raised 14", "dealt 3h 6d Td Qs Ac | Nothing | raised 14 | bet 100 | money 4800"}));
}

TEST_F(PokerObserverTest, TheDrawTellsEachBoxAsItFoundItWhenItCameToIt) {
    Deal("2c 5d 9h Js Kc 3c 4d 7h 8s Qd");
    table.Image1MouseDown(1);
    table.Image1MouseDown(4);
    // Set after Deal, whose 100 pumps are already counted. Acting on one pump only keeps the
    // clicks from toggling the boxes again at later ones.
    view.onPump = [&](int pump) {
        if (pump != 101) return;  // the first step of the first flip
        table.Image1MouseDown(3);  // not yet reached: changed
        table.Image1MouseDown(4);  // not yet reached: kept
        table.Image1MouseDown(1);  // already changed: raised again, but kept in this hand
    };
    // Drops the deal and the first two raises, so index 0 is the first event of the draw.
    observer.events.clear();
    table.Button1Click();
    ASSERT_EQ(observer.events.size(), 5u);
    EXPECT_EQ(observer.events[0], "raised 34");  // box 1 is down again while it turns
    EXPECT_EQ(observer.events[1], "raised 3");
    EXPECT_EQ(observer.events[2], "raised 13");
    // Box 1 is up at this point but was changed, so it isn't held. Box 4 was lowered in time and
    // is. The second reserve card, 4d, therefore goes to box 3.
    EXPECT_EQ(observer.events[3], "drew, held 245");
    EXPECT_EQ(observer.events[4], "paid 3c 5d 4d Js Kc | Nothing | paid 0 | money 4900 | bet 100");
}

TEST_F(PokerObserverTest, ClicksWithNoHandOpenTellNothing) {
    table.Image1MouseDown(2);
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(PokerObserverTest, AHandWhosePicturesFailTellsItWasVoided) {
    struct Case {
        const char* name;
        bool inTheDraw;
    };
    for (const Case c : {Case{"in the draw", true}, Case{"in the deal", false}}) {
        SCOPED_TRACE(c.name);
        observer.events.clear();
        // Read before the stake is taken, because a voided hand must give the whole bet back.
        const TMoney before = state.Money;
        // Scripts the cards without Deal(), which asserts that the hand is waiting for the change;
        // that is not so when the deal itself fails.
        ScriptDeal("2c 5d 9h Js Kc 3c 4d 7h 8s Qd");
        if (!c.inTheDraw) view.missing.insert(Face(Card('9', 'h')));
        table.Button1Click();
        if (c.inTheDraw) {
            table.Image1MouseDown(1);
            // The back stops loading only once the hand is dealt, which puts the failure in the
            // draw.
            view.missing.insert(Back());
            table.Button1Click();
        }
        view.missing.clear();
        ASSERT_FALSE(observer.events.empty());
        EXPECT_EQ(observer.events.back(), "voided | money " + std::to_string(before));
        // rfind with position 0 tests for a prefix. A deal that fails tells no "dealt" at all, so
        // its first event is already the voiding.
        EXPECT_EQ(observer.events.front().rfind(c.inTheDraw ? "dealt" : "voided", 0), 0u) << observer.events.front();
    }
}

TEST_F(PokerObserverTest, ARemovedObserverIsToldNothingMore) {
    table.RemoveObserver(observer);
    Deal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
    table.Button1Click();
    EXPECT_TRUE(observer.events.empty());
}

// The same hand, with its clicks during the deal and the draw, played with
// and without an observer: the table does exactly the same on the screen.
TEST_F(PokerTableTest, AnObserverChangesNothingTheTableDoes) {
    // Filled by position in the return of play, so the order of these members must match the list
    // there.
    struct Run {
        std::vector<FakePokerView::Load> loads;
        std::vector<std::array<int, 3>> geometry;
        std::vector<int> toggledRows;
        std::vector<int> pauses;
        int pumps;
        std::vector<bool> enabledAtPump;
        std::string status;
        TMoney money;
        std::vector<std::string> shown;
    };
    // Each run gets its own state, view and card script, so nothing logged by the first leaks into
    // the second. A null observer means the table plays with none.
    auto play = [&](PokerObserver* observer) {
        TableState s;
        s.SetAppPath(folder.WithSlash());  // the fixture's player, saved by both runs
        s.PlayerName = kPlayer;
        RecordingMoney m;
        Bankroll b{s, m, errors};
        FakePokerView v;
        ScriptedSlots deal({}, ScriptedSlots::Mode::Strict);
        for (int pass = 1; pass <= 100; ++pass)
            for (TCardCode code : Cards<10>("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd")) deal.Push(SlotOf(code));
        PokerTable t{{s, b, boxes, errors, sounds, deal}, v};
        if (observer) t.AddObserver(*observer);
        v.onPump = [&](int pump) {
            // Pump 40 falls inside the deal. Pump 101 falls in the flip of box 3, so box 4 is
            // raised before the draw reaches it and is changed too.
            if (pump == 40) t.Image1MouseDown(3);
            if (pump == 101) t.Image1MouseDown(4);
        };
        t.Button1Click();
        t.Image1MouseDown(5);
        t.Button1Click();
        return Run{v.loads, v.geometry, v.toggledRows, v.pauses, v.pumps, v.enabledAtPump, v.status, s.Money, m.shown};
    };
    RecordingObserver observer;
    const Run without = play(nullptr);
    const Run with = play(&observer);
    // Raised 3, dealt, raised 35, raised 45, drew, paid. This shows the observer really was told
    // of the hand, clicks included.
    EXPECT_EQ(observer.events.size(), 6u);
    EXPECT_EQ(with.loads, without.loads);
    EXPECT_EQ(with.geometry, without.geometry);
    EXPECT_EQ(with.toggledRows, without.toggledRows);
    EXPECT_EQ(with.pauses, without.pauses);
    EXPECT_EQ(with.pumps, without.pumps);
    EXPECT_EQ(with.enabledAtPump, without.enabledAtPump);
    EXPECT_EQ(with.status, without.status);
    EXPECT_EQ(with.money, without.money);
    EXPECT_EQ(with.shown, without.shown);
    // Guards against two runs that agree only because neither reached the payment.
    EXPECT_EQ(without.toggledRows.size(), 8u);  // the jacks paid and blinked
}

}  // namespace
}  // namespace zolvena::testing
