/*
 * Translates between card codes and typed text. Digits alone are read as a code, anything else as
 * a rank followed by a one-character suit. Both directions index the same two strings, so a
 * character's place there plus one is its rank or suit number.
 */
#include "poker_card_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zolvena::odds {

namespace {

constexpr std::string_view kRanks = "23456789TJQKA";
constexpr std::string_view kSuits = "cdhs";

}  // namespace

std::optional<TCardCode> ParsePokerCard(std::string_view text) {
    if (!text.empty() && text.size() <= 3 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int code = 0;
        std::from_chars(text.data(), text.data() + text.size(), code);
        // The range is tested before the narrowing cast, or 300 would wrap to 44.
        if (code > 255 || !IsValidCard(static_cast<TCardCode>(code))) return std::nullopt;
        return static_cast<TCardCode>(code);
    }
    std::string_view rank = text.substr(0, text.empty() ? 0 : text.size() - 1);
    if (rank == "10") rank = "T";
    // Empty text leaves here with an empty rank, before text.back() is reached.
    if (rank.size() != 1) return std::nullopt;
    // For "Ts", T is at place 8 and s at place 3, giving rank 9 and suit 4.
    const auto r = kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(rank[0]))));
    const auto s = kSuits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text.back()))));
    if (r == std::string_view::npos || s == std::string_view::npos) return std::nullopt;
    return MakeCard(static_cast<int>(r) + 1, static_cast<int>(s) + 1);
}

std::string PokerCardText(TCardCode code) {
    if (!IsValidCard(code)) return "??";
    return {kRanks[static_cast<std::size_t>(CardRank(code) - 1)], kSuits[static_cast<std::size_t>(CardSuit(code) - 1)]};
}

}  // namespace zolvena::odds
