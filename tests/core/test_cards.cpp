#include <gtest/gtest.h>

#include <set>

#include "core/cards.h"

namespace zolvena {
namespace {

struct RankSuitCase {
    int code;
    int rank;
    int suit;
};

TEST(CardCode, RankAndSuitOfCodes) {
    const RankSuitCase cases[] = {
        {134, 13, 4},  // ace of suit 4
        {11, 1, 1},    // two of suit 1
        {91, 9, 1},    // ten
        {101, 10, 1},  // jack
        {121, 12, 1},  // king
        {24, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CardRank(static_cast<TCardCode>(c.code)), c.rank);
        EXPECT_EQ(CardSuit(static_cast<TCardCode>(c.code)), c.suit);
    }
}

TEST(CardCode, ValidCodesAreExactlyTheFiftyTwo) {
    int valid = 0;
    for (int code = 0; code < 256; ++code) {
        const bool isValid = IsValidCard(static_cast<TCardCode>(code));
        valid += isValid;
        if (isValid) {
            EXPECT_GE(code % 10, 1) << code;
            EXPECT_LE(code % 10, 4) << code;
        }
    }
    EXPECT_EQ(valid, 52);
}

TEST(BaseDeck, FillsRanksAscendingWithSuitsInside) {
    TBaseDeck deck;
    FillBaseDeck(deck);
    EXPECT_EQ(deck[1], 11);
    EXPECT_EQ(deck[4], 14);
    EXPECT_EQ(deck[5], 21);
    EXPECT_EQ(deck[36], 94);
    EXPECT_EQ(deck[52], 134);
    std::set<int> codes;
    for (int slot = 1; slot <= 52; ++slot) {
        EXPECT_TRUE(IsValidCard(deck[slot])) << slot;
        if (slot > 1) {
            EXPECT_LT(deck[slot - 1], deck[slot]) << slot;
        }
        codes.insert(deck[slot]);
    }
    EXPECT_EQ(codes.size(), 52u);
}

TEST(CardPictures, PathsUnderTheProgramFolder) {
    EXPECT_EQ(CardPicturePath("/opt/zolvena/", 24), "/opt/zolvena/cards/24.bmp");
    EXPECT_EQ(CardPicturePath("/opt/zolvena/", 11), "/opt/zolvena/cards/11.bmp");
    EXPECT_EQ(CardPicturePath("/opt/zolvena/", 134), "/opt/zolvena/cards/134.bmp");
    EXPECT_EQ(CardBackPath("/opt/zolvena/"), "/opt/zolvena/cards/back.bmp");
}

}  // namespace
}  // namespace zolvena
