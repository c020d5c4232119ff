/*
 * Repeats the player dialog until a name is settled or the window closes, then shows that name in
 * the caption.
 */
#include "player_choice.h"

namespace zolvena {

void PlayerChoice::ChoosePlayer() {
    const std::string remembered = state_.PlayerName;
    // The loop runs while this is empty, so the old name is set aside first.
    state_.PlayerName.clear();
    view_.ClearTypedName();
    while (state_.PlayerName.empty() && !view_.Closing()) {
        state_.PlayerFile.EnsurePlayerFile();
        const std::optional<std::string> typed = view_.RunPlayerDialog(state_.PlayerFile.ReadPlayerNames());
        if (!typed) {
            // At start-up nobody is remembered, and the next pass follows.
            state_.PlayerName = remembered;
            continue;
        }
        if (typed->empty()) continue;
        if (const std::optional<PlayerEntry> found = state_.PlayerFile.FindPlayer(*typed)) {
            // The stored name replaces the typed one, which may be longer: FindPlayer cuts it
            // before comparing.
            state_.PlayerName = found->name;
            state_.Money = found->money;
        } else {
            state_.PlayerName = state_.PlayerFile.AppendPlayer(*typed).name;
            state_.Money = kNewPlayerMoney;
        }
        if (!bankroll_.ShowMoney()) return;  // the error was shown; the caption stays
    }
    view_.SetWindowCaption(kPlayerCaption + state_.PlayerName);
}

}  // namespace zolvena
