#pragma once
// The designed controls as both tables make them: each under its own name as
// its objectName, placed in pixels, in the table's faces and colours.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zolvena::ui {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, const QString& text, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A sunken line or box drawn over the pictures; clicks go through it.
QFrame* MakeBevel(QWidget* parent, const char* name, QRect geometry);

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption, bool enabled);

// The bet: read-only, set by its arrows alone.
QLineEdit* MakeBetEdit(QWidget* parent, const char* name, QRect geometry, int pixels);

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry);

}  // namespace zolvena::ui
