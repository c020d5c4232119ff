#pragma once
// What the strategy chart says of a dealt poker hand, and whether the exact
// best hold says otherwise: the advisor names the line that applies and, for
// a hand the chart plays worse than best play (an exception worth learning),
// what following the chart costs there.

#include <array>
#include <optional>
#include <string>

#include "core/cards.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"
#include "poker/poker_observer.h"

namespace zolvena::advice {

enum class ChartVerdict {
    kNotValued,  // the 32 holds are still being worked out
    kBest,       // the chart holds what best play holds
    kAsGood,     // other cards, worth exactly as much
    kException,  // worth less than the best hold
};

struct ChartAdvice {
    int line = 0;         // 1 for the first
    std::string name;     // the line's pattern in Russian, as the chart prints it
    PokerBoxes hold = 0;  // the boxes the line holds
    ChartVerdict verdict = ChartVerdict::kNotValued;
    // Per unit of the bet: the best hold's expected payout less the chart
    // hold's; nothing but for an exception.
    double cost = 0;
};

// The chart's line for the cards in box order, judged against their 32
// holds when `analysis` (of the same cards) is given. Nothing for cards that
// are not five different cards; throws std::invalid_argument for an analysis
// of other cards.
std::optional<ChartAdvice> AdviseByChart(const std::array<TCardCode, 5>& shown,
                                         const odds::PokerHoldAnalysis* analysis,
                                         odds::PokerChart chart = odds::PokerStrategyChart());

}  // namespace zolvena::advice
