/*
 * Builds the player's hands by recursion from a starting hand through the cards that may come
 * next, storing each once with its standing value and the indexes of the hands a hit leads to. The
 * resulting order lets BestValues, and callers filling a `later` array for HitValue, work in one
 * forward pass.
 */
#include "odds/blackjack_hands.h"

#include <algorithm>
#include <cassert>

namespace zolvena::odds {

HandGraph::HandGraph(int upValue, const Counts& shoe, Reach reach)
    : dealer_(upValue, shoe), shoe_(shoe), reach_(reach) {}

int HandGraph::Add(const Counts& unseen, int hard, bool ace, bool hitOn) {
    // `hard` is at most 21, so it fits the 5 bits between the packed counts and the ace flag.
    const std::uint64_t key = PackCounts(unseen) | static_cast<std::uint64_t>(hard) << kPackedBits |
                              static_cast<std::uint64_t>(ace) << (kPackedBits + 5);
    if (const auto it = index_.find(key); it != index_.end()) {
        assert(!hitOn || hands_[it->second].hitsOn || hands_[it->second].total >= 21);
        return it->second;
    }

    Hand hand;
    hand.unseen = unseen;
    hand.hard = hard;
    hand.ace = ace;
    hand.total = HandTotal(hard, ace);
    hand.soft = IsSoft(hard, ace);
    hand.next.fill(kNoCard);
    const bool below21 = hand.total < 21;
    if (below21 && (hitOn || reach_ == Reach::EveryHit)) {
        hand.hitsOn = true;
        dealer_.PrepareOneCardMore(unseen, 21 - hard);
    }
    hand.stand = StandValue(dealer_.Odds(unseen), hand.total);

    const Counts& from = DrawSource(unseen, shoe_);
    const int n = CardsIn(from);
    if (below21 && !hand.hitsOn) {
        // At best a hit wins 1 on every card that does not bust, which makes 1 - 2 * bust. On hard
        // 16 values from 6 up bust; if they are 0.6 of the cards the bound is -0.2, and a stand
        // worth -0.15 ends the hand here.
        double bust = 0;
        for (int k = 21 - hard; k < kValueCount; ++k) bust += static_cast<double>(from[k]) / n;
        if (1 - 2 * bust > hand.stand) {
            hand.hitsOn = true;
            dealer_.PrepareOneCardMore(unseen, 21 - hard);
        }
    }
    if (hand.hitsOn) {
        for (int k = 0; k < kValueCount; ++k) {
            if (from[k] == 0) continue;
            const int v = k + 1;
            hand.chance[k] = static_cast<double>(from[k]) / n;
            if (hard + v > 21) {
                hand.next[k] = kBust;
                continue;
            }
            Counts rest = from;
            --rest[k];
            hand.next[k] = Add(rest, hard + v, ace || v == kAceValue);
        }
    }
    // Stored only after the recursive calls, which puts its index above those of the hands it hits
    // to. Those calls grow hands_, so the hand is built as a local: a reference into the vector
    // could dangle.
    const int i = static_cast<int>(hands_.size());
    hands_.push_back(hand);
    index_.emplace(key, i);
    return i;
}

template <class ValueOfNext>
double HandGraph::OneCard(int i, ValueOfNext valueOf) const {
    const Hand& hand = hands_[i];
    assert(hand.hitsOn);
    double value = 0;
    for (int k = 0; k < kValueCount; ++k) {
        const int next = hand.next[k];
        if (next == kNoCard) continue;
        value += hand.chance[k] * (next == kBust ? -1.0 : valueOf(next));
    }
    return value;
}

double HandGraph::HitValue(int i, const std::vector<double>& later) const {
    return OneCard(i, [&](int next) { return later[next]; });
}

double HandGraph::DoubleValue(int i) const {
    return 2 * OneCard(i, [&](int next) { return hands_[next].stand; });
}

std::vector<double> HandGraph::BestValues() const {
    std::vector<double> best(hands_.size());
    for (std::size_t i = 0; i < hands_.size(); ++i) {
        const Hand& hand = hands_[i];
        best[i] = hand.hitsOn ? std::max(hand.stand, HitValue(static_cast<int>(i), best)) : hand.stand;
    }
    return best;
}

}  // namespace zolvena::odds
