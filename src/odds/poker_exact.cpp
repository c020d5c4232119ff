#include "poker_exact.h"

#include <algorithm>
#include <stdexcept>

namespace zolvena::odds {

PokerFraction::PokerFraction(UInt128 numerator, UInt128 denominator) {
    if (denominator == 0) throw std::invalid_argument("fraction with a zero denominator");
    const UInt128 divisor = Gcd(numerator, denominator);
    numerator_ = numerator / divisor;
    denominator_ = denominator / divisor;
}

double PokerFraction::ToDouble() const {
    // The whole part and the remainder apart, so a large numerator loses no more than a double must.
    const UInt128 whole = numerator_ / denominator_;
    const UInt128 rest = numerator_ % denominator_;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(denominator_);
}

std::string ToDecimalString(UInt128 value) {
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string FractionText(const PokerFraction& value) {
    return ToDecimalString(value.Numerator()) + "/" + ToDecimalString(value.Denominator());
}

std::string DecimalText(const PokerFraction& value, int places) {
    UInt128 scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    // n/d * scale, rounded half up; n * scale stays far inside 128 bits for our figures.
    const UInt128 scaled = (value.Numerator() * scale * 2 + value.Denominator()) / (value.Denominator() * 2);
    std::string text = ToDecimalString(scaled / scale);
    if (places > 0) {
        std::string fraction = ToDecimalString(scaled % scale);
        text += "." + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
    }
    return text;
}

}  // namespace zolvena::odds
