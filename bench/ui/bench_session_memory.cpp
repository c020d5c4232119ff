// What a session holds in memory after ten hands of poker: the real window
// on the offscreen platform, a new player chosen at the start, then ten deals
// and draws through the window's own button and card clicks, with
// "Подсказки" off and, in a second case, on. The sounds and the random slots
// are the game's own; only the boxes and the player dialog are scripted.
//
// Each session runs in a process of its own (this program, started with
// "session"), with its own home and config folder, so the setting it reads
// and writes is never the user's, and over a private copy of the program
// folder. Reported: VmRSS once the tenth hand is paid and everything started
// aside has finished, and the peak (VmHWM).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording_services.h"
#include "temp_folder.h"
#include "ui/advisor.h"
#include "ui/application.h"
#include "ui/card_image.h"
#include "ui/tform1.h"
#include "ui/tform2.h"

extern char** environ;

namespace {

using namespace zolvena;
namespace fs = std::filesystem;

constexpr int kHands = 10;

double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;  // kB
    return 0;
}

void PumpFor(int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// The child: one session over `folder`, whose settings come from the home it was given.
int Session(int argc, char** argv, const fs::path& folder) {
    ui::Application app(argc, argv);
    testing::RecordingBoxes boxes;
    testing::RecordingErrors errors;
    ui::TForm1Services services;
    services.boxes = &boxes;
    services.errors = &errors;
    services.runDialog = [](QDialog& dialog) {
        auto* form = dynamic_cast<ui::TForm2*>(&dialog);
        if (form == nullptr) throw std::logic_error("a dialog other than the player's");
        form->show();
        form->ComboBox1->setEditText(QStringLiteral("Ann"));
        form->Button1->click();
        return form->result();
    };
    ui::TForm1 window(QString::fromStdString(folder.string()), services);
    window.FormShow();
    window.show();
    PumpFor(200);
    for (int hand = 0; hand < kHands; ++hand) {
        window.Button1->click();  // the deal
        // Give up two cards, a different pair each hand.
        QTest::mouseClick(window.PokerImages[static_cast<std::size_t>(hand % 5)], Qt::LeftButton);
        QTest::mouseClick(window.PokerImages[static_cast<std::size_t>((hand + 2) % 5)], Qt::LeftButton);
        window.Button1->click();  // the draw and the payment
        if (window.State().PokerDrawPending != 0) {
            std::fprintf(stderr, "hand %d did not end\n", hand + 1);
            return 1;
        }
        PumpFor(20);
    }
    // The last row reaches the history a quarter of a second later; the advisor may still be counting.
    PumpFor(10000, [&] { return window.AdvisorOrNull() == nullptr || !window.AdvisorOrNull()->Busy(); });
    PumpFor(500);
    if (!errors.shown.empty() || !boxes.errors.empty()) {
        std::fprintf(stderr, "the session showed an error: %s\n",
                     (errors.shown.empty() ? boxes.errors : errors.shown).front().c_str());
        return 1;
    }
    std::printf("%f %f %d\n", StatusMiB("VmRSS:"), StatusMiB("VmHWM:"), window.AdvisorOrNull() != nullptr ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

std::string self;

struct Measured {
    double rssMiB = 0;
    double hwmMiB = 0;
    bool advisor = false;
};

// A fresh home and program folder for each session.
Measured RunSession(bool hints) {
    testing::TempFolder home;
    const fs::path program = home.Path() / "program";
    const fs::path built{ZOLVENA_APP_DIR};
    fs::create_directories(program);
    fs::copy(built / "cards", program / "cards", fs::copy_options::recursive);
    for (const char* name : {"poker.wav", "hihi.wav", "ooh.wav", "bjack.txt", "vpoker.txt", "zolvena-sound.so"})
        if (fs::exists(built / name)) fs::copy_file(built / name, program / name);
    fs::create_directories(home.Path() / "run");
    fs::permissions(home.Path() / "run", fs::perms::owner_all);
    fs::create_directories(home.Path() / ".config" / "Zolvena");
    std::ofstream(home.Path() / ".config" / "Zolvena" / "Zolvena.conf")
        << "[advisor]\nhints=" << (hints ? "true" : "false") << "\n";

    std::vector<std::string> env = {"HOME=" + home.Path().string(),
                                    "XDG_CONFIG_HOME=" + (home.Path() / ".config").string(),
                                    "XDG_RUNTIME_DIR=" + (home.Path() / "run").string(), "LANG=C.UTF-8",
                                    "QT_QPA_PLATFORM=offscreen"};
    if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
    std::vector<std::string> argv = {self, "session", program.string()};
    std::vector<char*> envp, args;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start the session");
    }
    FILE* from = fdopen(out[0], "r");
    Measured measured;
    int advisor = 0;
    const int read = std::fscanf(from, "%lf %lf %d", &measured.rssMiB, &measured.hwmMiB, &advisor);
    std::fclose(from);
    int status = 0;
    waitpid(pid, &status, 0);
    if (read != 3 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the session failed");
    measured.advisor = advisor != 0;
    if (measured.advisor != hints) throw std::runtime_error("the advisor did not follow the setting");
    return measured;
}

void BM_SessionOfTenPokerHands(benchmark::State& state, bool hints) {
    double rss = 0, hwm = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Measured m = RunSession(hints);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        rss += m.rssMiB;
        hwm += m.hwmMiB;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rss_MiB"] = rss / n;
    state.counters["peak_MiB"] = hwm / n;
    state.SetLabel(hints ? "hints on" : "hints off");
}
BENCHMARK_CAPTURE(BM_SessionOfTenPokerHands, hints_off, false)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SessionOfTenPokerHands, hints_on, true)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "session") == 0) return Session(argc, argv, argv[2]);
    self = fs::read_symlink("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
