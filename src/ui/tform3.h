#pragma once
// The top ten: the richest players, richest first.

#include <QDialog>
#include <vector>

#include "core/player_file.h"

class QPushButton;
class QTableWidget;

namespace zolvena::ui {

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent);

    QTableWidget* StringGrid1;
    QPushButton* Button1;

    // Rows from the top, at most ten, already ranked.
    void Fill(const std::vector<PlayerEntry>& ranked);
    void Button1Click() { accept(); }
};

}  // namespace zolvena::ui
