#pragma once
// What the table needs from the world around it besides its own view: the
// error box, the sounds. The window implements them; tests record them.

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
