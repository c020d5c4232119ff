// The Black Jack odds on a full shoe: a set of typical decisions, each
// timed alone and then as a set (median and worst against the 20 ms a
// decision may take), the worst of them also over every hand a hit can
// reach as the baseline, and the whole game off the top.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "odds/blackjack_decision.h"
#include "odds/blackjack_game.h"
#include "odds/blackjack_hands.h"

namespace {

using namespace zolvena::odds;

struct Typical {
    const char* name;
    int dealer;
    std::vector<int> player;
};

// First decisions across the chart, the slow small hands against small
// up cards among them, and hands after hits.
const std::vector<Typical> kTypical{
    {"T6_vs_T", 10, {10, 6}},       {"T2_vs_4", 4, {10, 2}},       {"56_vs_6", 6, {5, 6}},
    {"A7_vs_9", 9, {1, 7}},         {"88_vs_A", 1, {8, 8}},        {"97_vs_7", 7, {9, 7}},
    {"AA_vs_2", 2, {1, 1}},         {"22_vs_2", 2, {2, 2}},        {"32_vs_6", 6, {3, 2}},
    {"TT_vs_6", 6, {10, 10}},       {"A2_vs_5", 5, {1, 2}},        {"75_vs_3", 3, {7, 5}},
    {"64_vs_T", 10, {6, 4}},        {"43_vs_A", 1, {4, 3}},        {"234_vs_5", 5, {2, 3, 4}},
    {"T23_vs_T", 10, {10, 2, 3}},   {"A23_vs_6", 6, {1, 2, 3}},    {"542_vs_9", 9, {5, 4, 2}},
    {"2222_vs_A", 1, {2, 2, 2, 2}}, {"AAA2_vs_4", 4, {1, 1, 1, 2}}};

constexpr double kBudgetMs = 20.0;

void BM_Decision(benchmark::State& state, const Typical& t) {
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseDecision(t.dealer, t.player, Counts{}));
}

// Each decision timed five times, the median kept; then the set's median and worst.
void BM_TypicalDecisionSet(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> times;
        std::printf("\n%-10s %9s  %s\n", "decision", "ms", "best");
        for (const Typical& t : kTypical) {
            std::vector<double> runs;
            Decision d;
            for (int r = 0; r < 5; ++r) {
                const auto start = std::chrono::steady_clock::now();
                d = AnalyseDecision(t.dealer, t.player, Counts{});
                runs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            std::sort(runs.begin(), runs.end());
            times.push_back(runs[runs.size() / 2]);
            std::printf("%-10s %9.3f  %s\n", t.name, times.back(), ActionName(d.best));
        }
        std::sort(times.begin(), times.end());
        const double median = (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
        const double worst = times.back();
        std::printf("median %.3f ms (%.3f of the budget), worst %.3f ms (%.3f of the budget)\n\n", median,
                    median / kBudgetMs, worst, worst / kBudgetMs);
        state.counters["median_ms"] = median;
        state.counters["worst_ms"] = worst;
        state.counters["worst_per_budget"] = worst / kBudgetMs;
    }
}
BENCHMARK(BM_TypicalDecisionSet)->Iterations(1)->Unit(benchmark::kMillisecond);

// The baseline: the same hand with every hand a hit can reach valued,
// as a strategy needs and the best play does not.
void BM_EveryHandBaseline(benchmark::State& state, const Typical& t) {
    for (auto _ : state) {
        HandGraph graph(t.dealer, FullShoe(), HandGraph::Reach::EveryHit);
        Counts unseen = FullShoe();
        --unseen[t.dealer - 1];
        int hard = 0;
        bool ace = false;
        for (const int v : t.player) {
            --unseen[v - 1];
            hard += v;
            ace = ace || v == kAceValue;
        }
        const int start = graph.Add(unseen, hard, ace, true);
        benchmark::DoNotOptimize(graph.HitValue(start, graph.BestValues()));
    }
}

void BM_WholeGame(benchmark::State& state) {
    GameOdds odds;
    for (auto _ : state) odds = AnalyseGame();
    std::printf("\nwhole game: best by the cards %+.12f, best of totals %+.12f, hit below 17 %+.12f\n\n",
                odds.compositionDependent, odds.totalDependent, odds.hitBelow17);
    state.counters["composition_dependent"] = odds.compositionDependent;
    state.counters["total_dependent"] = odds.totalDependent;
    state.counters["hit_below_17"] = odds.hitBelow17;
}
BENCHMARK(BM_WholeGame)->Iterations(3)->Unit(benchmark::kMillisecond);

const int kRegistered = [] {
    for (const Typical& t : kTypical)
        benchmark::RegisterBenchmark((std::string("BM_Decision/") + t.name).c_str(), BM_Decision, t)
            ->Unit(benchmark::kMillisecond);
    for (const char* name : {"AA_vs_2", "22_vs_2"}) {
        const auto it = std::find_if(kTypical.begin(), kTypical.end(),
                                     [&](const Typical& t) { return std::string(t.name) == name; });
        benchmark::RegisterBenchmark((std::string("BM_Decision/") + name + "/every_hand_baseline").c_str(),
                                     BM_EveryHandBaseline, *it)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

}  // namespace
