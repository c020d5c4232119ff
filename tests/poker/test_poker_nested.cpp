// Input that arrives at the pumps of a running hand, and the hands that a
// failed picture or a failed save interrupts.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "poker_fixture.h"

namespace zolvena::testing {
namespace {

// Wins nothing even after the change, and no card repeats, so a pass uses ten slots.
constexpr const char* kNothingDeal = "2c 5d 9h Js Kc 3c 4d 7h 8s Qd";

// ---------------------------------------------------------------- input during the hand

TEST_F(PokerTableTest, ACardClickedDuringTheDealIsMarkedWhenTheHandWaits) {
    ScriptDeal(kNothingDeal);
    // Pump 50 is halfway through the hundred passes. The raised box has to survive the remaining
    // fifty, and the change must then treat it like a box marked while the hand waits.
    view.onPump = [&](int pump) {
        if (pump == 50) table.Image1MouseDown(2);
    };
    table.Button1Click();
    EXPECT_EQ(view.BoxAt(2).top, 276);

    view.onPump = nullptr;
    // Read before the change, which is about to copy this card into slot 2.
    const TCardCode reserve = state.PokerHand[6];
    table.Button1Click();
    EXPECT_EQ(state.PokerHand[2], reserve);
}

// Whether a card is changed is decided when its turn comes, not when Button1 is clicked. Boxes 1
// and 4 are marked at first, but in the end 1 and 3 are changed.
TEST_F(PokerTableTest, ClicksDuringTheChangeDecideForCardsNotYetReached) {
    Deal(kNothingDeal);
    const auto dealt = state.PokerHand;
    table.Image1MouseDown(1);
    table.Image1MouseDown(4);
    // The deal uses pumps 1 to 100, so 101 is the first of the change. Box 1 has been lowered by
    // then, which is why another click raises it instead of putting it down.
    view.onPump = [&](int pump) {
        if (pump != 101) return;  // the first step of the first flip
        table.Image1MouseDown(3);  // not yet reached: now changed
        table.Image1MouseDown(4);  // not yet reached: no longer changed
        table.Image1MouseDown(1);  // already passed: raised again, not changed now
    };
    table.Button1Click();

    EXPECT_EQ(state.PokerHand[1], dealt[6]);
    EXPECT_EQ(state.PokerHand[2], dealt[2]);
    // The second card changed takes the second reserve card, slot 7. Box 4, lowered in time, uses
    // up none.
    EXPECT_EQ(state.PokerHand[3], dealt[7]);
    EXPECT_EQ(state.PokerHand[4], dealt[4]);
    EXPECT_EQ(state.PokerHand[5], dealt[5]);
    EXPECT_EQ(view.loads.back().path, Face(dealt[7]));
    EXPECT_EQ(view.BoxAt(1).top, 276);  // still raised when paid
    EXPECT_EQ(view.BoxAt(3).top, 296);
    EXPECT_EQ(view.BoxAt(4).top, 296);

    // and it counts as marked in the next hand
    view.onPump = nullptr;
    // Nobody clicks a box in this hand. Box 1 is still up from the last one, so its 3h is changed
    // for 4s and the box finally comes down.
    Deal("3h 6d Td Qs Ac 4s 5c 7d 8h 9c");
    table.Button1Click();
    EXPECT_EQ(state.PokerHand[1], Card('4', 's'));
    EXPECT_EQ(view.BoxAt(1).top, 296);
}

// 150 lies in the allowed range, so only the open hand can be the reason for a refusal. The hand
// counts as open from the first pump of the deal to the last blink of the payment, and the bet
// can't move between the stake and the payout.
TEST_F(PokerTableTest, BetChangesAreRefusedAtEveryPumpOfTheHand) {
    ScriptDeal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
    int refused = 0;
    view.onPump = [&](int) {
        bool allow = true;
        table.UpDown1ChangingEx(allow, 150);
        refused += allow ? 0 : 1;
        EXPECT_EQ(view.amounts[1], "100");
    };
    table.Button1Click();
    table.Image1MouseDown(5);  // 8c changed for 3c: the jacks still pay
    table.Button1Click();

    EXPECT_EQ(refused, view.pumps);
    // 100 passes, 160 steps for the one flip and 8 toggles of the winning row. The count shows
    // that the refusals covered all three stages.
    EXPECT_EQ(view.pumps, 100 + 160 + 8);
    EXPECT_EQ(state.PokerBet, 100);
    EXPECT_EQ(state.Money, 5000);
    EXPECT_EQ(view.status, WinStatus(100));

    bool allow = true;
    table.UpDown1ChangingEx(allow, 150);  // idle again
    EXPECT_TRUE(allow);
    EXPECT_EQ(state.PokerBet, 150);
}

struct RestartCase {
    const char* what;
    int atPump;  // deal pumps 1..100, then the flip of box 1: 101..260
};

void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.what << " (pump " << c.atPump << ')'; }

class RestartMidHand : public PokerTableTest, public ::testing::WithParamInterface<RestartCase> {};

// The stake is taken before the first pump, so a restart at either moment wipes out that loss:
// 4900 becomes 5000, and two pair adds 200 to make 5200. Changing 9c for 4c keeps the two pairs.
TEST_P(RestartMidHand, ThePaymentIsAddedToTheFreshBankroll) {
    ScriptDeal("2c 2d 3h 3s 9c 4c 5d 7h 8s Qd");  // two pair; the fifth card changed
    view.onPump = [&](int pump) {
        if (pump == GetParam().atPump) bankroll.N8Click();
    };
    table.Button1Click();
    table.Image1MouseDown(5);
    table.Button1Click();

    EXPECT_EQ(state.Money, 5000 + 200);
    EXPECT_EQ(Saved(), 5200);
    EXPECT_EQ(view.status, WinStatus(200));
}

// Pump 180 is step 80 of the flip, since the deal takes up the first 100.
INSTANTIATE_TEST_SUITE_P(Moments, RestartMidHand,
                         ::testing::Values(RestartCase{"DuringTheDeal", 37}, RestartCase{"DuringTheFlip", 180}),
                         [](const auto& info) { return std::string(info.param.what); });

// The switch is read when a sound is due, not once at the start. Off at pump 10, it silences the
// jacks found after pump 100; on again at pump 120, twenty steps into the flip, it lets the final
// hand sound.
TEST_F(PokerTableTest, SwitchingTheSoundMidHandActsFromTheNextSound) {
    ScriptDeal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
    view.onPump = [&](int pump) {
        if (pump == 10) state.SoundOn = false;  // the dealt jacks stay silent
        if (pump == 120) state.SoundOn = true;  // the kept jacks sound
    };
    table.Button1Click();
    EXPECT_TRUE(sounds.played.empty());
    table.Image1MouseDown(5);
    table.Button1Click();
    EXPECT_EQ(sounds.played, std::vector<Sound>{Sound::Combination});
}

// ---------------------------------------------------------------- a picture that fails

struct PictureFailure {
    const char* what;
    // With 5 pictures a pass, numbers 1 to 500 fall in the deal.
    int failLoadNumber;  // counted from the start of the hand; 0: a missing file instead
    bool missingBack;
    bool missingReserveFace;
};

void PrintTo(const PictureFailure& c, std::ostream* os) { *os << c.what; }

class FailedPicture : public PokerTableTest, public ::testing::WithParamInterface<PictureFailure> {};

// A failed picture closes the hand wherever it happens: one error box, the stake back in memory,
// file and label, and the table ready to deal. No sound or blink may follow.
TEST_P(FailedPicture, VoidsTheHandAndReturnsTheStake) {
    const PictureFailure& c = GetParam();
    ScriptDeal(kNothingDeal);
    const auto cards = Cards<10>(kNothingDeal);
    view.failLoadNumber = c.failLoadNumber;
    if (c.missingBack) view.missing.insert(Back());
    if (c.missingReserveFace) view.missing.insert(Face(cards[5]));
    // Works out which file the error has to name. Load 253 gives (253 - 1) % 5 = 2, so cards[2],
    // the 9h. The missing reserve face is cards[5], slot 6, which no pass of the deal shows, so it
    // fails only in the flip.
    const std::string failedPath = c.missingBack          ? Back()
                                   : c.missingReserveFace ? Face(cards[5])
                                                          : Face(cards[static_cast<std::size_t>((c.failLoadNumber - 1) % 5)]);

    table.Button1Click();
    // A failure in the deal has already closed the hand, and another click would start a new one.
    // Only a hand still waiting goes on to the change.
    if (state.PokerDrawPending == 1) {  // the failure is in the change
        table.Image1MouseDown(1);
        table.Button1Click();
    }

    EXPECT_EQ(errors.shown, std::vector<std::string>{"Cannot load the picture " + failedPath});
    EXPECT_EQ(state.Money, 5000);
    EXPECT_EQ(Saved(), 5000);
    EXPECT_EQ(money.label3, "$5000");
    EXPECT_EQ(state.PokerDrawPending, 0);
    EXPECT_EQ(view.caption, "Раздать");
    EXPECT_EQ(view.status, "Нажмите \"Раздать\" или Enter, чтобы раздать карты");
    EXPECT_TRUE(view.enabled);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(view.toggledRows.empty());
    // Pictures are swapped in the flip while the box has width 0, so a failure there must also
    // bring the box back to its place and width.
    for (int box = 1; box <= 5; ++box) {
        EXPECT_EQ(view.BoxAt(box).left, FakePokerView::kDesignLeft[static_cast<std::size_t>(box)]) << box;
        EXPECT_EQ(view.BoxAt(box).width, 80) << box;
    }

    // clicks are ignored now, and the next hand plays normally
    table.Image1MouseDown(2);
    EXPECT_EQ(view.BoxAt(2).top, 296);
    view.failLoadNumber = 0;
    view.missing.clear();
    // Puts box 1 down by hand. Left raised, it would change Jc in the next hand and break the pair
    // that has to pay.
    view.BoxAt(1).top = 296;
    Deal("Jc Jd 2h 5s 8c 3c 4d 7h 9s Qd");
    table.Button1Click();
    EXPECT_EQ(state.Money, 5000);
    EXPECT_EQ(view.status, WinStatus(100));
}

INSTANTIATE_TEST_SUITE_P(Moments, FailedPicture,
                         ::testing::Values(PictureFailure{"FirstFaceOfTheDeal", 1, false, false},
                                           PictureFailure{"MidDeal", 253, false, false},
                                           PictureFailure{"LastFaceOfTheDeal", 500, false, false},
                                           PictureFailure{"BackInTheFlip", 0, true, false},
                                           PictureFailure{"NewFaceInTheFlip", 0, false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---------------------------------------------------------------- a save that fails

struct SaveFailure {
    const char* what;
    bool atTheStake;  // else at the payment
};

void PrintTo(const SaveFailure& c, std::ostream* os) { *os << c.what; }

class FailedSave : public PokerTableTest, public ::testing::WithParamInterface<SaveFailure> {
protected:
    // The file comes back with 5000, which differs from the 5100 due after the payment, so a save
    // that wrote nothing would be noticed.
    void PutTheFileBack() {
        state.PlayerFile.EnsurePlayerFile();
        state.PlayerFile.AppendPlayer(kPlayer);  // at 5000 again
    }
};

// The money in memory leads and the file follows. A failed save shows an error but neither stops
// the hand nor undoes the stake: 5000 - 100 + 200 = 5100 in both cases.
TEST_P(FailedSave, IsShownOnceAndTheHandGoesOn) {
    const SaveFailure& c = GetParam();
    // Without the file, the save of the stake inside Deal has nothing to write to.
    if (c.atTheStake) std::filesystem::remove(state.PlayerFile.Path());
    Deal("2c 2d 3h 3s 9c 4c 5d 7h 8s Qd");  // two pair, kept whole
    EXPECT_EQ(state.Money, 4900);
    EXPECT_EQ(money.label3, "$4900");
    EXPECT_TRUE(view.enabled);
    EXPECT_EQ(view.status, "Выдели карты, которые поменять, мышкой и нажми \"Менять\"");
    if (c.atTheStake) {
        EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found"});
        PutTheFileBack();  // the next save writes the whole right amount
    } else {
        EXPECT_TRUE(errors.shown.empty());
        std::filesystem::remove(state.PlayerFile.Path());
    }

    table.Button1Click();
    // One error in total either way: in the first case it dates from the stake and the payment
    // adds none, in the second the payment brings it.
    EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found"});
    EXPECT_EQ(state.Money, 5100);
    EXPECT_EQ(money.label3, "$5100");
    // In the other case the file is still gone, so there is no saved amount to read.
    if (c.atTheStake) {
        EXPECT_EQ(Saved(), 5100);
    }
    EXPECT_EQ(state.PokerDrawPending, 0);
    EXPECT_EQ(view.caption, "Раздать");
    EXPECT_EQ(view.status, WinStatus(200));
    EXPECT_TRUE(view.enabled);

    // the hand is over: the next click deals a new one
    if (!c.atTheStake) PutTheFileBack();
    ScriptDeal(kNothingDeal);
    table.Button1Click();
    // The count stays at 1, so the save of the new stake went through: 5100 - 100 = 5000.
    EXPECT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(state.PokerDrawPending, 1);
    EXPECT_EQ(view.caption, "Менять");
    EXPECT_EQ(state.Money, 5000);
    EXPECT_EQ(Saved(), 5000);
    EXPECT_EQ(Shown(), (Cards<5>("2c 5d 9h Js Kc")));
}

INSTANTIATE_TEST_SUITE_P(Moments, FailedSave,
                         ::testing::Values(SaveFailure{"AtTheStake", true}, SaveFailure{"AtThePayment", false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zolvena::testing
