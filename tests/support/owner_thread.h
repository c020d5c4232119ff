#pragma once
// The thread that owns an odds service, in a test: what the service posts
// waits here until the test runs it.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "advice/odds_service.h"

namespace zolvena::testing {

class Owner {
public:
    advice::OddsService::Post Post() {
        return [this](advice::OddsService::Task task) {
            std::lock_guard lock(mutex_);
            posted_.push_back(std::move(task));
            arrived_.notify_all();
        };
    }

    // Runs what comes until `until` holds; false if it never came (a hang, not a slow machine).
    template <class Until>
    bool RunUntil(Until until) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!until()) {
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_until(lock, deadline, [&] { return !posted_.empty(); })) return false;
            advice::OddsService::Task task = std::move(posted_.front());
            posted_.pop_front();
            lock.unlock();
            task();
        }
        return true;
    }

    bool RunUntilAnswered(const advice::OddsClient& client) {
        return RunUntil([&] { return client.Pending() == 0; });
    }

    void RunWhatCame() {
        std::deque<advice::OddsService::Task> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(posted_);
        }
        for (auto& task : tasks) task();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<advice::OddsService::Task> posted_;
};

}  // namespace zolvena::testing
