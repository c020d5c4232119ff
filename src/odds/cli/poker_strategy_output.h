#pragma once
// zolvena-odds poker --strategy: the chart with its exact return, the line
// and hold it gives one hand, or its hold for one deal of every suit class.

#include <array>
#include <ostream>

#include "core/cards.h"

namespace zolvena::odds {

void WriteStrategyChart(int threads, bool json, std::ostream& out);
void WriteStrategyHand(const std::array<TCardCode, 5>& hand, bool json, std::ostream& out);
// One line a class: "c1 c2 c3 c4 c5 weight line positions".
void WriteStrategyDeals(int threads, std::ostream& out);

}  // namespace zolvena::odds
