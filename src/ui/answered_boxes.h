#pragma once
// The question boxes the tables and "Тренировка" share. A warning before a
// Black Jack double or surrender asks the table's own question in the same
// box; the table's question that follows is then answered as that box was,
// without a second box.

#include <optional>
#include <string>
#include <utility>

#include "core/services.h"

namespace zolvena::ui {

class AnsweredBoxes final : public MessageBoxes {
public:
    explicit AnsweredBoxes(MessageBoxes& boxes) : boxes_(boxes) {}

    void ErrorMessage(const std::string& text) override { boxes_.ErrorMessage(text); }
    bool Confirm(const std::string& text) override {
        if (answered_ && answered_->first == text) {
            const bool answer = answered_->second;
            answered_.reset();
            return answer;
        }
        return boxes_.Confirm(text);
    }
    bool ConfirmWarning(const std::string& text) override { return boxes_.ConfirmWarning(text); }

    // The next question of `text` gets `answer`, until Forget.
    void Answer(std::string text, bool answer) { answered_.emplace(std::move(text), answer); }
    void Forget() { answered_.reset(); }

private:
    MessageBoxes& boxes_;
    std::optional<std::pair<std::string, bool>> answered_;
};

}  // namespace zolvena::ui
