#include "odds/blackjack_dealer.h"

#include <algorithm>
#include <cassert>

namespace zolvena::odds {

namespace {

constexpr int kStandsAt = 17;
// A drawing dealer holds at most 16 by the hard count, and every card adds
// at least 1: no more cards than this are ever drawn to one hand.
constexpr int kMostDrawn = 16;
constexpr int kRow = kMostDrawn + 1;

// The dealer's hand after a card: its final result, or -1 while it draws on.
int FinalResult(int hard, bool ace, int cards) {
    if (hard > 21) return static_cast<int>(DealerResult::Bust);
    const int total = HandTotal(hard, ace);
    if (total < kStandsAt) return -1;
    if (cards == 2 && total == 21) return static_cast<int>(DealerResult::BlackJack);
    return total - kStandsAt;  // Seventeen .. TwentyOne
}

// Four sums side by side rather than one long chain of additions.
double SumOf(const std::vector<double>& all, int begin, int end) {
    const double* terms = all.data();
    double a = 0, b = 0, c = 0, d = 0;
    int t = begin;
    for (; t + 4 <= end; t += 4) {
        a += terms[t];
        b += terms[t + 1];
        c += terms[t + 2];
        d += terms[t + 3];
    }
    for (; t < end; ++t) a += terms[t];
    return (a + b) + (c + d);
}

void AddScaled(DealerOdds& to, const DealerOdds& from, double scale) {
    for (int r = 0; r < kDealerResultCount; ++r) to[r] += scale * from[r];
}

}  // namespace

// Every set of cards the dealer can draw after one up card, whatever the
// shoe. Every order of a set in which the dealer draws on to its last card
// has the same chance, so a set's chance is `orders` times that of one.
struct DealerDraws {
    struct Draw {
        double orders = 0;
        int cards = 0;
        int product = 0;  // its node among the products
    };
    // A product of falling factorials, one per value drawn: its parent's
    // times one more factor. Parents come first, so one pass works them all
    // out, with no branch on how many factors each has.
    struct Product {
        int parent = 0;
        int factor = 0;  // value index * kRow + cards of that value
    };
    struct StillDrawing {
        Draw draw;
        int hard = 0;
        bool ace = false;
    };

    explicit DealerDraws(int up);

    std::vector<Product> products;
    std::vector<Draw> finals;  // ending in a result, grouped by result
    std::array<int, kDealerResultCount + 1> resultBegin{};
    // For each (result, value) the final sets that hold that value, with how
    // many of it: segment r * kValueCount + k runs from holdingBegin[that].
    struct Holding {
        int final;
        double cards;
    };
    std::vector<Holding> holding;
    std::array<int, kDealerResultCount * kValueCount + 1> holdingBegin{};
    std::vector<StillDrawing> drawing;  // needed only when the unseen cards run out
};

DealerDraws::DealerDraws(int up) {
    struct Found {
        double orders = 0;
        int cards = 0;
        int hard = 0;
        bool ace = false;
        int result = -1;
        Counts drawn{};
    };
    // Breadth first: a hand's orders are all counted before it draws on.
    std::vector<Found> still{{1.0, 0, up, up == kAceValue, -1, Counts{}}};
    std::vector<Found> ended;
    std::unordered_map<std::uint64_t, std::size_t> stillAt{{0, 0}}, endedAt;
    for (std::size_t i = 0; i < still.size(); ++i) {
        for (int k = 0; k < kValueCount; ++k) {
            const Found from = still[i];
            const int v = k + 1;
            Found to{0.0, from.cards + 1, from.hard + v, from.ace || v == kAceValue, -1, from.drawn};
            ++to.drawn[k];
            to.result = FinalResult(to.hard, to.ace, to.cards + 1);
            std::vector<Found>& list = to.result >= 0 ? ended : still;
            auto& at = to.result >= 0 ? endedAt : stillAt;
            const auto [it, added] = at.emplace(PackCounts(to.drawn), list.size());
            if (added) list.push_back(to);
            list[it->second].orders += from.orders;
        }
    }
    std::stable_sort(ended.begin(), ended.end(),
                     [](const Found& a, const Found& b) { return a.result < b.result; });

    // Products by depth, shallow first: one then rarely waits on the one before it.
    const auto factorsOf = [](const Counts& drawn) {
        std::vector<int> factors;
        for (int k = 0; k < kValueCount; ++k)
            if (drawn[k] > 0) factors.push_back(k * kRow + drawn[k]);
        return factors;
    };
    std::vector<std::vector<int>> paths;
    for (const Found& f : ended) paths.push_back(factorsOf(f.drawn));
    for (const Found& f : still) paths.push_back(factorsOf(f.drawn));
    std::vector<int> node(paths.size(), 0);
    products.push_back({});
    for (std::size_t depth = 1; depth <= kValueCount; ++depth) {
        std::unordered_map<std::uint64_t, int> at;
        for (std::size_t p = 0; p < paths.size(); ++p) {
            if (paths[p].size() < depth) continue;
            const int factor = paths[p][depth - 1];
            const std::uint64_t key =
                static_cast<std::uint64_t>(node[p]) << 16 | static_cast<std::uint64_t>(factor);
            const auto [it, added] = at.emplace(key, static_cast<int>(products.size()));
            if (added) products.push_back({node[p], factor});
            node[p] = it->second;
        }
    }

    for (std::size_t i = 0; i < ended.size(); ++i) {
        finals.push_back({ended[i].orders, ended[i].cards, node[i]});
        ++resultBegin[ended[i].result + 1];
    }
    for (int r = 0; r < kDealerResultCount; ++r) resultBegin[r + 1] += resultBegin[r];
    for (int r = 0; r < kDealerResultCount; ++r)
        for (int k = 0; k < kValueCount; ++k) {
            for (int t = resultBegin[r]; t < resultBegin[r + 1]; ++t)
                if (ended[t].drawn[k] > 0) holding.push_back({t, static_cast<double>(ended[t].drawn[k])});
            holdingBegin[r * kValueCount + k + 1] = static_cast<int>(holding.size());
        }
    for (std::size_t i = 0; i < still.size(); ++i)
        drawing.push_back(
            {{still[i].orders, still[i].cards, node[ended.size() + i]}, still[i].hard, still[i].ace});
}

namespace {

const DealerDraws& DrawsFor(int up) {
    // Built once for all tables; the same for every shoe.
    static const std::array<DealerDraws, kValueCount> draws{
        DealerDraws(1), DealerDraws(2), DealerDraws(3), DealerDraws(4), DealerDraws(5),
        DealerDraws(6), DealerDraws(7), DealerDraws(8), DealerDraws(9), DealerDraws(10)};
    return draws[up - 1];
}

}  // namespace

double StandValue(const DealerOdds& odds, int total) {
    double value = At(odds, DealerResult::Bust) - At(odds, DealerResult::BlackJack);
    for (int dealer = kStandsAt; dealer <= 21; ++dealer) {
        const double p = odds[dealer - kStandsAt];
        if (total > dealer) value += p;
        if (total < dealer) value -= p;
    }
    return value;
}

DealerTable::DealerTable(int upValue, const Counts& shoe)
    : up_(upValue), shoe_(shoe), draws_((CheckShoe(shoe), DrawsFor(upValue))) {
    productValue_.resize(draws_.products.size());
    finalChance_.resize(draws_.finals.size());
}

const DealerOdds& DealerTable::Odds(const Counts& unseen) {
    const std::uint64_t key = PackCounts(unseen);
    if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
    return memo_.emplace(key, Compute(unseen, nullptr)).first->second;
}

void DealerTable::PrepareOneCardMore(const Counts& unseen, int highestValue) {
    // With fewer cards a draw after the one more card could run out.
    if (CardsIn(unseen) <= kMostDrawn + 1) return;
    std::array<DealerOdds, kValueCount> oneMore{};
    const DealerOdds odds = Compute(unseen, &oneMore);
    memo_.emplace(PackCounts(unseen), odds);
    for (int k = 0; k < std::min(highestValue, kValueCount); ++k) {
        if (unseen[k] == 0) continue;
        Counts fewer = unseen;
        --fewer[k];
        memo_.emplace(PackCounts(fewer), oneMore[k]);
    }
}

// One order of a set of cards drawn from the unseen ones has the chance
// prod over values of c (c - 1) .. (c - d + 1), c unseen and d drawn of the
// value, over n (n - 1) .. (n - m + 1) for the m cards drawn of n.
//
// With a card of value u gone, a set's chance is the same times
// (c_u - d_u) / c_u and n / (n - m); summed per result, that is
// n (A - B_u / c_u), with A the sum of chance / (n - m) and B_u that of
// chance d_u / (n - m). Hence every `oneMore` from this one pass.
DealerOdds DealerTable::Compute(const Counts& unseen, std::array<DealerOdds, kValueCount>* oneMore) {
    const int cards = CardsIn(unseen);
    double falling[kValueCount * kRow];  // plain arrays, as the pointers below
    for (int k = 0; k < kValueCount; ++k) {
        falling[k * kRow] = 1.0;
        for (int d = 1; d < kRow; ++d)
            falling[k * kRow + d] = falling[k * kRow + d - 1] * std::max(unseen[k] - d + 1, 0);
    }
    double perOrder[kRow];  // 1 / (n (n - 1) ..), 0 beyond the unseen cards
    double fall = 1.0;
    for (int m = 0; m < kRow; ++m) {
        if (m > 0) fall *= cards - m + 1;
        perOrder[m] = m <= cards ? 1.0 / fall : 0.0;
    }

    // Plain pointers in the passes that every hand makes: an unoptimised
    // build then still runs the tests in good time.
    const DealerDraws::Product* products = draws_.products.data();
    const std::size_t productCount = draws_.products.size();
    double* value = productValue_.data();
    value[0] = 1.0;
    for (std::size_t n = 1; n < productCount; ++n)
        value[n] = value[products[n].parent] * falling[products[n].factor];
    const DealerDraws::Draw* finals = draws_.finals.data();
    const std::size_t finalCount = draws_.finals.size();
    double* chance = finalChance_.data();
    for (std::size_t t = 0; t < finalCount; ++t)
        chance[t] = finals[t].orders * perOrder[finals[t].cards] * value[finals[t].product];

    DealerOdds odds{};
    for (int r = 0; r < kDealerResultCount; ++r)
        odds[r] = SumOf(finalChance_, draws_.resultBegin[r], draws_.resultBegin[r + 1]);

    // A hand still drawing when the last unseen card is out goes on from a fresh shoe.
    if (cards <= kMostDrawn)
        for (const DealerDraws::StillDrawing& s : draws_.drawing) {
            if (s.draw.cards != cards) continue;
            const double p = s.draw.orders * perOrder[s.draw.cards] * value[s.draw.product];
            if (p > 0) AddScaled(odds, AfterRefill(shoe_, s.hard, s.ace, s.draw.cards == 0), p);
        }

    if (oneMore != nullptr) {
        assert(cards > kMostDrawn + 1);
        std::array<double, kRow> perLeft{};
        for (int m = 0; m < kRow; ++m) perLeft[m] = 1.0 / (cards - m);
        for (std::size_t t = 0; t < finalCount; ++t) chance[t] *= perLeft[finals[t].cards];
        const DealerDraws::Holding* holding = draws_.holding.data();
        for (int r = 0; r < kDealerResultCount; ++r) {
            const double sum = SumOf(finalChance_, draws_.resultBegin[r], draws_.resultBegin[r + 1]);
            for (int k = 0; k < kValueCount; ++k) {
                if (unseen[k] == 0) {
                    (*oneMore)[k][r] = 0.0;
                    continue;
                }
                double a = 0, b = 0;
                int h = draws_.holdingBegin[r * kValueCount + k];
                const int end = draws_.holdingBegin[r * kValueCount + k + 1];
                for (; h + 2 <= end; h += 2) {
                    a += chance[holding[h].final] * holding[h].cards;
                    b += chance[holding[h + 1].final] * holding[h + 1].cards;
                }
                if (h < end) a += chance[holding[h].final] * holding[h].cards;
                (*oneMore)[k][r] = cards * (sum - (a + b) / unseen[k]);
            }
        }
    }
    return odds;
}

const DealerOdds& DealerTable::AfterRefill(const Counts& cards, int hard, bool ace, bool oneCard) {
    assert(hard < 32);
    const std::uint64_t key = PackCounts(cards) | static_cast<std::uint64_t>(hard) << kPackedBits |
                              static_cast<std::uint64_t>(ace) << (kPackedBits + 5) |
                              static_cast<std::uint64_t>(oneCard) << (kPackedBits + 6);
    if (const auto it = refillMemo_.find(key); it != refillMemo_.end()) return it->second;
    const Counts& from = DrawSource(cards, shoe_);
    const int n = CardsIn(from);
    DealerOdds odds{};
    for (int k = 0; k < kValueCount; ++k) {
        if (from[k] == 0) continue;
        const double q = static_cast<double>(from[k]) / n;
        const int v = k + 1;
        const int result = FinalResult(hard + v, ace || v == kAceValue, oneCard ? 2 : 3);
        if (result >= 0) {
            odds[result] += q;
            continue;
        }
        Counts rest = from;
        --rest[k];
        AddScaled(odds, AfterRefill(rest, hard + v, ace || v == kAceValue, false), q);
    }
    return refillMemo_.emplace(key, odds).first->second;
}

}  // namespace zolvena::odds
