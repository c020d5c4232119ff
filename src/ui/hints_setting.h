#pragma once
// The game's settings, the ticks of "Советник": "Подсказки" and "Тренировка".
// They live in the player's own config folder (Zolvena/Zolvena.conf there),
// never in the program folder, which may be shared or read-only. Each is off
// until first ticked.

namespace zolvena::ui {

enum class AdvisorTick {
    Hints,     // "Подсказки", advisor/hints
    Training,  // "Тренировка", advisor/training
};

bool IsTicked(AdvisorTick tick);
void SaveTicked(AdvisorTick tick, bool ticked);

inline bool HintsTicked() { return IsTicked(AdvisorTick::Hints); }
inline void SaveHintsTicked(bool ticked) { SaveTicked(AdvisorTick::Hints, ticked); }

}  // namespace zolvena::ui
