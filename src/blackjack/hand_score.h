#pragma once
// The points a Black Jack card adds to its hand. The steps keep their order
// because the two ace corrections both look at the total before this card;
// the result is the usual total only while no card is dealt at 21 or more.

#include <cstdint>

#include "core/cards.h"

namespace zolvena {

// Adds the points of `code` to `total`; `aces` counts the hand's aces still worth 11.
constexpr void AddCardPoints(TCardCode code, std::int32_t& total, std::int32_t& aces) {
    constexpr int kAceValue = 14;  // rank + 1 of an ace
    int v = CardRank(code) + 1;
    if (v > 10 && v != kAceValue) v = 10;  // jack, queen, king
    if (v == kAceValue) {
        v = 11;
        ++aces;
    }
    if (total + v > 21 && v == 11) {  // the new ace counts 1
        --aces;
        v = 1;
    }
    if (total + v > 21 && v != 11 && aces > 0) {  // an ace in the hand drops to 1
        --aces;
        v -= 10;
    }
    total += v;
}

}  // namespace zolvena
