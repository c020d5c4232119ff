/*
 * Checks how ShuffleShoe fills the shoe with 260 cards, five of each code, and when starting a
 * game triggers a refill. Pushing slot numbers into the fake source steers the first draws, and
 * the fill still completes once they are used up. The results are read from state.Shoe and
 * ShoePos, while the view's log shows the order of progress steps, pauses and dealt cards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "table_fixture.h"

namespace zolvena {
namespace {

using namespace testing;

class Shoe : public TableTest {
protected:
    // Counts from slot 1, as the shoe is used from there. Codes that do not occur get no entry, so
    // the size of the map tells how many different codes there are.
    std::map<int, int> CodeCounts() const {
        std::map<int, int> counts;
        for (int slot = 1; slot <= kShoeSize; ++slot) ++counts[state.Shoe[slot]];
        return counts;
    }
    void ExpectFiveOfEachCode() {
        const auto counts = CodeCounts();
        TBaseDeck deck;
        FillBaseDeck(deck);
        // Has to stop here on failure, because at() below throws for a code that is not in the
        // map.
        ASSERT_EQ(counts.size(), 52u);
        for (int slot = 1; slot <= 52; ++slot) EXPECT_EQ(counts.at(deck[slot]), 5) << int(deck[slot]);
    }
};

TEST_F(Shoe, EveryFillHoldsFiveOfEachCodeAndStartsAtSlotOne) {
    for (int fill = 0; fill < 4; ++fill) {
        // Leftover values are put back before each round, so that every fill has something to
        // reset.
        state.ShoePos = 250;
        state.PlayerScore = 18;
        state.DealerScore = 20;
        table.ShuffleShoe();
        ExpectFiveOfEachCode();
        EXPECT_EQ(state.ShoePos, 1);
        EXPECT_EQ(state.PlayerScore, 0);
        EXPECT_EQ(state.DealerScore, 0);
    }
    EXPECT_EQ(view.shoeBoxShown, 4);
    EXPECT_FALSE(view.shoeBoxVisible);
}

TEST_F(Shoe, ASlotPlacedFiveTimesIsRefusedWithoutProgressPauseOrPump) {
    // slot 1 (the two of the first suit) five times, then once too often
    for (int i = 0; i < 6; ++i) slots.Push(1);
    slots.Push(52);
    table.ShuffleShoe();
    for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(state.Shoe[slot], 11);
    EXPECT_EQ(state.Shoe[6], 134);  // the refused draw placed nothing
    // A refused draw still uses up a number, so filling 260 places takes more than 260 draws.
    EXPECT_GT(slots.Drawn(), 260);
    ExpectFiveOfEachCode();

    // one progress step, one pause of 2 and one pump per placed card: 2 .. 261
    ASSERT_EQ(view.progress.size(), 260u);
    for (int i = 0; i < 260; ++i) EXPECT_EQ(view.progress[static_cast<std::size_t>(i)], i + 2);
    EXPECT_EQ(view.Count("pause 2"), 260);
    EXPECT_EQ(view.Count("pump"), 260);
    EXPECT_EQ(view.log.front(), "shoe box shown");
    EXPECT_EQ(view.log.back(), "shoe box hidden");
    // Between the first and last entries the log holds 260 groups of three, one for each placed
    // card, so the loop steps by 3 and leaves out both ends.
    for (std::size_t i = 1; i + 1 < view.log.size(); i += 3) {
        EXPECT_EQ(view.log[i].rfind("progress ", 0), 0u) << i;
        EXPECT_EQ(view.log[i + 1], "pause 2");
        EXPECT_EQ(view.log[i + 2], "pump");
    }
}

TEST_F(Shoe, TheFirstGameAfterStartUpFillsTheShoeBeforeItsFirstCard) {
    // Position 260 lies beyond the limit of 230, which is why the first game has to fill the shoe.
    ASSERT_EQ(state.ShoePos, 260);  // as the program starts
    // The fill places the pushed slots first, so they become the opening cards: the player gets 9
    // + 5 = 14 and the dealer the seven.
    slots.PushAll(std::vector<int>{SlotOf(kNine), SlotOf(kSeven), SlotOf(kFive)});
    table.Button2Click();
    EXPECT_EQ(view.shoeBoxShown, 1);
    ExpectFiveOfEachCode();
    // player, dealer, player from slots 1, 2, 3
    EXPECT_EQ(view.pictures.at("user1").path, Face(kNine));
    EXPECT_EQ(view.pictures.at("comp1").path, Face(kSeven));
    EXPECT_EQ(view.pictures.at("user2").path, Face(kFive));
    EXPECT_EQ(state.ShoePos, 4);
    EXPECT_EQ(state.PlayerScore, 14);
    // the fill comes after the table is cleared and before the first card
    const auto fill = std::find(view.log.begin(), view.log.end(), "shoe box shown");
    const auto cleared = std::find(view.log.begin(), view.log.end(), "Label10 0");
    const auto firstCard = std::find_if(view.log.begin(), view.log.end(),
                                        [](const std::string& e) { return e.rfind("create", 0) == 0; });
    EXPECT_LT(cleared, fill);
    EXPECT_LT(fill, firstCard);
}

struct ThresholdCase {
    const char* name;
    int shoePos;
    bool refills;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }


class ShoeThreshold : public Shoe, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ShoeThreshold, AGameRefillsOnlyWhenItStartsBeyondSlot230) {
    const ThresholdCase& c = GetParam();
    // Puts real cards in the shoe first, so that the game starting at slot 230 has something to
    // deal.
    table.ShuffleShoe();
    const auto before = state.Shoe;
    state.ShoePos = c.shoePos;
    // The fill above has already shown the box once, and only the game's own refill should count.
    view.shoeBoxShown = 0;
    table.Button2Click();
    EXPECT_EQ(view.shoeBoxShown, c.refills ? 1 : 0);
    const auto& shoe = c.refills ? state.Shoe : before;
    // Three cards are dealt from this slot on, so the position ends at 233 without a refill and at
    // 4 after one.
    const int first = c.refills ? 1 : c.shoePos;
    EXPECT_EQ(view.pictures.at("user1").path, Face(shoe[first]));
    EXPECT_EQ(state.ShoePos, first + 3);
}

INSTANTIATE_TEST_SUITE_P(Starts, ShoeThreshold,
                         ::testing::Values(ThresholdCase{"slot_230_deals_on", 230, false},
                                           ThresholdCase{"slot_231_refills", 231, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zolvena
