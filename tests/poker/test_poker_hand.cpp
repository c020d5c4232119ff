/*
 * Plays hands of the poker table against a fake view, scripted slots and recorded money, sounds
 * and boxes, then compares what they recorded. The cards are scripted before the click that deals
 * them. The first Button1Click takes the bet and runs the deal, clicks on the boxes raise the
 * cards to change, and the second Button1Click flips those, pays and closes the hand.
 * state.PokerDrawPending is 1 between the two clicks, so the same button means a different thing
 * depending on it. Slots 1 to 5 of state.PokerHand are the shown cards and 6 to 10 the reserve
 * that the change draws on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "poker_fixture.h"

namespace zolvena::testing {
namespace {

// Shown five, then the reserve. Nothing dealt; the reserve makes nothing either.
constexpr const char* kNothingDeal = "2c 5d 9h Js Kc 3c 4d 7h 8s Qd";

// ---------------------------------------------------------------- the deal

TEST_F(PokerTableTest, DealTakesAndSavesTheBetThenWaitsForTheChange) {
    ScriptDeal(kNothingDeal);
    std::vector<std::size_t> loadsAtPump;
    // Looks at the money from inside the first pump, because by the end of the click the order
    // could no longer be told: the bet must be off the label and in the saved file before the
    // first cards are shown.
    view.onPump = [&](int pump) {
        loadsAtPump.push_back(view.loads.size());
        if (pump == 1) {
            EXPECT_EQ(money.label3, "$4900");
            EXPECT_EQ(Saved(), 4900);
        }
    };
    table.Button1Click();

    EXPECT_EQ(state.Money, 4900);
    EXPECT_EQ(state.PokerDrawPending, 1);
    EXPECT_EQ(view.caption, "Менять");
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.status, "Выдели карты, которые поменять, мышкой и нажми \"Менять\"");
    // One entry means the label is written once for the stake, not again at later passes.
    EXPECT_EQ(money.shown, std::vector<std::string>{"$4900"});

    // one hundred passes, each shown in boxes 1..5 in order, then pumped, with Button1 disabled
    ASSERT_EQ(view.pumps, 100);
    EXPECT_EQ(std::count(view.enabledAtPump.begin(), view.enabledAtPump.end(), true), 0);
    ASSERT_EQ(view.loads.size(), 500u);
    // The loads run on across the passes, so the box comes from the remainder: load 7 gives 7 % 5
    // = 2, that is box 3 with cards[2], the 9h.
    const auto cards = Cards<10>(kNothingDeal);
    for (std::size_t i = 0; i < view.loads.size(); ++i) {
        const int box = static_cast<int>(i % 5) + 1;
        ASSERT_EQ(view.loads[i].box, box) << i;
        ASSERT_EQ(view.loads[i].path, Face(cards[i % 5])) << i;
    }
    // Pass 0 must have 5 loads behind it and pass 99 must have 500. A pump placed before the fifth
    // box of a pass would give a smaller number.
    for (std::size_t pass = 0; pass < 100; ++pass) EXPECT_EQ(loadsAtPump[pass], 5 * (pass + 1));
    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(state.PokerHand[slot], cards[static_cast<std::size_t>(slot - 1)]);
    // 100 passes of 10 slots. The scripted cards hold no repeat, so no draw is refused and no
    // extra one is needed.
    EXPECT_EQ(slots.Drawn(), 1000);
}

// The first 99 passes lay four aces and a king, the last one a hand of nothing, so a table that
// kept an earlier pass would be seen at once. Load 494 is the fifth box of pass 99 (99 * 5 - 1),
// the last picture of the early hand.
TEST_F(PokerTableTest, TheHandOfTheHundredthPassIsPlayed) {
    const auto early = Cards<10>("Ac Ad Ah As Kc Kd Kh Ks Qc Qd");
    const auto last = Cards<10>("2c 5d 9h Js Kc 3c 4d 7h 8s Qd");
    for (int pass = 1; pass <= 99; ++pass) ScriptPass(early);
    ScriptPass(last);
    table.DealPokerHand();

    for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(state.PokerHand[slot], last[static_cast<std::size_t>(slot - 1)]);
    EXPECT_EQ(view.loads[0].path, Face(early[0]));
    EXPECT_EQ(view.loads[494].path, Face(early[4]));
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(view.BoxAt(box).picture, Face(last[static_cast<std::size_t>(box - 1)]));
}

// Thirteen slots are queued for a pass that keeps ten. The second 111, the second 11 and the
// second 12 are refused and drawn again, while 11 after 111 and 12 after 112 are kept.
TEST_F(PokerTableTest, DrawnCodesTextRefusesRepeatsOnlyOfTheWholeCode) {
    // 11 and 111, 12 and 112 ...: one code's digits inside another's are no repeat
    for (int code : {111, 11, 111, 112, 12, 11, 113, 13, 114, 12, 14, 121, 21}) slots.Push(SlotOf(code));
    const auto rest = Cards<10>("2c 5d 9h Js Kc 3c 4d 7h 8s Qd");
    for (int pass = 2; pass <= 100; ++pass) ScriptPass(rest);
    // Copied at pump 1, since the second pass writes over the same ten slots.
    std::vector<TCardCode> firstPass;
    view.onPump = [&](int pump) {
        if (pump == 1)
            for (int slot = 1; slot <= 10; ++slot) firstPass.push_back(state.PokerHand[slot]);
    };
    table.DealPokerHand();

    EXPECT_EQ(firstPass, (std::vector<TCardCode>{111, 11, 112, 12, 113, 13, 114, 14, 121, 21}));
    // 13 draws in the first pass, three of them refused, and 10 in each of the other 99: 1003
    // together.
    EXPECT_EQ(slots.Drawn(), 13 + 99 * 10);
}

// The deck is emptied beforehand, so the comparison at the end can hold only if dealing fills the
// deck again.
TEST_F(PokerTableTest, EveryPassStartsFromTheBaseDeck) {
    ScriptDeal(kNothingDeal);
    state.PokerDeck.Clear();
    table.DealPokerHand();
    TBaseDeck base;
    FillBaseDeck(base);
    EXPECT_EQ(state.PokerDeck, base);
}

// ---------------------------------------------------------------- the bet

struct BetCase {
    // Also becomes the name of the test case, so it must be unique in its suite and hold only
    // letters, digits or underscores.
    const char* what;
    TMoney money;
    TMoney bet;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. It has to
// stay in the namespace of BetCase to be found.
void PrintTo(const BetCase& c, std::ostream* os) { *os << c.what << " (money " << c.money << ", bet " << c.bet << ')'; }

class DealBet : public PokerTableTest, public ::testing::WithParamInterface<BetCase> {};

// The bet may equal the money but not exceed it. A refusal must leave no trace, so the else branch
// goes through the money, the file, the slots, the hand, the pictures and the button.
TEST_P(DealBet, IsTakenOnlyWhenTheMoneyCoversIt) {
    const BetCase& c = GetParam();
    state.Money = c.money;
    state.PokerBet = c.bet;
    // A marker that a deal would overwrite. If it is still 77 after a refusal, the hand was not
    // touched.
    state.PokerHand[1] = 77;
    if (c.accepted) ScriptDeal(kNothingDeal);
    table.Button1Click();

    if (c.accepted) {
        EXPECT_TRUE(boxes.errors.empty());
        EXPECT_EQ(state.Money, c.money - c.bet);
        EXPECT_EQ(Saved(), c.money - c.bet);
        EXPECT_EQ(state.PokerDrawPending, 1);
    } else {
        EXPECT_EQ(boxes.errors, std::vector<std::string>{"Не хватает денег на такую ставку."});
        EXPECT_EQ(state.Money, c.money);
        // state.Money was changed in memory only, so the file still has the starting 5000. A stray
        // save would put 99 or 0 there.
        EXPECT_EQ(Saved(), 5000);  // nothing saved
        EXPECT_TRUE(money.shown.empty());
        EXPECT_EQ(state.PokerDrawPending, 0);
        EXPECT_EQ(slots.Drawn(), 0);
        EXPECT_TRUE(view.loads.empty());
        EXPECT_EQ(state.PokerHand[1], 77);
        EXPECT_EQ(view.caption, "Раздать");
        EXPECT_TRUE(view.enabled);
    }
}

// 99 against 100 is refused and 100 against 100 goes through, leaving 0. These two fix the
// comparison at its edge; 5000 less 200 leaves 4800.
INSTANTIATE_TEST_SUITE_P(Bets, DealBet,
                         ::testing::Values(BetCase{"OneDollarShort", 99, 100, false},
                                           BetCase{"WholeBankroll", 100, 100, true},
                                           BetCase{"EmptyBankroll", 0, 10, false},
                                           BetCase{"TopBet", 5000, 200, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A bet of 100 takes the last 100 and the hand wins nothing, so the money is 0 with the hand
// closed. Two more clicks give two error boxes and no hand. N8Click brings back 5000, from which
// the next deal takes 100 without a third error.
TEST_F(PokerTableTest, AnEmptiedBankrollRefusesEveryDealUntilTheRestart) {
    state.Money = 100;
    Deal(kNothingDeal);
    table.Button1Click();
    ASSERT_EQ(state.Money, 0);
    EXPECT_EQ(view.status, WinStatus(0));

    table.Button1Click();
    table.Button1Click();
    EXPECT_EQ(boxes.errors.size(), 2u);
    EXPECT_EQ(state.PokerDrawPending, 0);

    bankroll.N8Click();
    Deal(kNothingDeal);
    EXPECT_EQ(state.Money, 4900);
    EXPECT_EQ(boxes.errors.size(), 2u);
}

// ---------------------------------------------------------------- the change

struct ChangeCase {
    const char* what;
    // Keep these in rising order: the test compares the list with the order in which the boxes
    // flip, which is left to right.
    std::vector<int> marked;
    std::array<int, 5> slotsAfter;  // the dealt slot that each box shows after the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class Change : public PokerTableTest, public ::testing::WithParamInterface<ChangeCase> {};

// The reserve is used up in order, starting at slot 6, whichever boxes are raised. Marking boxes
// 1, 3 and 5 therefore gives them slots 6, 7 and 8, while boxes 2 and 4 keep their cards.
TEST_P(Change, RaisedBoxesTakeTheReserveLeftToRight) {
    const ChangeCase& c = GetParam();
    Deal(kNothingDeal);
    // A copy, because the change overwrites slots 1 to 5 and the expected codes are looked up by
    // the dealt slot.
    const auto dealt = state.PokerHand;
    for (int box : c.marked) table.Image1MouseDown(box);
    // Drops the 500 pictures of the deal, so that the count at the end covers the flips alone.
    view.loads.clear();
    table.Button1Click();

    // A flip records many moves of one box in a row. Folding neighbours with the same box number
    // leaves one entry per flip, in the order they ran.
    std::vector<int> flipped;
    for (const auto& move : view.geometry)
        if (flipped.empty() || flipped.back() != move[0]) flipped.push_back(move[0]);
    EXPECT_EQ(flipped, c.marked);
    for (int box = 1; box <= 5; ++box) {
        const TCardCode expected = dealt[c.slotsAfter[static_cast<std::size_t>(box - 1)]];
        EXPECT_EQ(state.PokerHand[box], expected) << "box " << box;
        // 296 is the resting height and 276 the raised one, so a changed card must be lowered
        // again by the end of the hand.
        EXPECT_EQ(view.BoxAt(box).top, 296) << "box " << box;
        EXPECT_EQ(view.BoxAt(box).picture, Face(expected)) << "box " << box;
        EXPECT_EQ(view.BoxAt(box).left, FakePokerView::kDesignLeft[static_cast<std::size_t>(box)]);
        EXPECT_EQ(view.BoxAt(box).width, 80);
    }
    for (int slot = 6; slot <= 10; ++slot) EXPECT_EQ(state.PokerHand[slot], dealt[slot]);
    EXPECT_EQ(view.loads.size(), 2 * c.marked.size());  // a back and a face per flip, nothing else
}

INSTANTIATE_TEST_SUITE_P(Marks, Change,
                         ::testing::Values(ChangeCase{"NoneMarked", {}, {1, 2, 3, 4, 5}},
                                           ChangeCase{"AllFive", {1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}},
                                           ChangeCase{"OnlyTheFourth", {4}, {1, 2, 3, 6, 5}},
                                           ChangeCase{"FirstThirdFifth", {1, 3, 5}, {6, 2, 7, 4, 8}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PokerTableTest, AFlipNarrowsShowsTheBackWidensNarrowsShowsTheFaceWidens) {
    Deal(kNothingDeal);
    table.Image1MouseDown(3);
    view.loads.clear();
    const int pumpsBefore = view.pumps;
    std::vector<std::size_t> loadsAtPump;
    view.onPump = [&](int) { loadsAtPump.push_back(view.loads.size()); };
    table.Button1Click();

    // Four phases of 40 steps: narrow, widen, narrow, widen.
    ASSERT_EQ(view.geometry.size(), 160u);
    // Box 3 rests at left 272 with width 80. A narrowing step moves left by 1 and takes 2 off the
    // width, so the middle stays at 312: after 40 steps the box is at 312 with width 0, and step
    // 41 gives 311 and 2.
    int left = 272;
    int width = 80;
    for (std::size_t step = 0; step < 160; ++step) {
        const bool narrowing = (step / 40) % 2 == 0;
        left += narrowing ? 1 : -1;
        width += narrowing ? -2 : 2;
        ASSERT_EQ(view.geometry[step], (std::array<int, 3>{3, left, width})) << step;
    }
    // The last number is 0 here and 80 for a box at rest: the picture is swapped while the box has
    // no width, so the swap itself isn't seen.
    const std::vector<FakePokerView::Load> expectedLoads = {{3, Back(), 0}, {3, Face(state.PokerHand[6]), 0}};
    EXPECT_EQ(view.loads, expectedLoads);
    // a pump after every step; the back comes after step 40, the face after step 120
    ASSERT_EQ(view.pumps - pumpsBefore, 160);  // the change makes nothing: no blink
    // The indexes count from 0: entry 39 is the pump of step 40, still without a new picture, and
    // entry 40 is the next step, with the back loaded in between.
    EXPECT_EQ(loadsAtPump[39], 0u);
    EXPECT_EQ(loadsAtPump[40], 1u);
    EXPECT_EQ(loadsAtPump[119], 1u);
    EXPECT_EQ(loadsAtPump[120], 2u);
    EXPECT_EQ(std::count(view.enabledAtPump.begin(), view.enabledAtPump.end(), true), 0);
    EXPECT_TRUE(view.pauses.empty());
}

// ---------------------------------------------------------------- the payment

struct PayCase {
    const char* what;
    const char* deal;  // kept whole
    TMoney bet;
    // The whole sum credited, stake included. The bet was already taken at the deal, so a payment
    // equal to the bet only breaks even.
    TMoney payment;
    int row;  // 0: none
};

void PrintTo(const PayCase& c, std::ostream* os) { *os << c.what << " (" << c.deal << ", bet " << c.bet << ')'; }

class Payment : public PokerTableTest, public ::testing::WithParamInterface<PayCase> {};

// With no box raised there is no flip, so the pumps seen after the deal belong to the blinking
// row. A hand that wins nothing has no blink but still closes in the same way.
TEST_P(Payment, PaysTheBetTimesTheMultiplierAndBlinksItsRow) {
    const PayCase& c = GetParam();
    state.PokerBet = c.bet;
    Deal(c.deal);
    std::vector<bool> visibleAtPump;
    view.onPump = [&](int) {
        if (c.row != 0) visibleAtPump.push_back(view.PayNameVisible(c.row));
    };
    table.Button1Click();

    // Two pair at a bet of 100: 5000 - 100 + 200 = 5100.
    const TMoney end = 5000 - c.bet + c.payment;
    EXPECT_EQ(state.Money, end);
    EXPECT_EQ(Saved(), end);
    // The label is written twice, at the stake and at the payment, even when the payment is 0 and
    // both texts are the same.
    EXPECT_EQ(money.shown, (std::vector<std::string>{FormatMoney(5000 - c.bet), FormatMoney(end)}));
    EXPECT_EQ(view.status, WinStatus(c.payment));
    EXPECT_EQ(view.caption, "Раздать");
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(state.PokerDrawPending, 0);
    if (c.row == 0) {
        EXPECT_TRUE(view.toggledRows.empty());
        EXPECT_TRUE(view.pauses.empty());
    } else {
        // Eight toggles are four off-and-on pairs, starting from a visible row. An odd number
        // would leave the name of the combination hidden after the hand.
        EXPECT_EQ(view.toggledRows, std::vector<int>(8, c.row));
        EXPECT_EQ(view.pauses, std::vector<int>(8, 200));
        EXPECT_EQ(visibleAtPump, (std::vector<bool>{false, true, false, true, false, true, false, true}));
        EXPECT_TRUE(view.PayNameVisible(c.row));
    }
}

// At a bet of 100 the payments show the multipliers directly, 20 for four of a kind and 250 for
// the royal flush; the bet of 200 shows that the payment scales, 200 * 250 = 50000. The pair of
// tens marks the lower edge: a pair pays from jacks up.
INSTANTIATE_TEST_SUITE_P(
    Hands, Payment,
    ::testing::Values(PayCase{"Nothing", kNothingDeal, 100, 0, 0},
                      PayCase{"JacksOrBetterReturnsTheBet", "Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd", 100, 100, 1},
                      PayCase{"TwoPair", "2c 2d 3h 3s 9c 4c 5d 7h 8s Qd", 100, 200, 2},
                      PayCase{"ThreeOfAKind", "2c 2d 2h As Kc 4c 5d 7h 8s Qd", 100, 300, 3},
                      PayCase{"Straight", "2c 3d 4h 5s 6c 9c Td 7h 8s Qd", 100, 400, 4},
                      PayCase{"Flush", "2h 4h 6h 8h Th 3c 4d 7c 8s Qd", 100, 500, 5},
                      PayCase{"FullHouse", "Kc Kd 3h 3s Kh 4c 5d 7h 8s Qd", 100, 700, 6},
                      PayCase{"FourOfAKind", "2c 2d 2h 2s Ac 4c 5d 7h 8s Qd", 100, 2000, 7},
                      PayCase{"StraightFlush", "9s Ts Js Qs Ks 4c 5d 7h 8d Qd", 100, 5000, 8},
                      PayCase{"RoyalFlush", "Th Jh Qh Kh Ah 4c 5d 7c 8s Qd", 100, 25000, 9},
                      PayCase{"RoyalFlushAtTheTopBet", "Th Jh Qh Kh Ah 4c 5d 7c 8s Qd", 200, 50000, 9},
                      PayCase{"PairOfTensPaysNothing", "Tc Td Ah Ks Qc 4c 5d 7h 8s 2d", 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// The 2h and 5s lie in boxes 3 and 4 and take Jh and Js from slots 6 and 7. Four of a kind pays 20
// times 100 and blinks row 7; paying the dealt pair would give 100 and row 1.
TEST_F(PokerTableTest, AChangePaysTheFinalFiveNotTheDealtOnes) {
    Deal("Jc Jd 2h 5s 8c Jh Js 7h 9s Qd");  // jacks dealt, four jacks after changing 2 and 5
    table.Image1MouseDown(3);
    table.Image1MouseDown(4);
    table.Button1Click();
    EXPECT_EQ(state.Money, 4900 + 2000);
    EXPECT_EQ(view.toggledRows, std::vector<int>(8, 7));
}

// ---------------------------------------------------------------- the sound

struct SoundCase {
    const char* what;
    const char* deal;
    std::vector<int> marked;
    bool soundOn;
    // How many times the sound is expected over the deal and the draw together, from 0 to 2.
    std::size_t sounds;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.what << " (" << c.deal << ')'; }

class CombinationSound : public PokerTableTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(CombinationSound, SoundsAfterTheDealAndAfterTheDrawForANamedHand) {
    const SoundCase& c = GetParam();
    // Set before the deal, because the first of the two sounds already belongs to it.
    state.SoundOn = c.soundOn;
    Deal(c.deal);
    for (int box : c.marked) table.Image1MouseDown(box);
    table.Button1Click();
    EXPECT_EQ(sounds.played, std::vector<Sound>(c.sounds, Sound::Combination));
}

// The second case gets Th for Qc and turns four hearts into a flush, so only the draw sounds. The
// third loses Jc for 3c, so only the deal does.
INSTANTIATE_TEST_SUITE_P(
    Hands, CombinationSound,
    ::testing::Values(SoundCase{"JacksKeptSoundTwice", "Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd", {}, true, 2},
                      SoundCase{"MadeByTheChangeSoundsOnce", "2h 4h 6h 8h Qc Th 4d 7c 8s Qd", {5}, true, 1},
                      SoundCase{"BrokenByTheChangeSoundsOnce", "Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd", {1}, true, 1},
                      SoundCase{"NothingIsSilent", kNothingDeal, {}, true, 0},
                      SoundCase{"RoyalFlushWithSoundsOff", "Th Jh Qh Kh Ah 4c 5d 7c 8s Qd", {}, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// The boxes and the change both address cards by slot. Sorting the hand in place while naming it
// would part the slots from the pictures, so the hand is laid out unsorted and compared whole
// afterwards.
TEST_F(PokerTableTest, EvaluationLeavesTheHandInItsOrder) {
    const auto laid = Cards<5>("Kh 3h Kc 3s Ks");  // a full house, not in order
    for (int slot = 1; slot <= 5; ++slot) state.PokerHand[slot] = laid[static_cast<std::size_t>(slot - 1)];
    state.PokerHand[6] = Card('3', 'c');  // the reserve plays no part
    const auto before = state.PokerHand;
    EXPECT_EQ(table.EvaluatePokerHand(), "Full House");
    EXPECT_EQ(state.PokerHand, before);
}

// ---------------------------------------------------------------- clicks, bet, pay table, backs

TEST_F(PokerTableTest, CardClicksActOnlyWhileAHandIsOpen) {
    // The deal does not lower this box, so the one click on it at the end brings it down to 296: a
    // click toggles the card rather than just raising it.
    view.BoxAt(2).top = 276;  // left raised by an earlier hand
    table.Image1MouseDown(1);
    table.Image1MouseDown(2);
    EXPECT_EQ(view.BoxAt(1).top, 296);
    EXPECT_EQ(view.BoxAt(2).top, 276);

    Deal(kNothingDeal);
    table.Image1MouseDown(1);
    EXPECT_EQ(view.BoxAt(1).top, 276);
    table.Image1MouseDown(1);
    EXPECT_EQ(view.BoxAt(1).top, 296);
    table.Image1MouseDown(2);
    EXPECT_EQ(view.BoxAt(2).top, 296);
}

struct BetChange {
    const char* what;
    int pending;
    TMoney betBefore;
    int proposed;
    TMoney betAfter;
    bool allowed;
};

void PrintTo(const BetChange& c, std::ostream* os) { *os << c.what; }

class UpDown : public PokerTableTest, public ::testing::WithParamInterface<BetChange> {};

// A step out of range and a step during a hand are turned down differently: the first keeps the
// bet but leaves allow true, the second sets allow to false. In both cases the nine amounts are
// written again from the bet that stands.
TEST_P(UpDown, KeepsTheBetInRangeAndRewritesThePayTable) {
    const BetChange& c = GetParam();
    state.PokerDrawPending = c.pending;
    state.PokerBet = c.betBefore;
    bool allow = true;
    table.UpDown1ChangingEx(allow, c.proposed);

    EXPECT_EQ(allow, c.allowed);
    EXPECT_EQ(state.PokerBet, c.betAfter);
    EXPECT_EQ(view.amountWrites, 9);
    constexpr std::array<TMoney, 10> kMultiplier = {0, 1, 2, 3, 4, 5, 7, 20, 50, 250};  // pay rows 1..9
    // At a bet of 110, row 7 must read 2200.
    for (std::size_t row = 1; row <= 9; ++row)
        EXPECT_EQ(view.amounts[row], std::to_string(c.betAfter * kMultiplier[row])) << row;
}

// The bet stays within 10 and 200: 210 leaves 200 and 0 leaves 10. In the last case the proposal
// is also out of range, yet the open hand decides and allow is false.
INSTANTIATE_TEST_SUITE_P(Bets, UpDown,
                         ::testing::Values(BetChange{"Up", 0, 100, 110, 110, true},
                                           BetChange{"Down", 0, 100, 90, 90, true},
                                           BetChange{"UpAtTheTop", 0, 200, 210, 200, true},
                                           BetChange{"DownAtTheBottom", 0, 10, 0, 10, true},
                                           BetChange{"RefusedInAHand", 1, 100, 110, 100, false},
                                           BetChange{"RefusedInAHandBeyondTheTop", 1, 100, 210, 100, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PokerTableTest, PayTableShowsThePaymentsAtTheStartBet) {
    table.ShowPayoutTable();
    // Pay rows count from 1, so entry 0 stays empty.
    const std::array<std::string, 10> expected = {"", "100", "200", "300", "400", "500", "700", "2000", "5000", "25000"};
    EXPECT_EQ(view.amounts, expected);
}

TEST_F(PokerTableTest, CardBacksGoIntoTheFiveBoxesInOrder) {
    table.ShowPokerCardBacks();
    const std::vector<FakePokerView::Load> expected = {
        {1, Back(), 80}, {2, Back(), 80}, {3, Back(), 80}, {4, Back(), 80}, {5, Back(), 80}};
    EXPECT_EQ(view.loads, expected);
    EXPECT_TRUE(errors.shown.empty());
}

// Five boxes want the same missing picture but a single error is expected: the first failure ends
// the loading.
TEST_F(PokerTableTest, AMissingCardBackIsShownInTheErrorBox) {
    view.missing = {Back()};
    table.ShowPokerCardBacks();
    EXPECT_EQ(errors.shown, std::vector<std::string>{"Cannot load the picture " + Back()});
    EXPECT_TRUE(view.loads.empty());
}

}  // namespace
}  // namespace zolvena::testing
