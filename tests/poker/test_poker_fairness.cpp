// Over many deal passes with a fixed seed, every card comes up in each of
// the ten slots of a hand about equally often, and a hand never repeats a card.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "core/bankroll.h"
#include "core/random_slots.h"
#include "poker/poker_table.h"
#include "null_poker_view.h"
#include "recording_services.h"

namespace zolvena::testing {
namespace {

// A view with nothing on it; at every pump (one per deal pass) the hand is counted.
class CountingView final : public NullPokerView {
public:
    explicit CountingView(const TableState& state) : state_(state) {}

    std::array<std::array<int, 135>, 11> seen{};  // [slot][code]
    int passes = 0;
    int handsWithARepeat = 0;

    void Pump() override {
        ++passes;
        std::set<TCardCode> distinct;
        for (int slot = 1; slot <= 10; ++slot) {
            const TCardCode code = state_.PokerHand[slot];
            ++seen[static_cast<std::size_t>(slot)][code];
            distinct.insert(code);
        }
        if (distinct.size() != 10) ++handsWithARepeat;
    }

private:
    const TableState& state_;
};

// A source that favours slot 1: the statistic below must catch it.
class SlantedSlots final : public SlotSource {
public:
    int NextSlot() override {
        ++calls_;
        return calls_ % 25 == 0 ? 1 : fair_.NextSlot();
    }

private:
    RandomSlotSource fair_{99};
    long calls_ = 0;
};

// chi-square with 51 degrees of freedom for each slot; the worst slot.
double WorstChiSquare(const CountingView& view) {
    const double expected = view.passes / 52.0;
    double worst = 0;
    for (int slot = 1; slot <= 10; ++slot) {
        double chi = 0;
        TBaseDeck deck;
        FillBaseDeck(deck);
        for (int i = 1; i <= 52; ++i) {
            const double d = view.seen[static_cast<std::size_t>(slot)][deck[i]] - expected;
            chi += d * d / expected;
        }
        worst = std::max(worst, chi);
    }
    return worst;
}

struct Table {
    explicit Table(SlotSource& slots) : table({state, bankroll, boxes, errors, sounds, slots}, view) {}
    TableState state;
    RecordingMoney money;
    RecordingErrors errors;
    Bankroll bankroll{state, money, errors};
    CountingView view{state};
    RecordingBoxes boxes;
    RecordingSounds sounds;
    PokerTable table;
};

// 51 degrees of freedom: mean 51, sd about 10; a fair slot passes 120 about
// once in six million, the worst of the ten about once in six hundred thousand.
constexpr double kChiBound = 120.0;

TEST(PokerFairness, EveryCardComesUpEquallyOftenInEverySlot) {
    RandomSlotSource slots(20240611);
    Table t(slots);
    for (int deal = 0; deal < 520; ++deal) t.table.DealPokerHand();

    ASSERT_EQ(t.view.passes, 52000);
    EXPECT_EQ(t.view.handsWithARepeat, 0);
    EXPECT_LT(WorstChiSquare(t.view), kChiBound);
}

TEST(PokerFairness, TheBoundCatchesASlantedSource) {
    SlantedSlots slots;
    Table t(slots);
    for (int deal = 0; deal < 520; ++deal) t.table.DealPokerHand();
    EXPECT_EQ(t.view.handsWithARepeat, 0);
    EXPECT_GT(WorstChiSquare(t.view), kChiBound);
}

}  // namespace
}  // namespace zolvena::testing
