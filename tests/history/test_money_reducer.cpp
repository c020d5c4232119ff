// The money series cut to what a chart draws: each bucket's lowest and
// highest row stay, and the first and last, whether the rows come one by one
// or as the extremes of whole blocks.

#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "history/statistics.h"

namespace zolvena::history {
namespace {

std::vector<MoneyPoint> RandomWalk(std::int64_t rows, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<MoneyPoint> money;
    std::int64_t dollars = 5000;
    for (std::int64_t place = 1; place <= rows; ++place) {
        dollars += static_cast<std::int64_t>(random() % 201) - 100;
        if (random() % 5000 == 0) dollars += 20000;  // a royal flush: one row of its own high
        money.push_back({std::chrono::sys_seconds{std::chrono::seconds{place * 20}},
                         random() % 3 == 0 ? Game::BlackJack : Game::Poker, dollars, place});
    }
    return money;
}

TEST(MoneyReducer, AShortSeriesStaysWhole) {
    for (const std::int64_t rows : {1, 2, 31, 4096}) {
        const std::vector<MoneyPoint> money = RandomWalk(rows, 1);
        EXPECT_EQ(ReduceMoney(money), money) << rows;
    }
    EXPECT_TRUE(ReduceMoney({}).empty());
}

TEST(MoneyReducer, EachBucketKeepsItsLowestAndHighestAndTheEndsStay) {
    for (const std::int64_t rows : {4097, 65'536, 65'537, 100'000, 1'000'003}) {
        SCOPED_TRACE(rows);
        const std::vector<MoneyPoint> money = RandomWalk(rows, static_cast<unsigned>(rows));
        const std::vector<MoneyPoint> reduced = ReduceMoney(money);
        const std::int64_t bucket = MoneyReducer::BucketRows(rows);
        EXPECT_EQ(bucket % kMoneyBlock, 0);
        EXPECT_LE((rows + bucket - 1) / bucket, kMoneyBuckets);
        EXPECT_LE(reduced.size(), static_cast<std::size_t>(2 * kMoneyBuckets + 2));
        ASSERT_FALSE(reduced.empty());
        EXPECT_EQ(reduced.front(), money.front());
        EXPECT_EQ(reduced.back(), money.back());
        for (std::size_t i = 1; i < reduced.size(); ++i) ASSERT_LT(reduced[i - 1].place, reduced[i].place);

        std::set<std::int64_t> places;
        for (const MoneyPoint& point : reduced) {
            places.insert(point.place);
            EXPECT_EQ(point, money[static_cast<std::size_t>(point.place - 1)]);  // every point as it was
        }
        for (std::int64_t from = 0; from < rows; from += bucket) {
            const auto begin = money.begin() + from, end = money.begin() + std::min(rows, from + bucket);
            const auto by = [](const MoneyPoint& a, const MoneyPoint& b) { return a.moneyAfter < b.moneyAfter; };
            EXPECT_TRUE(places.contains(std::min_element(begin, end, by)->place)) << "bucket from " << from;
            // The first of equal highs: max_element gives the last.
            const std::int64_t high = std::max_element(begin, end, by)->moneyAfter;
            EXPECT_TRUE(places.contains(std::find_if(begin, end, [&](const MoneyPoint& p) { return p.moneyAfter == high; })->place))
                << "bucket from " << from;
        }
        // Nothing more than those: a bucket gives two points at most, the ends aside.
        EXPECT_LE(places.size(), 2 * static_cast<std::size_t>((rows + bucket - 1) / bucket) + 2);
    }
}

// As the store reads a long history: blocks of kMoneyBlock rows by their
// extremes, then the newest rows one by one.
TEST(MoneyReducer, BlocksGivenByTheirExtremesCutAsTheirRowsDo) {
    for (const std::int64_t rows : {4097 + 5, 100'000, 300'017}) {
        const std::vector<MoneyPoint> money = RandomWalk(rows, 3);
        const std::int64_t blocks = (rows - 20) / kMoneyBlock;
        MoneyReducer reducer(rows);
        for (std::int64_t b = 0; b < blocks; ++b) {
            const auto begin = money.begin() + b * kMoneyBlock, end = begin + kMoneyBlock;
            MoneyPoint low = *begin, high = *begin;
            for (auto p = begin; p != end; ++p) {
                if (p->moneyAfter < low.moneyAfter) low = *p;
                if (p->moneyAfter > high.moneyAfter) high = *p;
            }
            reducer.Add(low, high);
        }
        for (auto p = money.begin() + blocks * kMoneyBlock; p != money.end(); ++p) reducer.Add(*p);
        EXPECT_EQ(reducer.Take(money.front(), money.back()), ReduceMoney(money)) << rows;
    }
}

}  // namespace
}  // namespace zolvena::history
