#pragma once
// What the player choice shows through: the player dialog (TForm2) over the
// window, the name typed kept in Label14, and the window's title.

#include <functional>
#include <optional>
#include <string>

#include "core/player_choice.h"

class QDialog;
class QMainWindow;

namespace zolvena::ui {

struct BlackJackPanel;
struct PokerPanel;

class PlayerChoiceWindow final : public PlayerChoiceView {
public:
    // `runDialog` runs a modal dialog as the window does (refused while it
    // closes); `closing` is the window's flag.
    PlayerChoiceWindow(QMainWindow& window, PokerPanel& poker, BlackJackPanel& blackJack,
                       std::function<int(QDialog&)> runDialog, const bool& closing)
        : window_(window), poker_(poker), blackJack_(blackJack), runDialog_(std::move(runDialog)), closing_(closing) {}

    void ClearTypedName() override;
    std::optional<std::string> RunPlayerDialog(PlayerNames names) override;
    void SetWindowCaption(const std::string& caption) override;
    bool Closing() const override { return closing_; }

private:
    QMainWindow& window_;
    PokerPanel& poker_;
    BlackJackPanel& blackJack_;
    std::function<int(QDialog&)> runDialog_;
    const bool& closing_;
};

}  // namespace zolvena::ui
