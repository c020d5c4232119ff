/*
 * Builds Russian card names from constant word tables indexed by rank - 1 and suit - 1. Both card
 * functions go through one helper and differ only in the rank table they hand it. A picture path
 * is cut down to its file name, parsed back into a card code and worded the same way. Input that
 * names no card gives an empty string.
 */
#include "card_words.h"

#include <array>
#include <string_view>

namespace zolvena {

namespace {

constexpr std::array<std::string_view, 13> kRankWords = {
    "двойка", "тройка", "четвёрка", "пятёрка", "шестёрка", "семёрка", "восьмёрка",
    "девятка", "десятка", "валет",   "дама",    "король",   "туз",
};
// Same order as kRankWords, because WordsOf indexes either table by rank.
constexpr std::array<std::string_view, 13> kRankWordsKept = {
    "двойку", "тройку", "четвёрку", "пятёрку", "шестёрку", "семёрку", "восьмёрку",
    "девятку", "десятку", "валета",  "даму",    "короля",   "туза",
};
// Suits 1..4: clubs, diamonds, hearts, spades.
constexpr std::array<std::string_view, 4> kSuitWords = {"треф", "бубен", "червей", "пик"};

}  // namespace

std::string RankWord(int rank, bool capital) {
    if (rank < 1 || rank > static_cast<int>(kRankWords.size())) return {};
    std::string word(kRankWords[static_cast<std::size_t>(rank - 1)]);
    if (!capital) return word;
    // Every rank word begins with a Cyrillic small letter: а..п are D0 B0..BF,
    // р..я D1 80..8F; their capitals D0 90..AF.
    auto first = static_cast<unsigned char>(word[0]), second = static_cast<unsigned char>(word[1]);
    if (first == 0xD0 && second >= 0xB0) {
        second = static_cast<unsigned char>(second - 0x20);
    } else if (first == 0xD1 && second <= 0x8F) {
        // The lead byte changes too, so the second byte goes up, not down: "т" D1 82 becomes "Т"
        // D0 A2.
        first = 0xD0;
        second = static_cast<unsigned char>(second + 0x20);
    }
    word[0] = static_cast<char>(first);
    word[1] = static_cast<char>(second);
    return word;
}

namespace {

std::string WordsOf(TCardCode code, const std::array<std::string_view, 13>& ranks) {
    // Keeps both indexes in range: code 15 has suit 5, past the four suit words.
    if (!IsValidCard(code)) return {};
    std::string words(ranks[static_cast<std::size_t>(CardRank(code) - 1)]);
    words += ' ';
    words += kSuitWords[static_cast<std::size_t>(CardSuit(code) - 1)];
    return words;
}

}  // namespace

std::string CardWords(TCardCode code) { return WordsOf(code, kRankWords); }

std::string CardWordsKept(TCardCode code) { return WordsOf(code, kRankWordsKept); }

std::string PictureWords(const std::string& picturePath) {
    std::string_view name(picturePath);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    constexpr std::string_view kExtension = ".bmp";
    // A bare ".bmp" is refused too, so front() below has a character to read.
    if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) return {};
    name.remove_suffix(kExtension.size());
    if (name == "back") return kCardBackWords;
    // Only the digits CardPicturePath writes: no sign, no leading zero.
    if (name.size() > 3 || name.front() == '0') return {};
    int code = 0;
    for (const char digit : name) {
        if (digit < '0' || digit > '9') return {};
        code = 10 * code + (digit - '0');
    }
    // The bound comes before the cast, or 267 would wrap to 11 and read as "двойка треф".
    return code <= 255 ? CardWords(static_cast<TCardCode>(code)) : std::string{};
}

}  // namespace zolvena
