#pragma once
// A card said in Russian words, as a screen reader reads it: "дама червей",
// "десятка бубен"; a face-down card is "рубашка".

#include <string>

#include "cards.h"

namespace zolvena {

inline constexpr const char* kCardBackWords = "рубашка";

// The rank in the nominative and the suit in the genitive plural; empty for
// a code that is no card.
std::string CardWords(TCardCode code);

// The same as the object of a verb ("оставить валета пик", "даму червей",
// "десятку бубен"): cards are spoken of as animate.
std::string CardWordsKept(TCardCode code);

// A rank (1 two .. 13 ace) in words, "двойка" .. "туз", capitalised as the
// first word of a line if asked; empty for another number.
std::string RankWord(int rank, bool capital = false);

// The words for what a picture file shows, by its name as CardPicturePath and
// CardBackPath make it (in any folder, finer copies too); empty for a file
// that is neither.
std::string PictureWords(const std::string& picturePath);

}  // namespace zolvena
