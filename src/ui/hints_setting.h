#pragma once
// The game's one setting: whether "Подсказки" is ticked. It lives in the
// player's own config folder (Zolvena/Zolvena.conf there), never in the
// program folder, which may be shared or read-only.

namespace zolvena::ui {

bool HintsTicked();
void SaveHintsTicked(bool ticked);

}  // namespace zolvena::ui
