// From a program's start to its first window on the screen, and its resident
// memory then: the game up to the player dialog against a bare Qt window
// (x_bare) and one with a line of text (x_text), started the same way in the
// same iteration, so the ratios are of one run.
//
//   bench_start [--program NAME=FOLDER ...] [--hints NAME=FOLDER ...] [benchmark options]
//
// Each FOLDER is an installed program folder (cmake --install); NAME labels
// it in the report ("before", "after"). --hints starts it with "Подсказки"
// left ticked. Needs an X server in DISPLAY (bench/ui/start_time.sh makes
// one); each child gets a home of its own, so no user's settings are read.
// Run with "bare" or "text" as the only argument it is that window itself.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// Xlib after Qt: its macros clash with names in Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "temp_folder.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string self;

struct Start {
    double seconds = 0;
    double rssMiB = 0;  // when the first window is mapped
};

double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
    return 0;
}

long WindowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data != nullptr && items == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    return pid;
}

// Starts `argv` with its own home and waits until it maps a window of its own.
Start StartAndWait(const std::vector<std::string>& argv, const fs::path& home) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) throw std::runtime_error(std::string("cannot open the display ") + XDisplayName(nullptr));
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::vector<std::string> env = {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                    "LANG=C.UTF-8", "QT_QPA_PLATFORM=xcb"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "PATH"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp, args;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (std::string& a : argCopy) args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &quiet, nullptr, args.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    posix_spawn_file_actions_destroy(&quiet);

    Start result;
    const auto deadline = start + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        if (XPending(display) == 0) {
            usleep(200);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || WindowPid(display, event.xmap.window) != pid) continue;
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        result.rssMiB = ResidentMiB(pid);
        break;
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (result.seconds == 0) throw std::runtime_error(argv[0] + " mapped no window");
    return result;
}

struct Program {
    std::string name;
    fs::path folder;
    bool hints;
};

void BM_StartToFirstWindow(benchmark::State& state, const Program& program) {
    zolvena::testing::TempFolder home;
    fs::create_directories(home.Path() / "run");
    fs::permissions(home.Path() / "run", fs::perms::owner_all);
    if (program.hints) {
        fs::create_directories(home.Path() / ".config" / "Zolvena");
        std::ofstream(home.Path() / ".config" / "Zolvena" / "Zolvena.conf") << "[advisor]\nhints=true\n";
    }
    double total = 0, bare = 0, text = 0, rss = 0, bareRss = 0;
    for (auto _ : state) {
        const Start b = StartAndWait({self, "bare"}, home.Path());
        const Start t = StartAndWait({self, "text"}, home.Path());
        const Start p = StartAndWait({(program.folder / "zolvena").string()}, home.Path());
        state.SetIterationTime(p.seconds);
        total += p.seconds;
        bare += b.seconds;
        text += t.seconds;
        rss += p.rssMiB;
        bareRss += b.rssMiB;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_bare"] = total / bare;
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["x_text"] = total / text;
    state.counters["text_ms"] = 1000 * text / n;
    state.counters["rss_MiB"] = rss / n;
    state.counters["bare_rss_MiB"] = bareRss / n;
}

// The empty window never loads a font; the one with a line of text shows
// what the fonts alone cost any window that says something.
int BareWindow(int argc, char** argv, bool withText) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(626, 466);
    if (withText) (new QLabel(QStringLiteral("Выбор игрока"), &window))->move(16, 16);
    window.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0) return BareWindow(argc, argv, false);
    if (argc == 2 && std::strcmp(argv[1], "text") == 0) return BareWindow(argc, argv, true);
    self = fs::read_symlink("/proc/self/exe").string();
    static std::vector<Program> programs;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const bool program = std::strcmp(argv[i], "--program") == 0, hints = std::strcmp(argv[i], "--hints") == 0;
        if ((program || hints) && i + 1 < argc) {
            const std::string given = argv[++i];
            const auto eq = given.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "bench_start: NAME=FOLDER, not %s\n", given.c_str());
                return 2;
            }
            programs.push_back({given.substr(0, eq) + (hints ? "_hints" : ""), given.substr(eq + 1), hints});
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (programs.empty()) programs.push_back({"build", ZOLVENA_APP_DIR, false});
    for (const Program& p : programs)
        benchmark::RegisterBenchmark(("BM_StartToFirstWindow/" + p.name).c_str(), BM_StartToFirstWindow, p)
            ->Iterations(15)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
