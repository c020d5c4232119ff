// Kills a process the moment a file is written, or a given number of
// microseconds after: the end-to-end ledger aims it at users.pin's save of a
// stake and at the history's write ahead of it. A shell cannot aim within
// microseconds; this waits on inotify and spins the delay out on the
// monotonic clock.
//
//   e2e_kill_at_write FILE PID DELAY_US TIMEOUT_S
//
// Prints "armed" once the watch is set, so that the caller presses the key
// only then; at the first write of FILE it spins DELAY_US, sends SIGKILL to
// PID and prints "killed SPUN CALL": the microseconds from its wake-up to the
// kill, and those the kill took (a process of many threads is not stopped
// at once).
// DELAY_US is at most 10 000: the spin holds a core at real-time priority.
// Exit status 0 killed; 1 no write within TIMEOUT_S; 3 PID was gone before
// the kill; 2 wrong use or a failed call.

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool Number(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

int Failed(const char* what) {
    std::fprintf(stderr, "e2e_kill_at_write: %s: %s\n", what, std::strerror(errno));
    return 2;
}

// Blocks until the file is written or the time is up.
bool AwaitWrite(int watch, long long timeoutS) {
    const std::int64_t deadline = NowNs() + timeoutS * 1'000'000'000;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const std::int64_t left = deadline - NowNs();
        if (left <= 0) return false;
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left / 1'000'000) + 1) <= 0) continue;
        const ssize_t got = read(watch, buffer, sizeof buffer);
        if (got < 0 && errno != EINTR && errno != EAGAIN) return false;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_MODIFY) return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    long long pid = 0;
    long long delayUs = 0;
    long long timeoutS = 0;
    if (argc != 5 || !Number(argv[2], 1, INT32_MAX, pid) || !Number(argv[3], 0, 10'000, delayUs) ||
        !Number(argv[4], 1, 3600, timeoutS)) {
        std::fprintf(stderr, "usage: e2e_kill_at_write FILE PID DELAY_US TIMEOUT_S\n");
        return 2;
    }
    // Woken ahead of the game on a busy machine, where the rights allow it;
    // without them the wake-up may come later, and "armed" says so.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    const bool realTime = sched_setscheduler(0, SCHED_FIFO, &priority) == 0;

    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) return Failed("inotify_init1");
    if (inotify_add_watch(watch, argv[1], IN_MODIFY) < 0) return Failed(argv[1]);
    std::printf("armed%s\n", realTime ? "" : " (no real-time priority)");
    std::fflush(stdout);

    if (!AwaitWrite(watch, timeoutS)) {
        std::printf("no write\n");
        return 1;
    }
    const std::int64_t woken = NowNs();
    while (NowNs() - woken < delayUs * 1000) {
    }
    const std::int64_t sending = NowNs();
    const bool sent = kill(static_cast<pid_t>(pid), SIGKILL) == 0;
    const std::int64_t sentAt = NowNs();
    if (!sent) {
        std::printf("gone\n");
        return 3;
    }
    std::printf("killed %lld %lld\n", static_cast<long long>((sending - woken) / 1000),
                static_cast<long long>((sentAt - sending) / 1000));
    return 0;
}
