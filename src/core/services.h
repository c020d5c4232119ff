#pragma once
// What the table needs from the world around it besides its own view: the
// error box, the sounds, the message boxes, and all of it together as both
// game classes take it. The window implements them; tests record them.

#include <stdexcept>
#include <string>

namespace zolvena {

// The application's error box: stop icon, one OK. `text` is the error's own text.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void ShowError(const std::string& text) = 0;
};

enum class Sound { Combination, PlayerBlackJack, DealerBlackJack };

// The wave file of each sound in the program folder.
constexpr const char* SoundFileName(Sound sound) {
    switch (sound) {
        case Sound::Combination: return "poker.wav";
        case Sound::PlayerBlackJack: return "hihi.wav";
        case Sound::DealerBlackJack: return "ooh.wav";
    }
    return "";
}

// Starts a sound and returns at once. Callers check SoundOn first.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void Play(Sound sound) = 0;
};

}  // namespace zolvena

namespace zolvena {

// The standard message dialogs: an error with one OK, a question with Yes and No.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void ErrorMessage(const std::string& text) = 0;
    // True only when the answer is Yes.
    virtual bool Confirm(const std::string& text) = 0;
    // The same for a question that warns: "Нет" is what Enter answers.
    virtual bool ConfirmWarning(const std::string& text) { return Confirm(text); }
};

// A card picture that is missing or not a valid bitmap. Views throw it.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kNotEnoughMoney = "Не хватает денег на такую ставку.";

class Bankroll;
class SlotSource;
struct TableState;

// What both game classes share, handed to each in one piece; each adds its own view.
struct TableServices {
    TableState& state;
    Bankroll& bankroll;
    MessageBoxes& boxes;
    ErrorSink& errors;
    SoundPlayer& sounds;
    SlotSource& slots;
};

}  // namespace zolvena
