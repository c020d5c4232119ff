#pragma once
// The least cost, in dollars at the bet, that the windows call a mistake:
// less shows as "$0,00". The values are sums of many products, so a cost of
// exactly half a cent on paper may come out a hair below it.

namespace zolvena::advice {

inline constexpr double kHalfCent = 0.005;
inline constexpr double kLeastCost = kHalfCent - 1e-9;

}  // namespace zolvena::advice
