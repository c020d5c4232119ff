/*
 * Checks the pure geometry of a card row and of a card's flight from the deck, without a table or
 * view. Row cases compare spacing, left edge and card positions; flight cases walk the returned
 * steps and check each axis separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blackjack/row_layout.h"

namespace zolvena {
namespace {

struct RowCase {
    const char* name;
    int cards;
    int spacing;
    int leftEdge;
    // Either one entry per card or just the last card's position; it must not be empty, because
    // the test reads back().
    std::vector<int> lefts;  // card 1..n
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }


class RowLayout : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowLayout, SpacingLeftEdgeAndEveryCardsPlace) {
    const RowCase& c = GetParam();
    EXPECT_EQ(RowSpacing(c.cards), c.spacing);
    EXPECT_EQ(RowLeftEdge(c.cards), c.leftEdge);
    std::vector<int> lefts;
    for (int i = 1; i <= c.cards; ++i) lefts.push_back(RowCardLeft(c.cards, i));
    if (c.lefts.size() == static_cast<std::size_t>(c.cards)) {
        EXPECT_EQ(lefts, c.lefts);
    } else {  // only the last card given
        EXPECT_EQ(lefts.back(), c.lefts.back());
    }
}

// Up to six cards the spacing is 90, from seven on 35. Halves round to the even neighbour, so
// 164.5 gives 164 but 129.5 gives 130; plain rounding up would break the seven and eleven card
// rows. With seventeen cards the last lies at -10 + 16 * 35 = 550.
INSTANTIATE_TEST_SUITE_P(
    Cards, RowLayout,
    ::testing::Values(
        RowCase{"first", 1, 90, 242, {242}},
        RowCase{"second", 2, 90, 197, {197, 287}},
        RowCase{"sixth", 6, 90, 17, {17, 107, 197, 287, 377, 467}},
        RowCase{"seventh_164_5_rounds_to_even_164", 7, 35, 164, {164, 199, 234, 269, 304, 339, 374}},
        RowCase{"ninth_129_5_rounds_to_even_130", 9, 35, 130, {130 + 8 * 35}},
        RowCase{"eleventh_94_5_rounds_to_even_94", 11, 35, 94, {94 + 10 * 35}},
        RowCase{"seventeenth_minus_10_5_rounds_to_minus_10", 17, 35, -10, {550}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlightCase {
    const char* name;
    int target;
    int rowTop;
    std::size_t steps;
    int horizontalSteps;
    FlightStep last;
};
void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }


class Flight : public ::testing::TestWithParam<FlightCase> {};

// An axis that has finished keeps its last coordinate and clears its flag, so positions are
// collected only from steps that set them. The first horizontal step repeats 536, hence the zero
// offset before the 15 pixel strides begin.
TEST_P(Flight, StepsFromTheDeckToTheRow) {
    const FlightCase& c = GetParam();
    const auto path = FlightPath(536, 154, c.target, c.rowTop);
    ASSERT_EQ(path.size(), c.steps);

    // The first step leaves the card where it was created.
    EXPECT_EQ(path.front().left, 536);
    EXPECT_EQ(path.front().top, 154);

    int horizontal = 0;
    std::vector<int> tops;
    int previousLeft = 536;
    for (const FlightStep& step : path) {
        if (step.setsLeft) {
            EXPECT_EQ(step.left, previousLeft - (horizontal ? 15 : 0));
            previousLeft = step.left;
            ++horizontal;
        }
        if (step.setsTop) tops.push_back(step.top);
    }
    EXPECT_EQ(horizontal, c.horizontalSteps);

    // Ten vertical steps: 154, 139 .. 19 up or 154, 169 .. 289 down.
    ASSERT_EQ(tops.size(), 10u);
    const int direction = c.rowTop < 154 ? -15 : 15;
    for (std::size_t i = 0; i < tops.size(); ++i) EXPECT_EQ(tops[i], 154 + direction * static_cast<int>(i));
    EXPECT_EQ(path.back(), c.last);
}

// Each axis stops before reaching its target, and the longer axis sets the step count. For target
// 287, 536 - 16 * 15 = 296 is the last left, as another 15 would pass the target; counting the
// start, that is 17 steps. Vertically 289 is the last top before 302, and 19 the last before 7.
INSTANTIATE_TEST_SUITE_P(
    Cards, Flight,
    ::testing::Values(
        // 536, 521 .. 251: twenty steps, the last ten horizontal only
        FlightCase{"dealer_first_card", 242, 7, 20, 20, {251, 19, true, false}},
        FlightCase{"player_first_card", 242, 302, 20, 20, {251, 289, true, false}},
        // 249 pixels: 17 horizontal steps
        FlightCase{"player_second_card", 287, 302, 17, 17, {296, 289, true, false}},
        // 69 pixels: 5 horizontal steps inside the ten vertical ones
        FlightCase{"dealer_sixth_card", 467, 7, 10, 5, {476, 19, false, true}},
        // right of the deck: no horizontal step at all
        FlightCase{"seventeenth_card_right_of_the_deck", 550, 302, 10, 0, {536, 289, false, true}},
        FlightCase{"target_at_the_deck", 536, 7, 10, 0, {536, 19, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The target lies right of the deck and the row top equals the deck's, so neither axis moves. One
// step with both flags clear must still come back, so callers can read front() and back().
TEST(Flight, AtLeastOneStepWhenAlreadyInPlace) {
    const auto path = FlightPath(536, 154, 600, 154);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], (FlightStep{536, 154, false, false}));
}

}  // namespace
}  // namespace zolvena
