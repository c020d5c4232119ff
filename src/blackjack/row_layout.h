#pragma once
// Where the cards of a Black Jack row lie, and the path a dealt card takes
// from the deck to its place. Pure geometry, so every case is a table test.

#include <vector>

#include "core/money.h"
#include "core/pacing.h"

namespace zolvena {

// A row is centred on the table, shifted left by this much.
inline constexpr int kRowCentreShift = 25;

// Distance between the left edges of neighbouring cards in a row of `cardCount`.
constexpr int RowSpacing(int cardCount) {
    return cardCount <= pacing::kWideRowMaxCards ? pacing::kWideSpacing : pacing::kNarrowSpacing;
}

// W/2 - s*n/2 - 25 with its half going to the even neighbour: 164.5 gives 164, 129.5 gives 130.
constexpr int RowLeftEdge(int cardCount) {
    const int spacing = RowSpacing(cardCount);
    return static_cast<int>(
        RoundHalfEven(pacing::kBlackJackTableWidth - spacing * cardCount - 2 * kRowCentreShift, 2));
}

// Left edge of card `number` (1..cardCount) in a row of `cardCount` cards.
constexpr int RowCardLeft(int cardCount, int number) {
    return RowLeftEdge(cardCount) + (number - 1) * RowSpacing(cardCount);
}

// One step of a card's flight. The card is first set to `left` (when
// setsLeft), then to `top` (when setsTop); each axis set costs a pause, and
// every step ends with a pump.
struct FlightStep {
    int left;
    int top;
    bool setsLeft;
    bool setsTop;
    friend bool operator==(const FlightStep&, const FlightStep&) = default;
};

// The steps from (fromLeft, fromTop) towards (targetLeft, rowTop). Each step
// puts the card at its current coordinate before advancing it, so the first
// step leaves it where it was; the card moves only leftwards, and up or down
// towards the row. The exact landing at (targetLeft, rowTop) comes after the
// last step and is not part of the path. There is always at least one step.
inline std::vector<FlightStep> FlightPath(int fromLeft, int fromTop, int targetLeft, int rowTop) {
    const bool upwards = rowTop < fromTop;
    auto verticalDue = [&](int y) { return upwards ? y > rowTop : y < rowTop; };
    std::vector<FlightStep> path;
    int x = fromLeft;
    int y = fromTop;
    int left = fromLeft;
    int top = fromTop;
    do {
        FlightStep step{left, top, false, false};
        if (x > targetLeft) {
            step.left = left = x;
            step.setsLeft = true;
            x -= pacing::kFlightStep;
        }
        if (verticalDue(y)) {
            step.top = top = y;
            step.setsTop = true;
            y += upwards ? -pacing::kFlightStep : pacing::kFlightStep;
        }
        path.push_back(step);
    } while (x > targetLeft || verticalDue(y));
    return path;
}

}  // namespace zolvena
