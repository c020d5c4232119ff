/*
 * Threads claim piece indices from a shared atomic counter, the caller working beside its helpers.
 * Counts and outcomes change under one mutex, and helpers wake the caller through the condition
 * variable, because progress is reported from the calling thread alone. A failure or a seen cancel
 * raises `stop`, which ends each thread at its next claim. Once the helpers are joined, the
 * outcome is thrown or the call returns.
 */
#include "parallel.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "odds/cancel.h"

namespace zolvena::odds {

// hardware_concurrency() may give 0 when the number is unknown.
int DefaultThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void ParallelFor(std::size_t pieces, const std::function<void(std::size_t)>& piece, const ParallelOptions& options) {
    const auto threads = static_cast<std::size_t>(std::max(1, options.threads.value_or(DefaultThreads())));
    // The caller is one of the threads, so 8 threads with 3 pieces start 2 helpers; counting no
    // pieces as one keeps the unsigned subtraction from wrapping.
    const std::size_t helpers = std::min(threads, std::max<std::size_t>(pieces, 1)) - 1;

    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    // Under the mutex:
    std::size_t done = 0;
    std::size_t reported = 0;
    std::size_t helpersLeft = helpers;
    bool cancelled = false;
    std::exception_ptr failure;

    const auto fail = [&] {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
    };
    // The progress is called unlocked, so that the helpers go on meanwhile.
    const auto report = [&](std::unique_lock<std::mutex>& lock) {
        if (!options.progress || done == reported) return;
        reported = done;
        lock.unlock();
        options.progress(reported, pieces);
        lock.lock();
    };
    const auto work = [&](bool caller) {
        for (std::size_t i = next++; i < pieces; i = next++) {
            if (stop) return;
            if (options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed)) {
                std::lock_guard lock(mutex);
                cancelled = true;
                stop = true;
                return;
            }
            try {
                piece(i);
            } catch (...) {
                fail();
            }
            std::unique_lock lock(mutex);
            ++done;
            if (caller) report(lock);
            else changed.notify_one();
        }
    };

    {
        // After the state above, so that the helpers are joined before it goes.
        std::vector<std::jthread> pool;
        for (std::size_t h = 0; h < helpers; ++h)
            pool.emplace_back([&] {
                work(false);
                std::lock_guard lock(mutex);
                --helpersLeft;
                changed.notify_one();
            });
        try {
            work(true);
            std::unique_lock lock(mutex);
            // A wake-up without news is harmless: report() skips an unchanged count and the loop
            // tests helpersLeft again.
            while (helpersLeft > 0) {
                changed.wait(lock);
                report(lock);
            }
            // Pieces finished while the last progress call ran unlocked are told here.
            report(lock);
        } catch (...) {
            fail();
        }
    }
    if (failure) std::rethrow_exception(failure);
    if (cancelled) throw Cancelled();
}

}  // namespace zolvena::odds
