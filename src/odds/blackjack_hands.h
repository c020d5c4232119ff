#pragma once
// Every hand the player can reach by hitting, for one dealer's up card. A
// hand is named by the unseen cards and its own total, so hands reached by
// different orders of the same cards are one; each knows what standing on
// it is worth and where each next card leads. Busting loses at once, and 21
// stands by itself.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "odds/blackjack_dealer.h"
#include "odds/blackjack_shoe.h"

namespace zolvena::odds {

class HandGraph {
public:
    static constexpr int kBust = -1;
    static constexpr int kNoCard = -2;  // no card of that value is left

    struct Hand {
        Counts unseen{};
        int hard = 0;
        bool ace = false;
        int total = 0;
        bool soft = false;
        double stand = 0;                     // per unit bet
        bool hitsOn = false;                  // its next cards are in the graph
        std::array<int, kValueCount> next{};  // a hand's index, kBust or kNoCard
        std::array<double, kValueCount> chance{};
    };

    enum class Reach {
        EveryHit,  // every hand below 21 hits on: what any strategy needs
        // A hand where hitting cannot beat standing, since even a win on
        // every card that does not bust falls short, is left at standing.
        // Enough for the best values, at a fraction of the dealer's passes.
        BestOnly,
    };

    HandGraph(int upValue, const Counts& shoe, Reach reach = Reach::EveryHit);

    // The hand with these cards unseen and the hands it can hit to; its index.
    // `hitOn` makes the hand itself hit on whatever the reach.
    int Add(const Counts& unseen, int hard, bool ace, bool hitOn = false);

    // A hand comes after every hand it can hit to.
    const std::vector<Hand>& Hands() const { return hands_; }
    const Hand& operator[](int i) const { return hands_[i]; }
    int UpValue() const { return dealer_.UpValue(); }
    DealerTable& Dealer() { return dealer_; }

    // One more card, then on with `later` (a value for every hand); only
    // for a hand that hits on.
    double HitValue(int hand, const std::vector<double>& later) const;
    // One card at twice the stake, then stand.
    double DoubleValue(int hand) const;
    // For each hand: the better of standing and hitting on, card by card.
    std::vector<double> BestValues() const;

private:
    // The chance-weighted value of one more card, -1 where it busts.
    template <class ValueOfNext>
    double OneCard(int hand, ValueOfNext valueOf) const;

    DealerTable dealer_;
    Counts shoe_;
    Reach reach_;
    std::vector<Hand> hands_;
    std::unordered_map<std::uint64_t, int> index_;
};

}  // namespace zolvena::odds
