#pragma once
// A Black Jack table over a real player file with one player, "Ann", whose
// record holds the start money, and a fake view.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "blackjack/blackjack_table.h"
#include "fake_blackjack_view.h"
#include "recording_services.h"
#include "scripted_slots.h"
#include "temp_folder.h"

namespace zolvena::testing {

// A card of each value, in the first suit.
inline constexpr TCardCode kTwo = 11, kThree = 21, kFour = 31, kFive = 41, kSix = 51, kSeven = 61,
                           kEight = 71, kNine = 81, kTen = 91, kJack = 101, kQueen = 111, kKing = 121,
                           kAce = 131;

class TableTest : public ::testing::Test {
protected:
    TableTest() {
        state.SetAppPath(folder.WithSlash());
        state.PlayerFile.EnsurePlayerFile();
        state.PlayerFile.AppendPlayer("Ann");
        state.PlayerName = "Ann";
        view.failing.insert(Face(0));  // a slot that no test stacked
    }

    // The next cards out of the shoe, in dealing order, from slot 1; every
    // later slot holds no card, so a game that deals more shows an error.
    void StackShoe(std::initializer_list<TCardCode> cards) {
        state.Shoe.Clear();
        state.ShoePos = 1;
        int slot = 1;
        for (TCardCode code : cards) state.Shoe[slot++] = code;
    }

    std::string Face(TCardCode code) const { return CardPicturePath(state.AppPath, code); }
    std::string Back() const { return CardBackPath(state.AppPath); }
    TMoney Saved(const std::string& name = "Ann") { return state.PlayerFile.FindPlayer(name)->money; }
    bool On(BlackJackButton button) { return view.enabled[button]; }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& banner : view.banners) captions.push_back(banner.caption);
        return captions;
    }
    bool ArrowsMove(int newValue) {
        bool allow = true;
        table.UpDown2ChangingEx(allow, newValue);
        return allow;
    }
    // Between games: only "Игра" live, no banner, the bet free.
    void ExpectBetweenGames() {
        EXPECT_TRUE(On(BlackJackButton::Button2));
        EXPECT_FALSE(On(BlackJackButton::Button4));
        EXPECT_FALSE(On(BlackJackButton::Button5));
        EXPECT_FALSE(On(BlackJackButton::Button6));
        EXPECT_FALSE(On(BlackJackButton::Button7));
        EXPECT_FALSE(view.bannerVisible);
        EXPECT_EQ(state.BlackJackActive, 0);
    }
    void ExpectFirstDecision() {
        EXPECT_FALSE(On(BlackJackButton::Button2));
        EXPECT_TRUE(On(BlackJackButton::Button4));
        EXPECT_TRUE(On(BlackJackButton::Button5));
        EXPECT_TRUE(On(BlackJackButton::Button6));
        EXPECT_TRUE(On(BlackJackButton::Button7));
        EXPECT_NE(state.BlackJackActive, 0);
    }

    TempFolder folder;
    TableState state;
    RecordingMoney money;
    RecordingErrors errors;
    Bankroll bankroll{state, money, errors};
    FakeBlackJackView view;
    RecordingBoxes boxes;
    RecordingSounds sounds;
    ScriptedSlots slots;
    BlackJackTable table{{state, bankroll, boxes, errors, sounds, slots}, view};
};

}  // namespace zolvena::testing
