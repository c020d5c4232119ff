// The window as it comes up: frame, every control, the stacking rule, the
// menu, and what the creation handler shows before a player is chosen.

#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <optional>

#include "ui/card_image.h"
#include "ui/up_down.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

class StartStateTest : public WindowTest {
protected:
    // The window is created and shown with no player chosen, so the tests see the state before any
    // game. Tests that need damaged files destroy this window and create another.
    StartStateTest() {
        Create();
        window->show();
    }
    // Searches the whole tree under the window by object name, which is case-sensitive: the second
    // payout label is found as CMI2, not cmi2. Gives null when there is no such control.
    QWidget* Control(const char* name) const { return window->findChild<QWidget*>(QString::fromLatin1(name)); }
};

// Both families must be installed where the tests run, because the font check below reads the font
// really used.
const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QColor kRed(0xFF, 0, 0), kMaroon(0x80, 0, 0), kNavy(0, 0, 0x80);

// What one control must look like. The geometry is relative to the named parent, and an empty
// family switches off the checks of size and weight along with that of the family.
struct ControlCase {
    const char* name;
    const char* parent;
    QRect geometry;
    QString family;  // empty: not checked
    int pixels;
    bool bold;
    std::optional<QColor> colour;
    Qt::Alignment horizontal;  // 0: not checked
    bool hidden;
    bool enabled;
    const char* text;  // nullptr: not checked
};

// Reads the caption through whichever class holds it, since QWidget has no common text property. A
// control of another class gives a text that matches no caption, so a wrong row in the table
// fails.
QString TextOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title();
    return QStringLiteral("<no text>");
}

// The zero value is no alignment at all, so it can stand for "not checked" without clashing with a
// real one.
constexpr Qt::Alignment kL = Qt::AlignLeft, kR = Qt::AlignRight, kC = Qt::AlignHCenter, kAny{};

// clang-format off
const ControlCase kControls[] = {
    {"Image1", "Panel1", {80, 296, 80, 123}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Image2", "Panel1", {176, 296, 80, 123}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Image3", "Panel1", {272, 296, 80, 123}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Image4", "Panel1", {368, 296, 80, 123}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Image5", "Panel1", {464, 296, 80, 123}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"StaticText1", "Panel1", {136, 8, 361, 41}, kSans, 27, true, kRed, kC, false, true, "Video Poker"},
    {"Bevel4", "Panel1", {48, 56, 529, 129}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"cm9", "Panel1", {48, 64, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Royal Flush (x250)"},
    {"cm8", "Panel1", {48, 88, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Straight Flush (x50)"},
    {"cm7", "Panel1", {48, 112, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Four of a Kind (x20)"},
    {"cm6", "Panel1", {48, 136, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Full House (x7)"},
    {"cm5", "Panel1", {312, 64, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Flush (x5)"},
    {"cm4", "Panel1", {312, 88, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Straight (x4)"},
    {"cm3", "Panel1", {312, 112, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Three of a Kind (x3)"},
    {"cm2", "Panel1", {312, 136, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Two pair (x2)"},
    {"cm1", "Panel1", {312, 160, 177, 25}, kSans, 13, true, kMaroon, kR, false, true, "Jacks or Better (x1)"},
    {"cmi9", "Panel1", {232, 64, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "25000"},
    {"cmi8", "Panel1", {232, 88, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "5000"},
    {"cmi7", "Panel1", {232, 112, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "2000"},
    {"cmi6", "Panel1", {232, 136, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "700"},
    {"cmi5", "Panel1", {496, 64, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "500"},
    {"cmi4", "Panel1", {496, 88, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "400"},
    {"cmi3", "Panel1", {496, 112, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "300"},
    {"CMI2", "Panel1", {496, 136, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "200"},
    {"cmi1", "Panel1", {496, 160, 73, 25}, kSans, 13, false, kNavy, kL, false, true, "100"},
    {"Button1", "Panel1", {208, 192, 201, 33}, kSans, 11, false, {}, kAny, false, true, "Раздать"},
    {"Label4", "Panel1", {55, 236, 136, 27}, kSerif, 27, false, {}, kR, false, true, "У тебя:"},
    {"Label3", "Panel1", {201, 236, 97, 33}, kSerif, 27, false, kRed, kL, false, true, "1000"},
    {"Label5", "Panel1", {328, 236, 125, 31}, kSerif, 27, false, {}, kR, false, true, "Ставка:"},
    {"stavka", "Panel1", {456, 236, 57, 32}, kSans, 20, false, {}, kAny, false, true, "100"},
    {"UpDown1", "Panel1", {513, 236, 15, 32}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Stat1", "Panel1", {1, 430, 624, 17}, kSans, 11, false, {}, kC, false, true,
     "Нажмите \"Раздать\" или Enter, чтобы раздать карты"},
    {"Panel2", "Panel1", {1, 1, 624, 429}, {}, 0, false, {}, kAny, true, true, nullptr},
    {"Image6", "Panel2", {536, 154, 80, 123}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Label7", "Panel2", {0, 133, 625, 17}, kSans, 13, true, kNavy, kC, false, true, "Карты крупье"},
    {"Bevel2", "Panel2", {-1, 138, 625, 9}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Label8", "Panel2", {-1, 281, 625, 17}, kSans, 13, true, kNavy, kC, false, true, "Твои карты"},
    {"Bevel1", "Panel2", {0, 286, 625, 9}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Bevel3", "Panel2", {56, 146, 5, 140}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Label9", "Panel2", {0, 152, 57, 31}, kSerif, 27, true, kNavy, kC, false, true, "0"},
    {"Label10", "Panel2", {0, 248, 57, 31}, kSerif, 27, true, kMaroon, kC, false, true, "0"},
    {"Label13", "Panel2", {29, 156, 136, 27}, kSerif, 20, false, {}, kR, false, true, "У тебя:"},
    {"Label12", "Panel2", {171, 151, 97, 33}, kSerif, 27, false, kRed, kL, false, true, "1000"},
    {"Label11", "Panel2", {40, 188, 125, 31}, kSerif, 20, false, {}, kR, false, true, "Ставка:"},
    {"bstavka", "Panel2", {168, 189, 57, 24}, kSans, 13, false, {}, kAny, false, true, "500"},
    {"UpDown2", "Panel2", {225, 189, 16, 24}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Button7", "Panel2", {88, 216, 73, 25}, kSans, 11, false, {}, kAny, false, false, "Сдаюсь"},
    {"Button4", "Panel2", {168, 216, 73, 25}, kSans, 11, false, {}, kAny, false, false, "Удвоить"},
    {"Button5", "Panel2", {248, 216, 73, 25}, kSans, 11, false, {}, kAny, false, false, "Ещё карту"},
    {"Button6", "Panel2", {88, 248, 73, 25}, kSans, 11, false, {}, kAny, false, false, "Хватит!"},
    {"Button2", "Panel2", {248, 248, 73, 25}, kSans, 11, false, {}, kAny, false, true, "Игра"},
    {"Panel3", "Panel2", {80, 104, 465, 65}, kSans, 33, false, {}, kC, true, true, ""},
    {"GroupBox1", "Panel2", {80, 112, 465, 57}, {}, 0, false, {}, kAny, true, true, "  Shafling   "},
    {"ProgressBar1", "GroupBox1", {40, 24, 385, 17}, {}, 0, false, {}, kAny, false, true, nullptr},
    {"Label14", "Panel2", {8, 296, 201, 25}, kSans, 11, false, {}, kAny, true, true, "Label14"},
};
// clang-format on

TEST_F(StartStateTest, EveryControlHasItsPlaceFontColourAlignmentAndState) {
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Control(c.name);
        // Both pointers are used right after, so a missing control or parent ends the test here;
        // the trace names the control.
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->parentWidget(), nullptr);
        // Checked with the geometry because the same rectangle under another parent would be
        // another place on the screen.
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        EXPECT_EQ(widget->geometry(), c.geometry);
        if (!c.family.isEmpty()) {
            // QFontInfo tells the font the system matched, where widget->font() would only repeat
            // the request. A missing family therefore shows up as a failure.
            const QFontInfo font(widget->font());
            EXPECT_EQ(font.family(), c.family);
            EXPECT_EQ(font.pixelSize(), c.pixels);
            EXPECT_EQ(font.bold(), c.bold);
        }
        if (c.colour) {
            EXPECT_EQ(widget->palette().color(QPalette::WindowText), *c.colour);
        }
        // Only labels have an alignment to ask for, so a table row that names one for another kind
        // of control fails at the cast.
        if (c.horizontal != kAny) {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            // The mask drops the vertical part: a label set to right and vertically centred
            // compares as right.
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.horizontal);
        }
        // isHidden tells whether the control itself was hidden, not whether it can be seen.
        // Button7 must report false here although Panel2 around it is hidden; isVisible would be
        // false for both.
        EXPECT_EQ(widget->isHidden(), c.hidden);
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        if (c.text) {
            EXPECT_EQ(TextOf(widget), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(StartStateTest, ClientAreaIsFixedUnderTheMenuWithoutMaximise) {
    // The bar's height depends on style and font, so it is measured and the expected sizes are
    // built on it.
    const int menuHeight = window->menuBar()->height();
    EXPECT_EQ(window->Panel1->geometry(), QRect(0, menuHeight, 626, 448));
    EXPECT_EQ(window->size(), QSize(626, menuHeight + 448));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena (by Mirtano)"));
}

TEST_F(StartStateTest, PokerPicturesStretchAndTheDeckDoesNot) {
    // With scaled contents a picture fills its box whatever its own size; without them, as for the
    // deck, it is drawn at its own size.
    for (auto* image : window->PokerImages) EXPECT_TRUE(image->hasScaledContents()) << image->objectName().toStdString();
    EXPECT_FALSE(window->Image6->hasScaledContents());
}

TEST_F(StartStateTest, BetBoxesAreReadOnlyAndNeverReachedByTab) {
    for (QLineEdit* edit : {window->stavka, window->bstavka}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->isReadOnly());
        // The policy is a set of bits, and testing the Tab bit also catches the strong and wheel
        // policies, which include it.
        EXPECT_FALSE(edit->focusPolicy() & Qt::TabFocus);
    }
    // The counterpart, showing that the bit is set on a control Tab should reach.
    EXPECT_TRUE(window->Button1->focusPolicy() & Qt::TabFocus);
}

TEST_F(StartStateTest, Button1LooksLikeTheDefaultButtonEvenWithoutTheFocus) {
    // A twin beside it, alike in all but being the default.
    QPushButton plain(window->Button1->text(), window->Panel1);
    // The same size, so that the two images can differ only in how the button is drawn.
    plain.setGeometry(window->Button1->geometry());
    // An auto-default button may be drawn with a default frame of its own, which would spoil the
    // twin as a plain one.
    plain.setAutoDefault(false);
    // Hidden so that it does not cover the real button; grab() renders a hidden widget as well.
    plain.hide();
    // Without this the focus frame could make the images differ and hide a missing default look.
    window->Button1->clearFocus();
    EXPECT_NE(window->Button1->grab().toImage(), plain.grab().toImage());
}

// Stacking order is the order of a parent's children: later lies above.
int StackIndex(QWidget* widget) { return widget->parentWidget()->children().indexOf(widget); }

TEST_F(StartStateTest, WindowedControlsLieAboveEveryPictureLabelAndBevel) {
    // Each pair of lists stays within one parent, because StackIndex counts among the children of
    // a widget's own parent and says nothing across parents. Order matters where controls overlap:
    // Panel3 covers y 104 to 168 and Label7 lies at 133 to 149, so a wrong order would draw the
    // label over the banner.
    const std::vector<std::pair<std::vector<const char*>, std::vector<const char*>>> tables = {
        {{"Button1", "stavka", "UpDown1", "StaticText1", "Panel2"},
         {"Image1", "Image2", "Image3", "Image4", "Image5", "Bevel4", "cm1", "cm9", "cmi1", "cmi9", "Label3",
          "Label4", "Label5"}},
        {{"bstavka", "UpDown2", "Button2", "Button4", "Button5", "Button6", "Button7", "Panel3", "GroupBox1"},
         {"Image6", "Label7", "Label8", "Label9", "Label10", "Label11", "Label12", "Label13", "Label14", "Bevel1",
          "Bevel2", "Bevel3"}},
    };
    // Each upper control is held against each lower one, so the order within either list is left
    // free.
    for (const auto& [above, below] : tables) {
        for (const char* upper : above) {
            for (const char* lower : below) {
                EXPECT_GT(StackIndex(Control(upper)), StackIndex(Control(lower))) << upper << " over " << lower;
            }
        }
    }
}

TEST_F(StartStateTest, CreationShowsBacksPayTableAndHintButNoMoneyAndWritesNoFile) {
    // The path tells which picture a box holds, so this fails on a face card as well as on an
    // empty box.
    for (auto* image : window->PokerImages) EXPECT_EQ(image->LoadedPath(), Back()) << image->objectName().toStdString();
    EXPECT_EQ(window->Image6->LoadedPath(), Back());
    // A path alone does not show that there is anything to draw, so the picture itself is checked
    // too.
    EXPECT_FALSE(window->Image6->pixmap().isNull());
    // With no player chosen, both tables still show the 1000 the labels are built with.
    EXPECT_EQ(window->Label3->text(), QStringLiteral("1000"));
    EXPECT_EQ(window->Label12->text(), QStringLiteral("1000"));
    EXPECT_EQ(window->State().AppPath, folder.WithSlash());
    // Building the window must not create the player file.
    EXPECT_FALSE(std::filesystem::exists(PlayerFilePath()));
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(StartStateTest, MissingBackIsShownAndTheTableIsStillBuilt) {
    // The fixture has already built a window with the picture in place. It goes first, then the
    // file, and the second Create() runs the creation handler without it.
    window.reset();
    std::filesystem::remove(folder.Path() / "cards" / "back.bmp");
    Create();
    // Ends the test when nothing was reported, since the next line reads the first message.
    ASSERT_FALSE(errors.shown.empty());
    // Only the first message is checked, and only for the file name, so its wording and any
    // further messages are left open.
    EXPECT_NE(errors.shown[0].find("back.bmp"), std::string::npos);
    // The hint and the last payout, 250 * 100, show that creation went on after the error instead
    // of stopping at it.
    EXPECT_EQ(window->Stat1->text(), QStringLiteral("Нажмите \"Раздать\" или Enter, чтобы раздать карты"));
    EXPECT_EQ(window->cmi[9]->text(), QStringLiteral("25000"));
}

TEST_F(StartStateTest, BackCutShortIsNoPictureAndTheTableIsStillBuilt) {
    window.reset();
    // The file is still there and still begins like a bitmap, as 1000 bytes are more than the
    // usual 54 of its headers, but picture data is missing at the end. This takes another path
    // than the missing file above.
    std::filesystem::resize_file(folder.Path() / "cards" / "back.bmp", 1000);
    Create();
    ASSERT_FALSE(errors.shown.empty());
    // The whole message is compared here; it does not name the file.
    EXPECT_EQ(errors.shown[0], "Bitmap image is not valid");
    EXPECT_TRUE(window->Image6->pixmap().isNull()) << "no black card instead";
    EXPECT_EQ(window->cmi[9]->text(), QStringLiteral("25000"));
}

// One expected entry. An item that can be ticked is expected to start ticked, so checkable serves
// for both checks.
struct MenuItem {
    const char* name;
    const char* caption;
    bool checkable;
    bool enabled;
};

TEST_F(StartStateTest, MenuHasEveryItemInOrderWithTicksEnabledStateAndNoShortcuts) {
    QMenuBar* bar = window->menuBar();
    // Gives the object names in the order shown. Separators are actions as well, so N3 and N5
    // appear in the list and their places are checked too.
    auto names = [](const QList<QAction*>& actions) {
        std::vector<std::string> out;
        for (QAction* action : actions) out.push_back(action->objectName().toStdString());
        return out;
    };
    using Names = std::vector<std::string>;
    // The designed entries, then the advisor's (its own test looks into it).
    EXPECT_EQ(names(bar->actions()), (Names{"N1", "N11", "N12", "advisorMenu"}));
    // A plain command has no submenu and returns null here, so the pointer is checked before its
    // actions are read.
    ASSERT_NE(window->N1->menu(), nullptr);
    EXPECT_EQ(names(window->N1->menu()->actions()),
              (Names{"N8", "N4", "N9", "N3", "N2", "BlackJack1", "N5", "N6", "N7"}));
    ASSERT_NE(window->N9->menu(), nullptr);
    EXPECT_EQ(names(window->N9->menu()->actions()), (Names{"BlackJack2", "N10"}));
    ASSERT_NE(window->N11->menu(), nullptr);
    EXPECT_EQ(names(window->N11->menu()->actions()), (Names{"BlackJack3", "VideoPoker1"}));
    EXPECT_EQ(window->N12->menu(), nullptr);  // a command on the bar itself

    // Captions and states by name; the order was checked above. N2, the way to the poker table, is
    // disabled because that table is the one open at the start.
    const MenuItem items[] = {
        {"N1", "Игра", false, true},
        {"N8", "Начать заново", false, true},
        {"N4", "Сменить игрока", false, true},
        {"N9", "Опции", false, true},
        {"BlackJack2", "Показывать кол-во очков в Black Jack", true, true},
        {"N10", "Звуки", true, true},
        {"N2", "Перейти в покер", false, false},
        {"BlackJack1", "Перейти в Black Jack", false, true},
        {"N6", "Десятка богачей", false, true},
        {"N7", "Выйти из игры", false, true},
        {"N11", "Правила", false, true},
        {"BlackJack3", "Black Jack", false, true},
        {"VideoPoker1", "VideoPoker", false, true},
        {"N12", "О программе", false, true},
    };
    for (const MenuItem& item : items) {
        SCOPED_TRACE(item.name);
        // Searches through the submenus as well, so the items need not be grouped by menu.
        auto* action = window->findChild<QAction*>(QString::fromLatin1(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(action->isCheckable(), item.checkable);
        EXPECT_EQ(action->isChecked(), item.checkable);  // both options start ticked
        EXPECT_EQ(action->isEnabled(), item.enabled);
        EXPECT_TRUE(action->shortcut().isEmpty());
        // In a Qt menu text an ampersand marks the access letter, so its absence means there is
        // none.
        EXPECT_FALSE(action->text().contains(QLatin1Char('&')));  // no access letter
    }
    // The two names left out of the table above, since a separator has no caption or tick to
    // check.
    for (const char* separator : {"N3", "N5"})
        EXPECT_TRUE(window->findChild<QAction*>(QString::fromLatin1(separator))->isSeparator()) << separator;
}

}  // namespace
}  // namespace zolvena::testing
