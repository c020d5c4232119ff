#pragma once
// A poker view that keeps the widgets' state in plain members, logs what the
// table does to them, and lets a test inject input at every pump.

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/services.h"
#include "poker/poker_view.h"

namespace zolvena::testing {

class FakePokerView final : public PokerView {
public:
    static constexpr std::array<int, 6> kDesignLeft = {0, 80, 176, 272, 368, 464};

    struct Box {
        int top = 296;
        int left = 0;
        int width = 80;
        std::string picture;  // the last file loaded
    };
    struct Load {
        int box;
        std::string path;
        int width;  // the box's width when the picture came
        friend bool operator==(const Load&, const Load&) = default;
    };

    FakePokerView() {
        for (int box = 1; box <= 5; ++box) boxes[static_cast<std::size_t>(box)].left = kDesignLeft[static_cast<std::size_t>(box)];
        nameVisible.fill(true);
    }

    // ---- what the widgets show
    std::array<Box, 6> boxes{};
    std::string caption = "Раздать";
    bool enabled = true;
    std::string status;
    std::array<std::string, 10> amounts{};
    std::array<bool, 10> nameVisible{};

    // ---- what happened to them
    std::vector<Load> loads;
    std::vector<std::array<int, 3>> geometry;  // {box, left, width} for every move
    std::vector<int> toggledRows;              // the row of every visibility change
    std::vector<int> pauses;
    int pumps = 0;
    int amountWrites = 0;
    std::vector<bool> enabledAtPump;

    // ---- failures and input
    int failLoadNumber = 0;            // the n-th load (1-based) throws; 0: none
    std::set<std::string> missing;     // paths that cannot be loaded
    std::function<void(int pump)> onPump;  // nested input, called at every pump

    Box& BoxAt(int box) { return boxes[static_cast<std::size_t>(box)]; }
    const Box& BoxAt(int box) const { return boxes[static_cast<std::size_t>(box)]; }
    void Raise(int box) { BoxAt(box).top = 276; }

    void LoadPicture(int box, const std::string& path) override {
        const int number = static_cast<int>(loads.size()) + 1;
        if (number == failLoadNumber || missing.count(path) != 0)
            throw PictureError("Cannot load the picture " + path);
        loads.push_back({box, path, BoxAt(box).width});
        BoxAt(box).picture = path;
    }
    int BoxTop(int box) const override { return BoxAt(box).top; }
    void SetBoxTop(int box, int top) override { BoxAt(box).top = top; }
    int BoxLeft(int box) const override { return BoxAt(box).left; }
    int BoxWidth(int box) const override { return BoxAt(box).width; }
    void SetBoxLeftAndWidth(int box, int left, int width) override {
        BoxAt(box).left = left;
        BoxAt(box).width = width;
        geometry.push_back({box, left, width});
    }
    void SetButton1Caption(const std::string& text) override { caption = text; }
    void SetButton1Enabled(bool on) override { enabled = on; }
    void SetStatusText(const std::string& text) override { status = text; }
    void SetPayAmountText(int row, const std::string& text) override {
        amounts[static_cast<std::size_t>(row)] = text;
        ++amountWrites;
    }
    bool PayNameVisible(int row) const override { return nameVisible[static_cast<std::size_t>(row)]; }
    void SetPayNameVisible(int row, bool visible) override {
        nameVisible[static_cast<std::size_t>(row)] = visible;
        toggledRows.push_back(row);
    }
    void Pump() override {
        ++pumps;
        enabledAtPump.push_back(enabled);
        if (onPump) onPump(pumps);
    }
    void Pause(int ms) override { pauses.push_back(ms); }
};

}  // namespace zolvena::testing
