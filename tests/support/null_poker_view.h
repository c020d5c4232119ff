#pragma once
// A poker view with nothing on it: the boxes stay in the row at their own
// size and every call is accepted. Override what a test wants to watch.

#include <string>

#include "poker/poker_view.h"

namespace zolvena::testing {

class NullPokerView : public PokerView {
public:
    void LoadPicture(int, const std::string&) override {}
    int BoxTop(int) const override { return 296; }
    void SetBoxTop(int, int) override {}
    int BoxLeft(int) const override { return 0; }
    int BoxWidth(int) const override { return 80; }
    void SetBoxLeftAndWidth(int, int, int) override {}
    void SetButton1Caption(const std::string&) override {}
    void SetButton1Enabled(bool) override {}
    void SetStatusText(const std::string&) override {}
    void SetPayAmountText(int, const std::string&) override {}
    bool PayNameVisible(int) const override { return true; }
    void SetPayNameVisible(int, bool) override {}
    void Pump() override {}
    void Pause(int) override {}
};

}  // namespace zolvena::testing
