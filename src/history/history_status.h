#pragma once
// What the history says of itself: whether it keeps what it is given, and why not.

#include <string>

namespace zolvena::history {

struct HistoryStatus {
    bool keeping = false;     // opened for writing, and no row waits
    std::string reason;       // for the player, in Russian; empty while keeping
    std::string technical;    // the database's own error text
    std::string setAsidePath; // where this store moved a damaged file, if it did
    std::string notice;       // for the player, once: what the opening found and did, if anything
};

}  // namespace zolvena::history
