/*
 * Pins the values a new table starts with, how the player file's path follows the app path, and
 * how money is shown, saved, reset and added to. The money tests use a real player file in a
 * temporary folder, with recording objects that keep label texts and error messages. The amount
 * goes from state.Money through the bankroll to the labels and the current player's record, which
 * the tests read back.
 */
#include <gtest/gtest.h>

#include "core/bankroll.h"
#include "core/table_state.h"
#include "recording_services.h"
#include "temp_folder.h"

namespace zolvena {
namespace {

using testing::RecordingErrors;
using testing::RecordingMoney;
using testing::TempFolder;

TEST(TableState, StartValues) {
    const TableState s;
    EXPECT_EQ(s.PlayerName, "");
    EXPECT_EQ(s.PokerDrawPending, 0);
    EXPECT_EQ(s.BlackJackActive, 0);
    EXPECT_EQ(s.Money, 5000);
    EXPECT_EQ(s.PokerBet, 100);
    EXPECT_EQ(s.BlackJackBet, 500);
    EXPECT_EQ(s.CardRowTop, 296);
    EXPECT_EQ(s.MarkedCardTop, 276);
    EXPECT_EQ(s.ShoePos, 260);
    EXPECT_EQ(s.DealerCardCount, 0);
    EXPECT_EQ(s.PlayerCardCount, 0);
    EXPECT_EQ(s.DeckLeft, 536);
    EXPECT_EQ(s.DeckTop, 154);
    EXPECT_TRUE(s.SoundOn);
    EXPECT_FALSE(s.Doubled);
    EXPECT_FALSE(s.PlayerBlackJack);
    EXPECT_FALSE(s.DealerBlackJack);
    EXPECT_EQ(s.PokerHand, (Slots<TCardCode, 10>{}));
}

TEST(TableState, AppPathEndsWithTheSeparator) {
    TableState s;
    s.SetAppPath("/opt/zolvena");
    EXPECT_EQ(s.AppPath, "/opt/zolvena/");
    EXPECT_EQ(s.PlayerFile.Path(), "/opt/zolvena/users.pin");
    // A path that already ends with a slash must not get a second one.
    s.SetAppPath("/srv/game/");
    EXPECT_EQ(s.PlayerFile.Path(), "/srv/game/users.pin");
}

class BankrollTest : public ::testing::Test {
protected:
    BankrollTest() {
        // The path comes first because it decides which file the next two calls work on.
        // PlayerName must match the appended record, or a save finds nothing to update.
        state.SetAppPath(folder.WithSlash());
        state.PlayerFile.EnsurePlayerFile();
        state.PlayerFile.AppendPlayer("Ann");
        state.PlayerName = "Ann";
    }
    TempFolder folder;
    TableState state;
    RecordingMoney money;
    RecordingErrors errors;
    // Declared last because members are built in order and this one takes the three above.
    Bankroll bankroll{state, money, errors};
};

TEST_F(BankrollTest, ShowMoneyShowsBothLabelsThenSaves) {
    state.Money = 0;
    EXPECT_TRUE(bankroll.ShowMoney());
    EXPECT_EQ(money.label3, "$0");
    EXPECT_EQ(money.label12, "$0");
    EXPECT_EQ(state.PlayerFile.FindPlayer("Ann")->money, 0);
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(BankrollTest, RestartGivesFiveThousandEvenToTheRich) {
    for (TMoney before : {0, -40, 99999}) {
        state.Money = before;
        ASSERT_TRUE(bankroll.ShowMoney());
        ASSERT_EQ(state.PlayerFile.FindPlayer("Ann")->money, before);  // else the check below proves nothing

        bankroll.N8Click();
        EXPECT_EQ(state.Money, 5000) << before;
        EXPECT_EQ(money.label3, "$5000") << before;
        EXPECT_EQ(state.PlayerFile.FindPlayer("Ann")->money, 5000) << before;
        EXPECT_TRUE(errors.shown.empty());
    }
}

TEST_F(BankrollTest, AFailedSaveIsShownAndTheAmountStaysOnScreen) {
    // With the file gone the save fails, yet the label still shows the new amount and state.Money
    // is not rolled back.
    std::filesystem::remove(state.PlayerFile.Path());
    state.Money = 1234;
    EXPECT_FALSE(bankroll.ShowMoney());
    EXPECT_EQ(money.label3, "$1234");
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"File not found"}));
    EXPECT_EQ(state.Money, 1234);
}

// Another program took the player's record away: the first save that finds
// none says so, the money stays on screen, and later saves do not repeat it
// until the record is back.
TEST_F(BankrollTest, ARecordTakenAwayIsSaidOnceAndTheMoneyStays) {
    // The file is emptied, not deleted, so the save fails for want of a record and gives this
    // message instead of "File not found".
    testing::WriteBytes(state.PlayerFile.Path(), {});
    const std::string said = "Игрока «Ann» больше нет в файле users.pin, его деньги не сохраняются";
    state.Money = 4321;
    EXPECT_FALSE(bankroll.ShowMoney());
    EXPECT_FALSE(bankroll.ShowMoney());
    EXPECT_EQ(money.label3, "$4321");
    EXPECT_EQ(errors.shown, std::vector<std::string>{said});

    state.PlayerFile.AppendPlayer("Ann");
    // A save that finds the record again re-arms the message, so the next loss is reported once
    // more.
    EXPECT_TRUE(bankroll.ShowMoney());
    EXPECT_EQ(state.PlayerFile.FindPlayer("Ann")->money, 4321);
    testing::WriteBytes(state.PlayerFile.Path(), {});
    EXPECT_FALSE(bankroll.ShowMoney());
    EXPECT_EQ(errors.shown, (std::vector<std::string>{said, said})) << "lost again, said again";

    state.PlayerName.clear();  // nobody chosen: nobody to save, nothing to say
    EXPECT_TRUE(bankroll.ShowMoney());
    EXPECT_EQ(errors.shown.size(), 2u);
}

TEST_F(BankrollTest, AddSaturates) {
    // From five below the maximum, adding 50000 would overflow, so the sum stops at the maximum.
    // Taking 10 off then gives the maximum minus 10: the excess is dropped, not remembered.
    state.Money = std::numeric_limits<TMoney>::max() - 5;
    bankroll.Add(50000);
    EXPECT_EQ(state.Money, std::numeric_limits<TMoney>::max());
    bankroll.Add(-10);
    EXPECT_EQ(state.Money, std::numeric_limits<TMoney>::max() - 10);
}

}  // namespace
}  // namespace zolvena
