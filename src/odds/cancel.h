#pragma once
// A long count that its owner may stop: it checks the flag now and then and
// throws Cancelled once it is set.

#include <atomic>
#include <stdexcept>

namespace zolvena::odds {

struct Cancelled : std::runtime_error {
    Cancelled() : std::runtime_error("the count was cancelled") {}
};

inline void ThrowIfCancelled(const std::atomic<bool>* cancel) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) throw Cancelled();
}

}  // namespace zolvena::odds
