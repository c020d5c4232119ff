#pragma once
// Odds engines for the window's odds service that fail: each answer held
// until the test lets it go, then a throw or nothing, as told; or, once told
// so, the exact engines' answers.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "advice/odds_service.h"

namespace zolvena::testing {

class RefusingEngines {
public:
    enum class Fails { kThrows, kNothing };
    explicit RefusingEngines(Fails fails) : fails_(fails) {}
    ~RefusingEngines() { LetGo(); }

    advice::OddsEngines Engines() {
        advice::OddsEngines engines;
        engines.holds = [this](const advice::PokerShown& shown) {
            Wait();
            return exact ? exact_.holds(shown) : Fail<odds::PokerHoldAnalysis>();
        };
        engines.decision = [this](const advice::DecisionCards& cards) {
            Wait();
            return exact ? exact_.decision(cards) : Fail<odds::Decision>();
        };
        return engines;
    }

    // The answers held so far, and all after, go.
    void LetGo() {
        std::lock_guard lock(mutex_);
        going_ = true;
        wake_.notify_all();
    }

    std::atomic<bool> exact{false};

private:
    void Wait() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return going_; });
    }
    template <class T>
    std::optional<T> Fail() const {
        if (fails_ == Fails::kThrows) throw std::runtime_error("the engine failed");
        return std::nullopt;
    }

    const Fails fails_;
    const advice::OddsEngines exact_ = advice::OddsEngines::Exact();
    std::mutex mutex_;
    std::condition_variable wake_;
    bool going_ = false;
};

// Lets the engines' answers go when it ends: declared after the service, so
// that the service's workers are never left waiting when it is ended.
struct LetGoAtEnd {
    RefusingEngines& engines;
    ~LetGoAtEnd() { engines.LetGo(); }
};

}  // namespace zolvena::testing
