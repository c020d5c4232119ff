/*
 * Ranks players by sorting their positions instead of the records, so only the rows that make the
 * list are copied.
 */
#include "top_ten.h"

#include <algorithm>
#include <numeric>

namespace zolvena {

std::vector<PlayerEntry> RankTopTen(const std::vector<PlayerEntry>& players) {
    // Richest first; on a tie the higher file position first.
    auto higher = [&](std::size_t a, std::size_t b) {
        if (players[a].money != players[b].money) return players[a].money > players[b].money;
        // Positions differ, so no two entries tie and the unstable partial_sort still gives one
        // fixed order.
        return a > b;
    };
    std::vector<std::size_t> order(players.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::size_t rows = std::min(kTopTenRows, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(rows), order.end(), higher);
    std::vector<PlayerEntry> top;
    top.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) top.push_back(players[order[i]]);
    return top;
}

}  // namespace zolvena
