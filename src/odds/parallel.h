#pragma once
// The one way the odds spread a count over threads: pieces 0 .. N-1 handed
// out in order to whichever thread is free, each run once. The figures stay
// exact and the same on any number of threads when each piece writes a slot
// of its own and the caller adds the slots up in piece order afterwards.

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

namespace zolvena::odds {

// Every core the machine offers, at least 1: what a count uses unless told.
int DefaultThreads();

struct ParallelOptions {
    std::optional<int> threads = std::nullopt;  // none: DefaultThreads(); below 1 counts as 1
    const std::atomic<bool>* cancel = nullptr;  // looked at before each piece
    // Called on the calling thread as pieces finish, with how many have; the
    // calls only rise, and a loop that runs every piece ends on (pieces, pieces).
    std::function<void(std::size_t done, std::size_t pieces)> progress = nullptr;
};

// Runs piece(i) for each i below `pieces` on up to `threads` threads, the
// calling one among them, and returns once all have run. Once `cancel` is
// set no further piece starts, and if that left any, it throws Cancelled when
// those under way are done. A piece (or the progress) that throws stops the
// loop the same way and its exception comes out of it, the first if several.
void ParallelFor(std::size_t pieces, const std::function<void(std::size_t piece)>& piece,
                 const ParallelOptions& options = {});

}  // namespace zolvena::odds
