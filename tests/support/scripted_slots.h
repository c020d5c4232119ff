#pragma once
// A slot source that hands out a script of slot numbers, then falls back to a
// seeded generator (or fails the test when strict).

#include <deque>
#include <initializer_list>
#include <stdexcept>

#include "core/random_slots.h"

namespace zolvena::testing {

class ScriptedSlots final : public SlotSource {
public:
    // Strict: running out of the script fails the test instead of falling back.
    enum class Mode { Fallback, Strict };

    ScriptedSlots() = default;
    explicit ScriptedSlots(std::initializer_list<int> slots, Mode mode = Mode::Fallback)
        : script_(slots), strict_(mode == Mode::Strict) {}

    void Push(int slot) { script_.push_back(slot); }
    template <class Range>
    void PushAll(const Range& slots) {
        for (int s : slots) script_.push_back(s);
    }
    std::size_t Left() const { return script_.size(); }
    int Drawn() const { return drawn_; }

    int NextSlot() override {
        ++drawn_;
        if (script_.empty()) {
            if (strict_) throw std::logic_error("the slot script ran out");
            return fallback_.NextSlot();
        }
        const int slot = script_.front();
        script_.pop_front();
        return slot;
    }

private:
    std::deque<int> script_;
    bool strict_ = false;
    int drawn_ = 0;
    RandomSlotSource fallback_{12345};
};

// The base-deck slot of a code: the inverse of FillBaseDeck.
constexpr int SlotOf(int code) { return 4 * (code / 10 - 1) + code % 10; }

}  // namespace zolvena::testing
