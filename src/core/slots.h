#pragma once
// Arrays numbered from slot 1, as the game rules count them, so the code
// reads like the rules and an off-by-one cannot slip in at each use.

#include <array>
#include <cassert>
#include <cstddef>

namespace zolvena {

template <class T, std::size_t N>
struct Slots {
    std::array<T, N> items{};

    static constexpr int Count() { return static_cast<int>(N); }

    constexpr T& operator[](int slot) {
        assert(slot >= 1 && slot <= static_cast<int>(N));
        return items[static_cast<std::size_t>(slot - 1)];
    }
    constexpr const T& operator[](int slot) const {
        assert(slot >= 1 && slot <= static_cast<int>(N));
        return items[static_cast<std::size_t>(slot - 1)];
    }
    constexpr void Clear() { items.fill(T{}); }
    friend constexpr bool operator==(const Slots&, const Slots&) = default;
};

}  // namespace zolvena
