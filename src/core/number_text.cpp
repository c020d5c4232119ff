#include "number_text.h"

#include <cmath>
#include <limits>

namespace zolvena {

namespace {

// Not a number and the infinities have no digits to show.
constexpr const char* kNoFigure = "—";

std::uint64_t Magnitude(std::int64_t n) {
    // As unsigned: negating the least int64 would overflow.
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

std::string Grouped(std::uint64_t n) {
    std::string digits = std::to_string(n), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += kNoBreakSpace;
        text += digits[i];
    }
    return text;
}

// `value` × 10^places, to the nearest whole number, a half away from zero;
// beyond int64 it stays at the limit.
std::int64_t Scaled(double value, int places) {
    const double scaled = std::round(value * std::pow(10.0, places));
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (scaled >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (scaled < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

// A scaled whole number as digits with `places` decimals after a comma, no sign.
std::string Decimal(std::uint64_t scaled, int places) {
    std::uint64_t unit = 1;
    for (int i = 0; i < places; ++i) unit *= 10;
    std::string text = Grouped(scaled / unit);
    if (places > 0) {
        std::string rest = std::to_string(scaled % unit);
        text += ',' + std::string(static_cast<std::size_t>(places) - rest.size(), '0') + rest;
    }
    return text;
}

std::string Sign(std::int64_t n, PlusSign plus) {
    if (n < 0) return kMinusSign;
    return n > 0 && plus == PlusSign::WhenPositive ? "+" : "";
}

}  // namespace

std::string CountText(std::int64_t n) { return Sign(n, PlusSign::Never) + Grouped(Magnitude(n)); }

std::string DollarsText(std::int64_t dollars, PlusSign plus) { return Sign(dollars, plus) + "$" + Grouped(Magnitude(dollars)); }

std::string CentsText(double dollars, PlusSign plus) {
    if (!std::isfinite(dollars)) return kNoFigure;
    const std::int64_t cents = Scaled(dollars, 2);
    return Sign(cents, plus) + "$" + Decimal(Magnitude(cents), 2);
}

std::string PercentText(double fraction, int places) {
    if (!std::isfinite(fraction)) return kNoFigure;
    places = places < 0 ? 0 : places > 9 ? 9 : places;
    const std::int64_t scaled = Scaled(fraction * 100.0, places);
    return Sign(scaled, PlusSign::Never) + Decimal(Magnitude(scaled), places) + kNoBreakSpace + "%";
}

CountForm CountFormOf(std::int64_t n) {
    const std::uint64_t m = Magnitude(n);
    const std::uint64_t tens = m % 100;
    const std::uint64_t ones = m % 10;
    if (tens >= 11 && tens <= 14) return CountForm::Many;
    if (ones == 1) return CountForm::One;
    if (ones >= 2 && ones <= 4) return CountForm::Few;
    return CountForm::Many;
}

}  // namespace zolvena
