#pragma once
// Cards as people type them, for the command line: the code ("94"), rank
// and suit ("Ts"), or a rank alone ("T") where only the rank matters.
// Ranks 2..9, T (or 10), J, Q, K, A; suits c, d, h, s are suits 1..4; either case.

#include <optional>
#include <string>
#include <string_view>

#include "core/cards.h"

namespace zolvena::odds {

// One card: its code or its rank and suit.
std::optional<TCardCode> ParseCardText(std::string_view text);
// A rank alone, 1 (two) .. 13 (ace).
std::optional<int> ParseRankText(std::string_view text);

// "Ts": rank and suit, the rank upper case, the suit lower case; "??" for no card.
std::string CardText(TCardCode code);
// '2' .. '9', 'T', 'J', 'Q', 'K', 'A' for rank 1 .. 13.
char RankLetter(int rank);

}  // namespace zolvena::odds
