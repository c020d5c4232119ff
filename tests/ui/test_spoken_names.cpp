// What a screen reader reads on both tables: the names and descriptions the
// window's controls give the accessibility layer, after real clicks and deals.

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTableWidget>
#include <QToolButton>
#include <optional>
#include <utility>

#include "ui/advice_text.h"
#include "ui/card_image.h"
#include "ui/tform3.h"
#include "ui/up_down.h"
#include "window_fixture.h"

// Readable failures: the text, not its code units.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace zolvena::testing {
namespace {

// Asks the accessibility layer itself, not the widget's accessibleName(), so what is compared is
// the text a reader would be given. With no second argument it is the name; the tests pass
// QAccessible::Description for the other text. A widget without an interface gives a marker that
// no expected text equals, so the comparison fails readably instead of crashing.
QString Spoken(QWidget* widget, QAccessible::Text text = QAccessible::Name) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface != nullptr ? iface->text(text) : QStringLiteral("<no interface>");
}

// Reads the invisible flag of the accessibility state, not isVisible(): a label can be drawn on
// the table and still be withheld from a reader, as the combination labels of the pay table are.
bool HiddenFromReader(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->state().invisible; }

class SpokenNamesTest : public WindowTest {
protected:
    // Ann's 5000 is what the money test counts from: a stake of 100 must leave both tables saying
    // $4900. The player is written before the window is started in her name.
    SpokenNamesTest() {
        WritePlayers({{"Ann", 5000}});
        StartAs("Ann");
    }
    // Boxes are counted from 1, as in the description "карта 1", while PokerImages counts from 0,
    // so box 5 is index 4. at() throws for a box outside the row rather than reading past it.
    QString PokerBox(int box) const { return Spoken(window->PokerImages.at(static_cast<std::size_t>(box - 1))); }
    // The whole row in box order, so that one comparison also catches a name that turned up on the
    // wrong box.
    std::vector<QString> PokerBoxes() const {
        std::vector<QString> names;
        for (int box = 1; box <= 5; ++box) names.push_back(PokerBox(box));
        return names;
    }
    // Finds a Black Jack card by its object name, such as "user1", and gives null when no such
    // card lies on the table; callers assert on it before use. Only direct children of Panel2
    // count, so a widget of the same name deeper down is not taken for the card.
    ui::CardImage* Dealt(const char* name) const {
        return window->Panel2->findChild<ui::CardImage*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    // Follows the locale of the machine running the test, so the expected text is not tied to one
    // way of writing numbers.
    static QString Grouped(int value) { return QLocale::system().toString(value); }
    // Sends a mouse click to the child button named "up" or "down" instead of setting a value, so
    // the bet and its spoken name change along the path a player's click takes.
    static void Press(ui::UpDown* arrows, const char* which) {
        QTest::mouseClick(arrows->findChild<QToolButton*>(QString::fromLatin1(which)), Qt::LeftButton);
    }
};

// Dealt 2♣ 6♦ 9♥ J♠ K♣; the reserve 3♦ 7♥ 4♠ 10♦ Q♥: nothing before and after a change.
constexpr std::initializer_list<TCardCode> kNothingDeal = {11, 52, 83, 104, 121, 22, 63, 34, 92, 113};

TEST_F(SpokenNamesTest, PokerBoxesSayTheirCardsWhetherRaisedAndTheBack) {
    // Before the first deal the five boxes show backs, and the name says so. The position is kept
    // apart in the description, which is why five equal names can still be told from one another.
    const std::vector<QString> backs(5, QStringLiteral("рубашка"));
    EXPECT_EQ(PokerBoxes(), backs);
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(Spoken(window->PokerImages.at(static_cast<std::size_t>(box - 1)), QAccessible::Description),
                  QStringLiteral("карта %1").arg(box));

    // A card's code is ten times its place from the two, plus its suit: 52 is the fifth rank from
    // there, the six, in suit 2, diamonds. The first five codes fill the boxes and the last five
    // are the reserve the change draws from.
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    EXPECT_EQ(PokerBoxes(), (std::vector<QString>{QStringLiteral("двойка треф"), QStringLiteral("шестёрка бубен"),
                                                  QStringLiteral("девятка червей"), QStringLiteral("валет пик"),
                                                  QStringLiteral("король треф")}));

    // Raised by a click, lowered by the next one.
    for (int box : {1, 3, 5}) QTest::mouseClick(window->PokerImages[static_cast<std::size_t>(box - 1)], Qt::LeftButton);
    // Index 2 is box 3, clicked a moment ago: the second click lowers it again. Boxes 1 and 5 stay
    // raised, and they are the two that the change below replaces.
    QTest::mouseClick(window->PokerImages[2], Qt::LeftButton);
    EXPECT_EQ(PokerBoxes(), (std::vector<QString>{QStringLiteral("двойка треф, поднята"), QStringLiteral("шестёрка бубен"),
                                                  QStringLiteral("девятка червей"), QStringLiteral("валет пик"),
                                                  QStringLiteral("король треф, поднята")}));

    // The change lays the raised cards back in the row and flips each face
    // down, then to the reserve's card; the first box as a reader hears it, pump by pump.
    std::vector<QString> heard;
    // Called at each pump while the change runs. A name equal to the last one heard is skipped, so
    // the list holds the changes and not how many pumps each state lasted; empty() is tested first
    // because back() needs an element.
    PumpProbe probe([&](int) {
        if (heard.empty() || heard.back() != PokerBox(1)) heard.push_back(PokerBox(1));
    });
    // The probe has to be running before the click, as the flips happen inside it; once click()
    // has returned only the final cards are left to read.
    probe.Start();
    window->Button1->click();
    probe.Stop();
    // The first name heard no longer has ", поднята": the card is back in the row before its face
    // is turned.
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("двойка треф"), QStringLiteral("рубашка"),
                                           QStringLiteral("тройка бубен")}));
    // The reserve is used from its start: 3♦ goes to box 1 and 7♥ to box 5. Boxes 2 to 4 were not
    // raised at the change and keep their cards.
    EXPECT_EQ(PokerBoxes(), (std::vector<QString>{QStringLiteral("тройка бубен"), QStringLiteral("шестёрка бубен"),
                                                  QStringLiteral("девятка червей"), QStringLiteral("валет пик"),
                                                  QStringLiteral("семёрка червей")}));
}

TEST_F(SpokenNamesTest, MoneyIsSaidOnBothTablesAsItsLabelsShowIt) {
    // Label3 and Label12 are the money of the two tables. Both are read before and after a poker
    // stake, so a table that is not in use must follow as well: 5000 − 100 = 4900.
    EXPECT_EQ(Spoken(window->Label3), QStringLiteral("У тебя: $5000"));
    EXPECT_EQ(Spoken(window->Label12), QStringLiteral("У тебя: $5000"));
    StackPokerDeal(kNothingDeal);
    window->Button1->click();  // the stake of 100
    EXPECT_EQ(Spoken(window->Label3), QStringLiteral("У тебя: $4900"));
    EXPECT_EQ(Spoken(window->Label12), QStringLiteral("У тебя: $4900"));
    // Ties the spoken amount to the label's own text, so the two cannot drift apart in how they
    // write the number.
    EXPECT_EQ(Spoken(window->Label3), QStringLiteral("У тебя: ") + window->Label3->text());
}

TEST_F(SpokenNamesTest, BetBoxesSayTheirBetAsTheArrowsMoveIt) {
    // The poker arrows move the bet by 10: one press up gives 110, two down give 90. The Black
    // Jack arrows below move it by 50, from 500 to 550.
    EXPECT_EQ(Spoken(window->stavka), QStringLiteral("Ставка: 100"));
    Press(window->UpDown1, "up");
    EXPECT_EQ(Spoken(window->stavka), QStringLiteral("Ставка: 110"));
    Press(window->UpDown1, "down");
    Press(window->UpDown1, "down");
    EXPECT_EQ(Spoken(window->stavka), QStringLiteral("Ставка: 90"));

    ToBlackJack();
    EXPECT_EQ(Spoken(window->bstavka), QStringLiteral("Ставка: 500"));
    Press(window->UpDown2, "up");
    EXPECT_EQ(Spoken(window->bstavka), QStringLiteral("Ставка: ") + Grouped(550));
    // Both pairs of arrows have children of the same names, "up" and "down", so the buttons are
    // looked up within each pair and not in the window.
    for (QWidget* arrows : {static_cast<QWidget*>(window->UpDown1), static_cast<QWidget*>(window->UpDown2)}) {
        EXPECT_EQ(Spoken(arrows->findChild<QToolButton*>(QStringLiteral("up"))), QStringLiteral("больше"));
        EXPECT_EQ(Spoken(arrows->findChild<QToolButton*>(QStringLiteral("down"))), QStringLiteral("меньше"));
    }
}

TEST_F(SpokenNamesTest, EachPayRowSaysItsCombinationAndPayoutAtTheBet) {
    const struct {
        int row;
        const char* at100;
        const char* at110;
    } rows[] = {
        {1, "Jacks or Better (x1): 100", "Jacks or Better (x1): 110"},
        {2, "Two pair (x2): 200", "Two pair (x2): 220"},
        {6, "Full House (x7): 700", "Full House (x7): 770"},
        {9, "Royal Flush (x250): 25000", "Royal Flush (x250): 27500"},
    };
    // The payout is the bet times the factor in brackets: x7 at 100 is 700, and at 110 it is 770.
    // Both labels of a row carry the same full name at this point; the next loop checks which of
    // them a reader meets.
    for (const auto& r : rows) {
        EXPECT_EQ(Spoken(window->cm[static_cast<std::size_t>(r.row)]), QString::fromUtf8(r.at100)) << r.row;
        EXPECT_EQ(Spoken(window->cmi[static_cast<std::size_t>(r.row)]), QString::fromUtf8(r.at100)) << r.row;
    }
    // The payout says the row whole: the combination's own label is not read again.
    for (const auto& r : rows) {
        QAccessibleInterface* name = QAccessible::queryAccessibleInterface(window->cm[static_cast<std::size_t>(r.row)]);
        QAccessibleInterface* payout = QAccessible::queryAccessibleInterface(window->cmi[static_cast<std::size_t>(r.row)]);
        // Stops the test here if either interface is missing, since their states are read next.
        ASSERT_TRUE(name && payout);
        EXPECT_TRUE(name->state().invisible) << r.row;
        EXPECT_FALSE(payout->state().invisible) << r.row;
    }
    for (QLabel* caption : {window->Label4, window->Label5, window->Label13, window->Label11})
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(caption)->state().invisible)
            << caption->objectName().toStdString() << ": said with the amount beside it";
    Press(window->UpDown1, "up");
    for (const auto& r : rows) EXPECT_EQ(Spoken(window->cmi[static_cast<std::size_t>(r.row)]), QString::fromUtf8(r.at110));
    // With the bet now at 110, each of the nine rows is checked against the texts on the screen,
    // including those the table above leaves out. Rows count from 1.
    for (std::size_t row = 1; row <= 9; ++row)
        EXPECT_EQ(Spoken(window->cm[row]), window->cm[row]->text() + QStringLiteral(": ") + window->cmi[row]->text())
            << row;
}

TEST_F(SpokenNamesTest, StatusLineIsSaidAsItChanges) {
    EXPECT_EQ(Spoken(window->Stat1, QAccessible::Description), QStringLiteral("строка состояния"));
    // Kept from before the deal: the name must differ from it afterwards, which a name set once at
    // the start would not. Comparing with text() each time checks that it follows the line.
    const QString hint = Spoken(window->Stat1);
    EXPECT_EQ(hint, window->Stat1->text());
    StackPokerDeal(kNothingDeal);
    window->Button1->click();
    EXPECT_NE(Spoken(window->Stat1), hint);
    EXPECT_EQ(Spoken(window->Stat1), window->Stat1->text());
    ToBlackJack();
    EXPECT_EQ(Spoken(window->Stat1), QStringLiteral("Играем в Black Jack..."));
}

TEST_F(SpokenNamesTest, BlackJackCardsPointsAndTheBannerWhileItStands) {
    ToBlackJack();
    // The deck picture has a back as its name and "колода" as its description, so it is told from
    // a card lying face down.
    EXPECT_EQ(Spoken(window->Image6), QStringLiteral("рубашка"));
    EXPECT_EQ(Spoken(window->Image6, QAccessible::Description), QStringLiteral("колода"));
    EXPECT_EQ(Spoken(window->Label9), QStringLiteral("Очки крупье: 0"));
    EXPECT_EQ(Spoken(window->Label10), QStringLiteral("Твои очки: 0"));

    // Player 10♣, dealer 9♥, player 7♠; on the stand the dealer takes 8♦: 17 each.
    StackShoe({kTen, kNine + 2, kSeven + 3, kEight + 1});
    // The shoe is dealt player, dealer, player: 10♣ and 7♠ make the 17 expected below, and 9♥
    // alone makes the dealer's 9. The added number picks the suit: none is clubs, 1 diamonds, 2
    // hearts, 3 spades.
    window->Button2->click();
    const struct {
        const char* name;
        const char* words;
        const char* which;
    } dealt[] = {
        {"user1", "десятка треф", "твоя карта 1"},
        {"comp1", "девятка червей", "карта крупье 1"},
        {"user2", "семёрка пик", "твоя карта 2"},
    };
    for (const auto& card : dealt) {
        ui::CardImage* picture = Dealt(card.name);
        ASSERT_NE(picture, nullptr) << card.name;
        EXPECT_EQ(Spoken(picture), QString::fromUtf8(card.words)) << card.name;
        EXPECT_EQ(Spoken(picture, QAccessible::Description), QString::fromUtf8(card.which)) << card.name;
    }
    EXPECT_EQ(Spoken(window->Label9), QStringLiteral("Очки крупье: 9"));
    EXPECT_EQ(Spoken(window->Label10), QStringLiteral("Твои очки: 17"));

    EXPECT_TRUE(HiddenFromReader(window->Panel3));
    QString banner;
    // The banner is up only while the stand is being played out, so its name is caught from inside
    // that click. The first non-empty text is kept; an empty one afterwards means it was never
    // seen.
    PumpProbe probe([&](int) {
        if (window->Panel3->isVisible() && banner.isEmpty()) banner = Spoken(window->Panel3);
    });
    probe.Start();
    window->Button6->click();
    probe.Stop();
    EXPECT_FALSE(banner.isEmpty()) << "no banner was seen";
    EXPECT_EQ(banner, window->Panel3->text());
    EXPECT_EQ(Spoken(window->Panel3, QAccessible::Description), QStringLiteral("итог игры"));
    EXPECT_TRUE(HiddenFromReader(window->Panel3)) << "the banner is gone, but a reader still finds it";
    // The dealer's second card exists once the stand has been played: 9 + 8 = 17.
    ASSERT_NE(Dealt("comp2"), nullptr);
    EXPECT_EQ(Spoken(Dealt("comp2")), QStringLiteral("восьмёрка бубен"));
    EXPECT_EQ(Spoken(window->Label9), QStringLiteral("Очки крупье: 17"));
}

}  // namespace
}  // namespace zolvena::testing

namespace zolvena::testing {
namespace {

// The additions write cards as the table's corners do; a reader is told words.
TEST(SpokenText, CardsInWordsAndTheBestMoveNamed) {
    // Each pair is the shown text and what is said. After "оставить" the cards take the
    // accusative, after "оставь:" the nominative; a leading star becomes a closing ", лучший ход";
    // the zero-width space is dropped. The 10 in "$10" has no suit after it and stays a number.
    const std::pair<const char*, const char*> cases[] = {
        {"Поменяй: 2♣ 5♦, оставь: J♠ 10♥", "Поменяй: двойка треф, пятёрка бубен, оставь: валет пик, десятка червей"},
        {"крупье: A♣; ты: 10♣ 6♣", "крупье: туз треф; ты: десятка треф, шестёрка треф"},
        {"★ Хватит!", "Хватит!, лучший ход"},
        {"Q♦ K♠ A♥ 9♣ 3♦", "дама бубен, король пик, туз червей, девятка треф, тройка бубен"},
        {"оставить 6♠ Q♥ K♦", "оставить шестёрку пик, даму червей, короля бубен"},
        {"history.\u200Bsqlite", "history.sqlite"},
        {"Ставка $10", "Ставка $10"},
    };
    for (const auto& [shown, said] : cases) EXPECT_EQ(ui::SpokenText(QString::fromUtf8(shown)), QString::fromUtf8(said));
}

// Under the Black Jack table the poker table's cards and amounts are not
// there for a reader, and are again once poker is back.
TEST_F(SpokenNamesTest, ThePokerTableUnderTheBlackJackTableIsNotThereForAReader) {
    // The five cards, the money and one payout stand for the poker table. The same list is checked
    // before, under and after Black Jack, so a widget that stays hidden on the way back is caught.
    std::vector<QWidget*> poker(window->PokerImages.begin(), window->PokerImages.end());
    poker.push_back(window->Label3);
    poker.push_back(window->cmi[9]);
    for (QWidget* widget : poker) EXPECT_FALSE(HiddenFromReader(widget)) << widget->objectName().toStdString();
    EXPECT_EQ(Spoken(window->PokerImages[0], QAccessible::Description), QStringLiteral("карта 1"));
    window->BlackJack1->trigger();
    for (QWidget* widget : poker) EXPECT_TRUE(HiddenFromReader(widget)) << widget->objectName().toStdString();
    EXPECT_FALSE(HiddenFromReader(window->Stat1)) << "the status line is both tables'";
    EXPECT_FALSE(HiddenFromReader(window->Label12)) << "the Black Jack table's own";
    window->N2->trigger();
    for (QWidget* widget : poker) EXPECT_FALSE(HiddenFromReader(widget)) << widget->objectName().toStdString();
}

// Controls a reader would otherwise find nameless.
TEST_F(SpokenNamesTest, ThePlayersNameBoxAndTheTopTenHaveNames) {
    // Stays empty when the dialog never opens or has no ComboBox1, and the comparison below then
    // fails instead of passing on an empty name.
    std::optional<QString> nameBox;
    Create();
    // Set up before FormShow(), which opens the dialog. The name is read inside the handler, while
    // the dialog exists, and the name is then typed and accepted so that FormShow() can return.
    Expect([&](QDialog& dialog) {
        if (auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"))) nameBox = combo->accessibleName();
        return TypeAndOk(QStringLiteral("Ann"))(dialog);
    });
    window->FormShow();
    EXPECT_EQ(nameBox, QStringLiteral("Имя игрока"));
    ui::TForm3 top(window.get());
    EXPECT_EQ(top.StringGrid1->accessibleName(), QStringLiteral("10 богачей"));
    // The column texts are set for a reader although the header itself is hidden from sight, so
    // both are checked: the texts here, the hiding below.
    EXPECT_EQ(top.StringGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Игрок"));
    EXPECT_EQ(top.StringGrid1->horizontalHeaderItem(2)->text(), QStringLiteral("Деньги"));
    EXPECT_TRUE(top.StringGrid1->horizontalHeader()->isHidden()) << "the designed look keeps no headers";
}

}  // namespace
}  // namespace zolvena::testing
