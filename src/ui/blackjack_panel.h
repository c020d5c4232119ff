#pragma once
// The Black Jack table's controls under their designed names, and where they
// are made: Panel2, lying over the poker table and hidden until it is played.

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace zolvena::ui {

class CardImage;
class UpDown;

struct BlackJackPanel {
    // Panel2 on `table` (Panel1) and every control on it, in the designed
    // order. `window` lends its font and text colour. Wiring is the window's.
    void BuildBlackJackTable(QWidget& window, QWidget& table);

    // Dealt cards are stacked just under it: above every picture, below the
    // controls, which were made after the pictures and labels.
    QWidget* LowestWindowedControl() const;

    // The points labels named after whose hand they count: "Очки крупье: 17".
    void SpeakPoints();

    QFrame* Panel2 = nullptr;
    CardImage* Image6 = nullptr;  // the deck
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QFrame* Bevel3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* bstavka = nullptr;
    UpDown* UpDown2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Panel3 = nullptr;  // the result banner
    QGroupBox* GroupBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label14 = nullptr;  // the name typed in the player dialog
};

}  // namespace zolvena::ui
