#pragma once
// The combination of five cards by table look-up: the same answer as
// EvaluatePokerHand for every hand, at a tiny part of its cost, for the
// odds engine that names tens of millions of hands.
//
// Each card stands for a 64-bit key: in the low half a rank key chosen so
// that any five ranks (no rank more than four times) add up to a sum no other
// five ranks reach, in the high half a 4-bit counter for its suit. Adding the
// five keys gives the rank multiset as a number below 360 919 and the suit
// counts at once; a one-byte table entry per sum holds the combination
// without a flush in its low nibble and with one in its high nibble.

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "poker/evaluate.h"
#include "poker/poker_table.h"

namespace zolvena::odds {

// In the order of kCombinationNames: the index is the name's place there.
enum class PokerCombination : std::uint8_t {
    kNothing,
    kJacksOrBetter,
    kTwoPair,
    kThreeOfAKind,
    kStraight,
    kFlush,
    kFullHouse,
    kFourOfAKind,
    kStraightFlush,
    kRoyalFlush,
};
inline constexpr int kPokerCombinationCount = 10;
static_assert(kCombinationNames.size() == kPokerCombinationCount);

constexpr std::string_view CombinationName(PokerCombination combination) {
    return kCombinationNames[static_cast<std::size_t>(combination)];
}

// Payout per unit bet, read from the table's own pay table; "Nothing" pays 0.
inline constexpr std::array<int, kPokerCombinationCount> kPokerMultipliers = [] {
    std::array<int, kPokerCombinationCount> multipliers{};
    for (std::size_t c = 0; c < multipliers.size(); ++c)
        for (const PayLine& line : kPayTable)
            if (line.name == kCombinationNames[c]) multipliers[c] = line.multiplier;
    return multipliers;
}();

constexpr int PokerMultiplier(PokerCombination combination) {
    return kPokerMultipliers[static_cast<std::size_t>(combination)];
}

// Cards of the odds engine are numbered 0..51 in base-deck order: 4 x (rank - 1) + (suit - 1).
constexpr int CardIndex(TCardCode code) { return 4 * (CardRank(code) - 1) + CardSuit(code) - 1; }
constexpr TCardCode CardAtIndex(int index) { return MakeCard(index / 4 + 1, index % 4 + 1); }

// Five ranks as counts, three bits a rank, rank r (1..13) from bit 3 (r - 1):
// a sum that a count can carry card by card, named with a few bit operations
// and no table. For a single deal, where building the classifier's tables
// (their pages first of all) costs more than the deal's whole count.
inline constexpr std::uint64_t kEachRankOnce = 01111111111111;  // octal: one of each of the 13
constexpr std::uint64_t RankCount(int rank) { return std::uint64_t{1} << (3 * (rank - 1)); }

// Counts of five cards (no rank more than four times); `flush`: one suit,
// which five different ranks alone can have.
constexpr PokerCombination CombinationOfRanks(std::uint64_t counts, bool flush) {
    using enum PokerCombination;
    if ((counts >> 2 & kEachRankOnce) != 0) return kFourOfAKind;
    const std::uint64_t odd = counts & kEachRankOnce;  // counts 1 and 3
    const std::uint64_t twos = counts >> 1 & kEachRankOnce;  // counts 2 and 3
    const std::uint64_t threes = odd & twos;
    const std::uint64_t pairs = twos & ~odd;
    if (threes != 0) return pairs != 0 ? kFullHouse : kThreeOfAKind;
    if (pairs != 0) {
        if ((pairs & (pairs - 1)) != 0) return kTwoPair;
        return pairs >= RankCount(kRankJack) ? kJacksOrBetter : kNothing;
    }
    // The ace is high only: a straight is five ranks in a row from the lowest.
    const int lowest = std::countr_zero(odd);
    const bool straight = odd >> lowest == 011111;
    if (!flush) return straight ? kStraight : kNothing;
    if (!straight) return kFlush;
    return lowest == 3 * (kRankTen - 1) ? kRoyalFlush : kStraightFlush;
}

class PokerClassifier {
public:
    using Key = std::uint64_t;

    // Built on first use; safe to call from any thread.
    static const PokerClassifier& Instance();

    // Five different valid cards in any order. A byte that is no card gives
    // some combination but reads nothing outside the tables.
    PokerCombination Classify(const std::array<TCardCode, 5>& cards) const {
        return FromKeys(byCode_[cards[0]] + byCode_[cards[1]] + byCode_[cards[2]] + byCode_[cards[3]] +
                        byCode_[cards[4]]);
    }

    // For a part of a hand summed once and finished many times.
    Key CardKey(int index) const { return byIndex_[static_cast<std::size_t>(index)]; }
    PokerCombination FromKeys(Key sum) const {
        // A suit counter at 5 is the flush: 5 + 3 is the first value with bit 3 set.
        const auto suits = static_cast<std::uint32_t>(sum >> 32);
        const unsigned flush = ((suits + 0x3333u) & 0x8888u) != 0 ? 4u : 0u;
        return static_cast<PokerCombination>((byRanks_[static_cast<std::uint32_t>(sum)] >> flush) & 0xFu);
    }

private:
    PokerClassifier();

    std::array<Key, 256> byCode_{};
    std::array<Key, 52> byIndex_{};
    std::vector<std::uint8_t> byRanks_;
};

}  // namespace zolvena::odds
