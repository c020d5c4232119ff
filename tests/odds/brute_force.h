#pragma once
// The odds counted the slow way, for checking the engine: every draw laid
// out and named by the table's own EvaluatePokerHand, paid by the pay table
// as the rules print it.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <numeric>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "poker/evaluate.h"

namespace zolvena::testing {

inline int RulesMultiplier(std::string_view name) {
    static const std::map<std::string_view, int> pay = {
        {"Jacks or Better", 1}, {"Two pair", 2},        {"Three of a Kind", 3}, {"Straight", 4},      {"Flush", 5},
        {"Full House", 7},      {"Four of a Kind", 20}, {"Straight Flush", 50}, {"Royal Flush", 250},
    };
    const auto found = pay.find(name);
    return found == pay.end() ? 0 : found->second;
}

inline std::size_t NameIndex(std::string_view name) {
    return static_cast<std::size_t>(std::find(kCombinationNames.begin(), kCombinationNames.end(), name) -
                                    kCombinationNames.begin());
}

struct BruteHold {
    std::uint64_t draws = 0;
    std::array<std::uint64_t, 10> finals{};  // by the place of the name in kCombinationNames
    std::uint64_t payout = 0;
};

// For each set of boxes held (bit i: box i + 1) of at least `leastHeld`
// cards, every draw from the cards of the deck not shown, put into the boxes
// given up from left to right. Holds of fewer cards stay empty.
inline std::array<BruteHold, 32> BruteForceHolds(const std::array<TCardCode, 5>& shown, const std::vector<TCardCode>& deck,
                                                 int leastHeld = 0) {
    std::vector<TCardCode> unseen;
    for (const TCardCode code : deck)
        if (std::find(shown.begin(), shown.end(), code) == shown.end()) unseen.push_back(code);
    std::array<BruteHold, 32> holds{};
    for (unsigned held = 0; held < 32; ++held) {
        if (std::popcount(held) < leastHeld) continue;
        std::vector<std::size_t> open;
        for (std::size_t box = 0; box < 5; ++box)
            if ((held >> box & 1u) == 0) open.push_back(box);
        // the draw as a rising list of places in `unseen`
        std::vector<std::size_t> pick(open.size());
        std::iota(pick.begin(), pick.end(), 0);
        BruteHold& hold = holds[held];
        while (true) {
            std::array<TCardCode, 5> laid = shown;
            for (std::size_t i = 0; i < open.size(); ++i) laid[open[i]] = unseen[pick[i]];
            const std::string_view name = EvaluatePokerHand(laid);
            ++hold.draws;
            ++hold.finals[NameIndex(name)];
            hold.payout += static_cast<std::uint64_t>(RulesMultiplier(name));
            std::size_t i = pick.size();
            while (i > 0 && pick[i - 1] == unseen.size() - pick.size() + i - 1) --i;
            if (i == 0) break;
            ++pick[i - 1];
            for (std::size_t j = i; j < pick.size(); ++j) pick[j] = pick[j - 1] + 1;
        }
    }
    return holds;
}

inline std::vector<TCardCode> FullDeckCards() {
    std::vector<TCardCode> deck;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit) deck.push_back(MakeCard(rank, suit));
    return deck;
}

}  // namespace zolvena::testing
