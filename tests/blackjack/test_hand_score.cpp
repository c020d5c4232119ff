/*
 * Checks blackjack scoring and card dealing at two levels. The parameterized part feeds card codes
 * one after another to AddCardPoints, which carries the total and the count of high aces between
 * calls. The dealing part stacks the shoe, deals through the table object, then reads the shared
 * state and the recording view, whose log keeps creates, moves, pauses, pumps and loads in order.
 * Because the shoe is consumed in stacked order, the sequence of deal calls decides which hand
 * gets which card.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blackjack/hand_score.h"
#include "table_fixture.h"

namespace zolvena {
namespace {

using namespace testing;

// One row of the scoring table. The cards are added in the listed order, and acesAsEleven is what
// remains of the high aces after the last card, not the number of aces held.
struct ScoreCase {
    const char* name;
    std::vector<TCardCode> cards;
    int total;
    int acesAsEleven;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScoreCase; a failure then prints the case name instead of raw bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }


class HandScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(HandScore, TotalAndAcesCountedAsEleven) {
    const ScoreCase& c = GetParam();
    std::int32_t total = 0;
    std::int32_t aces = 0;
    // Both counters start at zero and are updated in place, so each card is judged against the
    // hand so far.
    for (TCardCode code : c.cards) AddCardPoints(code, total, aces);
    EXPECT_EQ(total, c.total);
    EXPECT_EQ(aces, c.acesAsEleven);
}

// An ace enters as 11 if that fits within 21, otherwise as 1, and a high ace falls back to 1 when
// a later card would bust the hand. For ace, six, nine, ace: 11, 17, then 26 becomes 16 with no
// high ace left, and the last ace adds 1 for 17. The names become test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Hands, HandScore,
    ::testing::Values(
        ScoreCase{"two_to_nine_count_their_pips", {kTwo, kThree, kFour}, 9, 0},
        ScoreCase{"ten_jack_queen_king_count_ten", {kTen, kJack}, 20, 0},
        ScoreCase{"queen_king_two_busts_at_22", {kQueen, kKing, kTwo}, 22, 0},
        ScoreCase{"ace_ace_is_12_one_ace_high", {kAce, kAce}, 12, 1},
        ScoreCase{"ace_ace_king_is_12_no_ace_high", {kAce, kAce, kKing}, 12, 0},
        ScoreCase{"ace_six_is_soft_17", {kAce, kSix}, 17, 1},
        ScoreCase{"ace_five_ace_is_17_first_ace_high", {kAce, kFive, kAce}, 17, 1},
        ScoreCase{"ten_ace_is_21", {kTen, kAce}, 21, 1},
        ScoreCase{"ace_king_is_21", {kAce, 124}, 21, 1},
        ScoreCase{"five_ace_king_is_16_the_ace_drops", {kFive, kAce, kKing}, 16, 0},
        ScoreCase{"soft_17_and_five_drops_to_hard_12", {kAce, kSix, kFive}, 12, 0},
        ScoreCase{"ace_nine_ace_the_new_ace_counts_one", {kAce, kNine, kAce}, 21, 1},
        ScoreCase{"ace_ace_nine_is_21_soft", {kAce, kAce, kNine}, 21, 1},
        ScoreCase{"ace_ace_ten_drops_to_12", {kAce, kAce, kTen}, 12, 0},
        ScoreCase{"ace_two_ten_drops_to_13", {kAce, kTwo, kTen}, 13, 0},
        ScoreCase{"ace_stays_high_while_it_fits", {kTwo, kTwo, kTwo, kTwo, kAce}, 19, 1},
        ScoreCase{"ten_nine_ace_counts_the_ace_as_one", {kTen, kNine, kAce}, 20, 0},
        ScoreCase{"dropped_ace_then_ace_counts_one", {kAce, kSix, kNine, kAce}, 17, 0},
        ScoreCase{"four_aces_and_a_seven", {kAce, 132, 133, 134, kSeven}, 21, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- dealing ------------------------------------------------------------

class Dealing : public TableTest {};

// Player and dealer draw alternately from one shoe, so the player holds ace and six (17) and the
// dealer nine and five (14). Four cards leave ShoePos at 5, the next slot to deal, as slots count
// from 1.
TEST_F(Dealing, PicturesAreNamedAfterTheirHandAndNumberAndLabelsShowTheTotals) {
    StackShoe({kAce, kNine, kSix, kFive});
    table.DealPlayerCard();
    table.DealDealerCard();
    table.DealPlayerCard();
    table.DealDealerCard();
    EXPECT_EQ(view.pictures.at("user1").path, Face(kAce));
    EXPECT_EQ(view.pictures.at("comp1").path, Face(kNine));
    EXPECT_EQ(view.pictures.at("user2").path, Face(kSix));
    EXPECT_EQ(view.pictures.at("comp2").path, Face(kFive));
    EXPECT_EQ(view.label10, "17");
    EXPECT_EQ(view.label9, "14");
    EXPECT_EQ(state.ShoePos, 5);
    // both rows of two: 197 and 287, at their tops
    EXPECT_EQ(view.pictures.at("user1").left, 197);
    EXPECT_EQ(view.pictures.at("user1").top, 302);
    EXPECT_EQ(view.pictures.at("comp2").left, 287);
    EXPECT_EQ(view.pictures.at("comp2").top, 7);
}

// A step that changes both axes logs two moves with a pause after each, then one pump. Ten such
// steps and ten horizontal ones give 10 * 2 + 10 = 30 pauses; the pump after creation makes 21.
// The flight ends short of the target at 251 19, so a final move puts the card at 242 7 before its
// face is loaded and the label written.
TEST_F(Dealing, AFirstCardFliesFaceDownFromTheDeckThenTurnsUp) {
    StackShoe({kKing});
    table.DealDealerCard();
    const std::vector<std::string> opening{"create comp1 536 154 " + Back(), "pump", "move comp1 536 154",
                                           "pause 2",  "move comp1 536 154", "pause 2", "pump"};
    ASSERT_GE(view.log.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(view.log.begin(), view.log.begin() + 7), opening);
    // twenty steps, ten of them on both axes
    EXPECT_EQ(view.Count("pause 2"), 30);
    EXPECT_EQ(view.Count("pump"), 21);
    const std::vector<std::string> ending{"move comp1 251 19", "pause 2", "pump", "move comp1 242 7",
                                          "load comp1 " + Face(kKing), "Label9 10"};
    EXPECT_EQ(std::vector<std::string>(view.log.end() - 6, view.log.end()), ending);
}

// Six cards at three log entries each make 18, and the create entry is the 19th, which proves that
// the row is closed before the new picture exists. The new card lands at 164 + 6 * 35 = 374.
TEST_F(Dealing, TheRowClosesUpOneCardAtATimeBeforeTheNewCardLeavesTheDeck) {
    StackShoe({kTwo, kTwo, kTwo, kTwo, kTwo, kTwo, kThree});
    for (int i = 0; i < 6; ++i) table.DealPlayerCard();
    view.log.clear();
    table.DealPlayerCard();  // the seventh: spacing 35 from 164
    std::vector<std::string> expected;
    const int lefts[] = {164, 199, 234, 269, 304, 339};
    for (int i = 0; i < 6; ++i) {
        expected.push_back("move user" + std::to_string(i + 1) + " " + std::to_string(lefts[i]) + " 302");
        expected.push_back("pause 5");
        expected.push_back("pump");
    }
    expected.push_back("create user7 536 154 " + Back());
    EXPECT_EQ(std::vector<std::string>(view.log.begin(), view.log.begin() + 19), expected);
    EXPECT_EQ(view.pictures.at("user7").left, 374);
    EXPECT_EQ(state.PlayerRowLeft, 164);
    EXPECT_EQ(view.label10, "15");
}

// King, six and nine make 25 with no ace to lower. Had the stale count survived, the bust would
// have been taken for a soft hand and reduced by ten to 15.
TEST_F(Dealing, AHandsFirstCardResetsAnAceLeftFromAnEarlierGame) {
    state.PlayerAces = 1;  // as an earlier soft hand leaves it
    StackShoe({kKing, kSix, kNine});
    for (int i = 0; i < 3; ++i) table.DealPlayerCard();
    EXPECT_EQ(state.PlayerScore, 25);
    EXPECT_EQ(state.PlayerAces, 0);
}

// Clearing leaves the shoe position alone: three cards are gone, so the next one is the stacked
// five. It becomes user1 again, at the place of a single card, 242.
TEST_F(Dealing, ClearingFreesBothHandsAndNumberingStartsAgain) {
    StackShoe({kTwo, kThree, kFour, kFive, kSix});
    table.DealPlayerCard();
    table.DealPlayerCard();
    table.DealDealerCard();
    table.ClearBlackJackTable();
    EXPECT_TRUE(view.pictures.empty());
    EXPECT_EQ(view.label9, "0");
    EXPECT_EQ(view.label10, "0");
    EXPECT_EQ(state.PlayerCardCount, 0);
    EXPECT_EQ(state.DealerCardCount, 0);
    EXPECT_EQ(state.PlayerScore, 0);
    EXPECT_EQ(state.DealerScore, 0);
    table.DealPlayerCard();
    EXPECT_EQ(view.pictures.count("user1"), 1u);
    EXPECT_EQ(view.pictures.at("user1").left, 242);
    EXPECT_EQ(view.label10, "5");
}

// The scores and labels are dirtied first, so the zeros can only come from the clearing itself,
// while the log must show no picture being freed for a hand without cards.
TEST_F(Dealing, ClearingAnEmptyTableOnlyResetsCountsAndLabels) {
    state.PlayerScore = 7;
    state.DealerScore = 9;
    view.label9 = view.label10 = "x";
    table.ClearBlackJackTable();
    EXPECT_EQ(view.Count("free comp1") + view.Count("free user1"), 0);
    EXPECT_EQ(state.PlayerScore, 0);
    EXPECT_EQ(state.DealerScore, 0);
    EXPECT_EQ(view.label9, "0");
    EXPECT_EQ(view.label10, "0");
}

}  // namespace
}  // namespace zolvena
