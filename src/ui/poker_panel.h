#pragma once
// The poker table's controls under their designed names, and where they are
// made. Panel1 is the window's whole client area; the Black Jack panel and
// the status line lie on it too.

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;

namespace zolvena::ui {

class CardImage;
class UpDown;

// The window's client area, Panel1's size.
inline constexpr int kClientWidth = 626;
inline constexpr int kClientHeight = 448;

struct PokerPanel {
    // Panel1 as `window`'s central widget and the poker controls on it, in
    // the designed order (pictures, labels and bevels under the windowed
    // controls). Wiring them to the game is the window's.
    void BuildPokerTable(QMainWindow& window);

    // Both labels of pay row `row` (1..9) named after the whole row as it
    // shows: "Royal Flush: 25000".
    void SpeakPayRow(int row);

    QFrame* Panel1 = nullptr;
    QLabel* Stat1 = nullptr;  // the status line, shared by both tables
    std::array<CardImage*, 5> PokerImages{};  // Image1 .. Image5
    QLabel* StaticText1 = nullptr;
    QFrame* Bevel4 = nullptr;
    std::array<QLabel*, 10> cm{};   // cm1 .. cm9 (index 0 unused)
    std::array<QLabel*, 10> cmi{};  // cmi1, CMI2, cmi3 .. cmi9 (index 0 unused)
    QPushButton* Button1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* stavka = nullptr;
    UpDown* UpDown1 = nullptr;
};

}  // namespace zolvena::ui
