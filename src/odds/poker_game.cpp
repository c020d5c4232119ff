#include "poker_game.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "odds/parallel.h"
#include "odds/poker_holds.h"

namespace zolvena::odds {

namespace {

// best and bestFinals are in units of 1 / common, because holds of different sizes have different
// numbers of draws. stand and standFinals need no such scaling: holding all five leaves exactly
// one draw.
struct Sums {
    std::uint64_t deals = 0;
    std::uint64_t classes = 0;
    std::uint64_t weighed = 0;  // deals that the analysed ones stand for
    UInt128 best = 0;
    std::array<UInt128, kPokerCombinationCount> bestFinals{};
    UInt128 stand = 0;
    std::array<UInt128, kPokerCombinationCount> standFinals{};

    void Add(const Sums& other) {
        deals += other.deals;
        classes += other.classes;
        weighed += other.weighed;
        best += other.best;
        stand += other.stand;
        for (std::size_t c = 0; c < kPokerCombinationCount; ++c) {
            bestFinals[c] += other.bestFinals[c];
            standFinals[c] += other.standFinals[c];
        }
    }
};

// A deal's four per-suit rank masks as one number, suit 1 highest, so that
// comparing the numbers compares the masks suit by suit.
using Masks = std::uint64_t;
constexpr int MaskShift(int suit) { return 16 * (4 - suit); }

// Each renaming as the shift that takes a suit's mask to its new place.
using Shifts = std::array<int, 4>;

// How many deals the class of these masks holds, or 0 when another deal of
// the class has the larger masks and stands for it.
std::uint64_t ClassWeight(Masks masks, const Shifts* renamings, std::size_t count) {
    // The class size is the number of renamings divided by those that leave the deal unchanged.
    // With all 24 renamings, five cards of one suit are unchanged by the 6 ways to permute the
    // three empty suits, so the class holds 24 / 6 = 4 deals. The identity must be in the list, or
    // same could stay 0.
    std::uint64_t same = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const int* shift = renamings[r].data();
        Masks image = 0;
        for (int suit = 1; suit <= 4; ++suit) image |= (masks >> MaskShift(suit) & 0xFFFFu) << shift[suit - 1];
        if (image > masks) return 0;
        if (image == masks) ++same;
    }
    return count / same;
}

// Tells the analysed deal of each class among all the deals of a deck.
class ClassFinder {
public:
    explicit ClassFinder(const PokerDeck& deck) : size_(deck.Size()) {
        for (int position = 0; position < deck.Size(); ++position) {
            const TCardCode code = deck.Card(position);
            // Each suit has a 16-bit lane, suit 1 from bit 48 and suit 4 from bit 0. Rank 13 of
            // suit 1 is therefore bit 60.
            bit_.push_back(Masks{1} << (MaskShift(CardSuit(code)) + CardRank(code) - 1));
        }
        for (const auto& renaming : deck.SuitRenamings()) {
            Shifts shifts{};
            for (int suit = 1; suit <= 4; ++suit) shifts[static_cast<std::size_t>(suit - 1)] = MaskShift(renaming[static_cast<std::size_t>(suit - 1)]);
            shifts_.push_back(shifts);
        }
    }

    // Calls visit(deal, weight) for every deal whose two lowest positions are
    // a and b, with weight 0 for those another deal stands for.
    template <class Visit>
    void DealsFrom(int a, int b, Visit&& visit) const {
        // Positions ascend strictly, so over all pairs a < b each deal is visited exactly once. A
        // pair with fewer than three positions after b visits nothing.
        const Masks* bit = bit_.data();
        for (int c = b + 1; c < size_; ++c)
            for (int d = c + 1; d < size_; ++d)
                for (int e = d + 1; e < size_; ++e) {
                    const Masks masks = bit[a] | bit[b] | bit[c] | bit[d] | bit[e];
                    visit(std::array<int, 5>{a, b, c, d, e}, ClassWeight(masks, shifts_.data(), shifts_.size()));
                }
    }

private:
    int size_;
    std::vector<Masks> bit_;      // by position: the card's bit among the masks
    std::vector<Shifts> shifts_;  // the deck's suit renamings
};

class Worker {
public:
    // The division is exact only because common is a multiple of every C(unseen, k) for k from 0
    // to 5. With 47 unseen cards common is 7669695, and holding four cards gives a scale of
    // 7669695 / 47 = 163185.
    Worker(const PokerDrawTable& table, UInt128 common) : table_(table), finder_(table.Deck()) {
        for (int size = 0; size <= 5; ++size)
            scale_[static_cast<std::size_t>(size)] = common / Choose(table.Deck().Size() - 5, 5 - size);
    }

    // Every deal whose two lowest positions are a and b.
    void DealsFrom(int a, int b, Sums& sums) const {
        finder_.DealsFrom(a, b, [&](const std::array<int, 5>& deal, std::uint64_t weight) {
            // Deals of weight 0 are counted too, so that the total can be compared with C(deck,
            // 5).
            ++sums.deals;
            if (weight != 0) Play(deal, weight, sums);
        });
    }

private:
    void Play(const std::array<int, 5>& deal, std::uint64_t weight, Sums& sums) const {
        ++sums.classes;
        sums.weighed += weight;
        // The deal comes in ascending positions, and the result is indexed by the bit set of held
        // boxes, so entry 31 holds all five.
        const std::array<PokerHold, 32> holds = CountPokerHolds(table_, deal);
        const PokerHold* best = &holds[0];
        for (const PokerHold& hold : holds)
            if (PokerHoldBefore(hold, *best)) best = &hold;
        // Turns payout / draws into a whole number over the common denominator: payout x (common /
        // draws), times the deals this one stands for.
        const UInt128 scale = weight * scale_[static_cast<std::size_t>(best->held)];
        sums.best += scale * best->payout;
        for (std::size_t c = 0; c < kPokerCombinationCount; ++c) sums.bestFinals[c] += scale * best->finals[c];

        const PokerHold& stand = holds[31];
        sums.stand += static_cast<UInt128>(weight) * stand.payout;
        for (std::size_t c = 0; c < kPokerCombinationCount; ++c) sums.standFinals[c] += static_cast<UInt128>(weight) * stand.finals[c];
    }

    const PokerDrawTable& table_;
    ClassFinder finder_;
    std::array<UInt128, 6> scale_{};  // common / draws, by cards held
};

}  // namespace

struct PokerGameCount::Impl {
    Impl(const PokerDrawTable& drawTable, UInt128 scale) : table(drawTable), common(scale), worker(drawTable, scale) {}

    const PokerDrawTable& table;
    UInt128 common;
    Worker worker;
    // One task per pair of lowest positions, the big ones first.
    std::vector<std::pair<int, int>> tasks;
    // A task's entry is written by the thread that counts it, so the vectors must not be resized
    // once counting has begun.
    std::vector<Sums> sums;       // by task: no two threads write one
    // char rather than bool: std::vector<bool> packs its elements into shared words, and two
    // threads marking neighbouring tasks would then race.
    std::vector<char> counted;    // likewise
    std::atomic<std::uint64_t> done{0};
    std::uint64_t deals = 0;
};

namespace {

UInt128 CommonDenominator(const PokerDrawTable& table) {
    UInt128 common = 1;
    for (int k = 0; k <= 5; ++k) common = Lcm(common, Choose(table.Deck().Size() - 5, k));
    return common;
}

}  // namespace

PokerGameCount::PokerGameCount(const PokerDrawTable& table)
    : impl_(std::make_unique<Impl>(table, CommonDenominator(table))) {
    // Pairs too near the end of the deck to start a deal become tasks as well. They add nothing
    // but still have to be counted before the result is available.
    const int n = table.Deck().Size();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) impl_->tasks.emplace_back(a, b);
    impl_->sums.resize(impl_->tasks.size());
    impl_->counted.resize(impl_->tasks.size());
    impl_->deals = Choose(n, 5);
}

PokerGameCount::~PokerGameCount() = default;

std::size_t PokerGameCount::Tasks() const { return impl_->tasks.size(); }
std::uint64_t PokerGameCount::Deals() const { return impl_->deals; }
std::uint64_t PokerGameCount::DealsDone() const { return impl_->done; }

void PokerGameCount::Count(std::size_t task) {
    // at() also rejects a task number out of range, with std::out_of_range.
    if (impl_->counted.at(task) != 0) throw std::logic_error("a task of the whole game counted twice");
    impl_->counted[task] = 1;
    Sums& mine = impl_->sums[task];
    impl_->worker.DealsFrom(impl_->tasks[task].first, impl_->tasks[task].second, mine);
    // Added once per task, after its last deal, so progress moves in whole tasks.
    impl_->done += mine.deals;
}

PokerGameResult PokerGameCount::Result() const {
    if (std::find(impl_->counted.begin(), impl_->counted.end(), 0) != impl_->counted.end())
        throw std::logic_error("the whole game is not counted yet");
    Sums total;
    for (const Sums& mine : impl_->sums) total.Add(mine);
    const std::uint64_t deals = impl_->deals;
    // Two independent checks: the walk met each deal, and the class weights of the analysed deals
    // add up to the same number. A wrong set of suit renamings would show in the second.
    if (total.deals != deals || total.weighed != deals) throw std::logic_error("whole game miscounted its deals");

    PokerGameResult result;
    result.deals = deals;
    result.classes = total.classes;
    const UInt128 denominator = impl_->common * deals;
    result.bestReturn = {total.best, denominator};
    result.standReturn = {total.stand, deals};
    for (std::size_t c = 0; c < kPokerCombinationCount; ++c) {
        result.bestFinals[c] = {total.bestFinals[c], denominator};
        result.standFinals[c] = {total.standFinals[c], deals};
    }
    return result;
}

PokerGameResult PlayWholePokerGame(const PokerDrawTable& table, int threads, const PokerProgress& progress) {
    PokerGameCount count(table);
    ParallelOptions options{.threads = threads};
    // Told in deals, not pieces: of the full deck the first piece holds 19 600, the last one.
    if (progress) options.progress = [&](std::size_t, std::size_t) { progress(count.DealsDone(), count.Deals()); };
    ParallelFor(count.Tasks(), [&](std::size_t task) { count.Count(task); }, options);
    return count.Result();
}

std::vector<PokerSuitClass> PokerSuitClasses(const PokerDeck& deck, const std::atomic<bool>* cancel) {
    const ClassFinder finder(deck);
    std::vector<PokerSuitClass> classes;
    // Cancellation is looked at once per lowest position, after all the deals that begin with it.
    for (int a = 0; a < deck.Size(); ++a, ThrowIfCancelled(cancel))
        for (int b = a + 1; b < deck.Size(); ++b)
            finder.DealsFrom(a, b, [&](const std::array<int, 5>& deal, std::uint64_t weight) {
                if (weight != 0) classes.push_back({deal, static_cast<std::uint32_t>(weight)});
            });
    return classes;
}

}  // namespace zolvena::odds
