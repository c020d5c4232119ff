/*
 * Drives whole games through the button handlers to check two interruptions: a shoe that runs out
 * during a game, and a card picture that fails to load. In the first the game carries on from a
 * refilled shoe with both hands kept. In the second the game is voided, the stake goes back, and
 * the table must accept a new game. Each test stacks the shoe and sets up failures or answers
 * before clicking, then compares state, saved money and recorded view output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "blackjack/row_layout.h"
#include "table_fixture.h"

namespace zolvena {
namespace {

using namespace testing;

// ---- the shoe used up in the middle of a game --------------------------------

class UsedUpShoe : public TableTest {};

// Button2Click deals ten and two to the player and six to the dealer. Moving ShoePos past the last
// slot then forces a refill at the next draw.
TEST_F(UsedUpShoe, IsRefilledWhenACardIsNeededAndBothHandsStay) {
    StackShoe({kTen, kSix, kTwo});
    table.Button2Click();  // 12 against 6
    state.ShoePos = kShoeSize + 1;  // every slot dealt
    // These slots are queued so that the refilled shoe starts with five, ten and ace, which makes
    // the rest of the game predictable.
    slots.PushAll(std::vector<int>{SlotOf(kFive), SlotOf(kTen), SlotOf(kAce)});
    view.shoeBoxShown = 0;
    view.progress.clear();

    // The hit needs a card, so the refill happens inside this click. The five from slot 1 brings
    // the player from 12 to 17 and leaves ShoePos at 2; the dealer's 6 is untouched.
    table.Button5Click();
    EXPECT_EQ(view.shoeBoxShown, 1);
    EXPECT_FALSE(view.shoeBoxVisible);
    EXPECT_EQ(view.progress.size(), 260u);
    EXPECT_EQ(view.pictures.at("user3").path, Face(kFive));
    EXPECT_EQ(state.PlayerCardCount, 3);
    EXPECT_EQ(state.PlayerScore, 17);
    EXPECT_EQ(state.DealerScore, 6);
    EXPECT_EQ(view.label9, "6");
    EXPECT_EQ(state.ShoePos, 2);
    std::map<int, int> counts;
    for (int slot = 1; slot <= kShoeSize; ++slot) ++counts[state.Shoe[slot]];
    for (const auto& [code, count] : counts) EXPECT_EQ(count, 5) << code;

    // The ace counts 1 here, as 11 would make 27. At 17 each the game is a draw, and the stake
    // returns to bring the money back to 5000.
    table.Button6Click();  // the dealer goes on from the new shoe: 6 + 10 + ace = 17
    EXPECT_EQ(state.DealerScore, 17);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ничья"});
    EXPECT_EQ(state.Money, 5000);
}

// ---- a picture that cannot be loaded voids the game --------------------------

struct PictureCase {
    // The paths are functions because the cases are built before any fixture, and with it AppPath,
    // exists. shoePosAfter is the slot of the card that failed: the position moves on only once a
    // face has loaded, so a failure on the fourth card leaves 4.
    const char* name;
    // what fails, given the fixture
    std::function<std::string(const std::string& appPath)> failing;
    // how far the game goes before the failure
    std::function<void(BlackJackTable&, RecordingBoxes&)> play;
    TMoney moneyAfter;  // the stake back, whatever was won or lost before
    int shoePosAfter;
};
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }


// Adding the parameter interface to TableTest lets TEST_P and TEST_F share this fixture; the
// TEST_F bodies must not call GetParam, since they have no parameter.
class PictureFailure : public TableTest, public ::testing::WithParamInterface<PictureCase> {};

// Exactly one error may appear, and no result banner. The money is compared in state, in the saved
// value and on the label, so a refund that misses one of them is caught. Moving the bet to 550
// shows that the arrows work again.
TEST_P(PictureFailure, ShowsTheErrorReturnsTheStakeAndUnlocksTheTable) {
    const PictureCase& c = GetParam();
    // player 5 6, dealer 9; then the fourth card (a king) and a dealer's 8
    StackShoe({kFive, kNine, kSix, kKing, kEight});
    view.failing.insert(c.failing(state.AppPath));
    c.play(table, boxes);

    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0], "Cannot load " + c.failing(state.AppPath));
    EXPECT_EQ(state.Money, c.moneyAfter);
    EXPECT_EQ(Saved(), c.moneyAfter);
    EXPECT_EQ(money.label12, FormatMoney(c.moneyAfter));
    EXPECT_TRUE(view.banners.empty());
    EXPECT_EQ(state.BlackJackBet, 500);
    EXPECT_EQ(view.bstavka, "500");
    EXPECT_EQ(state.ShoePos, c.shoePosAfter);
    EXPECT_FALSE(state.PlayerBlackJack);
    ExpectBetweenGames();
    EXPECT_TRUE(ArrowsMove(550));

    // and the next game can be played
    view.failing.clear();
    // The shoe is stacked afresh so the new game does not depend on where the failed one stopped.
    StackShoe({kTen, kSeven, kNine});
    table.Button2Click();
    ExpectFirstDecision();
}

// The rows fail at successive points of a game. When the dealer draws after a double, the king has
// already gone to the player, so the eight in slot 5 fails; after a stand the king itself is the
// dealer's draw and slot 4 fails.
INSTANTIATE_TEST_SUITE_P(
    Games, PictureFailure,
    ::testing::Values(
        PictureCase{"card_back_of_the_first_card",
                    [](const std::string& app) { return CardBackPath(app); },
                    [](BlackJackTable& table, RecordingBoxes&) { table.Button2Click(); }, 5000, 1},
        PictureCase{"face_of_the_dealers_first_card",
                    [](const std::string& app) { return CardPicturePath(app, kNine); },
                    [](BlackJackTable& table, RecordingBoxes&) { table.Button2Click(); }, 5000, 2},
        PictureCase{"face_of_a_hit_card",
                    [](const std::string& app) { return CardPicturePath(app, kKing); },
                    [](BlackJackTable& table, RecordingBoxes&) {
                        table.Button2Click();
                        table.Button5Click();
                    },
                    5000, 4},
        PictureCase{"face_of_the_doubled_card_returns_the_doubled_stake",
                    [](const std::string& app) { return CardPicturePath(app, kKing); },
                    [](BlackJackTable& table, RecordingBoxes& boxes) {
                        table.Button2Click();
                        boxes.answers = {true};
                        table.Button4Click();
                    },
                    5000, 4},
        PictureCase{"face_of_the_dealers_draw_after_a_double",
                    [](const std::string& app) { return CardPicturePath(app, kEight); },
                    [](BlackJackTable& table, RecordingBoxes& boxes) {
                        table.Button2Click();
                        boxes.answers = {true};
                        table.Button4Click();
                    },
                    5000, 5},
        PictureCase{"face_of_the_dealers_draw_after_a_stand",
                    [](const std::string& app) { return CardPicturePath(app, kKing); },
                    [](BlackJackTable& table, RecordingBoxes&) {
                        table.Button2Click();
                        table.Button6Click();
                    },
                    5000, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Doubling takes a second 500, so 5000 falls to 4000 with a bet of 1000. The refund must use the
// doubled bet before it is halved; the other order would give back only 500.
TEST_F(PictureFailure, TheDoubledStakeComesBackAndTheBetIsHalvedAndRewritten) {
    StackShoe({kFive, kNine, kSix, kKing});
    view.failing.insert(Face(kKing));
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    EXPECT_EQ(view.betTexts, (std::vector<std::string>{"1000", "500"}));
    EXPECT_EQ(state.Money, 5000);  // 4000 after both stakes, 1000 back
    EXPECT_EQ(state.BlackJackBet, 500);
}

// The row is already laid out for three cards when the face fails, so the back stays at the third
// place. The score remains 5 + 6 = 11 because points are added only after a successful load.
TEST_F(PictureFailure, TheFailedCardStaysFaceDownInItsPlaceUntilTheNextGame) {
    StackShoe({kFive, kNine, kSix, kKing});
    view.failing.insert(Face(kKing));
    table.Button2Click();
    table.Button5Click();
    const auto& failed = view.pictures.at("user3");
    EXPECT_EQ(failed.path, Back());
    EXPECT_EQ(failed.left, RowCardLeft(3, 3));
    EXPECT_EQ(failed.top, 302);
    EXPECT_EQ(state.PlayerScore, 11);  // the failed card counts nothing
}

}  // namespace
}  // namespace zolvena
