/*
 * Checks the slot source statistically: a fixed seed must spread its draws evenly over 1 to 52,
 * and two sources built without a seed must not run in step.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/random_slots.h"

namespace zolvena {
namespace {

TEST(RandomSlots, EverySlotComesUpAndNoneOutsideTheDeck) {
    RandomSlotSource source(7);
    std::array<int, 53> seen{};
    constexpr int kDraws = 52 * 2000;
    for (int i = 0; i < kDraws; ++i) {
        const int slot = source.NextSlot();
        // These range checks end the test before the slot is used as an index; entry 0 of seen
        // stays unused.
        ASSERT_GE(slot, 1);
        ASSERT_LE(slot, 52);
        ++seen[static_cast<std::size_t>(slot)];
    }
    // chi-square with 51 degrees of freedom; 120 is far beyond any honest run
    double chi = 0;
    for (int slot = 1; slot <= 52; ++slot) {
        const double d = seen[static_cast<std::size_t>(slot)] - 2000.0;
        chi += d * d / 2000.0;
    }
    EXPECT_LT(chi, 120.0);
}

TEST(RandomSlots, TwoEntropySeededSourcesDiffer) {
    RandomSlotSource a, b;
    int same = 0;
    // Independent sources still agree about once in 52 draws, so one or two matches in 64 are
    // normal.
    for (int i = 0; i < 64; ++i) same += a.NextSlot() == b.NextSlot();
    EXPECT_LT(same, 20);
}

}  // namespace
}  // namespace zolvena
