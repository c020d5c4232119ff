/*
 * Makes the Black Jack table once, as a tree of child widgets on one hidden panel, and gives the
 * controls their names for a screen reader. Qt stacks siblings in the order they are made and tabs
 * through them in that order too, so the order of the statements is part of the layout: deck,
 * lines and labels first, then the bet and buttons, last the banner and the shuffling box. The
 * points labels' spoken names are copies of their texts, renewed by SpeakPoints.
 */
#include "blackjack_panel.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

#include "blackjack/blackjack_observer.h"
#include "core/pacing.h"
#include "core/table_state.h"
#include "ui/announcer.h"
#include "ui/banner.h"
#include "ui/card_image.h"
#include "ui/controls.h"
#include "ui/spoken_names.h"
#include "ui/table_keys.h"
#include "ui/up_down.h"
#include "ui/window_style.h"

namespace zolvena::ui {

// The widgets belong to `table` through their Qt parents, and the members only point at them. A
// second call would lay a second panel over the first and lose the pointers to it.
void BlackJackPanel::BuildBlackJackTable(QWidget& window, QWidget& table) {
    Panel2 = MakePanel(&table, "Panel2", QRect(1, 1, 624, 429));
    // What is made on the panel appears when it is shown, except Label14, Panel3 and GroupBox1,
    // which have their own hide() and need their own show().
    Panel2->hide();

    Image6 = new CardImage(Panel2, false);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(kDeckLeft, kDeckTop, pacing::kCardWidth, pacing::kCardHeight);
    Image6->setAccessibleDescription(QStringLiteral("колода"));
    const QFont heading = StyleFont(kSansSerif, 13, true);
    Bevel2 = MakeBevel(Panel2, "Bevel2", QRect(-1, 138, 625, 9));
    Label7 = MakeLabel(Panel2, "Label7", QRect(0, 133, 625, 17), QStringLiteral("Карты крупье"), heading, kNavy,
                       Qt::AlignHCenter | Qt::AlignTop);
    Bevel1 = MakeBevel(Panel2, "Bevel1", QRect(0, 286, 625, 9));
    Label8 = MakeLabel(Panel2, "Label8", QRect(-1, 281, 625, 17), QStringLiteral("Твои карты"), heading, kNavy,
                       Qt::AlignHCenter | Qt::AlignTop);
    // Runs from Bevel2 down to Bevel1 (146 + 140 = 286) and closes off the column of points at the
    // left.
    Bevel3 = MakeBevel(Panel2, "Bevel3", QRect(56, 146, 5, 140));
    Label9 = MakeLabel(Panel2, "Label9", QRect(0, 152, 57, 31), QStringLiteral("0"), StyleFont(kTimes, 27, true), kNavy,
                       Qt::AlignHCenter | Qt::AlignTop);
    Label10 = MakeLabel(Panel2, "Label10", QRect(0, 248, 57, 31), QStringLiteral("0"), StyleFont(kTimes, 27, true),
                        kMaroon, Qt::AlignHCenter | Qt::AlignTop);
    const QColor text = window.palette().color(QPalette::WindowText);
    Label13 = MakeLabel(Panel2, "Label13", QRect(29, 156, 136, 27), QStringLiteral("У тебя:"), StyleFont(kTimesCyr, 20),
                        text, Qt::AlignRight | Qt::AlignTop);
    Label12 = MakeLabel(Panel2, "Label12", QRect(171, 151, 97, 33), QStringLiteral("1000"), StyleFont(kTimes, 27), kRed);
    Label11 = MakeLabel(Panel2, "Label11", QRect(40, 188, 125, 31), QStringLiteral("Ставка:"), StyleFont(kTimesCyr, 20),
                        text, Qt::AlignRight | Qt::AlignTop);
    Label14 = MakeLabel(Panel2, "Label14", QRect(8, 296, 201, 25), QStringLiteral("Label14"), window.font(), text);
    Label14->hide();
    // Built from the text as it is now, "1000": when the sum changes, the name has to be built
    // again.
    SetSpokenName(Label12, WithCaption(*Label13, Label12->text()));
    for (QLabel* caption : {Label13, Label11}) MarkAsSaidBeside(*caption);
    SpeakPoints();

    // The first control after the labels, which LowestWindowedControl relies on: a control made
    // above this line would lie under the dealt cards. UpDown2 takes it as an argument and stands
    // against its right edge, 168 + 57 = 225.
    bstavka = MakeBetEdit(Panel2, "bstavka", QRect(168, 189, 57, 24), 13);
    UpDown2 = new UpDown(Panel2, bstavka, kMinBlackJackBet, kMaxBlackJackBet, kBlackJackBetStep, kStartBlackJackBet);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    UpDown2->setGeometry(225, 189, 16, 24);
    // The casts give the list one element type; two different pointer types would not compile
    // here.
    for (QWidget* bet : {static_cast<QWidget*>(bstavka), static_cast<QWidget*>(UpDown2)}) bet->setToolTip(BetToolTip());
    SpeakBetBox(bstavka, Label11);
    // Created in the tab order: Игра, Ещё карту, Хватит!, Сдаюсь, Удвоить.
    Button2 = MakeButton(Panel2, "Button2", QRect(248, 248, 73, 25), QStringLiteral("Игра"), true);
    // This and the next three start disabled, so at first only Button2 can be pressed.
    Button5 = MakeButton(Panel2, "Button5", QRect(248, 216, 73, 25), QString::fromUtf8(BlackJackActionCaption(BlackJackAction::Hit)), false);
    Button6 = MakeButton(Panel2, "Button6", QRect(88, 248, 73, 25), QString::fromUtf8(BlackJackActionCaption(BlackJackAction::Stand)), false);
    Button7 = MakeButton(Panel2, "Button7", QRect(88, 216, 73, 25), QString::fromUtf8(BlackJackActionCaption(BlackJackAction::Surrender)), false);
    Button4 = MakeButton(Panel2, "Button4", QRect(168, 216, 73, 25), QString::fromUtf8(BlackJackActionCaption(BlackJackAction::Double)), false);
    for (auto [button, key] : {std::pair{Button2, TableKey::Game}, std::pair{Button5, TableKey::Hit},
                               std::pair{Button6, TableKey::Stand}, std::pair{Button7, TableKey::Surrender},
                               std::pair{Button4, TableKey::Double}})
        button->setToolTip(BlackJackToolTip(key));

    // Made after the cards' place in the stack and the buttons, so it covers them while it stands.
    Panel3 = new Banner(Panel2);
    MarkAsAlert(*Panel3);  // "Ты проиграл" is told as it comes
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(80, 104, 465, 65);
    Panel3->setFont(StyleFont(kSansSerif, 33));
    Panel3->hide();
    // Named by its caption while it stands; hidden, a reader finds no banner.
    Panel3->setAccessibleDescription(QStringLiteral("итог игры"));

    GroupBox1 = new QGroupBox(QStringLiteral("  Shafling   "), Panel2);
    // The style sheet below selects by this name: change both together, or the frame loses its
    // look.
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(80, 112, 465, 57);
    GroupBox1->setAutoFillBackground(true);
    // The caption sits on the frame's top line, as a group box caption does.
    GroupBox1->setStyleSheet(QStringLiteral(
        "QGroupBox#GroupBox1 { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px;"
        " background-color: palette(window); }"
        "QGroupBox#GroupBox1::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px;"
        " background-color: palette(window); }"));
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(40, 24, 385, 17);
    // The value counts up to the shoe's size, not to 100.
    ProgressBar1->setRange(0, kShoeSize);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAutoFillBackground(true);  // opaque: a step repaints the bar, not what lies under it
    // Without the title's padding: "  Shafling   " is spoken as "Shafling".
    ProgressBar1->setAccessibleName(GroupBox1->title().trimmed());
    GroupBox1->hide();
    Panel2->setAccessibleName(QStringLiteral("Black Jack"));
}

// Call it after either label's text changes. It reads the shown text, not the earlier spoken name,
// so repeated calls don't pile up prefixes.
void BlackJackPanel::SpeakPoints() {
    SetSpokenName(Label9, QStringLiteral("Очки крупье: ") + Label9->text());
    SetSpokenName(Label10, QStringLiteral("Твои очки: ") + Label10->text());
}

// Null until BuildBlackJackTable has run.
QWidget* BlackJackPanel::LowestWindowedControl() const { return bstavka; }

}  // namespace zolvena::ui
