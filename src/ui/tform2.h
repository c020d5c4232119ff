#pragma once
// The player choice dialog: pick a known player or type a new name.

#include <QDialog>
#include <string>
#include <vector>

#include "core/player_file.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zolvena::ui {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // handOver is the main window's hidden Label14: OK writes the name there.
    TForm2(QWidget* parent, QLabel* handOver);

    // The list of ComboBox1: the names in file order, none of them chosen.
    void SetPlayerNames(PlayerNames names);

    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;

    void Button1Click();
    void Button2Click();

    // Why a name with these characters cannot be kept, in words the player knows.
    static QString RefusedNameText(const std::vector<std::string>& refused);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* handOver_;
};

}  // namespace zolvena::ui
