#pragma once
// The history's retry on the window's event loop: rows the file did not take
// are tried again a second later, while the table goes on.

#include <QTimer>

#include <functional>

#include "history/write_queue.h"

namespace zolvena::ui {

class HistoryRetry final : public history::RetryTimer {
public:
    HistoryRetry() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The call may start the timer again: take it first.
            const std::function<void()> due = std::move(due_);
            due_ = nullptr;
            if (due) due();
        });
    }
    void Start(std::chrono::milliseconds after, std::function<void()> due) override {
        due_ = std::move(due);
        timer_.start(after);
    }
    void Stop() override {
        timer_.stop();
        due_ = nullptr;
    }

private:
    QTimer timer_;
    std::function<void()> due_;
};

}  // namespace zolvena::ui
