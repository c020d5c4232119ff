#include "pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <thread>
#include <sys/prctl.h>

namespace zolvena::ui {

TablePump::TablePump(const bool& closing) : closing_(closing) {
    // The effects pace themselves with many 2 ms pauses: the kernel's default
    // 50 us of slack on each would add up.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

void TablePump::Pump() {
    if (closing_) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (closing_) return;
    // What that pass changed has only asked to be painted: a shown child posts
    // its repaint while the pass runs, after the pass took its events. Paint
    // it now, or the pause after this pump keeps it off the screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void TablePump::Pause(int ms) {
    if (closing_) return;
    if (pause_) return pause_(ms);
    // A plain sleep wakes late by a fraction of a millisecond, which matters
    // for pauses of 2 ms: sleep most of it, then wait out the rest.
    using Clock = std::chrono::steady_clock;
    constexpr auto kWakeUpMargin = std::chrono::microseconds(400);
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    if (const auto sleep = deadline - Clock::now() - kWakeUpMargin; sleep > Clock::duration::zero())
        std::this_thread::sleep_for(sleep);
    while (Clock::now() < deadline) {
    }
}

}  // namespace zolvena::ui
