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

namespace {

// Every draw of every hold at once: a draw of d cards is first a multiset of
// ranks, made of the unseen cards of each rank in C(unseen of that rank, times
// drawn) ways, whatever is held; so one walk over the multisets of at most
// five ranks serves the 32 holds, each multiset of d ranks the holds of 5 - d
// cards. Of a multiset's ways, one for each suit is a flush with the held
// cards when all the ranks differ, the held cards have that one suit, and
// every drawn rank has an unseen card of it.
class DrawWalk {
public:
    struct Held {
        std::uint64_t counts = 0;  // the held cards' ranks, as CombinationOfRanks reads them
        unsigned suits = 0;        // the suits a flush may take: all four held nothing, one held one suit, else none
        PokerCounts* finals = nullptr;
    };

    DrawWalk(const std::array<int, 13>& open, const std::array<unsigned, 13>& openSuits)
        : open_(open), openSuits_(openSuits) {}

    void Add(const Held& held, int drawn) {
        const auto d = static_cast<std::size_t>(drawn);
        byDrawn_[d][heldCount_[d]++] = held;
    }
    void Run() { Visit(0, 0, 1, 0, 0xFu); }

private:
    // The multiset so far: `drawn` cards, all of ranks before index `next`,
    // made in `ways` ways, the flush still open in `flushSuits`.
    void Visit(int next, int drawn, std::uint32_t ways, std::uint64_t counts, unsigned flushSuits) {
        const auto d = static_cast<std::size_t>(drawn);
        for (std::size_t h = 0; h < heldCount_[d]; ++h) {
            const Held& held = byDrawn_[d][h];
            const std::uint64_t all = held.counts + counts;
            const std::uint32_t flushes = kSuitsIn[flushSuits & held.suits];
            (*held.finals)[static_cast<std::size_t>(CombinationOfRanks(all, false))] += ways - flushes;
            if (flushes != 0) (*held.finals)[static_cast<std::size_t>(CombinationOfRanks(all, true))] += flushes;
        }
        if (drawn == 5) return;
        for (int r = next; r < 13; ++r) {
            const auto rank = static_cast<std::size_t>(r);
            const int most = std::min(5 - drawn, open_[rank]);
            for (int times = 1; times <= most; ++times)
                Visit(r + 1, drawn + times, ways * kChoose[open_[rank]][times],
                      counts + static_cast<std::uint64_t>(times) * RankCount(r + 1),
                      times == 1 ? flushSuits & openSuits_[rank] : 0u);
        }
    }

    // std::popcount of four bits, without the library call it becomes on a plain x86-64
    static constexpr std::uint32_t kSuitsIn[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    // C(n, k) for the four cards a rank has at most
    static constexpr std::uint32_t kChoose[5][5] = {
        {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};

    const std::array<int, 13>& open_;
    const std::array<unsigned, 13>& openSuits_;
    // by the cards drawn: at most C(5, 2) holds draw the same number
    std::array<std::array<Held, 10>, 6> byDrawn_{};
    std::array<std::size_t, 6> heldCount_{};
};

std::array<int, 5> PositionsIn(const PokerDeck& deck, const std::array<TCardCode, 5>& shown) {
    std::array<int, 5> positions{};
    for (std::size_t box = 0; box < 5; ++box) {
        const TCardCode code = shown[box];
        if (!IsValidCard(code)) throw std::invalid_argument("no such card: " + std::to_string(code));
        if (std::find(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(box), code) !=
            shown.begin() + static_cast<std::ptrdiff_t>(box))
            throw std::invalid_argument("card shown twice: " + std::to_string(code));
        positions[box] = deck.Position(code);
        if (positions[box] < 0) throw std::invalid_argument("card not in the deck: " + std::to_string(code));
    }
    return positions;
}

PokerHoldAnalysis Sorted(const std::array<TCardCode, 5>& shown, int unseen, const std::array<PokerHold, 32>& holds) {
    PokerHoldAnalysis analysis;
    analysis.shown = shown;
    analysis.unseen = unseen;
    analysis.holds = holds;
    std::sort(analysis.holds.begin(), analysis.holds.end(), PokerHoldBefore);
    return analysis;
}

}  // namespace

std::array<PokerHold, 32> CountPokerHoldsByRanks(const PokerDeck& deck, const std::array<int, 5>& positions) {
    // The unseen cards of each rank, and their suits as bits.
    std::array<int, 13> open{};
    std::array<unsigned, 13> openSuits{};
    for (const TCardCode code : deck.Cards()) {
        ++open[static_cast<std::size_t>(CardRank(code) - 1)];
        openSuits[static_cast<std::size_t>(CardRank(code) - 1)] |= 1u << (CardSuit(code) - 1);
    }
    std::array<TCardCode, 5> hand{};
    for (std::size_t box = 0; box < 5; ++box) {
        hand[box] = deck.Card(positions[box]);
        --open[static_cast<std::size_t>(CardRank(hand[box]) - 1)];
        openSuits[static_cast<std::size_t>(CardRank(hand[box]) - 1)] &= ~(1u << (CardSuit(hand[box]) - 1));
    }

    const int unseen = deck.Size() - 5;
    std::array<PokerHold, 32> holds{};
    DrawWalk walk(open, openSuits);
    for (unsigned boxes = 0; boxes < 32; ++boxes) {
        PokerHold& hold = holds[boxes];
        hold.boxes = static_cast<std::uint8_t>(boxes);
        hold.held = std::popcount(boxes);
        hold.draws = static_cast<std::uint32_t>(Choose(unseen, 5 - hold.held));
        DrawWalk::Held held{0, 0xFu, &hold.finals};
        for (std::size_t box = 0; box < 5; ++box)
            if ((boxes >> box & 1u) != 0) {
                held.counts += RankCount(CardRank(hand[box]));
                held.suits &= 1u << (CardSuit(hand[box]) - 1);
            }
        walk.Add(held, 5 - hold.held);
    }
    walk.Run();
    for (PokerHold& hold : holds)
        for (std::size_t c = 0; c < kPokerCombinationCount; ++c)
            hold.payout += static_cast<std::uint64_t>(hold.finals[c]) * static_cast<std::uint64_t>(kPokerMultipliers[c]);
    return holds;
}

PokerHoldAnalysis AnalysePokerHolds(const std::array<TCardCode, 5>& shown) {
    const PokerDeck& deck = PokerDeck::Full();
    return Sorted(shown, deck.Size() - 5, CountPokerHoldsByRanks(deck, PositionsIn(deck, shown)));
}

PokerHoldAnalysis AnalysePokerHolds(const PokerDrawTable& table, const std::array<TCardCode, 5>& shown) {
    return Sorted(shown, table.Deck().Size() - 5, CountPokerHolds(table, PositionsIn(table.Deck(), shown)));
}

}  // namespace zolvena::odds
