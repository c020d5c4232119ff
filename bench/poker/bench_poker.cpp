// The evaluation of every five-card hand, and one deal (one hundred passes)
// of the table's logic on a view that draws nothing.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/bankroll.h"
#include "core/random_slots.h"
#include "poker/evaluate.h"
#include "poker/poker_table.h"
#include "null_poker_view.h"
#include "recording_services.h"

namespace {

using namespace zolvena;

std::vector<std::array<TCardCode, 5>> AllHands() {
    TBaseDeck deck;
    FillBaseDeck(deck);
    std::vector<std::array<TCardCode, 5>> hands;
    hands.reserve(2598960);
    for (int a = 1; a <= 52; ++a)
        for (int b = a + 1; b <= 52; ++b)
            for (int c = b + 1; c <= 52; ++c)
                for (int d = c + 1; d <= 52; ++d)
                    for (int e = d + 1; e <= 52; ++e)
                        hands.push_back({deck[e], deck[c], deck[a], deck[d], deck[b]});  // not in order
    return hands;
}

void BM_EvaluateAllHands(benchmark::State& state) {
    const auto hands = AllHands();
    for (auto _ : state) {
        int named = 0;
        for (const auto& hand : hands) named += EvaluatePokerHand(hand) != kNothing;
        benchmark::DoNotOptimize(named);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
    state.SetLabel("items = hands");
}
BENCHMARK(BM_EvaluateAllHands)->Unit(benchmark::kMillisecond);

// The picture paths are still built; keep the compiler from dropping them.
class NullView final : public zolvena::testing::NullPokerView {
public:
    void LoadPicture(int, const std::string& path) override { benchmark::DoNotOptimize(path.data()); }
};

void BM_DealPokerHand(benchmark::State& state) {
    TableState table;
    table.AppPath = "/opt/zolvena/";
    testing::RecordingMoney money;
    testing::RecordingErrors errors;
    testing::RecordingBoxes boxes;
    testing::RecordingSounds sounds;
    Bankroll bankroll(table, money, errors);
    NullView view;
    RandomSlotSource slots(1);
    PokerTable poker({table, bankroll, boxes, errors, sounds, slots}, view);
    for (auto _ : state) {
        poker.DealPokerHand();
        benchmark::DoNotOptimize(table.PokerHand);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = deals of 100 passes");
}
BENCHMARK(BM_DealPokerHand)->Unit(benchmark::kMicrosecond);

// Baseline for the deal: the slot draws alone that one deal makes on
// average (100 passes x about 10.9 draws for ten different cards).
void BM_DrawsOfOneDeal(benchmark::State& state) {
    RandomSlotSource slots(1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < 1090; ++i) sum += slots.NextSlot();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawsOfOneDeal)->Unit(benchmark::kMicrosecond);

}  // namespace
