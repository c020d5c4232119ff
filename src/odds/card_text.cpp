/*
 * Turns typed cards into card codes and back by means of two strings, kRanks and kSuits, in which
 * a character's position gives the rank or suit; text that names no card comes back as nullopt.
 */
#include "card_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zolvena::odds {

namespace {

// Index plus one is the rank: '2' at 0 is rank 1, 'A' at 12 is rank 13.
constexpr std::string_view kRanks = "23456789TJQKA";
constexpr std::string_view kSuits = "cdhs";

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<int> ParseRankText(std::string_view text) {
    if (text == "10") return kRankTen;
    if (text.size() != 1) return std::nullopt;
    const auto r = kRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    if (r == std::string_view::npos) return std::nullopt;
    return static_cast<int>(r) + 1;
}

std::optional<TCardCode> ParseCardText(std::string_view text) {
    // Three digits at most: longer ones would wrap round the byte.
    if (!text.empty() && text.size() <= 3 && AllDigits(text)) {
        int code = 0;
        std::from_chars(text.data(), text.data() + text.size(), code);
        // Short all-digit text is settled here as a code and is not tried again as rank and suit.
        if (code > 255 || !IsValidCard(static_cast<TCardCode>(code))) return std::nullopt;
        return static_cast<TCardCode>(code);
    }
    if (text.size() < 2) return std::nullopt;
    // The last character is the suit and the rest the rank, so "10s" splits into "10" and "s".
    const std::optional<int> rank = ParseRankText(text.substr(0, text.size() - 1));
    const auto s = kSuits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text.back()))));
    if (!rank || s == std::string_view::npos) return std::nullopt;
    return MakeCard(*rank, static_cast<int>(s) + 1);
}

std::string CardText(TCardCode code) {
    if (!IsValidCard(code)) return "??";
    return {RankLetter(CardRank(code)), kSuits[static_cast<std::size_t>(CardSuit(code) - 1)]};
}

char RankLetter(int rank) { return kRanks[static_cast<std::size_t>(rank - 1)]; }

}  // namespace zolvena::odds
