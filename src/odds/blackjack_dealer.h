#pragma once
// How the dealer's hand ends once the player stands: the dealer holds the
// up card and draws to 17 or more, standing on every 17, soft or hard. A
// second card that makes 21 is the dealer's black jack.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "odds/blackjack_shoe.h"

namespace zolvena::odds {

enum class DealerResult { Seventeen, Eighteen, Nineteen, Twenty, TwentyOne, BlackJack, Bust };
inline constexpr int kDealerResultCount = 7;
using DealerOdds = std::array<double, kDealerResultCount>;

constexpr double At(const DealerOdds& odds, DealerResult r) { return odds[static_cast<int>(r)]; }

// The player's result per unit bet for standing on `total` (at most 21, not
// a black jack). The dealer's black jack beats every total, a multi-card 21 too.
double StandValue(const DealerOdds& odds, int total);

struct DealerDraws;

// The dealer's odds for one up card, memoised on the unseen cards at the stand.
class DealerTable {
public:
    // `shoe` is what a refill brings when the unseen cards run out.
    DealerTable(int upValue, const Counts& shoe);

    const DealerOdds& Odds(const Counts& unseen);
    // Works out, at about the cost of one Odds, the odds once one more card
    // of a value up to `highestValue` has left the unseen ones, and keeps
    // them for Odds.
    void PrepareOneCardMore(const Counts& unseen, int highestValue = kTenValue);
    int UpValue() const { return up_; }

private:
    // `oneMore`, when given, receives the odds once a card of each value
    // (that the unseen cards hold) has gone.
    DealerOdds Compute(const Counts& unseen, std::array<DealerOdds, kValueCount>* oneMore);
    // The plain recursion over the next card, for the hands whose cards
    // outlast the unseen ones; memoised on (cards, hand).
    const DealerOdds& AfterRefill(const Counts& cards, int hard, bool ace, bool oneCard);

    int up_;
    Counts shoe_;
    const DealerDraws& draws_;
    std::vector<double> productValue_;  // scratch
    std::vector<double> finalChance_;   // scratch
    std::unordered_map<std::uint64_t, DealerOdds> memo_;
    std::unordered_map<std::uint64_t, DealerOdds> refillMemo_;
};

}  // namespace zolvena::odds
