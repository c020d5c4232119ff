#pragma once
// The store's retry without an event loop: a test runs it when it likes,
// at once (no real second waited out) or when its time has come.

#include <unistd.h>

#include <chrono>
#include <functional>

#include "history/write_queue.h"

namespace zolvena::testing {

class RetryByHand final : public history::RetryTimer {
public:
    void Start(std::chrono::milliseconds after, std::function<void()> due) override {
        ++starts;
        deadline_ = std::chrono::steady_clock::now() + after;
        due_ = std::move(due);
    }
    void Stop() override { due_ = nullptr; }
    bool Pending() const { return static_cast<bool>(due_); }
    // The retry now, whenever it was asked for.
    bool RunNow() {
        if (!due_) return false;
        auto due = std::move(due_);
        due_ = nullptr;
        due();
        return true;
    }
    // Lets `ms` pass as a program's event loop would, running the retry when it is due.
    void RunFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (due_ && std::chrono::steady_clock::now() >= deadline_) RunNow();
            usleep(5000);
        }
    }
    int starts = 0;

private:
    std::chrono::steady_clock::time_point deadline_{};
    std::function<void()> due_;
};

}  // namespace zolvena::testing
