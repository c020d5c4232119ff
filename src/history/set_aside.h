#pragma once
// Moving a damaged history out of the way without losing a byte of it, or of
// any earlier one moved the same way.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace zolvena::history {

// Which file a path named when it was looked at, so that a file another copy
// of the game has already moved (and replaced) is not moved in its stead.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
FileIdentity IdentityOf(const std::string& path);

struct SetAsideResult {
    enum class Kind {
        Moved,     // newPath holds the file now
        Replaced,  // the path no longer names the file looked at: nothing moved
        Failed,    // error says why
    };
    Kind kind = Kind::Failed;
    std::string newPath;
    std::string error;
};

// Renames `path` and its companions (-wal, -shm, -journal) to
// path + ".damaged-20240301T170509Z", or with "-2", "-3", … after it when a
// file of that name or of one of its companions is there already. A rename
// never replaces a file; `path` is moved only while it is still `expected`.
SetAsideResult SetAside(const std::string& path, const FileIdentity& expected, std::chrono::sys_seconds now);

}  // namespace zolvena::history
