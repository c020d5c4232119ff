// The player choice on the real window, offscreen, over player files of 1,
// 10 000 and 1 000 000 records: reading the file, filling and showing the
// dialog; opening its list; End pressed in the list as soon as it is open,
// before its rows are all placed; and a letter typed into the open list.
// Every iteration also does the same over a one-record file in the same
// window, so the ratio to the one-record start is measured in the same run.
//
// Peak RSS is the process's high-water mark (getrusage), so unless a filter
// is given every case runs in a process of its own; bare_window_MiB is that
// mark with nothing but a bare window shown.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/player_file.h"
#include "recording_services.h"
#include "temp_folder.h"
#include "ui/application.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

extern char** environ;

namespace {

using namespace zolvena;
using Clock = std::chrono::steady_clock;

double bareWindowMiB = 0;

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Record i's name: "player i" or "Игрок i", in Windows-1251 and in UTF-8.
std::string NameBytes(long i) {
    return (i % 2 == 0 ? std::string("player ") : std::string("\xC8\xE3\xF0\xEE\xEA ")) + std::to_string(i);
}
std::string NameText(long i) { return (i % 2 == 0 ? "player " : "Игрок ") + std::to_string(i); }

// Half the names Latin, half Cyrillic, written a block at a time: a buffer of
// the whole file would itself raise the peak being measured.
void WritePlayerFile(const std::string& path, long records) {
    constexpr long kBlock = 4096;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> block;
    for (long first = 0; first < records; first += kBlock) {
        block.assign(static_cast<std::size_t>(std::min(kBlock, records - first)) * kRecordSize, 0);
        for (long i = first; i < first + kBlock && i < records; ++i) {
            const std::string name = NameBytes(i);
            char* record = block.data() + (i - first) * static_cast<long>(kRecordSize);
            record[0] = static_cast<char>(name.size());
            std::memcpy(record + 1, name.data(), name.size());
            record[24] = static_cast<char>(0x88);
            record[25] = 0x13;
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

struct SilentDocuments final : ui::DocumentOpener {
    void Open(const QString&) override {}
};

// One window over two folders, one file of a single record and the large
// one; each pass of the choice is timed until the dialog is on the screen,
// optionally its list too, then the file's last name is typed and Enter
// pressed: the edit ends first, and the combo looks the text up in its list.
struct Table {
    explicit Table(long count) : records(count) {
        WritePlayerFile(one.File("users.pin"), 1);
        WritePlayerFile(big.File("users.pin"), records);
        ui::TForm1Services services;
        services.boxes = &boxes;
        services.errors = &errors;
        services.sounds = &sounds;
        services.slotSource = &slots;
        services.documents = &documents;
        services.runDialog = [this](QDialog& dialog) { return Run(dialog); };
        window = std::make_unique<ui::TForm1>(QString::fromStdString(big.Path().string()), services);
        window->show();
        QCoreApplication::processEvents();
    }

    struct Pass {
        double open = 0;   // ChoosePlayer's start to the dialog painted
        double list = 0;   // showPopup to the list painted
        double laidOut = 0;  // showPopup to the last row placed, a batch of rows between events
        double end = 0;      // showPopup to End at once having reached the last row
        double letter = 0;   // a letter typed into the open list, to the search's end
        double enter = 0;  // Enter in the field to the dialog's end
        double whole = 0;  // the whole choice, the dialog released
    };

    enum class List { Closed, Opened, EndAtOnce, Letter };

    Pass Choose(bool large, List list) {
        window->State().SetAppPath((large ? big : one).WithSlash());
        typed_ = NameText(large ? records - 1 : 0);
        list_ = list;
        pass_ = {};
        errors.shown.clear();  // the window's pictures are not there, and need not be
        start_ = Clock::now();
        window->ChoosePlayer();
        pass_.whole = Seconds(Clock::now() - start_);
        if (!errors.shown.empty() || window->State().PlayerName != typed_)
            throw std::runtime_error("the player typed was not chosen");
        return pass_;
    }

    const long records;
    testing::TempFolder one;
    testing::TempFolder big;
    testing::RecordingBoxes boxes;
    testing::RecordingErrors errors;
    testing::RecordingSounds sounds;
    RandomSlotSource slots{20240601};
    SilentDocuments documents;
    std::unique_ptr<ui::TForm1> window;

private:
    int Run(QDialog& dialog) {
        auto& form = dynamic_cast<ui::TForm2&>(dialog);
        form.show();
        QCoreApplication::processEvents();
        form.repaint();
        pass_.open = Seconds(Clock::now() - start_);
        if (list_ != List::Closed) {
            const auto listStart = Clock::now();
            form.ComboBox1->showPopup();
            QCoreApplication::processEvents();
            QAbstractItemView* view = form.ComboBox1->view();
            view->window()->repaint();
            pass_.list = Seconds(Clock::now() - listStart);
            const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
            if (list_ == List::EndAtOnce) {
                // Before the rows are all placed: the key waits for them.
                QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
                QCoreApplication::sendEvent(view, &end);
                pass_.end = Seconds(Clock::now() - listStart);
                if (view->currentIndex() != last) throw std::runtime_error("End did not reach the last name");
            }
            while (!view->visualRect(last).isValid()) QCoreApplication::processEvents();
            pass_.laidOut = Seconds(Clock::now() - listStart);
            if (list_ == List::Letter) {
                // A letter no name begins with: the search goes through every name.
                const auto letterStart = Clock::now();
                QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
                QCoreApplication::sendEvent(view, &letter);
                pass_.letter = Seconds(Clock::now() - letterStart);
            }
            form.ComboBox1->hidePopup();
        }
        form.ComboBox1->setEditText(QString::fromStdString(typed_));
        const auto enterStart = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(form.ComboBox1->lineEdit(), &press);
        QCoreApplication::sendEvent(form.ComboBox1->lineEdit(), &release);
        pass_.enter = Seconds(Clock::now() - enterStart);
        return form.result();
    }

    std::string typed_;
    List list_ = List::Closed;
    Pass pass_;
    Clock::time_point start_;
};

void Report(benchmark::State& state, double measured, double oneRecord) {
    state.counters["x_one_record"] = measured / oneRecord;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    state.counters["bare_window_MiB"] = bareWindowMiB;
}

void BM_PlayerDialogOpen(benchmark::State& state) {
    Table table(state.range(0));
    double open = 0, oneOpen = 0, enter = 0, whole = 0;
    for (auto _ : state) {
        const Table::Pass pass = table.Choose(true, Table::List::Closed);
        oneOpen += table.Choose(false, Table::List::Closed).open;
        state.SetIterationTime(pass.open);
        open += pass.open;
        enter += pass.enter;
        whole += pass.whole;
    }
    Report(state, open, oneOpen);
    const auto perPass = [&](double total) { return 1000 * total / static_cast<double>(state.iterations()); };
    state.counters["enter_ms"] = perPass(enter);
    state.counters["whole_ms"] = perPass(whole);
}

void BM_PlayerDialogList(benchmark::State& state) {
    Table table(state.range(0));
    double list = 0, oneList = 0, laidOut = 0;
    for (auto _ : state) {
        const Table::Pass pass = table.Choose(true, Table::List::Opened);
        oneList += table.Choose(false, Table::List::Opened).list;
        state.SetIterationTime(pass.list);
        list += pass.list;
        laidOut += pass.laidOut;
    }
    Report(state, list, oneList);
    state.counters["laid_out_ms"] = 1000 * laidOut / static_cast<double>(state.iterations());
}

void BM_PlayerDialogListEnd(benchmark::State& state) {
    Table table(state.range(0));
    double end = 0, oneEnd = 0;
    for (auto _ : state) {
        const Table::Pass pass = table.Choose(true, Table::List::EndAtOnce);
        oneEnd += table.Choose(false, Table::List::EndAtOnce).end;
        state.SetIterationTime(pass.end);
        end += pass.end;
    }
    Report(state, end, oneEnd);
}

void BM_PlayerDialogListLetter(benchmark::State& state) {
    Table table(state.range(0));
    double letter = 0, oneLetter = 0;
    for (auto _ : state) {
        const Table::Pass pass = table.Choose(true, Table::List::Letter);
        oneLetter += table.Choose(false, Table::List::Letter).letter;
        state.SetIterationTime(pass.letter);
        letter += pass.letter;
    }
    Report(state, letter, oneLetter);
}

BENCHMARK(BM_PlayerDialogOpen)->Arg(1)->Arg(10'000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogOpen)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogList)->Arg(1)->Arg(10'000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogList)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogListEnd)->Arg(1)->Arg(10'000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogListEnd)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogListLetter)->Arg(1)->Arg(10'000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerDialogListLetter)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

bool HasFilter(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0 || std::strncmp(argv[i], "--benchmark_list", 16) == 0)
            return true;
    return false;
}

int RunChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Runs this program once for each case, passing the other arguments on.
int RunEachCaseAlone(int argc, char** argv) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> names;
    {
        const std::string list = "'" + self + "' --benchmark_list_tests=true";
        FILE* pipe = popen(list.c_str(), "r");
        if (pipe == nullptr) return 1;
        char line[512];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::string name(line);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            if (!name.empty()) names.push_back(name);
        }
        if (pclose(pipe) != 0) return 1;
    }
    int result = 0;
    for (const std::string& name : names) {
        std::vector<std::string> args{self, "--benchmark_filter=^" + name + "$"};
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        if (RunChild(args) != 0) result = 1;
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasFilter(argc, argv)) return RunEachCaseAlone(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads the game's setting: from a place of its own, never the user's.
    const zolvena::testing::TempFolder config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(config.Path().string()));
    zolvena::ui::Application app(argc, argv);
    {
        QWidget bare;
        bare.show();
        QCoreApplication::processEvents();
        bareWindowMiB = PeakRssMiB();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
