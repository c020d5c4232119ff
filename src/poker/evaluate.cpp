#include "evaluate.h"

#include <cstdint>
#include <utility>

#include "core/slots.h"

namespace zolvena {

// Counters over the sorted ranks rather than a table of hand classes: the
// order in which the names are assigned is what decides between straights
// and flushes, so it is kept as it stands.
std::string_view EvaluatePokerHand(const std::array<TCardCode, 5>& cards) {
    std::string_view result = kNothing;

    Slots<std::int32_t, 5> work;
    for (int i = 1; i <= 5; ++i) work[i] = cards[static_cast<std::size_t>(i - 1)];

    for (int pass = 1; pass <= 5; ++pass)
        for (int i = 1; i <= 4; ++i)
            if (work[i] > work[i + 1]) std::swap(work[i], work[i + 1]);

    const int referenceSuit = CardSuit(static_cast<TCardCode>(work[1]));
    std::uint8_t pairs = 0;
    std::uint8_t triples = 0;
    std::uint8_t steps = 0;
    std::uint8_t sameSuit = 0;
    std::uint8_t pairRank = 0;
    for (int i = 1; i <= 5; ++i) {
        const auto code = static_cast<TCardCode>(work[i]);
        if (CardSuit(code) == referenceSuit) ++sameSuit;
        work[i] = CardRank(code);
        if (i >= 2 && work[i] == work[i - 1]) {
            ++pairs;
            pairRank = static_cast<std::uint8_t>(work[i]);
        }
        if (i >= 3 && work[i] == work[i - 1] && work[i] == work[i - 2]) ++triples;
        if (i >= 2 && work[i] - work[i - 1] == 1) ++steps;
    }

    if (pairs == 2 && triples == 0) result = kTwoPair;
    if (pairs == 2 && triples == 1) result = kThreeOfAKind;
    if (pairs == 3 && triples == 2) result = kFourOfAKind;
    if (pairs == 3 && triples == 1) result = kFullHouse;
    if (pairs == 1 && triples == 0 && pairRank > kRankTen) result = kJacksOrBetter;
    if (steps == 4) result = kStraight;
    if (sameSuit == 5) result = kFlush;
    if (steps == 4 && sameSuit == 5) result = kStraightFlush;
    if (steps == 4 && sameSuit == 5 && work[5] == kRankAce) result = kRoyalFlush;
    return result;
}

}  // namespace zolvena
