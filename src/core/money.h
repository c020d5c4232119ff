#pragma once
// Whole dollars in signed 32 bits. Every sum saturates at the type's limits
// (an overflow would be undefined behaviour), and every amount that is not
// whole by nature rounds half to even.

#include <cstdint>
#include <limits>
#include <string>

namespace zolvena {

using TMoney = std::int32_t;

// What the table starts with, a new player is given and a restart gives back.
inline constexpr TMoney kStartMoney = 5000;

constexpr TMoney SaturateMoney(std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<TMoney>::min();
    constexpr std::int64_t hi = std::numeric_limits<TMoney>::max();
    return static_cast<TMoney>(amount < lo ? lo : (amount > hi ? hi : amount));
}

constexpr TMoney AddMoney(TMoney money, std::int64_t delta) {
    return SaturateMoney(static_cast<std::int64_t>(money) + delta);
}

// numerator / denominator (denominator > 0), the nearest whole number, a half to the even neighbour.
constexpr std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // floor division
        quotient -= 1;
        remainder += denominator;
    }
    const std::int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
    return quotient;
}

// Half a bet (a surrender, a doubled bet halved back).
constexpr TMoney HalfOf(TMoney amount) { return SaturateMoney(RoundHalfEven(amount, 2)); }

// One and a half bets (the black jack bonus).
constexpr TMoney OneAndHalfOf(TMoney amount) {
    return SaturateMoney(RoundHalfEven(3 * static_cast<std::int64_t>(amount), 2));
}

// "$" and the decimal amount, minus sign when negative, no separators.
std::string FormatMoney(TMoney amount);

}  // namespace zolvena
