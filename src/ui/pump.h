#pragma once
// How the effects are paced on the real screen: a pump that handles the
// waiting input and puts every change on the screen before it returns, and a
// pause that sleeps to the millisecond. Both stop once the window is closing,
// so a handler still running finishes without pauses or paints.

namespace zolvena::ui {

class TablePump {
public:
    // `closing` is the window's own flag, set by its close event.
    explicit TablePump(const bool& closing);

    void Pump();
    void Pause(int ms);

private:
    const bool& closing_;
};

}  // namespace zolvena::ui
