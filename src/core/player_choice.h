#pragma once
// Who is playing: at the first showing of the window, and again from the
// menu. A pass shows the dialog over the names read afresh from the file;
// the name OK hands over is found in the file or added to it, and its
// money becomes the table's.

#include <optional>
#include <string>

#include "bankroll.h"
#include "player_file.h"
#include "table_state.h"

namespace zolvena {

inline constexpr const char* kPlayerCaption = "Zolvena! Player Name: ";

// The dialog and the window as the choice sees them. The real one is the
// main window; tests use a fake.
class PlayerChoiceView {
public:
    virtual ~PlayerChoiceView() = default;
    // Empties the hand-over of the typed name (the hidden Label14).
    virtual void ClearTypedName() = 0;
    // One pass: a fresh dialog over these names, shown modally and released.
    // Nothing when it was cancelled or closed, else the text OK handed over.
    virtual std::optional<std::string> RunPlayerDialog(PlayerNames names) = 0;
    virtual void SetWindowCaption(const std::string& caption) = 0;
    // The window is being closed: no further dialog is shown.
    virtual bool Closing() const = 0;
};

class PlayerChoice {
public:
    PlayerChoice(TableState& state, Bankroll& bankroll, PlayerChoiceView& view)
        : state_(state), bankroll_(bankroll), view_(view) {}

    // A failed file operation ends it with PlayerFileError: what was set
    // before stays, and the caption keeps its text.
    void ChoosePlayer();

private:
    TableState& state_;
    Bankroll& bankroll_;
    PlayerChoiceView& view_;
};

}  // namespace zolvena
