/*
 * Checks the whole-number money arithmetic: rounding of halves, fractions of a bet, sums at the
 * limits of the type and the dollar format.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/money.h"

namespace zolvena {
namespace {

constexpr TMoney kMax = std::numeric_limits<TMoney>::max();
constexpr TMoney kMin = std::numeric_limits<TMoney>::min();

TEST(Money, RoundsHalvesToTheEvenNeighbour) {
    struct Case {
        std::int64_t numerator, denominator, expected;
    };
    const Case cases[] = {
        {5, 2, 2},   {7, 2, 4},     {3, 2, 2},     {1, 2, 0},     {-1, 2, 0},   {-3, 2, -2},
        {-5, 2, -2}, {329, 2, 164}, {259, 2, 130}, {189, 2, 94},  {-21, 2, -10}, {10, 4, 2},
        {11, 4, 3},  {9, 4, 2},     {4, 2, 2},     {-7, 4, -2},   {0, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.numerator, c.denominator), c.expected)
            << c.numerator << "/" << c.denominator;
    }
}

TEST(Money, BetFractions) {
    EXPECT_EQ(HalfOf(500), 250);
    EXPECT_EQ(HalfOf(2000), 1000);
    EXPECT_EQ(HalfOf(75), 38);  // 37.5 goes to the even 38
    EXPECT_EQ(HalfOf(25), 12);  // 12.5 goes to the even 12
    EXPECT_EQ(OneAndHalfOf(500), 750);
    EXPECT_EQ(OneAndHalfOf(50), 75);
    EXPECT_EQ(OneAndHalfOf(1), 2);  // 1.5 -> 2
    EXPECT_EQ(OneAndHalfOf(3), 4);  // 4.5 -> 4
}

TEST(Money, SumsSaturateInsteadOfWrapping) {
    EXPECT_EQ(AddMoney(kMax, 1), kMax);
    EXPECT_EQ(AddMoney(kMax - 10, 250 * 200), kMax);
    EXPECT_EQ(AddMoney(kMin, -1), kMin);
    EXPECT_EQ(AddMoney(5000, -100), 4900);
    EXPECT_EQ(AddMoney(0, -200), -200);
    // Tripling the largest amount before halving it would overflow, so this limit must hold inside
    // the fraction too.
    EXPECT_EQ(OneAndHalfOf(kMax), kMax);
}

TEST(Money, ShownWithDollarAndNoSeparators) {
    EXPECT_EQ(FormatMoney(5000), "$5000");
    EXPECT_EQ(FormatMoney(0), "$0");
    // The minus sign stands after the dollar sign.
    EXPECT_EQ(FormatMoney(-150), "$-150");
    EXPECT_EQ(FormatMoney(1234567), "$1234567");
}

}  // namespace
}  // namespace zolvena
