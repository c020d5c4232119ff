// From a program's start to its first window on the screen, and its resident
// memory then: the game up to the player dialog against a bare Qt window
// (x_bare) and one with a line of text (x_text), started the same way in the
// same iteration, so the ratios are of one run: of the time (x_bare,
// x_text), of the resident memory and of the processor time to the one with
// text (rss_x_text, cpu_x_text).
//
// And the next step, BM_EnterToTable: Enter pressed in the player dialog to
// the table painted on the screen (table_ms), then to the hand history open
// (ready_ms), once fresh and once with "Подсказки" left ticked. It runs this
// build's code (start_table, start_child.cpp) over a copy of its program
// folder, a first start each time: no player file and no history yet.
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
#include <algorithm>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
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
    double cpuSeconds = 0;  // user and system, until it is ended just after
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
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    XCloseDisplay(display);
    if (result.seconds == 0) throw std::runtime_error(argv[0] + " mapped no window");
    return result;
}

// A home of its own for each child, "Подсказки" ticked in it when asked.
void MakeHome(const fs::path& home, bool hints) {
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    if (hints) {
        fs::create_directories(home / ".config" / "Zolvena");
        std::ofstream(home / ".config" / "Zolvena" / "Zolvena.conf") << "[advisor]\nhints=true\n";
    }
}

struct Program {
    std::string name;
    fs::path folder;
    bool hints;
};

void BM_StartToFirstWindow(benchmark::State& state, const Program& program) {
    zolvena::testing::TempFolder home;
    MakeHome(home.Path(), program.hints);
    double total = 0, bare = 0, text = 0, rss = 0, bareRss = 0, textRss = 0, cpu = 0, textCpu = 0;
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
        textRss += t.rssMiB;
        cpu += p.cpuSeconds;
        textCpu += t.cpuSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_bare"] = total / bare;
    state.counters["bare_ms"] = 1000 * bare / n;
    state.counters["x_text"] = total / text;
    state.counters["text_ms"] = 1000 * text / n;
    state.counters["rss_MiB"] = rss / n;
    state.counters["bare_rss_MiB"] = bareRss / n;
    state.counters["rss_x_text"] = rss / textRss;
    state.counters["cpu_x_text"] = cpu / textCpu;
}

struct Table {
    double tableMs = 0;
    double readyMs = 0;
    double rssMiB = 0;  // peak, once the history is open
};

// Runs start_table over `folder` and reads the line it prints.
Table EnterToTable(const fs::path& folder, const fs::path& home) {
    const std::string program = (fs::path(self).parent_path() / "start_table").string();
    std::vector<std::string> args{program, folder.string()};
    std::vector<std::string> env = {"HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                    "LANG=C.UTF-8", "QT_QPA_PLATFORM=xcb"};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "PATH"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program);
    }
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long table = 0, ready = 0, rssKiB = 0;
    if (std::sscanf(line.c_str(), "%ld %ld %ld", &table, &ready, &rssKiB) != 3 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        throw std::runtime_error("start_table did not show the table");
    return {table / 1000.0, ready / 1000.0, rssKiB / 1024.0};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_EnterToTable(benchmark::State& state, bool hints) {
    zolvena::testing::TempFolder home, folder;
    MakeHome(home.Path(), hints);
    const fs::path from{ZOLVENA_APP_DIR};
    fs::copy(from / "cards", folder.Path() / "cards", fs::copy_options::recursive);
    for (const char* name : {"poker.wav", "hihi.wav", "ooh.wav", "bjack.txt", "vpoker.txt", "zolvena.png",
                             "zolvena-sound.so", "zolvena-statistics.so"})
        if (fs::exists(from / name)) fs::copy_file(from / name, folder.Path() / name);
    std::vector<double> table, ready, rss;
    for (auto _ : state) {
        std::error_code ignored;
        for (const char* name : {"users.pin", "history.sqlite", "history.sqlite-wal", "history.sqlite-shm"})
            fs::remove(folder.Path() / name, ignored);
        Table t;
        try {
            t = EnterToTable(folder.Path(), home.Path());
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        state.SetIterationTime(t.tableMs / 1000.0);
        table.push_back(t.tableMs);
        ready.push_back(t.readyMs);
        rss.push_back(t.rssMiB);
    }
    state.counters["table_ms"] = Median(table);
    state.counters["ready_ms"] = Median(ready);
    state.counters["rss_MiB"] = Median(rss);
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
    for (const bool hints : {false, true})
        benchmark::RegisterBenchmark(hints ? "BM_EnterToTable/hints" : "BM_EnterToTable", BM_EnterToTable, hints)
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
