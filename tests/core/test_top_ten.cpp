/*
 * Checks the ranking of player records by money, from an empty list to one far longer than the ten
 * rows it may return.
 */
#include <gtest/gtest.h>

#include "core/top_ten.h"

namespace zolvena {
namespace {

std::vector<std::string> Names(const std::vector<PlayerEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

TEST(TopTen, RichestFirstAndLaterPlayersFirstOnATie) {
    struct Case {
        const char* what;
        std::vector<PlayerEntry> players;
        std::vector<std::string> expected;
    };
    // Ties go to the later record: in the mixed case B and D both hold 300, so D leads, and E
    // comes before A at -10. Records with the same name are not merged.
    const Case cases[] = {
        {"empty file", {}, {}},
        {"one player", {{"A", 5}}, {"A"}},
        {"equal money, created A B C", {{"A", 5000}, {"B", 5000}, {"C", 5000}}, {"C", "B", "A"}},
        {"mixed with negatives",
         {{"A", -10}, {"B", 300}, {"C", 0}, {"D", 300}, {"E", -10}},
         {"D", "B", "C", "E", "A"}},
        {"duplicates are ranked too", {{"A", 1}, {"A", 2}}, {"A", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(RankTopTen(c.players)), c.expected);
    }
}

TEST(TopTen, OnlyTenRowsAndEveryRecordIsConsidered) {
    std::vector<PlayerEntry> players;
    // Multiples of 7 get 1000 added, so they outrank the other numbered players, whose money stays
    // below 250. The richest is 245 with 1245, and the rows below "last" step down by 7.
    for (int i = 0; i < 250; ++i) players.push_back({"p" + std::to_string(i), i % 7 == 0 ? 1000 + i : i});
    players.push_back({"last", 1'000'000});  // beyond a 200-row table
    const auto top = RankTopTen(players);
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (PlayerEntry{"last", 1'000'000}));
    EXPECT_EQ(top[1], (PlayerEntry{"p245", 1245}));
    EXPECT_EQ(top[9], (PlayerEntry{"p189", 1189}));  // the ninth multiple of 7 from the top
}

}  // namespace
}  // namespace zolvena
