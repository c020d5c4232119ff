#pragma once
// The exact return of the shipped strategy chart over all 2 598 960 deals,
// as the chart's derivation found it.

namespace zolvena::testing {

inline constexpr const char* kChartReturn = "1552122231349/1661102543100";

}  // namespace zolvena::testing
