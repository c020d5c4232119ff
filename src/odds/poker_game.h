#pragma once
// The whole game: the exact return of the pay table when every deal is
// played with its best hold, and when the player never draws.
//
// Renaming the suits changes no combination, so the deals fall into classes;
// one deal of each class is analysed and counts as many deals as its class
// holds. A deal's class is told by its four per-suit rank masks: the deal
// analysed is the one whose masks, read suit 1 to 4, are the largest of the
// class. The best hold is the first in the order of poker_holds.h, the deal
// laid out in deck order.
//
// Every figure is an exact sum: the expectations over the common
// denominator lcm(C(unseen, k)), added up in 128 bits.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "odds/cancel.h"
#include "odds/poker_draws.h"
#include "odds/poker_exact.h"

namespace zolvena::odds {

struct PokerGameResult {
    std::uint64_t deals = 0;    // C(deck, 5)
    std::uint64_t classes = 0;  // deals analysed, one of each suit class
    PokerFraction bestReturn;   // payout per unit bet under best play
    std::array<PokerFraction, kPokerCombinationCount> bestFinals;  // chance of each final combination then
    PokerFraction standReturn;  // payout per unit bet when all five are always held
    std::array<PokerFraction, kPokerCombinationCount> standFinals;  // chance of each dealt combination
};

// Called now and then on the calling thread while the count goes, the deals
// done only rising, last with every deal done.
using PokerProgress = std::function<void(std::uint64_t dealsDone, std::uint64_t deals)>;

// The whole game in pieces, for whoever runs its own pool: Count every task
// once, each on any thread, then take the Result. The table must outlive it.
class PokerGameCount {
public:
    explicit PokerGameCount(const PokerDrawTable& table);
    ~PokerGameCount();
    PokerGameCount(const PokerGameCount&) = delete;
    PokerGameCount& operator=(const PokerGameCount&) = delete;

    std::size_t Tasks() const;
    // Different tasks may be counted at once; throws std::logic_error for one counted twice.
    void Count(std::size_t task);
    std::uint64_t Deals() const;
    std::uint64_t DealsDone() const;  // so far, from any thread
    // Throws std::logic_error until every task is counted.
    PokerGameResult Result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Plays every deal of the table's deck on `threads` threads (at least 1).
PokerGameResult PlayWholePokerGame(const PokerDrawTable& table, int threads, const PokerProgress& progress = {});

// One suit class: the deal the whole game analyses for it, as ascending deck
// positions, and how many deals it stands for.
struct PokerSuitClass {
    std::array<int, 5> positions{};
    std::uint32_t weight = 0;
};

// Every class of the deck, in the order the whole game meets them (ascending
// positions, lexicographically); the weights add up to C(deck, 5). Throws
// Cancelled once `cancel` is set.
std::vector<PokerSuitClass> PokerSuitClasses(const PokerDeck& deck, const std::atomic<bool>* cancel = nullptr);

}  // namespace zolvena::odds
