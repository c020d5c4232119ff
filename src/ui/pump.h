#pragma once
// How the effects are paced on the real screen: a pump that handles the
// waiting input and puts every change on the screen before it returns, and a
// pause that sleeps to the millisecond. Both stop once the window is closing,
// so a handler still running finishes without pauses or paints. A test hands
// in a pause of its own: the effects then run their steps without the time.

#include <functional>

namespace zolvena::ui {

class TablePump {
public:
    // `closing` is the window's own flag, set by its close event.
    explicit TablePump(const bool& closing);

    void Pump();
    void Pause(int ms);
    // Instead of the real sleep; none: the real one again.
    void SetPause(std::function<void(int)> pause) { pause_ = std::move(pause); }

private:
    const bool& closing_;
    std::function<void(int)> pause_;
};

}  // namespace zolvena::ui
