#pragma once
// Deals the strategy chart plays worse than best play, found by the engine
// itself in a seeded shuffle: tests take their exceptions from here rather
// than from figures typed in.

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "core/cards.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"

namespace zolvena::testing {

struct ChartException {
    std::array<TCardCode, 10> cards{};  // the five dealt in box order, then five more of the deck
    odds::PokerChartChoice choice;      // the chart's line and hold
    odds::PokerHoldAnalysis analysis;   // the 32 holds of the five, best first

    std::array<TCardCode, 5> Dealt() const { return {cards[0], cards[1], cards[2], cards[3], cards[4]}; }
    const odds::PokerHold& ChartHold() const {
        for (const odds::PokerHold& hold : analysis.holds)
            if (hold.boxes == choice.boxes) return hold;
        return analysis.holds.front();  // all 32 are there
    }
    // Per unit of the bet.
    double Cost() const { return analysis.holds.front().Ev().ToDouble() - ChartHold().Ev().ToDouble(); }
};

// The exact comparison: the chart's hold worth less than the best.
inline bool WorthLess(const odds::PokerHold& hold, const odds::PokerHold& best) {
    return static_cast<odds::UInt128>(hold.payout) * best.draws < static_cast<odds::UInt128>(best.payout) * hold.draws;
}

// The first `wanted` exceptions whose cost is at least `minCost` per unit
// of the bet, among at most `deals` shuffled deals.
inline std::vector<ChartException> FindChartExceptions(std::size_t wanted, double minCost = 0, int deals = 20000,
                                                       unsigned seed = 5) {
    std::vector<TCardCode> deck;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit) deck.push_back(MakeCard(rank, suit));
    std::mt19937 random(seed);
    std::vector<ChartException> found;
    for (int deal = 0; deal < deals && found.size() < wanted; ++deal) {
        std::shuffle(deck.begin(), deck.end(), random);
        ChartException e;
        std::copy_n(deck.begin(), 10, e.cards.begin());
        e.choice = odds::ApplyPokerChart(odds::PokerStrategyChart(), e.Dealt());
        e.analysis = odds::AnalysePokerHolds(e.Dealt());
        if (WorthLess(e.ChartHold(), e.analysis.holds.front()) && e.Cost() >= minCost) found.push_back(e);
    }
    return found;
}

}  // namespace zolvena::testing
