// The real window's effects, timed against the pauses the rules give them:
// the shoe fill (260 pauses of 2 ms), one card flight (2 ms per axis set) and
// the deal flicker's 100 passes (no pause at all). Offscreen, window shown.

#include <benchmark/benchmark.h>


#include <QSettings>
#include <chrono>
#include <filesystem>
#include <memory>

#include "blackjack/row_layout.h"
#include "core/pacing.h"
#include "recording_services.h"
#include "temp_folder.h"
#include "ui/application.h"
#include "ui/tform1.h"

namespace {

using namespace zolvena;
using Clock = std::chrono::steady_clock;

struct SilentDocuments final : ui::DocumentOpener {
    void Open(const QString&) override {}
};

// A window over a private copy of the program folder, with no player (so
// money changes save nothing) and stand-ins for every box.
struct Table {
    Table() {
        namespace fs = std::filesystem;
        const fs::path program{ZOLVENA_APP_DIR};
        fs::copy(program / "cards", folder.Path() / "cards", fs::copy_options::recursive);
        ui::TForm1Services services;
        services.boxes = &boxes;
        services.errors = &errors;
        services.sounds = &sounds;
        services.slotSource = &slots;
        services.documents = &documents;
        services.runDialog = [](QDialog&) { return 0; };
        window = std::make_unique<ui::TForm1>(QString::fromStdString(folder.Path().string()), services);
        window->show();
        QCoreApplication::processEvents();
    }
    testing::TempFolder folder;
    testing::RecordingBoxes boxes;
    testing::RecordingErrors errors;
    testing::RecordingSounds sounds;
    RandomSlotSource slots{20240601};
    SilentDocuments documents;
    std::unique_ptr<ui::TForm1> window;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ShoeFill(benchmark::State& state) {
    Table table;
    table.window->BlackJack1->trigger();
    constexpr double kPauses = zolvena::kShoeSize * pacing::kShoeCardPause / 1000.0;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        table.window->BlackJack().ShuffleShoe();
        const double took = Seconds(Clock::now() - start);
        state.SetIterationTime(took);
        total += took;
    }
    state.counters["pause_floor_ms"] = kPauses * 1000;
    state.counters["x_pauses"] = total / (kPauses * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShoeFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The same 260 pauses of the window with nothing else: how far the pause
// alone overshoots, to read the fill's ratio against.
void BM_ShoeFillPausesOnly(benchmark::State& state) {
    Table table;
    constexpr double kPauses = zolvena::kShoeSize * pacing::kShoeCardPause / 1000.0;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int card = 0; card < zolvena::kShoeSize; ++card) table.window->Pacer().Pause(pacing::kShoeCardPause);
        const double took = Seconds(Clock::now() - start);
        state.SetIterationTime(took);
        total += took;
    }
    state.counters["x_pauses"] = total / (kPauses * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ShoeFillPausesOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The first dealer card of a row: the longest flight, 20 steps from the deck.
void BM_CardFlight(benchmark::State& state) {
    Table table;
    table.window->BlackJack1->trigger();
    TableState& s = table.window->State();
    int axisSets = 0;
    for (const FlightStep& step : FlightPath(s.DeckLeft, s.DeckTop, RowCardLeft(1, 1), pacing::kDealerRowTop))
        axisSets += (step.setsLeft ? 1 : 0) + (step.setsTop ? 1 : 0);
    const double pauses = axisSets * pacing::kFlightAxisPause / 1000.0;
    double total = 0;
    for (auto _ : state) {
        table.window->BlackJack().ClearBlackJackTable();
        s.Shoe[1] = 121;
        s.ShoePos = 1;
        const auto start = Clock::now();
        table.window->BlackJack().DealDealerCard();
        const double took = Seconds(Clock::now() - start);
        state.SetIterationTime(took);
        total += took;
    }
    state.counters["pause_floor_ms"] = pauses * 1000;
    state.counters["x_pauses"] = total / (pauses * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CardFlight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// 100 passes, each drawing ten cards, reading five bitmaps and pumping.
void BM_DealFlicker(benchmark::State& state) {
    Table table;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        table.window->Poker().DealPokerHand();
        const double took = Seconds(Clock::now() - start);
        state.SetIterationTime(took);
        total += took;
    }
    state.counters["x_half_second"] = total / (0.5 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DealFlicker)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads the game's setting: from a place of its own, never the user's.
    const zolvena::testing::TempFolder config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config.Path().string()));
    zolvena::ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
