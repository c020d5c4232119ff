#pragma once
// Cards as people type them: the code ("94") or rank and suit ("Ts").
// Ranks 2..9, T (or 10), J, Q, K, A; suits c, d, h, s are suits 1..4; either case.

#include <optional>
#include <string>
#include <string_view>

#include "core/cards.h"

namespace zolvena::odds {

std::optional<TCardCode> ParsePokerCard(std::string_view text);
// "Ts": rank and suit, the rank upper case, the suit lower case.
std::string PokerCardText(TCardCode code);

}  // namespace zolvena::odds
