#pragma once
// Runs a piece of a test in a child process without root's powers, so that a
// permission check cannot pass by accident when the suite runs as root.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace zolvena::testing {

struct ChildLimits {
    bool dropRoot = true;
    bool noFileHandleLeft = false;  // every file handle taken before the body runs
};

// Runs `body` in a child; returns what it returned (at most 4 KiB), or "<child failed>".
inline std::string RunInChild(const std::function<std::string()>& body, ChildLimits limits = {}) {
    int fds[2];
    if (pipe(fds) != 0) return "<pipe failed>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (limits.dropRoot && geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        }
        if (limits.noFileHandleLeft) {
            // A small limit, then take what is left of it: whatever the runtime
            // (a sanitizer, say) already holds, the body finds no free handle.
            rlimit limit{64, 64};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(4);
            while (open("/dev/null", O_RDONLY) >= 0) {
            }
        }
        std::string result;
        try {
            result = body();
        } catch (...) {
            result = "<exception>";
        }
        if (write(fds[1], result.data(), result.size()) < 0) _exit(5);
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>";
    return result;
}

}  // namespace zolvena::testing
