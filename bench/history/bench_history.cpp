// The hand history on disk: one row appended (to a new history and to one of
// 100 000 rows), a poker hand's writes with its stake written ahead of
// users.pin against the same without, the statistics of a player who owns
// all 100 000 rows, and the opening of that history with its checks. The
// goals: an append within 2 ms, the statistics within 0.5 s.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "temp_folder.h"

namespace {

using namespace zolvena::history;
using zolvena::testing::TempFolder;

constexpr const char* kPlayer = "Вася";

// The row depends on i alone, so FillHistory can write rows 0 to 99 999 and Appends can go on from
// 100 000 with later times and no overlap. Every third row, from row 0 on, is Black Jack.
HandRecord SampleRow(int i) {
    HandRecord row;
    row.player = kPlayer;
    row.playedAt = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1} + std::chrono::seconds{7 * i};
    row.game = i % 3 == 0 ? Game::BlackJack : Game::Poker;
    row.bet = 50;
    if (row.game == Game::Poker) {
        // The held cards 103 and 132 keep their places in the final hand; the other three are
        // replaced.
        row.dealt = {94, 103, 132, 21, 52};
        row.held = {103, 132};
        row.finalCards = {102, 103, 132, 113, 31};
        row.result = "Jacks or Better";
    } else {
        // The deal has the player's 94 and 62 with the dealer's 71 between them, and the one hit
        // in the actions brings the player's third card, 31.
        row.dealt = {94, 71, 62};
        row.actions = "H,S";
        row.dealerCards = {71, 133, 42};
        row.playerCards = {94, 62, 31};
        row.result = std::string(kWin);
    }
    row.paid = 100;
    row.moneyAfter = 5000 + i;
    row.bestEv = 0.25;
    row.chosenEv = 0.125;
    return row;
}

// Another program's connection, for filling and scanning the file straight.
class Straight {
public:
    explicit Straight(const std::string& path) { sqlite3_open(path.c_str(), &db_); }
    ~Straight() { sqlite3_close(db_); }
    Straight(const Straight&) = delete;
    Straight& operator=(const Straight&) = delete;
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// `rows` rows of one player, written in one transaction for speed, with the
// variety of results and odds a real history has.
void FillHistory(const TempFolder& folder, int rows) {
    { HistoryStore make(folder.WithSlash()); }  // the schema
    Straight db(folder.File(kHistoryFileName));
    db.Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db.Handle(),
                       "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, held, actions, "
                       "final_cards, dealer_cards, player_cards, result, paid, money_after, best_ev, chosen_ev) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
                       -1, &insert, nullptr);
    const std::array<const char*, 6> combinations = {"Nothing", "Jacks or Better", "Two pair",
                                                    "Three of a Kind", "Straight", "Flush"};
    const std::array<std::string_view, 8> outcomes = {kPlayerBlackJack, kDealerBlackJack, kPush, kWin,
                                                     kDealerBust,      kLoss,            kBust, kSurrender};
    std::mt19937 random(1);
    const auto text = [&](int at, std::string_view value) {
        sqlite3_bind_text(insert, at, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    };
    for (int i = 0; i < rows; ++i) {
        const HandRecord row = SampleRow(i);
        const bool poker = row.game == Game::Poker;
        const std::string_view result = poker ? std::string_view(combinations[random() % combinations.size()])
                                              : outcomes[random() % outcomes.size()];
        const double chosen = static_cast<double>(random() % 1000) / 1000.0 - 0.5;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
        text(1, row.player);
        text(2, UtcText(row.playedAt));
        text(3, poker ? "poker" : "blackjack");
        sqlite3_bind_int64(insert, 4, row.bet);
        sqlite3_bind_int(insert, 5, !poker && i % 10 == 1 ? 1 : 0);
        text(6, CardsText(row.dealt));
        if (poker) {
            text(7, CardsText(row.held));
            text(9, CardsText(row.finalCards));
        } else {
            text(8, row.actions);
            text(10, CardsText(row.dealerCards));
            text(11, CardsText(row.playerCards));
        }
        text(12, result);
        sqlite3_bind_int64(insert, 13, static_cast<sqlite3_int64>(random() % 300));
        sqlite3_bind_int64(insert, 14, row.moneyAfter);
        if (i % 7 != 0) sqlite3_bind_double(insert, 15, chosen + 0.01);
        if (i % 5 != 0) sqlite3_bind_double(insert, 16, chosen);
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    db.Exec("COMMIT");
}

// A folder with a history of 100 000 rows, made once for every benchmark that reads it.
const TempFolder& LargeHistory() {
    static const TempFolder folder;
    // The comma expression runs the fill during the initialisation of a static, so only the first
    // call pays for it. The folder must be declared first, since the fill writes into it.
    static const bool filled = (FillHistory(folder, 100'000), true);
    (void)filled;
    return folder;
}

// Each append timed alone, for its median and its 99th percentile.
void Appends(benchmark::State& state, HistoryStore& store, int first) {
    std::vector<double> micros;
    int i = first;
    for (auto _ : state) {
        // The time covers building the sample row as well as the append; storing the measurement
        // comes after the clock is read.
        const auto start = std::chrono::steady_clock::now();
        const bool kept = store.Append(SampleRow(i++));
        const auto took = std::chrono::steady_clock::now() - start;
        micros.push_back(std::chrono::duration<double, std::micro>(took).count());
        if (!kept) state.SkipWithError("a row was not kept");
    }
    std::sort(micros.begin(), micros.end());
    // Without a single timing the indexes below would reach into an empty vector. With 5000
    // timings the median is element 2500 and the 99th percentile element 4950 of the sorted list.
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_AppendToNewHistory(benchmark::State& state) {
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    Appends(state, store, 0);
}
BENCHMARK(BM_AppendToNewHistory)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_AppendToLargeHistory(benchmark::State& state) {
    TempFolder folder;
    // Filled afresh and not taken from LargeHistory, because the appends add rows and
    // BM_Statistics100k expects exactly 100 000 there.
    FillHistory(folder, 100'000);
    HistoryStore store(folder.WithSlash());
    Appends(state, store, 100'000);
}
BENCHMARK(BM_AppendToLargeHistory)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_Statistics100k(benchmark::State& state) {
    HistoryStore store(LargeHistory().WithSlash());
    for (auto _ : state) {
        const auto statistics = store.Statistics(kPlayer);
        // A failed or partial read would look fast, so the row count is checked in each iteration.
        if (!statistics || statistics->Rows() != 100'000) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(statistics);
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_Statistics100k)->Unit(benchmark::kMillisecond);

void BM_OpenLargeHistory(benchmark::State& state) {
    // Fetched before the loop, so that a first call's fill is not timed. Each iteration then times
    // both the opening and the closing of the store.
    const TempFolder& folder = LargeHistory();
    for (auto _ : state) {
        HistoryStore store(folder.WithSlash());
        if (!store.Keeping()) state.SkipWithError(store.Status().technical.c_str());
    }
}
BENCHMARK(BM_OpenLargeHistory)->Unit(benchmark::kMillisecond);

// The same 100 000 rows, their poker holds as decisions.
const TempFolder& LargeHistoryWithDecisions() {
    static const TempFolder folder;
    static const bool filled = [] {
        FillHistory(folder, 100'000);
        // The poker holds as the upgrade derives them: a Black Jack decision
        // needs the cards seen before it, which these rows do not have.
        Straight(folder.File(kHistoryFileName))
            .Exec("INSERT INTO decisions (hand_id, step, player, game, bet, situation, cards, held, best_held, "
                  "chosen_value, best_value, cost) "
                  "SELECT id, 0, player, game, bet, 'poker ' || dealt || ' ' || id, dealt, held, held, "
                  "ifnull(chosen_ev, 0), ifnull(best_ev, 0), (ifnull(best_ev, 0) - ifnull(chosen_ev, 0)) * bet "
                  "FROM hands WHERE game = 'poker'");
        return true;
    }();
    (void)filled;
    return folder;
}

// A poker hand's writes as the table makes them, each hand timed whole: its
// stake written ahead of users.pin, confirmed once saved, and settled; and
// the baseline in the same run, the stake written once and settled.
void HandWrites(benchmark::State& state, bool ahead) {
    TempFolder folder;
    HistoryStore store(folder.WithSlash());
    std::vector<double> micros;
    HistorySink::Key key = 0;
    for (auto _ : state) {
        ++key;
        HandRecord row = SampleRow(3 * static_cast<int>(key) + 1);  // a poker hand, later than the one before
        row.result = std::string(kCutShort);
        row.paid = 0;
        const auto start = std::chrono::steady_clock::now();
        bool kept = true;
        if (ahead) {
            row.unconfirmedFrom = row.moneyAfter + row.bet;
            kept = store.Put(key, row, false) && kept;
            row.unconfirmedFrom.reset();
        }
        kept = store.Put(key, row, false) && kept;
        row.result = "Jacks or Better";
        row.paid = 50;
        kept = store.Put(key, row, true) && kept;
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (!kept) state.SkipWithError("a row was not kept");
    }
    std::sort(micros.begin(), micros.end());
    if (micros.empty()) return;
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
void BM_HandWrittenAhead(benchmark::State& state) { HandWrites(state, true); }
void BM_HandWrittenAfterTheSave(benchmark::State& state) { HandWrites(state, false); }
BENCHMARK(BM_HandWrittenAhead)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_HandWrittenAfterTheSave)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The list of "Разбор ошибок…" at 100 000 decisions, by the index.
void BM_Mistakes100k(benchmark::State& state) {
    HistoryStore store(LargeHistoryWithDecisions().WithSlash());
    for (auto _ : state) {
        const auto mistakes = store.ReadMistakes(kPlayer, 100);
        if (!mistakes || mistakes->size() != 100) state.SkipWithError("not 100 mistakes");
        benchmark::DoNotOptimize(mistakes);
    }
}
BENCHMARK(BM_Mistakes100k)->Unit(benchmark::kMillisecond);

// The baseline: the same top 100 found by reading every decision, no index.
void BM_Mistakes100kWithoutIndex(benchmark::State& state) {
    { HistoryStore open(LargeHistoryWithDecisions().WithSlash()); }
    Straight db(LargeHistoryWithDecisions().File(kHistoryFileName));
    sqlite3_stmt* scan = nullptr;
    sqlite3_prepare_v2(db.Handle(),
                       "SELECT hand_id, cost FROM decisions NOT INDEXED WHERE player = ?1 AND cost >= 0.005 "
                       "ORDER BY cost DESC LIMIT 100",
                       -1, &scan, nullptr);
    sqlite3_bind_text(scan, 1, kPlayer, -1, SQLITE_STATIC);
    for (auto _ : state) {
        sqlite3_reset(scan);
        int n = 0;
        while (sqlite3_step(scan) == SQLITE_ROW) ++n;
        if (n != 100) state.SkipWithError("not 100 rows");
    }
    sqlite3_finalize(scan);
}
BENCHMARK(BM_Mistakes100kWithoutIndex)->Unit(benchmark::kMillisecond);

}  // namespace
