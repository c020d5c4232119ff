#include "history/set_aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "history/hand_record.h"

namespace zolvena::history {

namespace {

constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
constexpr int kMostCandidates = 1000;

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// rename() that fails with EEXIST instead of replacing the target.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a new link fails on an existing name too.
    if (link(from.c_str(), to.c_str()) != 0) return -1;
    return unlink(from.c_str());
}

// "2024-03-01T17:05:09Z" without the separators a file name is better without.
std::string CompactUtc(std::chrono::sys_seconds now) {
    std::string text;
    for (const char c : UtcText(now))
        if (c != '-' && c != ':') text += c;
    return text;
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {info.st_dev, info.st_ino, true};
}

SetAsideResult SetAside(const std::string& path, const FileIdentity& expected, std::chrono::sys_seconds now) {
    if (!expected.exists || IdentityOf(path) != expected) return {SetAsideResult::Kind::Replaced, {}, {}};
    const std::string base = path + ".damaged-" + CompactUtc(now);
    for (int n = 1; n <= kMostCandidates; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool free = !Exists(candidate);
        for (const char* companion : kCompanions) free = free && !Exists(candidate + companion);
        if (!free) continue;
        if (RenameNoReplace(path, candidate) != 0) {
            if (errno == EEXIST) continue;  // taken in the meantime
            return {SetAsideResult::Kind::Failed, {}, std::strerror(errno)};
        }
        for (const char* companion : kCompanions) {
            const std::string from = path + companion;
            if (!Exists(from)) continue;
            // Left behind, a journal would be played into the fresh file.
            if (RenameNoReplace(from, candidate + companion) != 0)
                return {SetAsideResult::Kind::Failed, candidate, std::strerror(errno)};
        }
        return {SetAsideResult::Kind::Moved, candidate, {}};
    }
    return {SetAsideResult::Kind::Failed, {}, "no free name"};
}

}  // namespace zolvena::history
