#pragma once
// Cards written as text in tests: "Ah Kd 2c". Suits c d h s are 1..4;
// ranks 2..9, T, J, Q, K, A are 1..13.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/cards.h"

namespace zolvena::testing {

constexpr TCardCode Card(char rank, char suit) {
    constexpr std::string_view ranks = "23456789TJQKA";
    constexpr std::string_view suits = "cdhs";
    const auto r = ranks.find(rank);
    const auto s = suits.find(suit);
    if (r == std::string_view::npos || s == std::string_view::npos) throw std::invalid_argument("no such card");
    return MakeCard(static_cast<int>(r) + 1, static_cast<int>(s) + 1);
}

template <std::size_t N>
std::array<TCardCode, N> Cards(std::string_view text) {
    if (text.size() != 3 * N - 1) throw std::invalid_argument("cards are written as \"Ah Kd 2c\"");
    std::array<TCardCode, N> cards{};
    for (std::size_t i = 0; i < N; ++i) cards[i] = Card(text[3 * i], text[3 * i + 1]);
    return cards;
}

}  // namespace zolvena::testing
