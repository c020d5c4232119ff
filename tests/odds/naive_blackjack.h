#pragma once
// The game played out card by card, every next card with its chance, with
// no memo and no sharing: slow, but plainly the rules. Small shoes only.

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace zolvena::odds::naive {

using Shoe = std::array<int, 10>;  // cards by value, [0] aces .. [9] tens
enum class Move { Stand, Hit, Double, Surrender };
// The move a strategy makes: first decision or not, soft or not, total, dealer's up card.
using Strategy = std::function<Move(bool first, bool soft, int total, int up)>;

struct Hand {
    std::vector<int> cards;
    int Hard() const {
        int sum = 0;
        for (int c : cards) sum += c;
        return sum;
    }
    bool HasAce() const { return std::find(cards.begin(), cards.end(), 1) != cards.end(); }
    int Total() const { return HasAce() && Hard() + 10 <= 21 ? Hard() + 10 : Hard(); }
    bool Soft() const { return HasAce() && Hard() + 10 <= 21; }
};

// Every next card from the unseen ones, or from a fresh shoe when none is left.
template <class Visit>
void EachCard(const Shoe& unseen, const Shoe& shoe, Visit visit) {
    int n = 0;
    for (int c : unseen) n += c;
    const Shoe& from = n == 0 ? shoe : unseen;
    if (n == 0)
        for (int c : shoe) n += c;
    for (int v = 1; v <= 10; ++v) {
        if (from[v - 1] == 0) continue;
        Shoe rest = from;
        --rest[v - 1];
        visit(v, static_cast<double>(from[v - 1]) / n, rest);
    }
}

// The dealer's final results: [0..4] 17..21, [5] black jack, [6] bust.
inline void DealerEnds(const Hand& dealer, const Shoe& unseen, const Shoe& shoe, double chance,
                       std::array<double, 7>& out) {
    if (dealer.Hard() > 21) {
        out[6] += chance;
        return;
    }
    if (dealer.Total() >= 17) {
        if (dealer.cards.size() == 2 && dealer.Total() == 21)
            out[5] += chance;
        else
            out[dealer.Total() - 17] += chance;
        return;
    }
    EachCard(unseen, shoe, [&](int v, double p, const Shoe& rest) {
        Hand more = dealer;
        more.cards.push_back(v);
        DealerEnds(more, rest, shoe, chance * p, out);
    });
}

inline std::array<double, 7> DealerOdds(int up, const Shoe& unseen, const Shoe& shoe) {
    std::array<double, 7> out{};
    DealerEnds(Hand{{up}}, unseen, shoe, 1.0, out);
    return out;
}

// The stand settled against every way the dealer's hand can end.
inline double Stand(const Hand& player, int up, const Shoe& unseen, const Shoe& shoe) {
    const std::array<double, 7> d = DealerOdds(up, unseen, shoe);
    double value = d[6] - d[5];
    for (int total = 17; total <= 21; ++total) {
        if (player.Total() > total) value += d[total - 17];
        if (player.Total() < total) value -= d[total - 17];
    }
    return value;
}

inline double Best(const Hand& player, int up, const Shoe& unseen, const Shoe& shoe);

inline double Hit(const Hand& player, int up, const Shoe& unseen, const Shoe& shoe) {
    double value = 0;
    EachCard(unseen, shoe, [&](int v, double p, const Shoe& rest) {
        Hand more = player;
        more.cards.push_back(v);
        if (more.Hard() > 21)
            value -= p;
        else if (more.Total() == 21)
            value += p * Stand(more, up, rest, shoe);
        else
            value += p * Best(more, up, rest, shoe);
    });
    return value;
}

inline double Best(const Hand& player, int up, const Shoe& unseen, const Shoe& shoe) {
    return std::max(Stand(player, up, unseen, shoe), Hit(player, up, unseen, shoe));
}

inline double Double(const Hand& player, int up, const Shoe& unseen, const Shoe& shoe) {
    double value = 0;
    EachCard(unseen, shoe, [&](int v, double p, const Shoe& rest) {
        Hand more = player;
        more.cards.push_back(v);
        value += p * (more.Hard() > 21 ? -1.0 : Stand(more, up, rest, shoe));
    });
    return 2 * value;
}

// A hand played on by a strategy of totals.
inline double Play(const Hand& player, bool first, int up, const Shoe& unseen, const Shoe& shoe,
                   const Strategy& strategy) {
    switch (strategy(first, player.Soft(), player.Total(), up)) {
        case Move::Stand: return Stand(player, up, unseen, shoe);
        case Move::Surrender: return -0.5;
        case Move::Double: return Double(player, up, unseen, shoe);
        case Move::Hit: break;
    }
    double value = 0;
    EachCard(unseen, shoe, [&](int v, double p, const Shoe& rest) {
        Hand more = player;
        more.cards.push_back(v);
        if (more.Hard() > 21)
            value -= p;
        else if (more.Total() == 21)
            value += p * Stand(more, up, rest, shoe);
        else
            value += p * Play(more, false, up, rest, shoe, strategy);
    });
    return value;
}

// A whole game off the top of a fresh shoe: player, dealer, player, then a
// black jack settled at once (after one more dealer card against a ten or
// an ace), else `decide` for the first decision.
inline double Game(const Shoe& shoe, const std::function<double(const Hand&, int, const Shoe&)>& decide) {
    double value = 0;
    EachCard(shoe, shoe, [&](int p1, double c1, const Shoe& after1) {
        EachCard(after1, shoe, [&](int up, double c2, const Shoe& after2) {
            EachCard(after2, shoe, [&](int p2, double c3, const Shoe& unseen) {
                const Hand player{{p1, p2}};
                double v = 0;
                if (player.Total() == 21) {
                    v = 1.5;
                    if (up == 1 || up == 10)
                        EachCard(unseen, shoe, [&](int extra, double p, const Shoe&) {
                            if (Hand{{up, extra}}.Total() == 21)
                                v -= 1.5 * p;  // the dealer's black jack ties
                        });
                } else {
                    v = decide(player, up, unseen);
                }
                value += c1 * c2 * c3 * v;
            });
        });
    });
    return value;
}

inline double BestGame(const Shoe& shoe) {
    return Game(shoe, [&](const Hand& player, int up, const Shoe& unseen) {
        return std::max({Stand(player, up, unseen, shoe), Hit(player, up, unseen, shoe),
                         Double(player, up, unseen, shoe), -0.5});
    });
}

inline double StrategyGame(const Shoe& shoe, const Strategy& strategy) {
    return Game(shoe, [&](const Hand& player, int up, const Shoe& unseen) {
        return Play(player, true, up, unseen, shoe, strategy);
    });
}

}  // namespace zolvena::odds::naive
