#include "poker_holds.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace zolvena::odds {

bool PokerHoldBefore(const PokerHold& a, const PokerHold& b) {
    // payout / draws compared across: at most 250 x C(47,5)^2, far inside 128 bits
    const UInt128 left = static_cast<UInt128>(a.payout) * b.draws;
    const UInt128 right = static_cast<UInt128>(b.payout) * a.draws;
    if (left != right) return left > right;
    if (a.held != b.held) return a.held > b.held;
    const unsigned differ = static_cast<unsigned>(a.boxes ^ b.boxes);
    return differ != 0 && (a.boxes & (differ & (0u - differ))) != 0;
}

std::array<PokerHold, 32> CountPokerHolds(const PokerDrawTable& table, const std::array<int, 5>& positions) {
    // Work on the cards in deck order; remember each one's box.
    std::array<int, 5> slots = {0, 1, 2, 3, 4};
    std::sort(slots.begin(), slots.end(), [&](int x, int y) { return positions[static_cast<std::size_t>(x)] < positions[static_cast<std::size_t>(y)]; });
    std::array<int, 5> ascending{};
    for (std::size_t j = 0; j < 5; ++j) ascending[j] = positions[static_cast<std::size_t>(slots[j])];

    // counts[u]: hands containing the set u of sorted cards; the whole hand
    // contains only itself. Plain arrays: this is the engine's innermost loop,
    // and they keep it quick in an unoptimised build too.
    std::uint32_t counts[32][kPokerCombinationCount] = {};
    for (unsigned u = 0; u < 31; ++u) {
        int set[5] = {};
        std::size_t size = 0;
        for (std::size_t j = 0; j < 5; ++j)
            if ((u >> j & 1u) != 0) set[size++] = ascending[j];
        const PokerCounts& containing = table.Containing({set, size});
        std::copy(containing.begin(), containing.end(), counts[u]);
    }
    const std::array<TCardCode, 5> hand = {table.Deck().Card(ascending[0]), table.Deck().Card(ascending[1]),
                                           table.Deck().Card(ascending[2]), table.Deck().Card(ascending[3]),
                                           table.Deck().Card(ascending[4])};
    counts[31][static_cast<std::size_t>(PokerClassifier::Instance().Classify(hand))] = 1;

    // Inclusion and exclusion, one card at a time: afterwards counts[s] holds
    // the hands that contain s and no other card of the five, the draws of hold s.
    for (unsigned bit = 1; bit < 32; bit <<= 1)
        for (unsigned u = 0; u < 32; ++u)
            if ((u & bit) == 0) {
                std::uint32_t* to = counts[u];
                const std::uint32_t* from = counts[u | bit];
                for (std::size_t c = 0; c < kPokerCombinationCount; ++c) to[c] -= from[c];
            }

    const int unseen = table.Deck().Size() - 5;
    std::array<PokerHold, 32> holds{};
    for (unsigned s = 0; s < 32; ++s) {
        unsigned boxes = 0;
        for (std::size_t j = 0; j < 5; ++j)
            if ((s >> j & 1u) != 0) boxes |= 1u << slots[j];
        PokerHold& hold = holds[boxes];
        hold.boxes = static_cast<std::uint8_t>(boxes);
        hold.held = std::popcount(s);
        hold.draws = static_cast<std::uint32_t>(Choose(unseen, 5 - hold.held));
        const int* multipliers = kPokerMultipliers.data();
        std::copy(counts[s], counts[s] + kPokerCombinationCount, hold.finals.begin());
        for (std::size_t c = 0; c < kPokerCombinationCount; ++c)
            hold.payout += static_cast<std::uint64_t>(counts[s][c]) * static_cast<std::uint64_t>(multipliers[c]);
    }
    return holds;
}

PokerHoldAnalysis AnalysePokerHolds(const std::array<TCardCode, 5>& shown) {
    return AnalysePokerHolds(PokerDrawTable::FullDeck(), shown);
}

PokerHoldAnalysis AnalysePokerHolds(const PokerDrawTable& table, const std::array<TCardCode, 5>& shown) {
    std::array<int, 5> positions{};
    for (std::size_t box = 0; box < 5; ++box) {
        const TCardCode code = shown[box];
        if (!IsValidCard(code)) throw std::invalid_argument("no such card: " + std::to_string(code));
        if (std::find(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(box), code) !=
            shown.begin() + static_cast<std::ptrdiff_t>(box))
            throw std::invalid_argument("card shown twice: " + std::to_string(code));
        positions[box] = table.Deck().Position(code);
        if (positions[box] < 0) throw std::invalid_argument("card not in the deck: " + std::to_string(code));
    }
    PokerHoldAnalysis analysis;
    analysis.shown = shown;
    analysis.unseen = table.Deck().Size() - 5;
    analysis.holds = CountPokerHolds(table, positions);
    std::sort(analysis.holds.begin(), analysis.holds.end(), PokerHoldBefore);
    return analysis;
}

}  // namespace zolvena::odds
