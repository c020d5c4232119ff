/*
 * Plays games from a stacked shoe through the table's click handlers and checks the money, the
 * saved record, the buttons and what the view was told. Button2Click starts a game, and the hit,
 * stand, double or surrender that follows needs one under way; a Yes to a question has to be
 * queued in boxes.answers before the click that asks it. Tests that need to act or look in the
 * middle of a click do so through view.onPump. Rules with many variants are tables of cases, whose
 * names become the names of the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "table_fixture.h"

namespace zolvena {
namespace {

using namespace testing;
using B = BlackJackButton;

// Adds nothing to TableTest; it gives these tests a suite name of their own and the parameterized
// suites a common base.
class GameFlow : public TableTest {};

// ---- starting -------------------------------------------------------------

TEST_F(GameFlow, StartTakesTheStakeAndWaitsForTheFirstDecision) {
    StackShoe({kTen, kSeven, kNine});
    table.Button2Click();
    EXPECT_EQ(state.Money, 4500);
    EXPECT_EQ(Saved(), 4500);
    EXPECT_EQ(money.label12, "$4500");
    EXPECT_EQ(state.PlayerCardCount, 2);
    EXPECT_EQ(state.DealerCardCount, 1);
    EXPECT_EQ(view.label10, "19");
    EXPECT_EQ(view.label9, "7");
    EXPECT_FALSE(state.Doubled);
    ExpectFirstDecision();
    EXPECT_FALSE(ArrowsMove(550));
    EXPECT_EQ(state.BlackJackBet, 500);
    EXPECT_TRUE(view.banners.empty());
}

// The lower limit for a start: a bet of 500 takes the last 500 and leaves 0.
TEST_F(GameFlow, MoneyEqualToTheBetStartsTheGame) {
    state.Money = 500;
    StackShoe({kTen, kSeven, kNine});
    table.Button2Click();
    EXPECT_EQ(state.Money, 0);
    EXPECT_EQ(Saved(), 0);
    ExpectFirstDecision();
}

// The check for money comes before the table is cleared, so a refused start must not touch the
// cards of the game before.
TEST_F(GameFlow, MoneyOneDollarShortRefusesAndLeavesTheLastGameOnTheTable) {
    StackShoe({kTen, kSeven, kNine, kTen});
    table.Button2Click();
    table.Button6Click();  // 19 against 17
    const auto pictures = view.pictures;
    const auto logSize = view.log.size();
    const auto shown = money.shown.size();
    // Just the money in memory is lowered, one dollar under the bet of 500.
    state.Money = 499;
    table.Button2Click();
    EXPECT_EQ(boxes.errors, std::vector<std::string>{kNotEnoughMoney});
    EXPECT_EQ(state.Money, 499);
    EXPECT_EQ(money.shown.size(), shown);
    // An unchanged log means that no picture, score, banner or pump came from the refused click.
    EXPECT_EQ(view.log.size(), logSize);
    EXPECT_EQ(view.pictures.size(), pictures.size());
    EXPECT_EQ(state.PlayerCardCount, 2);
    ExpectBetweenGames();
}

// While a game deals, settles or fills the shoe, every pump finds the five
// buttons off and the bet arrows refusing.
TEST_F(GameFlow, EveryPumpOfAGameFindsTheTableLocked) {
    state.ShoePos = 260;  // the first game: the fill runs too
    slots.PushAll(std::vector<int>{SlotOf(kTwo), SlotOf(kSix), SlotOf(kThree), SlotOf(kFour), SlotOf(kTen),
                                   SlotOf(kTen)});
    int lockedPumps = 0;
    // The checks run inside the table's own pumps, which is the one chance to see the state
    // between two steps of a click.
    view.onPump = [&] {
        EXPECT_TRUE(view.AllButtonsOff()) << "pump " << view.pumps;
        EXPECT_FALSE(ArrowsMove(1000)) << "pump " << view.pumps;
        ++lockedPumps;
    };
    table.Button2Click();  // 5 against 6
    ExpectFirstDecision();
    table.Button5Click();  // 9
    EXPECT_TRUE(On(B::Button5));
    EXPECT_TRUE(On(B::Button6));
    EXPECT_FALSE(On(B::Button4));
    EXPECT_FALSE(On(B::Button7));
    table.Button6Click();  // the dealer draws 10: 16, then 10: 26
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ты Выиграл!"});
    // Proves that the checks above really ran, and that the long fill of the shoe pumped too.
    EXPECT_GT(lockedPumps, 260);
    EXPECT_EQ(state.BlackJackBet, 500);
    ExpectBetweenGames();
    // The callback demands a locked table, so it goes first. The move to 1000, refused at the
    // pumps, is now taken.
    view.onPump = nullptr;
    EXPECT_TRUE(ArrowsMove(1000));
    EXPECT_EQ(state.BlackJackBet, 1000);
}

// ---- a player's black jack -------------------------------------------------

struct BlackJackCase {
    const char* name;
    std::vector<TCardCode> shoe;  // player, dealer, player, dealer's extra card
    int dealerCards;
    const char* caption;
    TMoney moneyAfter;
};
// GoogleTest finds this by its name and argument types and prints the case's name in a failure in
// place of the raw bytes.
void PrintTo(const BlackJackCase& c, std::ostream* os) { *os << c.name; }


class PlayerBlackJack : public GameFlow, public ::testing::WithParamInterface<BlackJackCase> {};

// The game begins and ends inside the one starting click, with no decision for the player. The
// dealer takes a second card when the first is an ace or a ten, since just those can still make a
// black jack and tie.
TEST_P(PlayerBlackJack, SettledAtOnceAfterAtMostOneDealerCard) {
    const BlackJackCase& c = GetParam();
    state.Shoe.Clear();
    state.ShoePos = 1;
    // StackShoe takes an initializer list, which a vector cannot become, so the cards are laid
    // here by hand; slots count from 1.
    for (std::size_t i = 0; i < c.shoe.size(); ++i) state.Shoe[static_cast<int>(i) + 1] = c.shoe[i];
    table.Button2Click();
    EXPECT_EQ(Captions(), std::vector<std::string>{c.caption});
    EXPECT_EQ(state.DealerCardCount, c.dealerCards);
    EXPECT_EQ(state.Money, c.moneyAfter);
    EXPECT_EQ(Saved(), c.moneyAfter);
    // A final state of off would not show a button that was live for a moment, so the times it was
    // switched on are checked.
    for (B button : {B::Button4, B::Button5, B::Button6, B::Button7}) EXPECT_EQ(view.timesEnabled[button], 0);
    ExpectBetweenGames();
}

// A win pays 500 + 750 on top of 4500, which is 5750; a tie gives the 500 back, which is 5000. The
// codes 132 and 122 are an ace and a king other than kAce and kKing, for a second card of the same
// value.
INSTANTIATE_TEST_SUITE_P(
    Games, PlayerBlackJack,
    ::testing::Values(
        BlackJackCase{"against_a_9_no_extra_card", {kAce, kNine, kKing}, 1, "BLACK JACK!!! Ты Выиграл!", 5750},
        BlackJackCase{"against_an_ace_whose_king_ties", {kAce, 132, kKing, 122}, 2, "Ничья", 5000},
        BlackJackCase{"against_a_10_whose_5_stops_the_dealer", {kAce, kTen, kKing, kFive}, 2,
                      "BLACK JACK!!! Ты Выиграл!", 5750},
        BlackJackCase{"against_a_10_whose_ace_ties", {kKing, kTen, kAce, 132}, 2, "Ничья", 5000},
        BlackJackCase{"against_an_ace_and_6_wins", {kAce, 132, kQueen, kSix}, 2, "BLACK JACK!!! Ты Выиграл!",
                      5750}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- hit and stand --------------------------------------------------------

// Stack the shoe, hit some times or stand, and read the settlement.
struct HitStandCase {
    const char* name;
    std::vector<TCardCode> shoe;  // player, dealer, player, then in dealing order
    int hits;                     // a hit to 21 stands by itself
    bool stand;
    int playerScore;
    int dealerCards;
    int dealerScore;
    const char* caption;
    // Empty means that the game must play no sound at all.
    std::optional<Sound> sound;
    TMoney moneyAfter;
};
void PrintTo(const HitStandCase& c, std::ostream* os) { *os << c.name; }

class HitAndStand : public GameFlow, public ::testing::WithParamInterface<HitStandCase> {};

// Runs a case to its settlement. A hit that reaches 21 or goes over ends the game by itself, which
// is why those cases have stand set to false.
TEST_P(HitAndStand, TheDealerDrawsOnlyOnAStandAndTheTotalsDecide) {
    const HitStandCase& c = GetParam();
    state.Shoe.Clear();
    state.ShoePos = 1;
    for (std::size_t i = 0; i < c.shoe.size(); ++i) state.Shoe[static_cast<int>(i) + 1] = c.shoe[i];
    table.Button2Click();
    for (int i = 0; i < c.hits; ++i) table.Button5Click();
    if (c.stand) table.Button6Click();
    EXPECT_EQ(state.PlayerScore, c.playerScore);
    EXPECT_EQ(state.DealerCardCount, c.dealerCards);
    EXPECT_EQ(state.DealerScore, c.dealerScore);
    EXPECT_EQ(Captions(), std::vector<std::string>{c.caption});
    if (c.sound) {
        // Compares the whole list, so a sound played twice or a second one beside it fails too.
        EXPECT_EQ(sounds.played, std::vector<Sound>{*c.sound});
    } else {
        EXPECT_TRUE(sounds.played.empty());
    }
    EXPECT_EQ(state.Money, c.moneyAfter);
    EXPECT_EQ(Saved(), c.moneyAfter);
    ExpectBetweenGames();
}

// The money starts at 5000 with a bet of 500: a loss leaves 4500, a win 4500 + 1000 = 5500 and a
// tie 5000. In the first case the player's 7 + 4 + 10 = 21 still loses, because the dealer's ace
// and king make 21 in two cards, which beats a 21 of three.
INSTANTIATE_TEST_SUITE_P(
    Games, HitAndStand,
    ::testing::Values(
        HitStandCase{"a_hit_to_three_card_21_stands_and_loses_to_a_dealers_black_jack",
                     {kSeven, kAce, kFour, kKing, 122}, 1, false, 21, 2, 21, "BLACK JACK!!! Ты проиграл",
                     Sound::DealerBlackJack, 4500},
        HitStandCase{"a_hit_over_21_loses_at_once_and_the_dealer_keeps_one_card", {kTen, kFive, kSix, kKing}, 1,
                     false, 26, 1, 5, "Ты проиграл", std::nullopt, 4500},
        HitStandCase{"a_dealers_ace_and_6_stands_on_soft_17", {kTen, kAce, kEight, kSix}, 0, true, 18, 2, 17,
                     "Ты Выиграл!", std::nullopt, 5500},
        HitStandCase{"a_dealer_who_busts_pays_twice_the_bet", {kTen, kSix, kEight, kTen, kTen}, 0, true, 18, 3,
                     26, "Ты Выиграл!", std::nullopt, 5500},
        HitStandCase{"a_dealers_two_card_21_after_a_stand_is_a_black_jack", {kTen, kTen, kNine, kAce}, 0, true,
                     19, 2, 21, "BLACK JACK!!! Ты проиграл", Sound::DealerBlackJack, 4500},
        // a dealer's 21 of three cards is a plain 21
        HitStandCase{"a_stand_on_20_loses_to_a_dealers_three_card_21", {kTen, kSix, kQueen, kFive, kKing}, 0,
                     true, 20, 3, 21, "Ты проиграл", std::nullopt, 4500},
        HitStandCase{"a_three_card_21_ties_a_dealers_three_card_21", {kFive, kSix, kSix, kTen, kFive, kKing}, 1,
                     false, 21, 3, 21, "Ничья", std::nullopt, 5000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- double ----------------------------------------------------------------

TEST_F(GameFlow, ADoubleOf1000ShowsTwoThousandAndAWinAddsFourThousand) {
    state.BlackJackBet = 1000;
    StackShoe({kFive, kSix, kSix, kNine, kTen, kTen});
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    EXPECT_EQ(boxes.questions, std::vector<std::string>{"Удвоить ставку?"});
    // The doubled bet is shown while the game lasts, and then the plain one again; a bet left at
    // 2000 would become the stake of the next game.
    EXPECT_EQ(view.betTexts, (std::vector<std::string>{"2000", "1000"}));
    EXPECT_EQ(state.PlayerCardCount, 3);
    EXPECT_EQ(state.DealerScore, 26);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ты Выиграл!"});
    EXPECT_EQ(state.Money, 7000);
    EXPECT_EQ(Saved(), 7000);
    EXPECT_EQ(state.BlackJackBet, 1000);
    EXPECT_EQ(view.bstavka, "1000");
    EXPECT_TRUE(state.Doubled);  // until the next game starts
    ExpectBetweenGames();
}

// The edge of the bust test: 5 + 6 + 10 = 21 must go on to the dealer, who stops at 9 + 10 = 19.
// The eight stays in the shoe.
TEST_F(GameFlow, ADoubleToExactly21IsNoBustAndTheDealerDraws) {
    StackShoe({kFive, kNine, kSix, kKing, kEight});
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    EXPECT_EQ(state.PlayerScore, 21);
    EXPECT_EQ(state.DealerCardCount, 2);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ты Выиграл!"});
    EXPECT_EQ(state.Money, 6000);
}

// 10 + 2 + 10 = 22. Both stakes are lost, 5000 - 1000 = 4000, and the bet still goes back to 500.
TEST_F(GameFlow, ADoubleThatBustsSettlesBeforeTheDealerDraws) {
    StackShoe({kTen, kNine, kTwo, kKing});
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    EXPECT_EQ(state.DealerCardCount, 1);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ты проиграл"});
    EXPECT_EQ(state.Money, 4000);
    EXPECT_EQ(state.BlackJackBet, 500);
    EXPECT_EQ(view.bstavka, "500");
}

TEST_F(GameFlow, ADoubleWithoutTheMoneyIsRefusedAndTheGameGoesOn) {
    // The stake leaves 499, one short of the second 500.
    state.Money = 999;
    StackShoe({kFive, kNine, kSix, kKing, kEight});
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    EXPECT_EQ(boxes.errors, std::vector<std::string>{kNotEnoughMoney});
    // The Yes queued above is never used: the money is checked before the question is asked.
    EXPECT_TRUE(boxes.questions.empty());
    EXPECT_EQ(state.Money, 499);
    EXPECT_EQ(state.BlackJackBet, 500);
    EXPECT_EQ(state.PlayerCardCount, 2);
    ExpectFirstDecision();
}

TEST_F(GameFlow, ADoubleAnsweredNoChangesNothing) {
    StackShoe({kFive, kNine, kSix, kKing, kEight});
    table.Button2Click();
    boxes.answers = {false};
    table.Button4Click();
    EXPECT_EQ(boxes.questions, std::vector<std::string>{"Удвоить ставку?"});
    EXPECT_EQ(state.Money, 4500);
    EXPECT_EQ(state.BlackJackBet, 500);
    EXPECT_FALSE(state.Doubled);
    EXPECT_EQ(state.PlayerCardCount, 2);
    EXPECT_TRUE(view.betTexts.empty());
    ExpectFirstDecision();
}

// ---- surrender -------------------------------------------------------------

TEST_F(GameFlow, ASurrenderReturnsHalfTheBetAndLeavesTheCards) {
    StackShoe({kTen, kTen, kSix});
    table.Button2Click();
    boxes.answers = {true};
    table.Button7Click();
    EXPECT_EQ(boxes.questions, std::vector<std::string>{"Отказаться от игры за половину ставки?"});
    EXPECT_EQ(state.Money, 4750);
    EXPECT_EQ(Saved(), 4750);
    EXPECT_EQ(view.pictures.size(), 3u);
    EXPECT_EQ(state.DealerCardCount, 1);
    EXPECT_TRUE(view.banners.empty());
    ExpectBetweenGames();
    EXPECT_TRUE(ArrowsMove(450));
}

TEST_F(GameFlow, ASurrenderAnsweredNoChangesNothing) {
    StackShoe({kTen, kTen, kSix});
    table.Button2Click();
    table.Button7Click();  // no answer given: No
    EXPECT_EQ(boxes.questions.size(), 1u);
    EXPECT_EQ(state.Money, 4500);
    ExpectFirstDecision();
}

// ---- bet arrows ------------------------------------------------------------

struct ArrowCase {
    const char* name;
    TMoney bet;
    int newValue;
    TMoney betAfter;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }


class BetArrows : public GameFlow, public ::testing::WithParamInterface<ArrowCase> {};

// The move is allowed even at a limit; it is the bet that stays put. From 1000 the arrows ask for
// 1050 and the bet remains 1000, and from 50 they ask for 0 and it remains 50.
TEST_P(BetArrows, BetweenGamesTheBetFollowsWithinItsLimits) {
    const ArrowCase& c = GetParam();
    state.BlackJackBet = c.bet;
    EXPECT_TRUE(ArrowsMove(c.newValue));
    EXPECT_EQ(state.BlackJackBet, c.betAfter);
}

INSTANTIATE_TEST_SUITE_P(Moves, BetArrows,
                         ::testing::Values(ArrowCase{"up", 500, 550, 550}, ArrowCase{"down", 500, 450, 450},
                                           ArrowCase{"up_at_1000", 1000, 1050, 1000},
                                           ArrowCase{"down_at_50", 50, 0, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// The buttons of a lost game, 16 against 20, are not enough to judge by: the banner is still up
// while the table pumps, and a bet moved then would change under the settlement.
TEST_F(GameFlow, TheArrowsAreRefusedUntilTheSettlementEnds) {
    StackShoe({kTen, kTen, kSix, kTen});
    table.Button2Click();
    // Starts as false, so the test also fails if no pump comes while the banner is visible.
    bool refusedAtBanner = false;
    view.onPump = [&] {
        if (view.bannerVisible) refusedAtBanner = !ArrowsMove(550);
    };
    table.Button6Click();
    EXPECT_TRUE(refusedAtBanner);
    EXPECT_EQ(state.BlackJackBet, 500);
}

// ---- input at the pumps ------------------------------------------------------

TEST_F(GameFlow, ARestartDuringTheDealersCardsIsWhatTheSettlementAddsTo) {
    StackShoe({kTen, kSix, kEight, kTen, kTen});
    table.Button2Click();
    bool restarted = false;
    view.onPump = [&] {
        // The flag keeps the restart to the first pump; a later one could wipe out the settlement.
        if (!restarted) bankroll.N8Click();
        restarted = true;
    };
    table.Button6Click();
    EXPECT_EQ(Captions(), std::vector<std::string>{"Ты Выиграл!"});
    EXPECT_EQ(state.Money, 6000);
    EXPECT_EQ(Saved(), 6000);
}

// The settlement goes to whoever is the player when it is made. Ann has paid the stake and stays
// at 4500, while Bob gets the 1000 on top of his own 5000.
TEST_F(GameFlow, AnotherPlayerChosenMidGameCollectsTheSettlement) {
    state.PlayerFile.AppendPlayer("Bob");
    StackShoe({kTen, kSix, kEight, kTen, kTen});
    table.Button2Click();
    view.onPump = [&] {
        // Makes the switch happen once; loading Bob's saved money again at a later pump could undo
        // the payment.
        if (state.PlayerName == "Bob") return;
        state.PlayerName = "Bob";
        state.Money = state.PlayerFile.FindPlayer("Bob")->money;
        bankroll.ShowMoney();
    };
    table.Button6Click();
    EXPECT_EQ(state.Money, 6000);
    EXPECT_EQ(Saved("Bob"), 6000);
    EXPECT_EQ(Saved("Ann"), 4500);
}

// ---- a failed save ---------------------------------------------------------

enum class Click { Start, Hit, Stand, Double, Surrender };

// The player file is gone just before one click and comes back at the first
// pump after the error was shown, so only the save of that click fails.
struct FailedSaveCase {
    const char* name;
    std::vector<TCardCode> shoe;
    std::vector<Click> clicks;  // every confirmation is answered Yes
    // Index into clicks of the one whose save fails.
    std::size_t failingClick;
    bool gameGoesOn;            // waits for the first decision; else between games
    TMoney moneyAfter;
    const char* label12;
    int playerCards;
    std::vector<std::string> captions;
    // Empty means that no pump followed the error, so the file is still missing at the end and
    // cannot be read.
    std::optional<TMoney> savedAfter;  // when the file came back
};
void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSave : public GameFlow, public ::testing::WithParamInterface<FailedSaveCase> {};

// A failed save shows one error but does not stop the game: the money in memory and on the label
// goes on as if the save had worked.
TEST_P(FailedSave, IsShownOnceAndTheGameGoesOnAsTheRulesSay) {
    const FailedSaveCase& c = GetParam();
    state.Shoe.Clear();
    state.ShoePos = 1;
    for (std::size_t i = 0; i < c.shoe.size(); ++i) state.Shoe[static_cast<int>(i) + 1] = c.shoe[i];
    const std::string file = state.PlayerFile.Path();
    // Taken before the first click, so the bytes put back hold the start money of 5000, without
    // any stake saved in between.
    const Bytes records = ReadBytes(file);
    bool gone = false;
    view.onPump = [&] {
        // Waits for the error, or the file could be back before the save that is meant to fail;
        // gone makes sure it is written back just once.
        if (gone && !errors.shown.empty()) {
            WriteBytes(file, records);
            gone = false;
        }
    };
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
        if (i == c.failingClick) {
            std::filesystem::remove(file);
            gone = true;
        }
        // Set anew before every click, so a Yes is ready whenever that click asks.
        boxes.answers = {true};
        switch (c.clicks[i]) {
            case Click::Start: table.Button2Click(); break;
            case Click::Hit: table.Button5Click(); break;
            case Click::Stand: table.Button6Click(); break;
            case Click::Double: table.Button4Click(); break;
            case Click::Surrender: table.Button7Click(); break;
        }
    }
    EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found"});
    EXPECT_EQ(state.Money, c.moneyAfter);
    EXPECT_EQ(money.label12, c.label12);
    EXPECT_EQ(state.PlayerCardCount, c.playerCards);
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_EQ(state.BlackJackBet, 500);
    EXPECT_EQ(view.bstavka, "500");
    if (c.gameGoesOn) {
        ExpectFirstDecision();
    } else {
        ExpectBetweenGames();
    }
    if (c.savedAfter) {
        EXPECT_EQ(Saved(), *c.savedAfter);
    } else {
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// In the first case the file comes back with the old 5000 and nothing is saved after it, although
// the money is 4500. In the second the settlement's save follows the return of the file and writes
// 6000. The last two fail at the closing save, with no pump after the error, so the file stays
// away.
INSTANTIATE_TEST_SUITE_P(
    Moments, FailedSave,
    ::testing::Values(
        FailedSaveCase{"of_the_stake", {kTen, kSeven, kNine}, {Click::Start}, 0, true, 4500, "$4500", 2, {},
                       5000},
        // 11 doubled to 20 against a 6; the dealer busts: 2000 back
        FailedSaveCase{"of_the_doubled_stake",
                       {kFive, kSix, kSix, kNine, kTen, kTen},
                       {Click::Start, Click::Double},
                       1,
                       false,
                       6000,
                       "$6000",
                       3,
                       {"Ты Выиграл!"},
                       6000},
        FailedSaveCase{"of_the_surrender", {kTen, kTen, kSix}, {Click::Start, Click::Surrender}, 1, false, 4750,
                       "$4750", 2, {}, std::nullopt},
        FailedSaveCase{"of_the_settlement", {kTen, kEight, kQueen, kTen}, {Click::Start, Click::Stand}, 1, false,
                       5500, "$5500", 2, {"Ты Выиграл!"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The first game, doubled to 21, leaves user3 and comp2 on the table. The second deals three
// cards, 10 7 9, so any picture beyond those three would be left over from the first.
TEST_F(GameFlow, ANewGameClearsTheLastOneAndStartsTheFlagsAfresh) {
    StackShoe({kFive, kNine, kSix, kKing, kEight, kTen, kSeven, kNine});
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    // Doubled outlives its game, so this makes sure that there is a flag for the next start to
    // clear.
    ASSERT_TRUE(state.Doubled);
    table.Button2Click();
    EXPECT_FALSE(state.Doubled);
    EXPECT_EQ(view.pictures.size(), 3u);
    EXPECT_EQ(view.pictures.at("user1").path, Face(kTen));
    EXPECT_EQ(view.pictures.count("user3"), 0u);
    EXPECT_EQ(view.pictures.count("comp2"), 0u);
    EXPECT_EQ(view.label9, "7");
    ExpectFirstDecision();
}

}  // namespace
}  // namespace zolvena
