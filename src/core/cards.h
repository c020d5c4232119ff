#pragma once
// Card codes: one byte, 10 x rank + suit; rank 1 (two) .. 13 (ace), suit 1..4.
// Numeric order of codes is rank order, suits ascending within a rank.

#include <array>
#include <cstdint>
#include <string>

#include "slots.h"

namespace zolvena {

using TCardCode = std::uint8_t;

inline constexpr int kRankTwo = 1;
inline constexpr int kRankTen = 9;
inline constexpr int kRankJack = 10;
inline constexpr int kRankAce = 13;

constexpr int CardRank(TCardCode code) { return code / 10; }
constexpr int CardSuit(TCardCode code) { return code % 10; }

constexpr bool IsValidCard(TCardCode code) {
    return CardRank(code) >= 1 && CardRank(code) <= 13 && CardSuit(code) >= 1 &&
           CardSuit(code) <= 4;
}

constexpr TCardCode MakeCard(int rank, int suit) {
    return static_cast<TCardCode>(10 * rank + suit);
}

using TBaseDeck = Slots<TCardCode, 52>;

// Ranks ascending, the four suits of a rank ascending inside it: 11, 12, 13, 14, 21, ..., 134.
constexpr void FillBaseDeck(TBaseDeck& deck) {
    int slot = 1;
    for (int rank = 1; rank <= 13; ++rank)
        for (int suit = 1; suit <= 4; ++suit) deck[slot++] = MakeCard(rank, suit);
}

// appPath is the program folder with its trailing "/".
std::string CardPicturePath(const std::string& appPath, TCardCode code);
std::string CardBackPath(const std::string& appPath);

// Finer copies of every picture for screens of a higher pixel ratio: the same
// name in the folder "@2x" or "@3x" beside the picture, 2 or 3 times its size.
inline constexpr std::array<int, 2> kFinerPictureScales = {2, 3};
std::string FinerPicturePath(const std::string& picturePath, int scale);

// The copy that suits a pixel ratio: the plain picture (1) up to ratio 1,
// else the smallest finer scale that covers the ratio, else the finest.
constexpr int PictureScaleFor(double ratio) {
    if (ratio <= 1.0) return 1;
    for (const int scale : kFinerPictureScales)
        if (scale >= ratio) return scale;
    return kFinerPictureScales.back();
}

}  // namespace zolvena
