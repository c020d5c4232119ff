#pragma once
// The Black Jack shoe as the odds see it: how many cards of each value are
// left. Suits never matter, and the four ten-valued ranks are one value.

#include <array>
#include <cstdint>

#include "core/cards.h"

namespace zolvena::odds {

inline constexpr int kValueCount = 10;  // ace, two .. nine, ten-valued
inline constexpr int kAceValue = 1;
inline constexpr int kTenValue = 10;

// Cards by value; index value - 1, so [0] holds the aces and [9] the tens.
using Counts = std::array<int, kValueCount>;

// 1 for an ace, 2 to 9 by pips, 10 for a ten, jack, queen or king.
constexpr int ValueOf(TCardCode code) {
    const int rank = CardRank(code);
    if (rank == kRankAce) return kAceValue;
    if (rank >= kRankTen) return kTenValue;
    return rank + 1;
}

// The table's shoe when it is filled: five decks.
constexpr Counts FullShoe() {
    Counts counts{};
    for (int v = kAceValue; v < kTenValue; ++v) counts[v - 1] = 20;
    counts[kTenValue - 1] = 80;
    return counts;
}

constexpr int CardsIn(const Counts& counts) {
    int n = 0;
    for (const int c : counts) n += c;
    return n;
}

// A hand's total: every ace 1, and one of them 11 while that stays within 21.
constexpr int HandTotal(int hard, bool hasAce) { return hasAce && hard + 10 <= 21 ? hard + 10 : hard; }
constexpr bool IsSoft(int hard, bool hasAce) { return hasAce && hard + 10 <= 21; }

// The largest shoe the memo keys hold: 5 bits per low value, 7 for the tens.
inline constexpr int kMaxLowCount = 31;
inline constexpr int kMaxTenCount = 127;

// Throws std::invalid_argument unless the shoe holds at least one card and
// every count lies within the limits above.
void CheckShoe(const Counts& shoe);

// The counts in 52 bits: a memo key.
constexpr std::uint64_t PackCounts(const Counts& counts) {
    std::uint64_t key = 0;
    for (int i = 0; i < kValueCount - 1; ++i) key |= static_cast<std::uint64_t>(counts[i]) << (5 * i);
    return key | static_cast<std::uint64_t>(counts[kValueCount - 1]) << 45;
}
inline constexpr int kPackedBits = 52;

// What the next card is drawn from: the unseen cards, or once they are all
// dealt a fresh shoe, as the table refills it in the middle of a game.
constexpr const Counts& DrawSource(const Counts& unseen, const Counts& shoe) {
    return CardsIn(unseen) == 0 ? shoe : unseen;
}

}  // namespace zolvena::odds
