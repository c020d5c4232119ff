// The game's start to its player dialog against a bare Qt window, timed in
// the same run: each round starts every program of start_child.cpp once, in
// turns, from the spawn to the line it prints once its window is painted,
// and reads its peak resident memory. The goal: the game within 1.25 times
// the bare window and 40 MiB.
//
//   bare              QApplication and a QWidget
//   game              the game as it starts, up to the player dialog
//   game_history      the same, linking the hand history as well
//   game_statistics   the same, linking the statistics window and Qt Charts
//
// The last is what linking the window into the game would cost; it is why
// the window is a module of its own, loaded when first opened.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 4> kKinds = {"bare", "game", "game_history", "game_statistics"};

struct Start {
    double seconds = 0;
    double mib = 0;
};

// The game's program folder, its pictures and sounds; no player file yet, as at a first start.
void CopyProgramFolder(const fs::path& to) {
    const fs::path from{ZOLVENA_APP_DIR};
    fs::copy(from / "cards", to / "cards", fs::copy_options::recursive);
    for (const char* name : {"poker.wav", "hihi.wav", "ooh.wav", "bjack.txt", "vpoker.txt", "zolvena.png"})
        if (fs::exists(from / name)) fs::copy_file(from / name, to / name);
}

class Starter {
public:
    Starter() {
        CopyProgramFolder(folder_.Path());
        fs::create_directory(runtime_.Path() / "run");
        fs::permissions(runtime_.Path() / "run", fs::perms::owner_all);
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "QT_", 3) != 0 && std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0) env_.emplace_back(*e);
        env_.emplace_back("QT_QPA_PLATFORM=offscreen");
        env_.push_back("XDG_RUNTIME_DIR=" + (runtime_.Path() / "run").string());
    }

    Start Run(const std::string& kind) {
        // A fresh player file each time: every start is a first one.
        std::error_code ignored;
        fs::remove(folder_.Path() / "users.pin", ignored);
        const std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / ("start_" + kind)).string();
        std::vector<std::string> args{program, folder_.Path().string()};
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env_) envp.push_back(e.data());
        envp.push_back(nullptr);

        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
        pid_t pid = 0;
        const auto start = Clock::now();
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
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (line.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error(kind + " did not show its window");
        return {seconds, std::strtod(line.c_str(), nullptr) / 1024.0};
    }

private:
    zolvena::testing::TempFolder folder_;
    zolvena::testing::TempFolder runtime_;
    std::vector<std::string> env_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_StartToPlayerDialog(benchmark::State& state) {
    Starter starter;
    std::map<std::string, std::vector<double>> seconds, mib;
    std::size_t round = 0;
    for (auto _ : state) {
        double game = 0;
        try {
            for (std::size_t i = 0; i < kKinds.size(); ++i) {  // each round in another order
                const std::string kind = kKinds[(i + round) % kKinds.size()];
                const Start start = starter.Run(kind);
                seconds[kind].push_back(start.seconds);
                mib[kind].push_back(start.mib);
                if (kind == "game") game = start.seconds;
            }
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
        ++round;
        state.SetIterationTime(game);
    }
    const double bare = Median(seconds["bare"]);
    for (const char* kind : kKinds) {
        const std::string name = kind;
        state.counters[name + "_ms"] = 1000 * Median(seconds[name]);
        state.counters[name + "_MiB"] = Median(mib[name]);
        if (name != "bare") state.counters[name + "_x_bare"] = Median(seconds[name]) / bare;
    }
}
BENCHMARK(BM_StartToPlayerDialog)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
