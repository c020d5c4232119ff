/*
 * Checks the card codes, the ordered base deck and the paths of the card pictures. Codes, deck
 * slots and file names hang together: the deck lists the valid codes in ascending order, and a
 * code's number is the name of its picture file. The last tests cover the finer copies of the
 * pictures and the choice of copy for a screen's pixel ratio.
 */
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

// The last digit is the suit and the rest the rank, so 134 splits into 13 and 4, and 91 into 9 and
// 1.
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
    // Goes through all values of a byte, so a stray valid code outside the deck would raise the
    // count above 52.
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
    // Four suits to a rank put a card at slot 4 * (rank - 1) + suit, so 94 lands at 4 * 8 + 4 =
    // 36.
    EXPECT_EQ(deck[36], 94);
    EXPECT_EQ(deck[52], 134);
    std::set<int> codes;
    for (int slot = 1; slot <= 52; ++slot) {
        EXPECT_TRUE(IsValidCard(deck[slot])) << slot;
        if (slot > 1) {
            // Strictly rising codes also rule out duplicates.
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

TEST(CardPictures, FinerCopiesLieInAFolderBesideUnderTheSameName) {
    EXPECT_EQ(FinerPicturePath("/opt/zolvena/cards/24.bmp", 2), "/opt/zolvena/cards/@2x/24.bmp");
    EXPECT_EQ(FinerPicturePath("/opt/zolvena/cards/back.bmp", 3), "/opt/zolvena/cards/@3x/back.bmp");
    EXPECT_EQ(FinerPicturePath("/opt/zolvena/cards/134.bmp", 2), "/opt/zolvena/cards/@2x/134.bmp");
    EXPECT_EQ(FinerPicturePath("cards/11.bmp", 3), "cards/@3x/11.bmp");
    // A path without a folder still gets the scale folder in front of the name.
    EXPECT_EQ(FinerPicturePath("11.bmp", 2), "@2x/11.bmp");
}

struct RatioCase {
    double ratio;
    int scale;
};

TEST(CardPictures, ScaleForAPixelRatioCoversItWithTheLeastCopy) {
    const RatioCase cases[] = {
        {1.0, 1}, {0.75, 1},                // plain screens, and smaller ones, take the plain picture
        {1.25, 2}, {1.5, 2}, {2.0, 2},      // a finer copy rather than a stretched plain one
        {2.25, 3}, {2.5, 3}, {3.0, 3},      // not the 2x copy stretched further
        {4.0, 3},                           // beyond the finest copy
    };
    for (const RatioCase& c : cases) EXPECT_EQ(PictureScaleFor(c.ratio), c.scale) << "ratio " << c.ratio;
}

}  // namespace
}  // namespace zolvena
