#pragma once
// What the Black Jack table draws on. The main window implements it with its
// widgets, one call per widget operation; tests implement it with a fake.
// Card pictures are children of Panel2 found by name ("comp1", "user3", ...);
// a picture created later lies above every earlier one.

#include <string>

namespace zolvena {

enum class BlackJackButton {
    Button2,  // "Игра"
    Button4,  // "Удвоить"
    Button5,  // "Ещё карту"
    Button6,  // "Хватит!"
    Button7,  // "Сдаюсь"
};

// Font colour of the result banner Panel3.
enum class BannerColour { Red, Black, Blue };

class BlackJackView {
public:
    virtual ~BlackJackView() = default;

    // Creates an 80 x 123 picture named `name` on Panel2 at (left, top), above
    // the others, and loads the bitmap file at `path` into it, unstretched.
    // Throws PictureError when the file cannot be loaded; the picture exists anyway.
    virtual void CreatePicture(const std::string& name, int left, int top, const std::string& path) = 0;

    // Moves the named picture's top-left corner to (left, top). No such picture: nothing.
    virtual void MovePicture(const std::string& name, int left, int top) = 0;

    // Loads the bitmap file at `path` into the named picture. Throws PictureError
    // when the file cannot be loaded. No such picture: nothing.
    virtual void LoadPicture(const std::string& name, const std::string& path) = 0;

    // Frees the named picture. No such picture: nothing.
    virtual void FreePicture(const std::string& name) = 0;

    // The score labels: Label9 the dealer's total, Label10 the player's.
    virtual void SetDealerScoreText(const std::string& text) = 0;
    virtual void SetPlayerScoreText(const std::string& text) = 0;

    virtual void SetButtonEnabled(BlackJackButton button, bool enabled) = 0;

    // The bet box bstavka (the program writes it as plain digits).
    virtual void SetBetText(const std::string& text) = 0;

    // The result banner Panel3: caption and font colour set, then shown.
    virtual void ShowBanner(const std::string& caption, BannerColour colour) = 0;
    virtual void HideBanner() = 0;

    // GroupBox1 over the table while the shoe fills, and its ProgressBar1 (range 0..260).
    virtual void SetShoeBoxVisible(bool visible) = 0;
    virtual void SetShoeProgress(int position) = 0;

    // Lets the window handle everything waiting: repaints and input, whose
    // handlers run nested inside this call.
    virtual void Pump() = 0;

    // Sleeps `ms` milliseconds without handling anything.
    virtual void Pause(int ms) = 0;
};

}  // namespace zolvena
