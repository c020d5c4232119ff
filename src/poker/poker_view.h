#pragma once
// What the poker table draws on. The main window implements it with its
// widgets, one call per widget operation; tests implement it with a fake.
// Boxes are Image1..Image5 (1..5, left to right); pay rows are 1..9 in the
// pay table's order, 1 "Jacks or Better" up to 9 "Royal Flush".

#include <string>

namespace zolvena {

class PokerView {
public:
    virtual ~PokerView() = default;

    // Loads the bitmap file at `path` into box `box`, which stretches it to
    // its current size. Throws PictureError when the file cannot be loaded.
    virtual void LoadPicture(int box, const std::string& path) = 0;

    // The top edge of a box: at CardRowTop in the row, at MarkedCardTop when raised.
    virtual int BoxTop(int box) const = 0;
    virtual void SetBoxTop(int box, int top) = 0;

    // Left edge and width of a box, set together in one move (the flip).
    virtual int BoxLeft(int box) const = 0;
    virtual int BoxWidth(int box) const = 0;
    virtual void SetBoxLeftAndWidth(int box, int left, int width) = 0;

    // Button1: "Раздать" or "Менять".
    virtual void SetButton1Caption(const std::string& caption) = 0;
    virtual void SetButton1Enabled(bool enabled) = 0;

    // The status line Stat1.
    virtual void SetStatusText(const std::string& text) = 0;

    // The amount label of pay row `row`: cmi1, CMI2, cmi3 .. cmi9.
    virtual void SetPayAmountText(int row, const std::string& text) = 0;

    // The name label of pay row `row`: cm1 .. cm9 (the blink).
    virtual bool PayNameVisible(int row) const = 0;
    virtual void SetPayNameVisible(int row, bool visible) = 0;

    // Lets the window handle everything waiting: repaints and input, whose
    // handlers run nested inside this call.
    virtual void Pump() = 0;

    // Sleeps `ms` milliseconds without handling anything.
    virtual void Pause(int ms) = 0;
};

}  // namespace zolvena
