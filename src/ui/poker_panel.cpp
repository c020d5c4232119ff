/*
 * Builds the poker table's widgets at fixed pixel places on Panel1, which becomes the window's
 * central widget. BuildPokerTable makes them in stacking order and leaves their pointers in the
 * struct's fields for the window to wire up; no game handler is connected here. Names for a screen
 * reader are set from text the labels already show, so each naming call has to follow the making
 * of the labels it reads. SpeakPayRow is also the way to renew a pay row's spoken words after its
 * text changes.
 */
#include "poker_panel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "core/pacing.h"
#include "core/table_state.h"
#include "poker/poker_table.h"
#include "ui/announcer.h"
#include "ui/card_image.h"
#include "ui/controls.h"
#include "ui/spoken_names.h"
#include "ui/table_keys.h"
#include "ui/up_down.h"
#include "ui/window_style.h"

namespace zolvena::ui {

void PokerPanel::BuildPokerTable(QMainWindow& window) {
    Panel1 = MakePanel(&window, "Panel1", QRect(0, 0, kClientWidth, kClientHeight));
    // The main window owns its central widget from here on, and Panel1's children are destroyed
    // with it.
    window.setCentralWidget(Panel1);

    // Pictures, labels and bevels first: the windowed controls lie above them.
    for (int box = 1; box <= 5; ++box) {
        // Boxes count from 1 to match the names Image1 to Image5, the arrays from 0, hence box - 1
        // in each lookup.
        auto* image = new CardImage(Panel1, true);
        image->setObjectName(QStringLiteral("Image%1").arg(box));
        image->setGeometry(kPokerBoxLefts[static_cast<std::size_t>(box - 1)], kCardRowTop, pacing::kCardWidth,
                           pacing::kCardHeight);
        image->setAccessibleDescription(QStringLiteral("карта %1").arg(box));
        PokerImages[static_cast<std::size_t>(box - 1)] = image;
    }
    // Qt stacks a later sibling above an earlier one, so the bevel must come before the pay
    // labels, which lie inside its rectangle.
    Bevel4 = MakeBevel(Panel1, "Bevel4", QRect(48, 56, 529, 129));

    // Places and names of the pay rows; their captions come from the pay table.
    struct PayRow {
        int row;
        const char* name;
        const char* amountName;
        int left;
        int top;
    };
    static constexpr PayRow kRows[] = {
        {9, "cm9", "cmi9", 48, 64},   {8, "cm8", "cmi8", 48, 88},   {7, "cm7", "cmi7", 48, 112},
        {6, "cm6", "cmi6", 48, 136},  {5, "cm5", "cmi5", 312, 64},  {4, "cm4", "cmi4", 312, 88},
        {3, "cm3", "cmi3", 312, 112}, {2, "cm2", "CMI2", 312, 136}, {1, "cm1", "cmi1", 312, 160},
    };
    // A row's number, not its place in kRows, is its index in cm and cmi. The amount starts 184
    // pixels right of the caption: in the left column 48 + 184 = 232, and it ends at 305, just
    // short of the right column at 312.
    for (const auto& row : kRows) {
        cm[static_cast<std::size_t>(row.row)] =
            MakeLabel(Panel1, row.name, QRect(row.left, row.top, 177, 25), QString::fromStdString(PayRowCaption(row.row)),
                      StyleFont(kSansSerif, 13, true), kMaroon, Qt::AlignRight | Qt::AlignTop);
        cmi[static_cast<std::size_t>(row.row)] =
            MakeLabel(Panel1, row.amountName, QRect(row.left + 184, row.top, 73, 25), QStringLiteral("10"),
                      StyleFont(kSansSerif, 13), kNavy);
        MarkAsSaidBeside(*cm[static_cast<std::size_t>(row.row)]);  // the payout says the row whole
        // Reads both labels back, so both must be stored by now.
        SpeakPayRow(row.row);
    }
    const QColor text = window.palette().color(QPalette::WindowText);
    Label4 = MakeLabel(Panel1, "Label4", QRect(55, 236, 136, 27), QStringLiteral("У тебя:"), StyleFont(kTimesCyr, 27),
                       text, Qt::AlignRight | Qt::AlignTop);
    Label3 = MakeLabel(Panel1, "Label3", QRect(201, 236, 97, 33), QStringLiteral("1000"), StyleFont(kTimes, 27), kRed);
    Label5 = MakeLabel(Panel1, "Label5", QRect(328, 236, 125, 31), QStringLiteral("Ставка:"), StyleFont(kTimesCyr, 27),
                       text, Qt::AlignRight | Qt::AlignTop);

    StaticText1 = MakeLabel(Panel1, "StaticText1", QRect(136, 8, 361, 41), QStringLiteral("Video Poker"),
                            StyleFont(kArial, 27, true), kRed, Qt::AlignCenter);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Button1 = MakeButton(Panel1, "Button1", QRect(208, 192, 201, 33), QStringLiteral("Раздать"), true);
    Button1->setFocusPolicy(Qt::StrongFocus);
    // Drawn as the default button; the window gives it Enter.
    Button1->setDefault(true);
    Button1->setToolTip(PokerDealToolTip());

    // Set once, from the text of this moment: code that changes Label3 later must name it again,
    // unlike the bet box, which follows its own text.
    SetSpokenName(Label3, WithCaption(*Label4, Label3->text()));
    for (QLabel* caption : {Label4, Label5}) MarkAsSaidBeside(*caption);

    stavka = MakeBetEdit(Panel1, "stavka", QRect(456, 236, 57, 32), 20);
    // Takes the edit box it steps, so stavka is made first; its left edge, 513, is where the box
    // ends (456 + 57).
    UpDown1 = new UpDown(Panel1, stavka, kMinPokerBet, kMaxPokerBet, kPokerBetStep, kStartPokerBet);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(513, 236, 15, 32);
    for (QWidget* bet : {static_cast<QWidget*>(stavka), static_cast<QWidget*>(UpDown1)}) bet->setToolTip(BetToolTip());
    SpeakBetBox(stavka, Label5);

    Stat1 = MakeLabel(Panel1, "Stat1", QRect(1, 430, 624, 17), QStringLiteral("Stat1"), window.font(),
                      window.palette().color(QPalette::WindowText), Qt::AlignCenter);
    Stat1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Named by its text, which Qt tells a reader as it changes.
    Stat1->setAccessibleDescription(QStringLiteral("строка состояния"));
    Panel1->setAccessibleName(QStringLiteral("Video Poker"));
}

// Needs the table built and a row from 1 to 9: at() throws beyond the array, and slot 0 holds no
// label. Both labels get the same words, so a reader landing on either hears the whole row.
void PokerPanel::SpeakPayRow(int row) {
    const auto index = static_cast<std::size_t>(row);
    const QString words = cm.at(index)->text() + QStringLiteral(": ") + cmi.at(index)->text();
    SetSpokenName(cm.at(index), words);
    SetSpokenName(cmi.at(index), words);
}

}  // namespace zolvena::ui
