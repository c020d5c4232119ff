#pragma once
// The 32 ways to hold the five shown cards, each with its exact expected
// payout per unit bet over the draws from the unseen cards.
//
// The player sees five cards; the other cards of the deck (47 of the table's
// 52) are equally likely in any order, whatever the table has already laid
// aside in its reserve. So the analysis takes the five shown cards only.
//
// Order of the holds, best first:
//   1. the higher expected payout;
//   2. then more cards held;
//   3. then by the boxes, left to right: at the first box where two holds
//      differ, the one that holds that box comes first ({1,2} before {1,3}).
// The best hold of a deal is never a tie of equal count but other draws, so
// the whole game's figures do not depend on how its suits are named.

#include <array>
#include <cstdint>

#include "core/cards.h"
#include "odds/poker_draws.h"
#include "odds/poker_exact.h"

namespace zolvena::odds {

struct PokerHold {
    std::uint8_t boxes = 0;   // bit i set: the card in box i + 1 is held
    int held = 0;             // cards held
    std::uint32_t draws = 0;  // equally likely draws: C(unseen, 5 - held)
    PokerCounts finals{};     // of those draws, how many end in each combination
    std::uint64_t payout = 0; // the multipliers added up over all the draws

    bool Holds(int box) const { return (boxes >> (box - 1) & 1u) != 0; }
    // Expected payout per unit bet: payout / draws.
    PokerFraction Ev() const { return {payout, draws}; }
};

// True when a comes before b in the order above.
bool PokerHoldBefore(const PokerHold& a, const PokerHold& b);

struct PokerHoldAnalysis {
    std::array<TCardCode, 5> shown{};  // box 1 .. 5
    int unseen = 0;
    std::array<PokerHold, 32> holds{};  // best first
};

// Five different cards of the table's deck, in box order. Throws
// std::invalid_argument for a card that is no card or is shown twice.
// Counts rank by rank (CountPokerHoldsByRanks): no draw table is built.
PokerHoldAnalysis AnalysePokerHolds(const std::array<TCardCode, 5>& shown);
// The same from a draw table, for a deck of one's own; the cards must be in it.
PokerHoldAnalysis AnalysePokerHolds(const PokerDrawTable& table, const std::array<TCardCode, 5>& shown);

// The 32 holds unsorted, indexed by their boxes, for five different deck
// positions in box order. No checks: for the engine's inner loops.
std::array<PokerHold, 32> CountPokerHolds(const PokerDrawTable& table, const std::array<int, 5>& positions);

// The same counts with no table: one walk over the ranks a draw can take
// (each rank made of its unseen cards in so many ways, so many of them
// flushes) serves all 32 holds. Some 30 000 steps a hand, a tenth of a
// millisecond, where the table costs 12 MiB and a count of every hand first.
std::array<PokerHold, 32> CountPokerHoldsByRanks(const PokerDeck& deck, const std::array<int, 5>& positions);

}  // namespace zolvena::odds
