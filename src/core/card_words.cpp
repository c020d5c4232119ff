/*
 * Turns a card code, or the path of its picture, into words. PictureWords cuts the path down to a
 * number and hands it to CardWords, so both say the same for one card. Input that fits neither
 * gives an empty string.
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
// Suits 1..4: clubs, diamonds, hearts, spades.
constexpr std::array<std::string_view, 4> kSuitWords = {"треф", "бубен", "червей", "пик"};

}  // namespace

std::string CardWords(TCardCode code) {
    if (!IsValidCard(code)) return {};
    // Rank and suit count from 1, the arrays from 0: rank 13, the ace, takes entry 12.
    std::string words(kRankWords[static_cast<std::size_t>(CardRank(code) - 1)]);
    words += ' ';
    words += kSuitWords[static_cast<std::size_t>(CardSuit(code) - 1)];
    return words;
}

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
    // Three digits can reach 999; above 255 the number never gets to the cast.
    return code <= 255 ? CardWords(static_cast<TCardCode>(code)) : std::string{};
}

}  // namespace zolvena
