#pragma once
// How many five-card hands of a deck contain a given set of 0 to 4 of its
// cards, by combination: the table from which every hold's draws are counted
// by inclusion and exclusion.
//
// Sets are numbered in the combinatorial number system over the deck's
// positions: the ascending positions p1 < p2 < ... < pk have the number
// C(p1, 1) + C(p2, 2) + ... + C(pk, k), so each size has its own dense array.
// The 4-card sets are counted from their completions, each smaller size from
// the size above (a hand containing a k-card set contains 5 - k of its
// (k+1)-card supersets).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/cards.h"
#include "odds/cancel.h"
#include "odds/poker_classify.h"

namespace zolvena::odds {

using PokerCounts = std::array<std::uint32_t, kPokerCombinationCount>;

// The cards in play: the table's 52, or a smaller deck so that a check can
// count everything another way.
class PokerDeck {
public:
    using SuitRenaming = std::array<int, 4>;  // [suit - 1] = the suit it becomes

    static const PokerDeck& Full();

    // At least ten different valid cards, in any order; kept ascending.
    // Throws std::invalid_argument otherwise.
    explicit PokerDeck(std::vector<TCardCode> cards);

    int Size() const { return static_cast<int>(cards_.size()); }
    TCardCode Card(int position) const { return cards_[static_cast<std::size_t>(position)]; }
    const std::vector<TCardCode>& Cards() const { return cards_; }
    // The position of a card, or -1 when the deck does not hold it.
    int Position(TCardCode code) const { return positionOf_[code]; }
    // The renamings of the four suits that map this deck onto itself, the
    // identity first; they change no combination.
    const std::vector<SuitRenaming>& SuitRenamings() const { return renamings_; }

private:
    std::vector<TCardCode> cards_;
    std::array<int, 256> positionOf_{};
    std::vector<SuitRenaming> renamings_;
};

class PokerDrawTable {
public:
    // Counts with `threads` threads (at least 1). Throws Cancelled
    // soon after `cancel`, when given, turns true.
    PokerDrawTable(PokerDeck deck, int threads, const std::atomic<bool>* cancel = nullptr);

    // The table of the full deck, built on first use with every core and
    // shared from then on; safe to call from any thread.
    static const PokerDrawTable& FullDeck();

    const PokerDeck& Deck() const { return deck_; }
    // The number of the set of ascending positions among the sets of its size.
    static std::uint32_t SetNumber(std::span<const int> ascendingPositions);
    // The hands of the deck that contain the set of 0..4 ascending positions.
    const PokerCounts& Containing(std::span<const int> ascendingPositions) const {
        return levels_[ascendingPositions.size()][SetNumber(ascendingPositions)];
    }

private:
    PokerDeck deck_;
    std::array<std::vector<PokerCounts>, 5> levels_;
};

}  // namespace zolvena::odds
