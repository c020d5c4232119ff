/*
 * Exact arithmetic on fractions of unsigned 128-bit numbers: read from decimal text, added,
 * compared and written back. Sums come back in lowest terms, while equality uses cross products,
 * so neither side has to be reduced first. Products wrap past 128 bits, so operands must leave
 * room for them.
 */
#pragma once
// Exact fractions for the tests, kept apart from the engine's own.

#include <stdexcept>
#include <string>
#include <utility>

namespace zolvena::testing {

__extension__ using U128 = unsigned __int128;

inline U128 Gcd128(U128 a, U128 b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a;
}

struct Ratio {
    U128 num = 0;
    U128 den = 1;
};

inline Ratio Reduced(Ratio r) {
    // The divisor is zero only for 0/0, which is handed back undivided.
    const U128 g = Gcd128(r.num, r.den);
    return g == 0 ? r : Ratio{r.num / g, r.den / g};
}

inline Ratio Plus(const Ratio& a, const Ratio& b) {
    const U128 g = Gcd128(a.den, b.den);
    // 1/6 + 1/4: g is 2, so (1*2 + 1*3) / (3*4) = 5/12.
    return Reduced({a.num * (b.den / g) + b.num * (a.den / g), a.den / g * b.den});
}

inline bool SameValue(const Ratio& a, const Ratio& b) { return a.num * b.den == b.num * a.den; }

inline std::string Text(U128 v) {
    std::string s;
    // The digit is written before the test, so zero gives "0".
    do s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    while ((v /= 10) != 0);
    return s;
}

inline std::string Text(const Ratio& r) { return Text(r.num) + "/" + Text(r.den); }

// "363/47"
inline Ratio ParseRatio(const std::string& text) {
    Ratio r{0, 0};
    bool below = false;
    for (const char c : text) {
        if (c == '/' && !below) below = true;
        else if (c >= '0' && c <= '9') (below ? r.den : r.num) = (below ? r.den : r.num) * 10 + static_cast<unsigned>(c - '0');
        else throw std::invalid_argument("not a fraction: " + text);
    }
    if (!below || r.den == 0) throw std::invalid_argument("not a fraction: " + text);
    return r;
}

}  // namespace zolvena::testing
