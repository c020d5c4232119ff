/*
 * Refuses, by throwing std::invalid_argument, a shoe whose counts would not fit their bit fields
 * in PackCounts, and a shoe with no cards left to draw.
 */
#include "odds/blackjack_shoe.h"

#include <stdexcept>
#include <string>

namespace zolvena::odds {

void CheckShoe(const Counts& shoe) {
    for (int i = 0; i < kValueCount; ++i) {
        const int limit = i == kTenValue - 1 ? kMaxTenCount : kMaxLowCount;
        if (shoe[i] < 0 || shoe[i] > limit)
            throw std::invalid_argument("a shoe holds 0 to " + std::to_string(limit) + " cards of value " +
                                        std::to_string(i + 1));
    }
    if (CardsIn(shoe) == 0) throw std::invalid_argument("an empty shoe");
}

}  // namespace zolvena::odds
