// The hand history on disk: one row appended (to a new history and to one of
// 100 000 rows), the statistics of a player who owns all 100 000 rows, and
// the opening of that history with its check. The goals: an append within
// 2 ms, the statistics within 0.5 s.

#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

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

// `rows` rows of one player, written in one transaction for speed, with the
// variety of results and odds a real history has.
void FillHistory(const TempFolder& folder, int rows) {
    { HistoryStore make(folder.WithSlash()); }  // the schema
    {
        // A named connection leaves Qt's default one alone. The inner block ends the life of both
        // the query and this handle before removeDatabase below, which Qt requires: a connection
        // still in use there gives a warning and broken queries.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
        db.setDatabaseName(QString::fromStdString(folder.File(kHistoryFileName)));
        db.open();
        db.transaction();
        QSqlQuery insert(db);
        // Prepared once and run for each row. The 17 placeholders are filled by position, so the
        // list of values in the loop must keep the order of these columns.
        insert.prepare(
            "INSERT INTO hands (player, played_at, game, bet, doubled, surrendered, dealt, held, actions, "
            "final_cards, dealer_cards, player_cards, result, paid, money_after, best_ev, chosen_ev) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const std::array<const char*, 6> combinations = {"Nothing", "Jacks or Better", "Two pair",
                                                        "Three of a Kind", "Straight", "Flush"};
        const std::array<std::string_view, 8> outcomes = {kPlayerBlackJack, kDealerBlackJack, kPush, kWin,
                                                         kDealerBust,      kLoss,            kBust, kSurrender};
        // The fixed seed, with plain remainders instead of library distributions, gives the same
        // rows on every run and platform.
        std::mt19937 random(1);
        for (int i = 0; i < rows; ++i) {
            const HandRecord row = SampleRow(i);
            const bool poker = row.game == Game::Poker;
            // One draw picks the result from the list of the row's own game. The outcomes are
            // passed on by data() alone, without a length, so each view must end at a terminating
            // zero.
            const QString result = poker ? combinations[random() % combinations.size()]
                                         : QString::fromUtf8(outcomes[random() % outcomes.size()].data());
            // Runs from -0.5 to 0.499 in steps of 0.001: a draw ending in 750 gives 0.25, and the
            // best value bound below is then 0.26.
            const double chosen = static_cast<double>(random() % 1000) / 1000.0 - 0.5;
            const QVariant none;
            // A null QVariant is stored as NULL, here in the columns of the other game and in some
            // of the odds: every seventh row lacks the best value, every fifth the chosen one, row
            // 35 both. The doubled flag needs a Black Jack row with i ending in 1, so it falls on
            // rows 21, 51, 81 and so on.
            for (const QVariant& value : {
                     QVariant(QString::fromStdString(row.player)), QVariant(QString::fromStdString(UtcText(row.playedAt))),
                     QVariant(poker ? "poker" : "blackjack"), QVariant(qlonglong{row.bet}),
                     QVariant(!poker && i % 10 == 1 ? 1 : 0), QVariant(0), QVariant(QString::fromStdString(CardsText(row.dealt))),
                     poker ? QVariant(QString::fromStdString(CardsText(row.held))) : none,
                     poker ? none : QVariant(QString::fromStdString(row.actions)),
                     poker ? QVariant(QString::fromStdString(CardsText(row.finalCards))) : none,
                     poker ? none : QVariant(QString::fromStdString(CardsText(row.dealerCards))),
                     poker ? none : QVariant(QString::fromStdString(CardsText(row.playerCards))), QVariant(result),
                     QVariant(qlonglong(random() % 300)), QVariant(qlonglong{row.moneyAfter}),
                     i % 7 == 0 ? none : QVariant(chosen + 0.01), i % 5 == 0 ? none : QVariant(chosen)})
                insert.addBindValue(value);
            insert.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-fill");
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

// The same 100 000 rows, each with one decision as version 3 keeps them:
// the poker holds as the upgrade derives them, one move per Black Jack game.
const TempFolder& LargeHistoryWithDecisions() {
    // A folder of its own, so the history that LargeHistory shares gets no decisions from here.
    static const TempFolder folder;
    static const bool filled = [] {
        FillHistory(folder, 100'000);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-decisions");
        db.setDatabaseName(QString::fromStdString(folder.File(kHistoryFileName)));
        db.open();
        // A single statement derives one decision from each hand. A row with both odds costs (best
        // - chosen) * bet = 0.01 * 50 = 0.5. A missing value counts as 0, so costs spread to both
        // sides: chosen -0.4 with no best gives 20, chosen 0.4 gives -20. The hand's id at the end
        // of the situation keeps the situations apart.
        QSqlQuery(db).exec(
            "INSERT INTO decisions (hand_id, step, player, game, bet, situation, cards, held, best_held, dealer, seen, "
            "shoe, double_allowed, move, best_move, chosen_value, best_value, cost) "
            "SELECT id, 0, player, game, bet, game || ' ' || dealt || ' ' || id, dealt, held, held, "
            "CASE game WHEN 'poker' THEN NULL ELSE 71 END, CASE game WHEN 'poker' THEN NULL ELSE '0 0 0 0 0 0 0 0 0 0' END, "
            "CASE game WHEN 'poker' THEN NULL ELSE '20 20 20 20 20 20 20 20 20 80' END, "
            "CASE game WHEN 'poker' THEN NULL ELSE 1 END, CASE game WHEN 'poker' THEN NULL ELSE 'H' END, "
            "CASE game WHEN 'poker' THEN NULL ELSE 'S' END, ifnull(chosen_ev, 0), ifnull(best_ev, 0), "
            "(ifnull(best_ev, 0) - ifnull(chosen_ev, 0)) * bet FROM hands");
        db.close();
        // Here the handle lives in the same scope as the removal, so it is emptied first to let go
        // of the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench-decisions");
        return true;
    }();
    (void)filled;
    return folder;
}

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
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-scan");
    db.setDatabaseName(QString::fromStdString(LargeHistoryWithDecisions().File(kHistoryFileName)));
    db.open();
    for (auto _ : state) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // NOT INDEXED forbids SQLite an index on the table, so it has to scan and sort. The query
        // is prepared anew in each iteration, and that is part of the time.
        query.prepare("SELECT hand_id, cost FROM decisions NOT INDEXED WHERE player = ? AND cost >= 0.005 "
                      "ORDER BY cost DESC LIMIT 100");
        query.addBindValue(QString::fromStdString(kPlayer));
        query.exec();
        int n = 0;
        while (query.next()) ++n;
        // Reading the rows to the end is part of the work timed, and the count shows that the scan
        // really found a full list.
        if (n != 100) state.SkipWithError("not 100 rows");
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench-scan");
}
BENCHMARK(BM_Mistakes100kWithoutIndex)->Unit(benchmark::kMillisecond);

}  // namespace
