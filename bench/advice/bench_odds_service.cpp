// The odds service ended in the middle of the whole-game count, as the
// program is when closed while "Шансы игры…" counts: how long the end takes
// (close_ms), by how far the count had gone (the argument, in milliseconds
// after it was asked for: the draw table is built in its first fifth of a
// second, the deals counted after).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "advice/odds_service.h"

namespace {

using namespace zolvena;
using Clock = std::chrono::steady_clock;

// Ends a service `after` its whole-game count was asked for; how long the end took.
double CloseAfter(std::chrono::milliseconds after, int threads) {
    auto service = std::make_unique<advice::OddsService>([](advice::OddsService::Task) {}, threads);
    auto client = std::make_unique<advice::OddsClient>(*service);
    client->Games([](const auto&) {});
    std::this_thread::sleep_for(after);
    const auto start = Clock::now();
    client.reset();
    service.reset();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Close(benchmark::State& state, int threads) {
    double worst = 0;
    for (auto _ : state) {
        const double took = CloseAfter(std::chrono::milliseconds(state.range(0)), threads);
        state.SetIterationTime(took);
        worst = std::max(worst, took);
    }
    state.counters["worst_ms"] = 1000 * worst;
}

void BM_CloseDuringCount(benchmark::State& state) { Close(state, advice::OddsService::DefaultThreads()); }
BENCHMARK(BM_CloseDuringCount)->Arg(5)->Arg(100)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// One thread for everything: a small machine must close promptly too.
void BM_CloseDuringCountOnOneThread(benchmark::State& state) { Close(state, 1); }
BENCHMARK(BM_CloseDuringCountOnOneThread)->Arg(5)->Arg(100)->Arg(300)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
