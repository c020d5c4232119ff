// What a game tells its observers, when, and that telling them changes
// nothing on the table.

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "table_fixture.h"

namespace zolvena {
namespace {

using namespace testing;

// Joins the codes with single spaces, so {11, 21} becomes "11 21". An empty list gives "-", which
// keeps the field visible in an event line instead of leaving two separators with nothing between
// them.
std::string CodesText(const std::vector<TCardCode>& cards) {
    std::string text;
    for (TCardCode code : cards) text += (text.empty() ? "" : " ") + std::to_string(code);
    return text.empty() ? "-" : text;
}

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when an action is added. Until it gets a case, such an action is recorded as "?" and the
// comparison with the expected text fails.
const char* ActionText(BlackJackAction action) {
    switch (action) {
        case BlackJackAction::Hit: return "hit";
        case BlackJackAction::Stand: return "stand";
        case BlackJackAction::Double: return "double";
        case BlackJackAction::Surrender: return "surrender";
    }
    return "?";
}

const char* OutcomeText(BlackJackOutcome outcome) {
    switch (outcome) {
        case BlackJackOutcome::PlayerBlackJack: return "player black jack";
        case BlackJackOutcome::DealerBlackJack: return "dealer black jack";
        case BlackJackOutcome::BlackJackTie: return "black jack tie";
        case BlackJackOutcome::Won: return "won";
        case BlackJackOutcome::Lost: return "lost";
        case BlackJackOutcome::Tie: return "tie";
        case BlackJackOutcome::Surrendered: return "surrendered";
        case BlackJackOutcome::Voided: return "voided";
    }
    return "?";
}

// Flattens each callback into one line of text at the moment it arrives, so a later change on the
// table cannot alter what was recorded, and a whole game is compared as one list of strings. The
// stake callbacks are not overridden, so stakes leave no line in events; the stake tests bring
// observers of their own.
struct RecordingObserver final : BlackJackObserver {
    std::vector<std::string> events;
    void BlackJackDecision(const BlackJackDecisionPoint& d) override {
        events.push_back(std::string(d.first ? "first" : "later") + " decision | dealer " +
                         std::to_string(d.dealer) + " | player " + CodesText(d.player) + " | seen " +
                         CodesText(d.seen) + " | bet " + std::to_string(d.bet));
    }
    void BlackJackActed(BlackJackAction action) override { events.push_back(ActionText(action)); }
    // The bet is printed as given, with " doubled" added after it. A doubled stake of 500
    // therefore reads "bet 500 doubled", not "bet 1000", while paid and money do reflect both
    // halves.
    void BlackJackSettled(const BlackJackSettlement& s) override {
        events.push_back(std::string("settled ") + OutcomeText(s.outcome) + " | dealer " + CodesText(s.dealer) +
                         " | player " + CodesText(s.player) + " | paid " + std::to_string(s.paid) + " | money " +
                         std::to_string(s.money) + " | bet " + std::to_string(s.bet) +
                         (s.doubled ? " doubled" : ""));
    }
};

class BlackJackObserverTest : public TableTest {
protected:
    // The base fixture's table exists before this body runs, and so does the observer member, so
    // the table is handed a finished object. Every test of this fixture starts with the observer
    // already listening.
    BlackJackObserverTest() { table.AddObserver(observer); }
    RecordingObserver observer;
    using Events = std::vector<std::string>;
};

TEST_F(BlackJackObserverTest, HitsAndAStandTellEveryDecisionActionAndTheSettlement) {
    StackShoe({kTwo, kSeven, kThree, kFour, kSix, kTen, kNine});  // 2 3 4 6 = 15 against 7 10: 17
    // Button2Click starts a game, Button5Click hits and Button6Click stands. The shoe deals
    // player, dealer, player, so the seen list starts 11 61 21 while the player holds 11 21. After
    // the stand the dealer draws the ten to 17 and stops, leaving the nine undealt.
    table.Button2Click();
    table.Button5Click();
    table.Button5Click();
    table.Button6Click();
    EXPECT_EQ(observer.events, (Events{
                                   "first decision | dealer 61 | player 11 21 | seen 11 61 21 | bet 500",
                                   "hit",
                                   "later decision | dealer 61 | player 11 21 31 | seen 11 61 21 31 | bet 500",
                                   "hit",
                                   "later decision | dealer 61 | player 11 21 31 51 | seen 11 61 21 31 51 | bet 500",
                                   "stand",
                                   "settled lost | dealer 61 91 | player 11 21 31 51 | paid 0 | money 4500 | bet 500",
                               }));
}

// 10 and 5 make 15, and the six brings 21, where the table stands by itself. The dealer still
// draws, 8 and 10 making 18, so the game is settled as won: 1000 paid on top of the 4500 left
// after the stake gives 5500.
TEST_F(BlackJackObserverTest, AHitToTwentyOneStandsWithNoDecisionNorStandOfItsOwn) {
    StackShoe({kTen, kEight, kFive, kSix, kTen});  // 15 + 6 = 21 against 8 10
    table.Button2Click();
    table.Button5Click();
    EXPECT_EQ(observer.events, (Events{
                                   "first decision | dealer 71 | player 91 41 | seen 91 71 41 | bet 500",
                                   "hit",
                                   "settled won | dealer 71 91 | player 91 41 51 | paid 1000 | money 5500 | bet 500",
                               }));
}

// 10, 6 and 9 make 25. The dealer's hand in the settlement is still the single 71, which shows
// that no dealer card is drawn once the player is over.
TEST_F(BlackJackObserverTest, AHitOverTwentyOneEndsTheGameAtOnce) {
    StackShoe({kTen, kEight, kSix, kNine});
    table.Button2Click();
    table.Button5Click();
    // An ASSERT, because the next line indexes events[2]: with fewer events the test must stop
    // here rather than read past the end.
    ASSERT_EQ(observer.events.size(), 3u);
    EXPECT_EQ(observer.events[2], "settled lost | dealer 71 | player 91 51 81 | paid 0 | money 4500 | bet 500");
}

TEST_F(BlackJackObserverTest, ADoubleIsAnActionOnlyOnceItIsTaken) {
    StackShoe({kFive, kSix, kSix, kTen, kTen, kTen});  // 11, doubled to 21; dealer 6 10 10: bust
    table.Button2Click();
    state.Money = 100;  // the money cannot cover it
    table.Button4Click();
    // Puts back the 4500 that were left after the stake, so the next refusal can only come from
    // the answer No and not from want of money.
    state.Money = 4500;
    boxes.answers = {false};
    table.Button4Click();  // answered No
    ASSERT_EQ(observer.events.size(), 1u) << "a double refused is no action";

    boxes.answers = {true};
    // The third try goes through. Another 500 comes off 4500, and 2000 are paid, twice the two
    // stakes together: 4500 - 500 + 2000 = 6000. The settlement follows with no further decision,
    // since a double takes one card and ends the player's turn.
    table.Button4Click();
    EXPECT_EQ(observer.events, (Events{
                                   "first decision | dealer 51 | player 41 51 | seen 41 51 51 | bet 500",
                                   "double",
                                   "settled won | dealer 51 91 91 | player 41 51 91 | paid 2000 | money 6000 | bet 500 doubled",
                               }));
}

// Each stake is told once it is saved, before the card it pays for: the
// start's, and a double's.
TEST_F(BlackJackObserverTest, EachStakeIsToldOnceSavedBeforeItsCard) {
    struct StakeObserver final : BlackJackObserver {
        // Supplied by the test, because a local struct cannot reach the fixture's members by
        // itself. It is called inside the callback, so the text shows the saved money and the card
        // count as they stand at that very moment.
        std::function<std::string()> saved;
        void BlackJackStaked(TMoney bet, TMoney money, bool doubled) override {
            told.push_back(std::string(doubled ? "doubled " : "staked ") + std::to_string(bet) + " | money " +
                           std::to_string(money) + " | saved " + saved());
        }
        void BlackJackSettled(const BlackJackSettlement&) override { told.push_back("settled"); }
        std::vector<std::string> told;
    } stakes;
    stakes.saved = [this] { return std::to_string(Saved()) + " | cards " + std::to_string(state.PlayerCardCount); };
    table.AddObserver(stakes);
    StackShoe({kFive, kSix, kSix, kTen, kTen, kTen});
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    // The card counts prove the order: 0 cards when the first stake is told, and still 2 when the
    // double is told, before its third card. The money falls by 500 each time, 5000 to 4500 to
    // 4000, and the saved amount already agrees with it.
    EXPECT_EQ(stakes.told, (Events{"staked 500 | money 4500 | saved 4500 | cards 0",
                                   "doubled 500 | money 4000 | saved 4000 | cards 2", "settled"}));
    // The observer is a local and the table belongs to the fixture, so it must be taken off before
    // it goes out of scope; otherwise the table would keep an observer that no longer exists.
    table.RemoveObserver(stakes);
}

// Each stake, the start's and a double's, is told before users.pin saves
// it, then whether the save came through, then once more after it: so a
// history can write it ahead.
TEST_F(BlackJackObserverTest, EachStakeIsToldBeforeItsSaveAndThenWhetherItWasSaved) {
    struct Case {
        const char* name;
        bool recordGone;  // another program took the player's record away
        const char* saved;
    };
    // The order of the cases matters: the second one replaces the player file and nothing puts
    // Ann's record back, so the case that needs the record has to run first.
    for (const Case c : {Case{"saved", false, "yes"}, Case{"the record gone", true, "no"}}) {
        SCOPED_TRACE(c.name);
        if (c.recordGone) {
            // The file is replaced by one that exists and can be read but holds only another
            // player. The save then finds no record to write, which is a different outcome from a
            // file error.
            std::filesystem::remove(state.PlayerFile.Path());
            state.PlayerFile.EnsurePlayerFile();
            state.PlayerFile.AppendPlayer("Petya");
        }
        struct StakeObserver final : BlackJackObserver {
            std::function<std::string()> file;
            void BlackJackStaking(TMoney bet, TMoney money, bool doubled) override {
                told.push_back(std::string(doubled ? "doubling " : "staking ") + std::to_string(bet) + " | money " +
                               std::to_string(money) + " | file " + file());
            }
            void BlackJackStakeSaved(bool saved) override {
                told.push_back(std::string("saved ") + (saved ? "yes" : "no") + " | file " + file());
            }
            void BlackJackStaked(TMoney bet, TMoney money, bool doubled) override {
                told.push_back(std::string(doubled ? "doubled " : "staked ") + std::to_string(bet) + " | money " +
                               std::to_string(money) + " | file " + file());
            }
            void BlackJackSettled(const BlackJackSettlement&) override { told.push_back("settled"); }
            std::vector<std::string> told;
        } stakes;
        // Looks the player up in the file again at each event, so the text shows what is on the
        // disk and not what the table holds in memory.
        stakes.file = [this] {
            const std::optional<PlayerEntry> found = state.PlayerFile.FindPlayer("Ann");
            return found ? std::to_string(found->money) : std::string("no record");
        };
        table.AddObserver(stakes);
        // The first round ends with a doubled win and 6000, so the money is set back for the
        // second. Only the memory is reset: in the first round the file still has its 5000, and in
        // the second there is no record to hold any.
        state.Money = 5000;
        StackShoe({kFive, kSix, kSix, kTen, kTen, kTen});
        table.Button2Click();
        boxes.answers = {true};
        table.Button4Click();
        table.RemoveObserver(stakes);
        const auto file = [&](const char* money) { return std::string(c.recordGone ? "no record" : money); };
        // The file lags by one step at each "staking" or "doubling" line: it shows 5000 while the
        // money is already 4500, then 4500 while the money is 4000. With the record gone both
        // saves answer "no", yet the game is played on to its settlement.
        EXPECT_EQ(stakes.told, (Events{
                                   "staking 500 | money 4500 | file " + file("5000"),
                                   std::string("saved ") + c.saved + " | file " + file("4500"),
                                   "staked 500 | money 4500 | file " + file("4500"),
                                   "doubling 500 | money 4000 | file " + file("4500"),
                                   std::string("saved ") + c.saved + " | file " + file("4000"),
                                   "doubled 500 | money 4000 | file " + file("4000"),
                                   "settled",
                               }));
    }
}

// The double the table would refuse for want of money is not offered.
TEST_F(BlackJackObserverTest, TheFirstDecisionSaysWhetherTheMoneyCoversADouble) {
    struct Recorder final : BlackJackObserver {
        std::vector<std::pair<bool, bool>> firstAndDouble;
        void BlackJackDecision(const BlackJackDecisionPoint& d) override { firstAndDouble.emplace_back(d.first, d.canDouble); }
    };
    struct Case {
        TMoney before;  // the stake of 500 comes off it
        bool canDouble;
    };
    // The second and third cases sit on either side of the limit. 1000 less the stake leaves 500,
    // which just covers a double; 999 leaves 499, one short.
    for (const Case c : {Case{5000, true}, Case{1000, true}, Case{999, false}, Case{600, false}}) {
        SCOPED_TRACE(c.before);
        Recorder recorder;
        table.AddObserver(recorder);
        state.Money = c.before;
        StackShoe({kTwo, kSeven, kThree, kFour, kTen});  // 2 3 against 7: a hit to 7 decides again
        table.Button2Click();
        table.Button5Click();
        table.Button6Click();
        table.RemoveObserver(recorder);
        // The hit brings 2 and 3 to 9, so a second decision follows. It never offers a double,
        // even in the first case with 4500 left, because only the first decision of a hand can.
        EXPECT_EQ(recorder.firstAndDouble, (std::vector<std::pair<bool, bool>>{{true, c.canDouble}, {false, false}}));
    }
}

TEST_F(BlackJackObserverTest, ASurrenderIsAnActionOnlyWhenConfirmedAndEndsTheGame) {
    StackShoe({kTen, kTen, kSix});
    table.Button2Click();
    // The answers are used up in order: the first click on surrender is answered No and leaves
    // only the first decision recorded, the second is answered Yes. Half the stake comes back, so
    // 4500 + 250 = 4750, and the dealer draws no second card.
    boxes.answers = {false, true};
    table.Button7Click();
    ASSERT_EQ(observer.events.size(), 1u);
    table.Button7Click();
    EXPECT_EQ(observer.events, (Events{
                                   "first decision | dealer 91 | player 91 51 | seen 91 91 51 | bet 500",
                                   "surrender",
                                   "settled surrendered | dealer 91 | player 91 51 | paid 250 | money 4750 | bet 500",
                               }));
}

TEST_F(BlackJackObserverTest, ADealtBlackJackSettlesWithNoDecision) {
    struct Case {
        const char* name;
        std::initializer_list<TCardCode> shoe;
        const char* settled;
    };
    // A black jack is paid its stake and one and a half times more: 500 + 750 = 1250. A dealer's
    // nine cannot become a black jack, so no card is drawn; a ten or an ace takes one card to see.
    // Ace and king tie, and only the stake of 500 returns.
    const Case cases[] = {
        {"against a nine", {kAce, kNine, kKing},
         "settled player black jack | dealer 81 | player 131 121 | paid 1250 | money 5750 | bet 500"},
        {"against a ten that takes a five", {kAce, kTen, kKing, kFive},
         "settled player black jack | dealer 91 41 | player 131 121 | paid 1250 | money 5750 | bet 500"},
        {"against an ace that takes a king", {kAce, kAce, kKing, kKing},
         "settled black jack tie | dealer 131 121 | player 131 121 | paid 500 | money 5000 | bet 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table and the observer are shared by all the cases, so both money and events start
        // afresh. Otherwise the second case would begin from 5750 and find the first settlement
        // still in the list.
        state.Money = 5000;
        observer.events.clear();
        StackShoe(c.shoe);
        table.Button2Click();
        EXPECT_EQ(observer.events, Events{c.settled});
    }
}

TEST_F(BlackJackObserverTest, TheSeenCardsAreEveryCardSinceTheFillAndNoneBeyond) {
    // The next game's cards lie in the shoe already; only those dealt are told.
    StackShoe({kTen, kSeven, kNine, kTen, kTwo, kThree, kFour, kFive});
    table.Button2Click();
    table.Button6Click();  // 19 against 7 10
    // Drops the first game's events, so that index 0 below is the second game's first decision.
    // The four cards of the first game must still lead its seen list, and the undealt five, 41,
    // must not be in it.
    observer.events.clear();
    table.Button2Click();
    ASSERT_FALSE(observer.events.empty());
    EXPECT_EQ(observer.events[0], "first decision | dealer 21 | player 11 31 | seen 91 61 81 91 11 21 31 | bet 500");
}

TEST_F(BlackJackObserverTest, AShoeRefilledUnderTheHandsIsSeenFromItsFirstSlot) {
    StackShoe({kTwo, kSix, kThree});
    table.Button2Click();
    // Slots are counted from 1, so one past kShoeSize means that nothing is left and the next card
    // needs a refill. The scripted slot makes that card a five.
    state.ShoePos = kShoeSize + 1;  // every slot dealt
    slots.PushAll(std::vector<int>{SlotOf(kFive)});
    observer.events.clear();
    table.Button5Click();
    ASSERT_EQ(observer.events.size(), 2u);
    // The hands keep the cards dealt before the refill, but the seen list starts again with the
    // refilled shoe: only 41 is in it, although 11, 51 and 21 still lie on the table.
    EXPECT_EQ(observer.events[1], "later decision | dealer 51 | player 11 21 41 | seen 41 | bet 500");
}

TEST_F(BlackJackObserverTest, AGameWhosePictureFailsEndsVoided) {
    StackShoe({kTen, kSeven, kNine, kKing});
    table.Button2Click();
    // The king is the card the double will draw, so the game breaks after the second stake has
    // been taken. Both stakes come back, 4500 - 500 + 1000 = 5000, and the king is not counted
    // among the player's cards.
    view.failing.insert(Face(kKing));
    boxes.answers = {true};
    table.Button4Click();
    ASSERT_EQ(observer.events.size(), 3u);
    EXPECT_EQ(observer.events[1], "double");
    EXPECT_EQ(observer.events[2], "settled voided | dealer 61 | player 91 81 | paid 1000 | money 5000 | bet 500 doubled");
}

// The same games played with and without an observer: the table does
// exactly the same on the screen and with the money.
TEST_F(TableTest, AnObserverChangesNothingTheTableDoes) {
    // Builds a new state, money display, bankroll, view, boxes and table on each call, so the two
    // runs start alike and differ only in the observer. A null pointer means a run without one.
    auto play = [&](BlackJackObserver* observer) {
        TableState s;
        s.SetAppPath(folder.WithSlash());
        s.PlayerName = "Ann";
        RecordingMoney m;
        Bankroll b{s, m, errors};
        FakeBlackJackView v;
        RecordingBoxes answers;
        answers.answers = {true};
        ScriptedSlots fill;
        BlackJackTable t{{s, b, answers, errors, sounds, fill}, v};
        if (observer) t.AddObserver(*observer);
        const std::initializer_list<TCardCode> shoe = {kTwo, kSeven, kThree, kFour, kTen,  // hit, stand
                                                      kFive, kSix, kSix, kTen, kTen, kTen,  // double
                                                      kAce, kTen, kKing, kFive};            // black jack
        s.ShoePos = 1;
        int slot = 1;
        for (TCardCode code : shoe) s.Shoe[slot++] = code;
        // Three games in a row. The first hits to 9 and stands against 17; the second doubles 11
        // to 21 while the dealer goes bust with 26; the third is settled by its deal, so it needs
        // no click after the start.
        t.Button2Click();
        t.Button5Click();
        t.Button6Click();
        t.Button2Click();
        t.Button4Click();
        t.Button2Click();
        return std::make_tuple(v.log, v.betTexts, v.timesEnabled, m.shown, s.Money, answers.questions);
    };
    RecordingObserver observer;
    const auto without = play(nullptr);
    const auto with = play(&observer);
    // Five events from the first game, three from the double and one from the black jack. The
    // count proves that the observer was really told, without which the comparisons below would
    // show nothing.
    EXPECT_EQ(observer.events.size(), 9u);
    EXPECT_EQ(std::get<0>(with), std::get<0>(without));
    EXPECT_EQ(std::get<1>(with), std::get<1>(without));
    EXPECT_EQ(std::get<2>(with), std::get<2>(without));
    EXPECT_EQ(std::get<3>(with), std::get<3>(without));
    EXPECT_EQ(std::get<4>(with), std::get<4>(without));
    EXPECT_EQ(std::get<5>(with), std::get<5>(without));
    // Pins the result itself, 6250, since two runs that both did nothing would also be equal.
    EXPECT_EQ(std::get<4>(without), 5000 - 500 + 1000 + 750);  // lost, a doubled win, a black jack
}

}  // namespace
}  // namespace zolvena
