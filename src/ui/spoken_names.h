#pragma once
// What a screen reader reads for the table's controls. A name is set where
// the picture or text it speaks for is set, and its change is told at once,
// so a reader hears the new card or amount as the player sees it.

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zolvena::ui {

// Sets the name; a reader listening is told when it differs from the one before.
void SetSpokenName(QWidget* widget, const QString& name);

// An amount said with the caption beside it: "У тебя: $5000", "Ставка: 100"
// (the caption's text with its own colon, a space, the amount as shown).
QString WithCaption(const QLabel& caption, const QString& shown);

// Names a bet box after its caption and its text, now and whenever the text changes.
void SpeakBetBox(QLineEdit* box, const QLabel* caption);

}  // namespace zolvena::ui
