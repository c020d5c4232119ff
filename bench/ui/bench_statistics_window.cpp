// The statistics window on the offscreen platform over a history of 100 000
// rows of one player (and of 1 000, for the ratio, and of 1 000 000), made as
// the game makes it (its plugin from the build's program folder): from the
// reading of the history to its figures and all three charts painted. The
// goals: within 100 ms at 100 000 rows, within 300 ms at 1 000 000. The
// first window loads the plugin, and Qt Charts with it.
//
// statistics_ms is the store's own reading of the same figures, timed in the
// same run: what the window adds is the difference. The returns under best
// play are counted on other threads once per process: first_best_returns_ms
// is how long after the first window was made they were on it.

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "generated_history.h"
#include "history/history_store.h"
#include "temp_folder.h"
#include "version_one_history.h"
#include "ui/application.h"
#include "ui/statistics_opener.h"
#include "ui/window_odds.h"

namespace {

using namespace zolvena;
using Clock = std::chrono::steady_clock;

// The program's one odds service, for the returns under best play.
zolvena::advice::OddsService& Odds() {
    static zolvena::ui::WindowOdds odds;
    return odds.Service();
}

const std::string kPlayer = "Вася";

// Rows written in one transaction as an older version of the game kept
// them, then opened by the store as the game opens a user's history.
struct GeneratedHistory {
    explicit GeneratedHistory(int rows) {
        testing::HistoryGenerator generator(kPlayer, 20240301);
        testing::WriteVersionOneHistory(folder.File(history::kHistoryFileName), rows, [&] { return generator.Next(); });
        store = std::make_unique<history::HistoryStore>(folder.WithSlash());
        if (!store->Keeping()) throw std::runtime_error(store->Status().technical);
    }
    testing::TempFolder folder;
    std::unique_ptr<history::HistoryStore> store;
};

// Made once per size; cleared before the application goes, the database connections with it.
std::map<int, std::unique_ptr<GeneratedHistory>> histories;

const history::HistoryStore& History(int rows) {
    auto& history = histories[rows];
    if (!history) history = std::make_unique<GeneratedHistory>(rows);
    return *history->store;
}

// Counts the paint events of the window and of each chart's drawing area.
class PaintCounter : public QObject {
public:
    void Watch(QWidget* widget) {
        widget->installEventFilter(this);
        counts_[widget] = 0;
    }
    bool AllPainted() const {
        for (const auto& [widget, count] : counts_)
            if (count == 0) return false;
        return true;
    }
    int Total() const {
        int total = 0;
        for (const auto& [widget, count] : counts_) total += count;
        return total;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++counts_[watched];
        return false;
    }

private:
    std::map<QObject*, int> counts_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Made, shown, and its events handled until everything has been painted and
// a pass of the event loop paints nothing more.
double OpenOnce(const history::HistoryStore& store, bool& bestReturnsWaited, double& firstBestReturns) {
    const auto start = Clock::now();
    const std::unique_ptr<QWidget> made(ui::MakeStatisticsWindow(nullptr, store, Odds(), kPlayer, QStringLiteral(ZOLVENA_APP_DIR)));
    QWidget& window = *made;
    PaintCounter paints;
    paints.Watch(&window);
    for (const char* name : {"moneyChart", "pokerResultsChart", "blackJackResultsChart"})
        if (auto* chart = window.findChild<QAbstractScrollArea*>(QString::fromLatin1(name))) paints.Watch(chart->viewport());
    window.show();
    int before = -1;
    while (!paints.AllPainted() || paints.Total() != before) {
        before = paints.Total();
        QCoreApplication::processEvents();
    }
    const double took = Seconds(Clock::now() - start);

    QLabel* best = window.findChild<QLabel*>(QStringLiteral("poker.bestReturn"));
    if (!bestReturnsWaited && best) {
        bestReturnsWaited = true;
        QElapsedTimer limit;
        limit.start();
        while (best->text() == QStringLiteral("считается…") && limit.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        firstBestReturns = Seconds(Clock::now() - start);
    }
    return took;
}

void BM_StatisticsWindowOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const history::HistoryStore& store = History(rows);
    static bool bestReturnsWaited = false;
    double firstBestReturns = 0, statistics = 0;
    std::vector<double> opens;
    for (auto _ : state) {
        const double open = OpenOnce(store, bestReturnsWaited, firstBestReturns);
        state.SetIterationTime(open);
        opens.push_back(open);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(store.Statistics(kPlayer));
        statistics += Seconds(Clock::now() - start);
    }
    std::sort(opens.begin(), opens.end());
    state.counters["median_ms"] = 1000 * opens[opens.size() / 2];
    state.counters["worst_ms"] = 1000 * opens.back();
    state.counters["statistics_ms"] = 1000 * statistics / static_cast<double>(state.iterations());
    if (firstBestReturns > 0) state.counters["first_best_returns_ms"] = 1000 * firstBestReturns;
}

// 100 000 first: its first window is the process's first, opened while the
// returns under best play are being counted beside it; worst_ms is that one.
BENCHMARK(BM_StatisticsWindowOpen)->Arg(100'000)->Arg(1'000)->Arg(1'000'000)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    histories.clear();
    return 0;
}
