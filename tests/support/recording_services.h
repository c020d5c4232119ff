#pragma once
// Recording stand-ins for the error box, the sounds and the money labels.

#include <string>
#include <vector>

#include "core/bankroll.h"
#include "core/services.h"

namespace zolvena::testing {

struct RecordingErrors final : ErrorSink {
    std::vector<std::string> shown;
    void ShowError(const std::string& text) override { shown.push_back(text); }
};

struct RecordingSounds final : SoundPlayer {
    std::vector<Sound> played;
    void Play(Sound sound) override { played.push_back(sound); }
};

struct RecordingMoney final : MoneyDisplay {
    std::string label3 = "1000";  // the design text until a player is chosen
    std::string label12 = "1000";
    std::vector<std::string> shown;
    void ShowMoneyText(const std::string& text) override {
        label3 = text;
        label12 = label3;
        shown.push_back(text);
    }
};

}  // namespace zolvena::testing

namespace zolvena::testing {

struct RecordingBoxes final : MessageBoxes {
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<bool> answers;  // answers to hand out in turn; No once they run out
    bool lastWasWarning = false;  // the last question asked as a warning, "Нет" its default
    void ErrorMessage(const std::string& text) override { errors.push_back(text); }
    bool ConfirmWarning(const std::string& text) override {
        const bool answer = Confirm(text);
        lastWasWarning = true;
        return answer;
    }
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        lastWasWarning = false;
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

}  // namespace zolvena::testing
