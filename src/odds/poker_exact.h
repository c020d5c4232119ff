#pragma once
// Exact arithmetic for the poker odds: 128-bit sums, reduced fractions, and
// their decimal form worked out digit by digit rather than through a double.

#include <cstdint>
#include <string>

namespace zolvena::odds {

__extension__ using UInt128 = unsigned __int128;

constexpr std::uint64_t Choose(int n, int k) {
    if (k < 0 || n < 0 || k > n) return 0;
    std::uint64_t result = 1;
    for (int i = 1; i <= k; ++i) result = result * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
    return result;
}

constexpr UInt128 Gcd(UInt128 a, UInt128 b) {
    while (b != 0) {
        const UInt128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

constexpr UInt128 Lcm(UInt128 a, UInt128 b) { return a / Gcd(a, b) * b; }

// Always reduced, the denominator never 0.
class PokerFraction {
public:
    constexpr PokerFraction() = default;
    // Throws std::invalid_argument for a zero denominator.
    PokerFraction(UInt128 numerator, UInt128 denominator);

    constexpr UInt128 Numerator() const { return numerator_; }
    constexpr UInt128 Denominator() const { return denominator_; }
    double ToDouble() const;
    friend constexpr bool operator==(const PokerFraction&, const PokerFraction&) = default;

private:
    UInt128 numerator_ = 0;
    UInt128 denominator_ = 1;
};

std::string ToDecimalString(UInt128 value);
// "363/47"; a whole number is written "5/1" so a reader never guesses the form.
std::string FractionText(const PokerFraction& value);
// Rounded half up to the given number of places: "7.7234042553".
std::string DecimalText(const PokerFraction& value, int places);

}  // namespace zolvena::odds
