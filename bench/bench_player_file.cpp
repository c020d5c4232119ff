// FindPlayer and SavePlayerMoney on files of 10, 10 000 and 1 000 000 records,
// the sought player last, so every call scans the whole file; ReadPlayerNames
// and a search of its names for the last; and RankTopTen over as many entries.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/player_file.h"
#include "core/top_ten.h"
#include "temp_folder.h"

namespace {

using zolvena::TPlayerFile;
using zolvena::testing::Bytes;
using zolvena::testing::TempFolder;

// Builds all records in memory and writes them at once. Record i is named "player" plus i, so of n
// records the last is "player" plus n - 1, the name the benchmarks put together again to reach the
// far end of the file.
std::string MakeFile(const TempFolder& folder, std::int64_t records) {
    Bytes bytes(static_cast<std::size_t>(records) * zolvena::kRecordSize, 0);
    for (std::int64_t i = 0; i < records; ++i) {
        const std::string name = "player" + std::to_string(i);
        auto* record = bytes.data() + i * static_cast<std::int64_t>(zolvena::kRecordSize);
        // A length byte comes first, then the characters with no terminator. The longest name,
        // "player999999" at 1 000 000 records, has 12 characters and fills bytes 1 to 12, clear of
        // the two bytes set at 24 and 25.
        record[0] = static_cast<std::uint8_t>(name.size());
        std::copy(name.begin(), name.end(), record + 1);
        record[24] = 0x88;
        record[25] = 0x13;
    }
    const std::string path = folder.File("users.pin");
    zolvena::testing::WriteBytes(path, bytes);
    return path;
}

void BM_FindPlayer(benchmark::State& state) {
    TempFolder folder;
    TPlayerFile file(MakeFile(folder, state.range(0)));
    const std::string last = "player" + std::to_string(state.range(0) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(file.FindPlayer(last));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SavePlayerMoney(benchmark::State& state) {
    TempFolder folder;
    TPlayerFile file(MakeFile(folder, state.range(0)));
    const std::string last = "player" + std::to_string(state.range(0) - 1);
    zolvena::TMoney money = 0;
    // The amount grows by one with each call, starting at 1, so no save repeats the amount of the
    // call before.
    for (auto _ : state) file.SavePlayerMoney(last, ++money);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadPlayerNames(benchmark::State& state) {
    TempFolder folder;
    TPlayerFile file(MakeFile(folder, state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(file.ReadPlayerNames());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindInPlayerNames(benchmark::State& state) {
    TempFolder folder;
    // The TPlayerFile is a temporary, gone once this statement ends: the timed loop searches the
    // names alone, and reading them stays outside the time.
    const zolvena::PlayerNames names = TPlayerFile(MakeFile(folder, state.range(0))).ReadPlayerNames();
    const std::string last = "player" + std::to_string(state.range(0) - 1);
    for (auto _ : state) benchmark::DoNotOptimize(names.Find(last));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Amounts scattered over -300..699 and paired, so that ties decide some rows.
std::vector<zolvena::PlayerEntry> MakeEntries(std::int64_t count) {
    std::vector<zolvena::PlayerEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    // Entries 0 and 1 get -300, entries 2 and 3 get 919 - 300 = 619. As 7919 shares no factor with
    // 1000, every 1000 pairs in a row take each amount once, so of 10 000 entries exactly ten hold
    // the highest, 699. At the last of 1 000 000 entries the product passes 3.9 billion, which
    // needs the 64-bit counter.
    for (std::int64_t i = 0; i < count; ++i)
        entries.push_back({"player" + std::to_string(i), static_cast<zolvena::TMoney>((i / 2) * 7919 % 1000 - 300)});
    return entries;
}

void BM_RankTopTen(benchmark::State& state) {
    const std::vector<zolvena::PlayerEntry> entries = MakeEntries(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(zolvena::RankTopTen(entries));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_FindPlayer)->Arg(10)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SavePlayerMoney)->Arg(10)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPlayerNames)->Arg(10)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindInPlayerNames)->Arg(10)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankTopTen)->Arg(10)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
