// The poker odds engine: the classifier against EvaluatePokerHand on the same
// shuffled hands (their ratio as the counter times_as_fast), the draw table,
// all 32 holds of one hand (median and 99th percentile over 10 000 random
// hands), the same in a fresh process pinned to one core (the first hand
// with everything it builds, and the peak memory after ten hands), and the
// whole game on one thread and on every core.
//
// Run as `bench_poker_odds --value-hands N SEED` it is that fresh process:
// it values N random hands on one core and prints what it measured.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>
#include <string>
#include <random>
#include <vector>

#include "odds/parallel.h"
#include "odds/poker_classify.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"
#include "poker/evaluate.h"

namespace {

using namespace zolvena;
using namespace zolvena::odds;

// Five different cards at random, in random order, hand after hand.
std::vector<std::array<TCardCode, 5>> ShuffledHands(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::array<TCardCode, 52> deck{};
    for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = CardAtIndex(i);
    std::vector<std::array<TCardCode, 5>> hands(count);
    for (auto& hand : hands) {
        for (std::size_t i = 0; i < 5; ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, 51);
            std::swap(deck[i], deck[pick(random)]);
            hand[i] = deck[i];
        }
    }
    return hands;
}

const std::vector<std::array<TCardCode, 5>>& BenchHands() {
    static const auto hands = ShuffledHands(1 << 20, 20240601);
    return hands;
}

void BM_ClassifyShuffledHands(benchmark::State& state) {
    const auto& hands = BenchHands();
    const PokerClassifier& classifier = PokerClassifier::Instance();
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& hand : hands) sum += static_cast<unsigned>(classifier.Classify(hand));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
    state.SetLabel("items = hands");
}
BENCHMARK(BM_ClassifyShuffledHands)->Unit(benchmark::kMillisecond);

// The baseline: the table's own evaluation on the same hands.
void BM_EvaluateShuffledHands(benchmark::State& state) {
    const auto& hands = BenchHands();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (const auto& hand : hands) sum += EvaluatePokerHand(hand).size();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
    state.SetLabel("items = hands");
}
BENCHMARK(BM_EvaluateShuffledHands)->Unit(benchmark::kMillisecond);

// Both on the same hands in turn within each iteration, so the ratio comes
// from one stretch of the machine's time.
void BM_ClassifierOverEvaluation(benchmark::State& state) {
    const auto& hands = BenchHands();
    const PokerClassifier& classifier = PokerClassifier::Instance();
    std::chrono::duration<double> classifying{0};
    std::chrono::duration<double> evaluating{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        unsigned named = 0;
        for (const auto& hand : hands) named += static_cast<unsigned>(classifier.Classify(hand));
        benchmark::DoNotOptimize(named);
        const auto middle = std::chrono::steady_clock::now();
        std::size_t letters = 0;
        for (const auto& hand : hands) letters += EvaluatePokerHand(hand).size();
        benchmark::DoNotOptimize(letters);
        const auto end = std::chrono::steady_clock::now();
        classifying += middle - start;
        evaluating += end - middle;
    }
    const double handsDone = static_cast<double>(state.iterations()) * static_cast<double>(hands.size());
    state.counters["classifier_M_per_s"] = handsDone / classifying.count() / 1e6;
    state.counters["evaluate_M_per_s"] = handsDone / evaluating.count() / 1e6;
    state.counters["times_as_fast"] = evaluating.count() / classifying.count();
}
BENCHMARK(BM_ClassifierOverEvaluation)->Unit(benchmark::kMillisecond);

void BM_BuildDrawTable(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const PokerDrawTable table(PokerDeck::Full(), threads);
        benchmark::DoNotOptimize(&table);
    }
    state.SetLabel(std::to_string(threads) + (threads == 1 ? " thread" : " threads"));
}
BENCHMARK(BM_BuildDrawTable)->Arg(1)->Arg(DefaultThreads())->Unit(benchmark::kMillisecond)->UseRealTime();

// Each hand timed on its own, after one hand valued beforehand.
void BM_AllHoldsOfOneHand(benchmark::State& state) {
    const auto hands = ShuffledHands(10000, 7);
    benchmark::DoNotOptimize(AnalysePokerHolds(hands.front()).holds[0].payout);
    std::vector<double> micros;
    micros.reserve(hands.size());
    for (auto _ : state) {
        micros.clear();
        for (const auto& hand : hands) {
            const auto start = std::chrono::steady_clock::now();
            const PokerHoldAnalysis analysis = AnalysePokerHolds(hand);
            benchmark::DoNotOptimize(analysis.holds[0].payout);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["max_us"] = micros.back();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
    state.SetLabel("items = hands of 32 holds");
}
BENCHMARK(BM_AllHoldsOfOneHand)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string self;

double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;  // kB
    return 0;
}

// The fresh process: the first hand pays for whatever the engine builds on
// first use; one core, as a machine busy with other work may give it.
int ValueHands(int count, std::uint64_t seed) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &mask)) ++first;
        CPU_ZERO(&mask);
        CPU_SET(first, &mask);
        sched_setaffinity(0, sizeof mask, &mask);
    }
    const auto hands = ShuffledHands(static_cast<std::size_t>(count), seed);
    const double before = StatusMiB("VmHWM:");
    double first = 0, restMax = 0;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        const PokerHoldAnalysis analysis = AnalysePokerHolds(hands[i]);
        benchmark::DoNotOptimize(analysis.holds[0].payout);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (i == 0) first = us;
        else restMax = std::max(restMax, us);
    }
    std::printf("%f %f %f %f %f\n", first, restMax, before, StatusMiB("VmHWM:"), StatusMiB("VmRSS:"));
    return 0;
}

struct FreshRun {
    double firstUs = 0, restMaxUs = 0, startHwmMiB = 0, hwmMiB = 0, rssMiB = 0;
};

FreshRun RunFresh(int count, std::uint64_t seed) {
    const std::string command = self + " --value-hands " + std::to_string(count) + " " + std::to_string(seed);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) throw std::runtime_error("cannot start " + command);
    FreshRun run;
    const int read = std::fscanf(child, "%lf %lf %lf %lf %lf", &run.firstUs, &run.restMaxUs, &run.startHwmMiB, &run.hwmMiB,
                                 &run.rssMiB);
    if (pclose(child) != 0 || read != 5) throw std::runtime_error(command + " failed");
    return run;
}

double Percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(percent) / 100)];
}

// Ten hands in each fresh process, as a session's first ten deals.
void BM_FirstHandsInAFreshProcess(benchmark::State& state) {
    std::vector<double> first, rest, hwm, growth;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const FreshRun run = RunFresh(10, seed++);
        state.SetIterationTime(run.firstUs / 1e6);
        first.push_back(run.firstUs);
        rest.push_back(run.restMaxUs);
        hwm.push_back(run.hwmMiB);
        growth.push_back(run.hwmMiB - run.startHwmMiB);
    }
    state.counters["first_median_us"] = Percentile(first, 50);
    state.counters["first_p99_us"] = Percentile(first, 99);
    state.counters["next_nine_max_us"] = Percentile(rest, 50);
    state.counters["peak_rss_MiB"] = Percentile(hwm, 100);
    state.counters["peak_growth_MiB"] = Percentile(growth, 100);
    state.SetLabel("one core; time = the first hand");
}
BENCHMARK(BM_FirstHandsInAFreshProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

// As the tool counts it: its own draw table, then every deal.
void BM_WholeGame(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const PokerDrawTable table(PokerDeck::Full(), threads);
        const PokerGameResult game = PlayWholePokerGame(table, threads);
        benchmark::DoNotOptimize(game.bestReturn);
    }
    state.SetLabel(std::to_string(threads) + (threads == 1 ? " thread" : " threads"));
}
BENCHMARK(BM_WholeGame)->Arg(1)->Arg(DefaultThreads())->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--value-hands") == 0)
        return ValueHands(std::stoi(argv[2]), std::stoull(argv[3]));
    self = std::filesystem::read_symlink("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
