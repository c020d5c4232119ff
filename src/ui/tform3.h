#pragma once
// The top ten: the richest players, richest first.

#include <QDialog>
#include <vector>

#include "core/player_file.h"

class QPushButton;
class QTableWidget;

namespace zolvena::ui {

// The font a cell's text is drawn in: `font`, or smaller as far as needed
// for `text` to fit `width` pixels whole.
QFont FittingFont(const QFont& font, const QString& text, int width);

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent);

    QTableWidget* StringGrid1;
    QPushButton* Button1;

    // Rows from the top, at most ten, already ranked.
    // Where an amount does not fit its column, the column reaches to the
    // grid's edge, and a smaller font takes what still does not fit.
    void Fill(const std::vector<PlayerEntry>& ranked);
    void Button1Click() { accept(); }
};

}  // namespace zolvena::ui
