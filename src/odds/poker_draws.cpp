/*
 * Counts, for every set of up to four cards of a deck, the five-card hands containing it, by
 * combination. The table's constructor names each completion of the four-card sets, then derives
 * sizes 3 down to 0, each from the finished level above. SetNumber turns a set into its array
 * index, SetOfNumber goes back, and NextSet steps to the following index, so that a thread can
 * walk a stretch of an array after decoding just its start. Each slot is written by one piece
 * alone, so the counts need no lock and come out the same on any number of threads.
 */
#include "poker_draws.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "odds/parallel.h"
#include "odds/poker_exact.h"

namespace zolvena::odds {

namespace {

// Worked out at compile time, since the loops below look these up for every set. Entries with k >
// n are 0, which the numbering relies on: low positions such as C(0, 1) or C(1, 2) add nothing.
constexpr auto kSmallChoose = [] {
    std::array<std::array<std::uint32_t, 6>, 53> table{};
    for (int n = 0; n <= 52; ++n)
        for (int k = 0; k <= 5; ++k) table[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] =
            static_cast<std::uint32_t>(Choose(n, k));
    return table;
}();

constexpr std::uint32_t SmallChoose(int n, int k) {
    return kSmallChoose[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

// The set of a number: the largest top card that the number reaches, and so on down.
std::array<int, 5> SetOfNumber(std::uint32_t number, int size) {
    std::array<int, 5> set{};
    // Number 5 of size 2: C(3, 2) = 3 fits and C(4, 2) = 6 does not, so the top card is 3; the
    // remaining 2 gives card 2, hence {2, 3}. Starting at i - 1, where the coefficient is 0,
    // always leaves a card that fits.
    for (int i = size; i >= 1; --i) {
        int p = i - 1;
        while (SmallChoose(p + 1, i) <= number) ++p;
        set[static_cast<std::size_t>(i - 1)] = p;
        number -= SmallChoose(p, i);
    }
    return set;
}

// The set of the next number: raise the lowest card that can rise, reset those below it.
void NextSet(std::array<int, 5>& set, int size, int n) {
    // From {0, 1, 4} the 0 is blocked by the 1, so the 1 becomes 2 and the card below restarts:
    // {0, 2, 4}, number 4 to number 5. The last set has no card that can rise and stays as it is,
    // as does the empty set.
    for (int i = 0; i < size; ++i) {
        const int limit = i + 1 < size ? set[static_cast<std::size_t>(i + 1)] : n;
        if (set[static_cast<std::size_t>(i)] + 1 < limit) {
            ++set[static_cast<std::size_t>(i)];
            for (int j = 0; j < i; ++j) set[static_cast<std::size_t>(j)] = j;
            return;
        }
    }
}

std::vector<PokerDeck::SuitRenaming> RenamingsOnto(const std::vector<TCardCode>& cards,
                                                    const std::array<int, 256>& positionOf) {
    std::vector<PokerDeck::SuitRenaming> renamings;
    // Starting from the sorted order makes next_permutation go through all 24 renamings, the
    // identity first.
    PokerDeck::SuitRenaming renaming = {1, 2, 3, 4};
    do {
        // Different cards stay different under a renaming, so if each lands in the deck, the whole
        // deck is covered.
        const bool onto = std::all_of(cards.begin(), cards.end(), [&](TCardCode code) {
            return positionOf[MakeCard(CardRank(code), renaming[static_cast<std::size_t>(CardSuit(code) - 1)])] >= 0;
        });
        if (onto) renamings.push_back(renaming);
    } while (std::next_permutation(renaming.begin(), renaming.end()));
    return renamings;
}

}  // namespace

const PokerDeck& PokerDeck::Full() {
    static const PokerDeck deck = [] {
        std::vector<TCardCode> cards;
        for (int index = 0; index < 52; ++index) cards.push_back(CardAtIndex(index));
        return PokerDeck(std::move(cards));
    }();
    return deck;
}

PokerDeck::PokerDeck(std::vector<TCardCode> cards) : cards_(std::move(cards)) {
    // Sorted first, because adjacent_find sees only neighbouring duplicates and positions must
    // follow card order.
    std::sort(cards_.begin(), cards_.end());
    if (cards_.size() < 10) throw std::invalid_argument("a deck needs at least ten cards");
    if (std::adjacent_find(cards_.begin(), cards_.end()) != cards_.end())
        throw std::invalid_argument("a deck holds each card once");
    if (!std::all_of(cards_.begin(), cards_.end(), IsValidCard))
        throw std::invalid_argument("a deck holds valid cards only");
    positionOf_.fill(-1);
    for (int position = 0; position < Size(); ++position) positionOf_[Card(position)] = position;
    // Needs positionOf_ complete: the -1 left for absent cards is what rules a renaming out.
    renamings_ = RenamingsOnto(cards_, positionOf_);
}

// The positions must ascend, as each one's place decides its k: {2, 3} gives C(2, 1) + C(3, 2) =
// 5. The empty set gives 0, the single slot of level 0.
std::uint32_t PokerDrawTable::SetNumber(std::span<const int> ascendingPositions) {
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < ascendingPositions.size(); ++i)
        number += SmallChoose(ascendingPositions[i], static_cast<int>(i) + 1);
    return number;
}

const PokerDrawTable& PokerDrawTable::FullDeck() {
    static const PokerDrawTable table(PokerDeck::Full(), DefaultThreads());
    return table;
}

PokerDrawTable::PokerDrawTable(PokerDeck deck, int threads, const std::atomic<bool>* cancel) : deck_(std::move(deck)) {
    const int n = deck_.Size();
    const PokerClassifier& classifier = PokerClassifier::Instance();
    std::vector<PokerClassifier::Key> keys;
    for (const TCardCode code : deck_.Cards()) keys.push_back(classifier.CardKey(CardIndex(code)));
    // Every level gets its full size before any thread starts, so the pieces write into slots that
    // never move.
    for (int size = 0; size <= 4; ++size) levels_[static_cast<std::size_t>(size)].assign(SmallChoose(n, size), PokerCounts{});

    // Four cards: name each completion. The sets with top card d are the
    // numbers C(d, 4) .. C(d + 1, 4) - 1, so one thread owns each d.
    const ParallelOptions options{.threads = threads, .cancel = cancel};
    auto& four = levels_[4];
    ParallelFor(static_cast<std::size_t>(n - 3), [&](std::size_t item) {
        const int d = n - 1 - static_cast<int>(item);  // the largest first, so the threads end together
        for (int c = 2; c < d; ++c)
            for (int b = 1; b < c; ++b)
                for (int a = 0; a < b; ++a) {
                    // Keys add up, so the four-card part is summed once and each fifth card costs
                    // one addition and a look-up.
                    const PokerClassifier::Key part = keys[static_cast<std::size_t>(a)] + keys[static_cast<std::size_t>(b)] +
                                                      keys[static_cast<std::size_t>(c)] + keys[static_cast<std::size_t>(d)];
                    PokerCounts& counts =
                        four[SmallChoose(a, 1) + SmallChoose(b, 2) + SmallChoose(c, 3) + SmallChoose(d, 4)];
                    for (int e = 0; e < n; ++e)
                        if (e != a && e != b && e != c && e != d)
                            ++counts[static_cast<std::size_t>(classifier.FromKeys(part + keys[static_cast<std::size_t>(e)]))];
                }
    }, options);

    // Smaller sets from the size above, in runs of consecutive numbers.
    std::atomic<bool> miscounted{false};
    // Downwards, since each size reads the one above; ParallelFor returns only when that level is
    // complete, and otherwise throws out of the constructor.
    for (int size = 3; size >= 0; --size) {
        const auto& above = levels_[static_cast<std::size_t>(size + 1)];
        auto& level = levels_[static_cast<std::size_t>(size)];
        constexpr std::uint32_t kRun = 512;
        const std::size_t runs = (level.size() + kRun - 1) / kRun;
        ParallelFor(runs, [&](std::size_t run) {
            const std::uint32_t first = static_cast<std::uint32_t>(run) * kRun;
            const auto last = std::min<std::uint32_t>(first + kRun, static_cast<std::uint32_t>(level.size()));
            // The 22 100 three-card sets of a full deck make 44 runs, the last of 84; each run
            // decodes its first number and then steps.
            std::array<int, 5> set = SetOfNumber(first, size);
            for (std::uint32_t number = first; number < last; ++number) {
                PokerCounts sum{};
                std::array<int, 5> bigger{};
                // `below` counts the set's cards already passed, which is also the slot where e
                // keeps the order: 3 joins {2, 5} at slot 1, giving {2, 3, 5}. Testing it against
                // size first keeps the unused zeros of `set` from matching.
                for (int e = 0, below = 0; e < n; ++e) {
                    if (below < size && set[static_cast<std::size_t>(below)] == e) {
                        ++below;
                        continue;
                    }
                    std::copy_n(set.begin(), below, bigger.begin());
                    bigger[static_cast<std::size_t>(below)] = e;
                    std::copy(set.begin() + below, set.begin() + size, bigger.begin() + below + 1);
                    const PokerCounts& counts = above[SetNumber({bigger.data(), static_cast<std::size_t>(size + 1)})];
                    for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += counts[c];
                }
                for (std::size_t c = 0; c < sum.size(); ++c) {
                    // Each hand was added once for every card it has beyond the set, twice for
                    // size 3 and five times for size 0, so correct sums divide evenly. Even the
                    // largest total, 5 x 2 598 960, fits 32 bits.
                    if (sum[c] % static_cast<std::uint32_t>(5 - size) != 0) miscounted = true;
                    level[number][c] = sum[c] / static_cast<std::uint32_t>(5 - size);
                }
                NextSet(set, size, n);
            }
        }, options);
    }
    if (miscounted) throw std::logic_error("draw table miscounted");
}

}  // namespace zolvena::odds
