#pragma once
// The richest players, richest first. Every record is ranked; among equal
// amounts the player later in the file stands higher.

#include <cstddef>
#include <vector>

#include "player_file.h"

namespace zolvena {

inline constexpr std::size_t kTopTenRows = 10;

std::vector<PlayerEntry> RankTopTen(const std::vector<PlayerEntry>& players);

}  // namespace zolvena
