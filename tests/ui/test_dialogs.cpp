// The player choice, the top ten and ShowMoney on the real window.

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <fstream>

#include "core/names.h"
#include "ui/error_box.h"
#include "ui/platform.h"
#include "ui/tform3.h"
#include "ui/up_down.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

using PlayerChoiceTest = WindowTest;

// Gives the names in list order with repeats kept, so a test can compare them directly with the
// order of records in the file.
QStringList ListOf(const ui::TForm2& form) {
    QStringList names;
    for (int i = 0; i < form.ComboBox1->count(); ++i) names << form.ComboBox1->itemText(i);
    return names;
}

// The handler given to Expect runs while FormShow is blocked in the dialog, so its checks see the
// state before a name is accepted: the file is there already, but the list is empty. The checks
// after FormShow see the new player's record as the whole content of the file.
TEST_F(PlayerChoiceTest, FirstRunCreatesTheFileAndANewPlayerWithFiveThousand) {
    Create();
    Expect([&](QDialog& dialog) {
        ui::TForm2& form = PlayerDialog(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Выбор игрока"));
        EXPECT_TRUE(std::filesystem::exists(PlayerFilePath()));
        EXPECT_TRUE(ListOf(form).isEmpty());
        EXPECT_EQ(form.ComboBox1->currentText(), QString());  // not the design text
        return TypeAndOk(QStringLiteral("Ann"))(dialog);
    });
    window->FormShow();
    EXPECT_EQ(window->State().PlayerName, "Ann");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena! Player Name: Ann"));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("$5000"));
    EXPECT_EQ(window->Label12->text(), QStringLiteral("$5000"));
    EXPECT_EQ(PlayerFileBytes(), RecordBytes("Ann", 5000));
}

// Both ways of accepting are tried on an empty field. Label14 receives the chosen name, so its
// staying empty shows that the refused OK passed nothing on.
TEST_F(PlayerChoiceTest, EmptyOkAndEnterAreRefusedAndTheDialogStaysOpen) {
    Create();
    Expect([&](QDialog& dialog) {
        ui::TForm2& form = PlayerDialog(dialog);
        form.ComboBox1->setEditText(QString());
        form.Button1->click();
        EXPECT_TRUE(form.isVisible());
        QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(window->Label14->text(), QString());

        form.ComboBox1->setEditText(QStringLiteral("Ann"));
        QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);  // the default button
        EXPECT_FALSE(form.isVisible());
        return form.result();
    });
    window->FormShow();
    // An empty queue shows that the expected dialog did come up; without this check a dialog that
    // never opened would go unnoticed here.
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(window->State().PlayerName, "Ann");
}

// QDialog rejects itself on Escape by default, so this holds only as long as the form keeps that
// key from closing it.
TEST_F(PlayerChoiceTest, EscapeDoesNotCancel) {
    Create();
    Expect([&](QDialog& dialog) {
        ui::TForm2& form = PlayerDialog(dialog);
        QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        return TypeAndOk(QStringLiteral("Ann"))(dialog);
    });
    window->FormShow();
    EXPECT_EQ(window->State().PlayerName, "Ann");
}

// Cancel and the close box alike: at start-up only a fresh dialog follows.
TEST_F(PlayerChoiceTest, CancelAtStartUpBringsAFreshDialogWithTheListReadAgain) {
    // The two ways of leaving are run through the same steps, so a difference between the button
    // and the close box shows up as a failure under its own trace name.
    const std::pair<const char*, std::function<void(ui::TForm2&)>> ways[] = {
        {"Отмена", [](ui::TForm2& form) { form.Button2->click(); }},
        {"close box", [](ui::TForm2& form) { form.close(); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        WritePlayers({{"Ann", 3000}});
        Create();
        // The structured binding is copied into a capture of its own, since C++17 does not let a
        // lambda capture such a name directly.
        Expect([&, leave = leave](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            EXPECT_EQ(ListOf(form), QStringList{QStringLiteral("Ann")});
            // Bob is added while the first dialog is open. The second dialog can list him only if
            // it reads the file again and does not reuse the first list.
            WritePlayers({{"Ann", 3000}, {"Bob", 700}});  // meanwhile, behind the window's back
            leave(form);
            EXPECT_FALSE(form.isVisible());
            return form.result();
        });
        Expect([&](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            EXPECT_EQ(ListOf(form), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
            EXPECT_EQ(form.ComboBox1->currentText(), QString());
            form.ComboBox1->setCurrentIndex(1);
            form.Button1->click();
            return form.result();
        });
        // One call to FormShow goes through both dialogs: the cancelled one returns no player, so
        // the choice is asked again before the call ends.
        window->FormShow();
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(window->State().PlayerName, "Bob");
        EXPECT_EQ(window->State().Money, 700);
        window.reset();
    }
}

TEST_F(PlayerChoiceTest, CancelFromTheMenuKeepsThePlayerAndTheTablesMoney) {
    WritePlayers({{"Ann", 3000}});
    StartAs("Ann");
    // The file now says 1 while the table holds 3000. Keeping 3000 shows that cancel reads
    // nothing, and the file's still saying 1 at the end shows that it saves nothing either.
    WritePlayers({{"Ann", 1}});  // the file is not read again on cancel
    Expect(Cancel());
    window->N4->trigger();
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(window->State().PlayerName, "Ann");
    EXPECT_EQ(window->State().Money, 3000);
    EXPECT_EQ(window->Label3->text(), QStringLiteral("$3000"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena! Player Name: Ann"));
    EXPECT_EQ(PlayerFileBytes(), RecordBytes("Ann", 1));
}

TEST_F(PlayerChoiceTest, AnotherPlayerFromTheMenuTakesOverTheTable) {
    WritePlayers({{"Ann", 3000}, {"Bob", 700}});
    StartAs("Ann");
    // One step up brings the poker bet to 110 before the change of player, so the last check can
    // tell a kept bet from one set back to its starting value.
    window->UpDown1->Step(+1);
    Expect(TypeAndOk(QStringLiteral("Bob")));
    window->N4->trigger();
    EXPECT_EQ(window->State().Money, 700);
    EXPECT_EQ(window->Label12->text(), QStringLiteral("$700"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena! Player Name: Bob"));
    EXPECT_EQ(window->State().PokerBet, 110);  // the bets stay
}

// One name in its three forms: as typed, as held in the state, and as the bytes written to the
// record.
struct TypedName {
    const char* typed;
    const char* stored;   // UTF-8
    std::string cp1251;   // the record's name bytes
};

// The cut is by characters, not by UTF-8 bytes: twenty Ж take 40 bytes in the state but 20 in the
// record, one \xC6 each. The other rows show that spaces are not trimmed and that markup is kept
// as plain text.
TEST_F(PlayerChoiceTest, TypedNamesAreStoredAsTheirFirstTwentyCharacters) {
    const TypedName cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", std::string(20, '\xC6')},
        {"   ", "   ", "   "},  // spaces only are a name like any other
        {"<b>Ё</b>", "<b>Ё</b>", "<b>\xA8</b>"},
    };
    for (const TypedName& c : cases) {
        SCOPED_TRACE(c.typed);
        // With the old file gone, the new player's record is the only one, and the whole file can
        // be compared with it.
        std::filesystem::remove(PlayerFilePath());
        StartAs(QString::fromUtf8(c.typed));
        EXPECT_EQ(window->State().PlayerName, c.stored);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena! Player Name: ") + QString::fromUtf8(c.stored));
        EXPECT_EQ(PlayerFileBytes(), RecordBytes(c.cp1251, 5000));
        window.reset();
    }
}

// Qt takes "[*]" in a widget's title for the place of the modified mark and drops it from the
// caption. The widget's own windowTitle() would still return the raw text, so the native window's
// title is read, and that window exists only after show().
TEST_F(PlayerChoiceTest, TheCaptionShowsTheNameAsWritten) {
    StartAs(QStringLiteral("a[*]b"));  // Qt's mark of a modified document, in a name
    window->show();
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->title(), QStringLiteral("Zolvena! Player Name: a[*]b"));
}

// Names are matched with letter case counted, so "ann" does not find "Ann": a second record with
// 5000 is added after the first, which stays as it was.
TEST_F(PlayerChoiceTest, OtherLetterCaseMakesANewPlayer) {
    WritePlayers({{"Ann", 3000}});
    StartAs("ann");
    EXPECT_EQ(window->State().Money, 5000);
    EXPECT_EQ(Record(0), RecordBytes("Ann", 3000));
    EXPECT_EQ(Record(1), RecordBytes("ann", 5000));
}

// Typed into the field, not set: the edit then ends (Enter, or the focus going
// to OK), and the combo looks the text up in its list before OK reads it.
void TypeInto(ui::TForm2& form, const QString& text) {
    // Only in the active window does the edit see its focus leave.
    form.activateWindow();
    // Activation is asked of the window system and comes later, so the typing waits for it.
    // Otherwise the edit might not get its focus events, and the lookup under test would not run.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    QLineEdit* edit = form.ComboBox1->lineEdit();
    edit->setFocus();
    // The character travels as the event's text, which is what the edit inserts. The key code is
    // just the character's number, so this works for Cyrillic without any keyboard layout.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(ch.unicode()), QString(ch), Qt::NoModifier);
}

// The listed name is in the file's encoding and the typed one in UTF-8, so the two cannot be
// compared as they stand.
struct OtherCase {
    const char* how;
    const char* listed;  // Windows-1251
    const char* typed;   // UTF-8
    bool byMouse;
};

// A combo's own lookup ignores letter case and could replace "ann" with the listed "Ann", which
// would select the wrong record. Each alphabet is tried with both ways of ending the edit, by
// Enter and by the focus moving to OK.
TEST_F(PlayerChoiceTest, TypedOtherLetterCaseStaysAsTypedAndMakesANewPlayer) {
    const OtherCase cases[] = {
        {"Enter", "Ann", "ann", false},
        {"a click on OK", "Ann", "ANN", true},
        {"Cyrillic, Enter", "\xC2\xE0\xF1\xFF", "вася", false},
        {"Cyrillic, a click on OK", "\xC2\xE0\xF1\xFF", "ВАСЯ", true},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.how);
        WritePlayers({{"Bob", 700}, {c.listed, 3000}});
        Create();
        const QString typed = QString::fromUtf8(c.typed);
        Expect([&](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            TypeInto(form, typed);
            // The click moves the focus to the button first, which ends the edit before OK is
            // handled; Enter ends it while the focus is still in the field.
            if (c.byMouse)
                QTest::mouseClick(form.Button1, Qt::LeftButton);
            else
                QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(form.ComboBox1->currentText(), typed);
            EXPECT_EQ(window->Label14->text(), typed);
            return form.result();
        });
        window->FormShow();
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(window->State().PlayerName, c.typed);
        EXPECT_EQ(window->State().Money, 5000);
        // The listed player's record is untouched and the new one stands third, after Bob and the
        // listed name.
        EXPECT_EQ(Record(1), RecordBytes(c.listed, 3000));
        EXPECT_EQ(Record(2), RecordBytes(*EncodeName(c.typed), 5000));
        window.reset();
    }
}

// The counterpart of the test before: the same typing with the letter case equal. The file staying
// at two records shows that Ann was found and not added again.
TEST_F(PlayerChoiceTest, TypedNameOfAListedPlayerSelectsItsRecord) {
    WritePlayers({{"Bob", 700}, {"Ann", 3000}});
    Create();
    Expect([&](QDialog& dialog) {
        ui::TForm2& form = PlayerDialog(dialog);
        TypeInto(form, QStringLiteral("Ann"));
        QTest::keyClick(form.ComboBox1->lineEdit(), Qt::Key_Return);
        return form.result();
    });
    window->FormShow();
    EXPECT_EQ(window->State().PlayerName, "Ann");
    EXPECT_EQ(window->State().Money, 3000);
    EXPECT_EQ(PlayerFileBytes().size(), 2 * kRecordSize);
}

// The empty field stands before the first name, so the first Down gives Bob and does not skip to
// Ann. Two more give Ann and Cy, the fourth stays on Cy since the list does not wrap, and Up goes
// back to Ann.
TEST_F(PlayerChoiceTest, DownFromTheEmptyFieldGoesToTheFirstNameThenOnward) {
    WritePlayers({{"Bob", 700}, {"Ann", 3000}, {"Cy", 10}});
    Create();
    Expect([&](QDialog& dialog) {
        ui::TForm2& form = PlayerDialog(dialog);
        QLineEdit* edit = form.ComboBox1->lineEdit();
        edit->setFocus();
        EXPECT_EQ(form.ComboBox1->currentText(), QString());
        std::vector<std::string> seen;
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(edit, key);
            seen.push_back(form.ComboBox1->currentText().toStdString());
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"Bob", "Ann", "Cy", "Cy", "Ann"}));
        QTest::keyClick(edit, Qt::Key_Return);
        return form.result();
    });
    window->FormShow();
    EXPECT_EQ(window->State().PlayerName, "Ann");
    EXPECT_EQ(window->State().Money, 3000);
}

// Rows are placed a batch at a time, between events: a key in the list and
// a list opened on a name far down must not depend on how far that got.
TEST_F(PlayerChoiceTest, TheListReachesItsLastNameAtOnceAndOpensOnAChosenNameFarDown) {
    // Long enough that the list is unlikely to be laid out in one go. Each player's number is also
    // the row in the list, so the expected rows can be read off the names.
    constexpr int kPlayers = 5000;
    std::vector<std::pair<std::string, std::int32_t>> players;
    for (int i = 0; i < kPlayers; ++i) players.emplace_back("player " + std::to_string(i), i);
    for (const bool byEnd : {true, false}) {
        SCOPED_TRACE(byEnd ? "End in the opened list" : "the list opened on a typed name");
        WritePlayers(players);
        Create();
        Expect([&](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            QAbstractItemView* list = form.ComboBox1->view();
            // One pass jumps to the end of a freshly opened list and must reach row 4999. The
            // other opens the list on row 4990 and goes one Down, to 4991, which shows that the
            // keys start from the chosen name.
            if (byEnd) {
                form.ComboBox1->showPopup();
                EXPECT_TRUE(list->isVisible());
                QTest::keyClick(list, Qt::Key_End);
            } else {
                // The edit ends as the focus leaves, and the combo makes the typed name current.
                TypeInto(form, QStringLiteral("player 4990"));
                form.Button1->setFocus();
                EXPECT_EQ(form.ComboBox1->currentIndex(), 4990);
                form.ComboBox1->showPopup();
                EXPECT_EQ(list->currentIndex().row(), 4990);
                // Being current is not enough: the row must also lie inside the visible part of
                // the list, so it has to be scrolled there on opening.
                EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(list->currentIndex())))
                    << "the list did not open on the chosen name";
                QTest::keyClick(list, Qt::Key_Down);
            }
            // Return in the list takes the current row and closes the list only; the dialog itself
            // is accepted by the click that follows.
            QTest::keyClick(list, Qt::Key_Return);
            EXPECT_FALSE(list->isVisible());
            form.Button1->click();
            return form.result();
        });
        window->FormShow();
        EXPECT_EQ(window->State().PlayerName, byEnd ? "player 4999" : "player 4991");
        window.reset();
    }
}

// Both strings are UTF-8; the message is compared whole, wording and punctuation included.
struct RefusedName {
    const char* typed;
    const char* message;
};

// The message names each refused sign once, in order of appearance, so two 😀 give one sign and the
// singular wording. In "Łódź Ёж" only Ł, ó and ź are named, since Windows-1251 holds the rest. A
// sign that cannot be seen is given by its code, as U+2003.
TEST_F(PlayerChoiceTest, NameThatWindows1251CannotHoldIsRefusedWithAMessage) {
    const RefusedName cases[] = {
        {"Zoë", "Такое имя сохранить нельзя: знак «ë» игра записать не может. Уберите или замените его — "
                "подойдут русские и английские буквы, цифры и обычные знаки."},
        {"名前", "Такое имя сохранить нельзя: знаки «名» и «前» игра записать не может. Уберите или замените их — "
                 "подойдут русские и английские буквы, цифры и обычные знаки."},
        {"Ann 😀 😀", "Такое имя сохранить нельзя: знак «😀» игра записать не может. Уберите или замените его — "
                      "подойдут русские и английские буквы, цифры и обычные знаки."},
        {"Łódź Ёж", "Такое имя сохранить нельзя: знаки «Ł», «ó» и «ź» игра записать не может. Уберите или "
                    "замените их — подойдут русские и английские буквы, цифры и обычные знаки."},
        {"Ann\u2003Lee", "Такое имя сохранить нельзя: знак U+2003 (невидимый) игра записать не может. Уберите или "
                         "замените его — подойдут русские и английские буквы, цифры и обычные знаки."},
    };
    for (const RefusedName& c : cases) {
        SCOPED_TRACE(c.typed);
        WritePlayers({{"Ann", 3000}});
        Create();
        QString message;
        Expect([&](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            form.ComboBox1->setEditText(QString::fromUtf8(c.typed));
            // This has to be set up before the click: the message box runs inside click(), which
            // does not return until the box is closed.
            CloseNextModalBox([&](QWidget* box) {
                if (auto* messageBox = qobject_cast<QMessageBox*>(box)) message = messageBox->text();
            });
            form.Button1->click();
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(window->Label14->text(), QString());
            // A good name ends the dialog that the refusal left open. The file still holding only
            // Ann's record then shows that the refused name left no trace.
            return TypeAndOk(QStringLiteral("Ann"))(dialog);
        });
        window->FormShow();
        EXPECT_EQ(message.toStdString(), c.message);
        EXPECT_EQ(window->State().PlayerName, "Ann");
        EXPECT_EQ(PlayerFileBytes(), RecordBytes("Ann", 3000));
        window.reset();
    }
}

TEST_F(PlayerChoiceTest, DuplicateNamesAreListedTwiceAndEitherSelectsTheFirstRecord) {
    // Rows 0 and 2 both read "Bob". The choice is passed on as a name and the first match in the
    // file wins, so picking row 2 still gives 100 and not 200.
    for (const int picked : {0, 2}) {
        SCOPED_TRACE(picked);
        WritePlayers({{"Bob", 100}, {"Ann", 50}, {"Bob", 200}});
        Create();
        Expect([&](QDialog& dialog) {
            ui::TForm2& form = PlayerDialog(dialog);
            EXPECT_EQ(ListOf(form), (QStringList{"Bob", "Ann", "Bob"}));
            form.ComboBox1->setCurrentIndex(picked);
            form.Button1->click();
            return form.result();
        });
        window->FormShow();
        EXPECT_EQ(window->State().Money, 100);
        EXPECT_EQ(window->Label3->text(), QStringLiteral("$100"));
        EXPECT_EQ(Record(0), RecordBytes("Bob", 100));
        EXPECT_EQ(Record(2), RecordBytes("Bob", 200));
        window.reset();
    }
}

// The same name has two forms after the choice: UTF-8 in the state, eight bytes for these four
// letters, and Windows-1251 in the file, one byte for each.
TEST_F(PlayerChoiceTest, CyrillicTypedIntoTheDialogIsStoredInWindows1251) {
    Create();
    Expect([&](QDialog& dialog) {
        ui::TForm2& form = PlayerDialog(dialog);
        QLineEdit* edit = form.ComboBox1->lineEdit();
        edit->setFocus();
        for (const QChar ch : QStringLiteral("Вася"))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(ch.unicode()), QString(ch), Qt::NoModifier);
        EXPECT_EQ(form.ComboBox1->currentText(), QStringLiteral("Вася"));
        form.Button1->click();
        return form.result();
    });
    window->FormShow();
    EXPECT_EQ(window->State().PlayerName, "Вася");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena! Player Name: Вася"));
    EXPECT_EQ(PlayerFileBytes(), RecordBytes("\xC2\xE0\xF1\xFF", 5000));
}

// ---- top ten ----------------------------------------------------------------

using TopTenTest = WindowTest;

using Rows = std::vector<std::pair<QString, QString>>;  // columns 1 and 2 of the filled rows

// The expected rows hold the text exactly as in the cells, including the spaces before the dollar
// sign.
struct TopTenCase {
    const char* what;
    std::vector<std::pair<std::string, std::int32_t>> file;
    Rows rows;
};

// Reads the filled rows and checks the grid's shape on the way: column 0 stays empty and no blank
// row comes before a filled one. With rows 0 and 2 filled and row 1 blank, one row has been
// collected when row 2 is reached, and 1 against 2 fails.
Rows Shown(const QTableWidget& grid) {
    auto cell = [&](int row, int column) {
        // QTableWidget returns null for a cell that was never given an item, which counts here as
        // empty text.
        const QTableWidgetItem* item = grid.item(row, column);
        return item ? item->text() : QString();
    };
    Rows rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(cell(row, 0), QString()) << "row " << row;
        if (cell(row, 1).isEmpty() && cell(row, 2).isEmpty()) continue;
        EXPECT_EQ(static_cast<int>(rows.size()), row) << "a gap before row " << row;
        rows.emplace_back(cell(row, 1), cell(row, 2));
    }
    return rows;
}

// Among equal amounts the file order is reversed: B, D and J all have 700 and show as J, D, B. Of
// the twelve players, G with 0 and C with -50 fall outside the ten rows. A debt keeps its minus
// sign after the dollar sign.
TEST_F(TopTenTest, RichestFirstTiesLaterFirstTenRowsAtMost) {
    const TopTenCase cases[] = {
        {"empty file", {}, {}},
        {"one player", {{"Ann", 3000}}, {{"Ann", "   $3000"}}},
        {"equal money: later in the file shows higher",
         {{"A", 5000}, {"B", 5000}, {"C", 5000}, {"D", -50}},
         {{"C", "   $5000"}, {"B", "   $5000"}, {"A", "   $5000"}, {"D", "   $-50"}}},
        {"twelve players: the two poorest are left out",
         {{"A", 100}, {"B", 700}, {"C", -50}, {"D", 700}, {"E", 300}, {"F", 1234567}, {"G", 0}, {"H", 1}, {"I", 20},
          {"J", 700}, {"K", 2}, {"L", 3}},
         {{"F", "   $1234567"}, {"J", "   $700"}, {"D", "   $700"}, {"B", "   $700"}, {"E", "   $300"},
          {"A", "   $100"}, {"I", "   $20"}, {"L", "   $3"}, {"K", "   $2"}, {"H", "   $1"}}},
    };
    for (const TopTenCase& c : cases) {
        SCOPED_TRACE(c.what);
        WritePlayers(c.file);
        Create();
        Rows rows;
        Expect([&](QDialog& dialog) {
            auto* form = dynamic_cast<ui::TForm3*>(&dialog);
            // An EXPECT would let the handler go on with a null form, so a wrong dialog is stopped
            // by an exception instead.
            if (form == nullptr) throw std::logic_error("expected the top ten");
            EXPECT_EQ(form->windowTitle(), QStringLiteral("10 богачей"));
            EXPECT_EQ(form->StringGrid1->rowCount(), 10);
            EXPECT_EQ(form->StringGrid1->columnCount(), 3);
            EXPECT_EQ(form->StringGrid1->columnWidth(0), 0);
            EXPECT_EQ(form->StringGrid1->columnWidth(1), 104);
            EXPECT_EQ(form->StringGrid1->columnWidth(2), 64);
            EXPECT_FALSE(form->StringGrid1->isEnabled());
            // The rows are copied out while the dialog is open and compared after the menu action
            // has returned.
            rows = Shown(*form->StringGrid1);
            form->Button1->click();
            return form->result();
        });
        // No player has been chosen in this test: the table of the rich is filled from the file
        // alone.
        window->N6->trigger();
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(rows, c.rows);
        window.reset();
    }
}

// The largest amounts users.pin holds are shown whole: their column reaches
// the grid's edge, and what still does not fit is drawn smaller.
TEST_F(TopTenTest, LargeAmountsAreShownWhole) {
    Create();
    ui::TForm3 top(window.get());
    // The lowest 32-bit number is written as a subtraction because 2147483648 by itself does not
    // fit an int. With its minus sign it is the longest text the column has to hold.
    top.Fill({{"Ann", 2147483000}, {"Bob", -2147483647 - 1}, {"Cid", 5000}});
    // The name column keeps its 104 of the grid's 193 pixels, so the amounts get 89 where ordinary
    // ones get 64.
    EXPECT_EQ(top.StringGrid1->columnWidth(2), 193 - 104) << "to the grid's edge";
    for (int row = 0; row < 3; ++row) {
        const QString text = top.StringGrid1->item(row, 2)->text();
        SCOPED_TRACE(text.toStdString());
        const int room = top.StringGrid1->columnWidth(2) - 2;
        // The font is worked out again here with the same room as the column gives, 89 less 2
        // pixels. The text must fit at that size, and a text that fitted already must come back
        // with its font unchanged.
        const QFont font = ui::FittingFont(top.StringGrid1->font(), text, room);
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), room);
        if (QFontMetrics(top.StringGrid1->font()).horizontalAdvance(text) <= room) {
            EXPECT_EQ(font, top.StringGrid1->font()) << "what fits keeps the grid's font";
        }
    }
    EXPECT_EQ(top.StringGrid1->item(0, 2)->text(), QStringLiteral("   $2147483000"));
}

// FormShow is not called, since it would create the file. An existing file without players is
// another case and gives an empty table, not an error.
TEST_F(TopTenTest, MissingPlayerFileIsAnErrorAndNoTableShows) {
    Create();
    window->N6->trigger();
    EXPECT_TRUE(dialogTitles.empty());
    EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found"});
}

// users.pin is a link to a device: refused at start, before any dialog, and
// again at every save; the table plays on with nothing written through it.
TEST_F(PlayerChoiceTest, APlayerFileThatIsNoFileIsRefusedAtStartAndAtEverySave) {
    // The device can be opened and read without end, so it has to be refused for what it is; a
    // check that the path exists would let it through.
    std::filesystem::create_symlink("/dev/zero", PlayerFilePath());
    Create();
    window->FormShow();
    EXPECT_TRUE(dialogTitles.empty());
    EXPECT_EQ(errors.shown, std::vector<std::string>{"Invalid filename"});
    // The caption without a player's name shows that the start ended with nobody chosen.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zolvena (by Mirtano)"));
    window->N8->trigger();
    EXPECT_EQ(errors.shown, (std::vector<std::string>{"Invalid filename", "Invalid filename"}));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("$5000"));
}

// ---- ShowMoney --------------------------------------------------------------

using ShowMoneyTest = WindowTest;

TEST_F(ShowMoneyTest, BothLabelsThenTheRecord) {
    WritePlayers({{"Bob", 1}, {"Ann", 3000}});
    StartAs("Ann");
    // The amounts cover a debt, zero, and the largest 32-bit number, which must reach both the
    // labels and the record unchanged.
    for (const std::int32_t money : {-250, 0, 7, 2147483647}) {
        SCOPED_TRACE(money);
        // The state is set directly and nothing else is called, so whatever appears in the labels
        // and the file was put there by ShowMoney. Bob's record in front checks that only the
        // player's own place is written.
        window->State().Money = money;
        window->ShowMoney();
        const QString text = QStringLiteral("$") + QString::number(money);
        EXPECT_EQ(window->Label3->text(), text);
        EXPECT_EQ(window->Label12->text(), text);
        EXPECT_EQ(Record(0), RecordBytes("Bob", 1));
        EXPECT_EQ(Record(1), RecordBytes("Ann", money));
    }
}

}  // namespace
}  // namespace zolvena::testing

namespace zolvena::testing {
namespace {

// ---- the dialogs' own layout and the error box ---------------------------------

using DialogLayoutTest = WindowTest;

// The text is compared for buttons only, so it may be null for a widget that has none.
struct Placed {
    QWidget* widget;
    QRect geometry;
    const char* text;
};

TEST_F(DialogLayoutTest, PlayerDialogAndTopTenAreLaidOutAsDesigned) {
    Create();
    ui::TForm2 choice(window.get(), window->Label14);
    ui::TForm3 top(window.get());
    // The list's type is spelled out because the two pointers have different types and would not
    // deduce to a common one.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&choice, &top}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // Equal smallest and largest sizes are what make the dialog impossible to resize.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
    EXPECT_EQ(choice.size(), QSize(228, 81));
    EXPECT_EQ(top.size(), QSize(204, 258));
    const Placed placed[] = {
        {choice.ComboBox1, {8, 16, 209, 21}, ""},
        {choice.Button1, {64, 48, 73, 25}, "OK"},
        {choice.Button2, {144, 48, 73, 25}, "Отмена"},
        {top.StringGrid1, {16, 16, 193, 193}, nullptr},
        {top.Button1, {62, 224, 81, 25}, "Закрыть"},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        EXPECT_EQ(p.widget->geometry(), p.geometry);
        if (auto* button = qobject_cast<QPushButton*>(p.widget)) {
            EXPECT_EQ(button->text(), QString::fromUtf8(p.text));
        }
    }
    EXPECT_TRUE(choice.ComboBox1->isEditable());
    EXPECT_EQ(choice.ComboBox1->maxVisibleItems(), 10);
    EXPECT_TRUE(choice.Button1->isDefault());
    EXPECT_FALSE(choice.Button2->isDefault());
    EXPECT_EQ(top.StringGrid1->rowHeight(0), 16);
    EXPECT_EQ(top.StringGrid1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(top.StringGrid1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// The title is the program's name, here that of the test program, and the full stop is added by
// the box: the caller passes the message without one.
TEST_F(DialogLayoutTest, ApplicationErrorBoxHasStopIconOneOkProgramNameAndAFullStop) {
    QString title, text;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    CloseNextModalBox([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // For any other kind of window the values keep their starting state, and the checks below
        // fail on them.
        if (box == nullptr) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
    });
    ui::ShowApplicationError(nullptr, QStringLiteral("File not found"));
    EXPECT_EQ(title, QStringLiteral("ui_tests"));
    EXPECT_EQ(text, QStringLiteral("File not found."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
}

// A window not yet shown has no real place on the screen. Centring on its geometry would put the
// box near (313, 233), far from the middle of the screen, and that is what this check tells apart.
TEST_F(DialogLayoutTest, ErrorBoxBeforeTheWindowIsShownIsCentredOnTheScreen) {
    QWidget notYetShown;
    notYetShown.setGeometry(0, 0, 626, 466);
    QRect placed;
    CloseNextModalBox([&](QWidget* box) { placed = box->frameGeometry(); });
    ui::ShowApplicationError(&notYetShown, QStringLiteral("File not found"));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels are allowed for rounding when a width or height is halved.
    EXPECT_LE((placed.center() - centre).manhattanLength(), 2) << placed.x() << "," << placed.y();
}

// Qt's own boxes: the buttons are the Russian desktop's, not English.
TEST_F(DialogLayoutTest, StandardBoxesSpeakRussian) {
    const bool closing = false;
    ui::QtMessageBoxes boxes(nullptr, closing);
    QStringList captions;
    auto readButtons = [&](QWidget* widget) {
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            for (QAbstractButton* button : box->buttons()) captions << button->text();
    };
    // Each call serves one box and must come before the box is opened, since the box blocks until
    // it is answered.
    CloseNextModalBox(readButtons);
    boxes.Confirm("Удвоить ставку?");
    CloseNextModalBox(readButtons);
    boxes.ErrorMessage("Не хватает денег на такую ставку.");
    // The order of the buttons depends on the desktop's style, so the captions are sorted before
    // they are compared. The & marks the shortcut letter and is part of the text.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"), QStringLiteral("OK")}));
}

// Enter in a box answers its default: "Да" to the game's own question,
// "Нет" to a warning, so that the table's key pressed twice plays nothing.
TEST_F(DialogLayoutTest, EnterSaysYesToAQuestionAndNoToAWarning) {
    const bool closing = false;
    ui::QtMessageBoxes boxes(nullptr, closing);
    // The box blocks its caller, so the key press is queued beforehand: the zero timer fires
    // inside the box's own event loop, when the box is already the active modal widget. Each call
    // serves one box.
    const auto pressEnter = [] {
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Return);
        });
    };
    pressEnter();
    EXPECT_TRUE(boxes.Confirm("Удвоить ставку?"));
    pressEnter();
    EXPECT_FALSE(boxes.ConfirmWarning("Удвоить ставку?\n\nЛучший ход здесь: «Хватит!»."));
}

TEST_F(DialogLayoutTest, Button1HasTheFocusAfterTheChoiceAndTheBlackJackButtonsTabInOrder) {
    StartAs("Ann");
    EXPECT_EQ(window->focusWidget(), window->Button1);
    const std::vector<QWidget*> order = {window->Button2, window->Button5, window->Button6, window->Button7,
                                         window->Button4};
    // The focus chain is a ring through every widget of the window. The walk starts at Button2,
    // notes just the five buttons and skips the rest, and stops when all are found or it is back
    // at the start, so a missing button cannot make it run on for good.
    std::vector<QWidget*> chain;
    QWidget* widget = window->Button2;
    do {
        if (std::find(order.begin(), order.end(), widget) != order.end()) chain.push_back(widget);
        widget = widget->nextInFocusChain();
    } while (widget != window->Button2 && chain.size() < order.size());
    EXPECT_EQ(chain, order);
}

// ---- the table after the choice ------------------------------------------------

// The history, its recorder and the sound module come after the table is on
// the screen; a hand begun sooner still finds them.
class TableAfterTheChoiceTest : public WindowTest {
protected:
    // Whether this test's copy of the sound module is mapped into the process.
    bool SoundModuleLoaded() const {
        // Linux lists every mapped region of the process here, with the path of the file behind
        // it. The full path in the test's folder is searched for, so a module loaded from
        // elsewhere does not count.
        std::ifstream maps("/proc/self/maps");
        const std::string module = (folder.Path() / "zolvena-sound.so").string();
        for (std::string line; std::getline(maps, line);)
            if (line.find(module) != std::string::npos) return true;
        return false;
    }

    // FormShow is called directly and the window is not shown, so a test can look at the state
    // between the choice and the first painting.
    void ChooseAnn() {
        Create();
        Expect(TypeAndOk(QStringLiteral("Ann")));
        window->FormShow();
    }
};

TEST_F(TableAfterTheChoiceTest, TheTableIsPaintedBeforeTheHistoryIsOpenedAndTheSoundModuleLoaded) {
    // The module and the flag have to be in place before ChooseAnn creates the window.
    std::filesystem::copy_file(kProgramFolder / "zolvena-sound.so", folder.Path() / "zolvena-sound.so");
    ownSounds = true;
    ChooseAnn();
    EXPECT_EQ(window->HistoryOrNull(), nullptr) << "opened before the table was shown";
    EXPECT_FALSE(SoundModuleLoaded()) << "loaded before the table was shown";

    // What was already loaded at the moment of one paint event.
    struct Seen {
        bool history;
        bool sounds;
    };
    std::vector<Seen> atPaint;
    EventSpy spy([&](QObject*, QEvent* event) {
        if (event->type() == QEvent::Paint) atPaint.push_back({window->HistoryOrNull() != nullptr, SoundModuleLoaded()});
    });
    spy.Watch(window.get());
    window->show();
    // show() returns before its events are handled, so nothing may have been opened yet; the work
    // belongs to the turns of the event loop that FinishedStart waits for.
    EXPECT_EQ(window->HistoryOrNull(), nullptr);
    ASSERT_TRUE(FinishedStart());
    EXPECT_TRUE(SoundModuleLoaded());
    ASSERT_FALSE(atPaint.empty()) << "the table was never painted";
    // Only the first painting is checked: later ones may well come after the history and the
    // sounds are there.
    EXPECT_FALSE(atPaint.front().history) << "the history was opened before the table was painted";
    EXPECT_FALSE(atPaint.front().sounds) << "the sound module was loaded before the table was painted";
    ASSERT_TRUE(window->windowHandle() != nullptr && window->windowHandle()->isExposed());
    EXPECT_TRUE(errors.shown.empty());
}

// Enter pressed on the table before its first showing was handled (that
// expose held back until the game is over, as a slow X server might), and the
// same hand and game once the start has finished: the same rows and sounds.
TEST_F(TableAfterTheChoiceTest, AHandAndAGamePlayedAtOnceAreRecordedAndSoundAsAfterTheStart) {
    struct HoldExposes : QObject {
        // Returning true keeps the event from the window, which therefore does not learn that it
        // is on the screen.
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Expose; }
    };
    struct Case {
        const char* name;
        bool startFinishedFirst;
    };
    const Case cases[] = {{"at once", false}, {"after the start", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.Path() / "users.pin");
        // SQLite may keep recent rows in the two side files, so they go with the database. The
        // second case then starts without rows from the first.
        for (const char* name : {"history.sqlite", "history.sqlite-wal", "history.sqlite-shm"})
            std::filesystem::remove(folder.Path() / name);
        sounds.played.clear();
        ChooseAnn();
        window->show();
        HoldExposes hold;
        if (c.startFinishedFirst) {
            ASSERT_TRUE(FinishedStart());
        } else {
            ASSERT_NE(window->windowHandle(), nullptr);
            // The native window exists only after show(), so the filter cannot be set up earlier;
            // no events are handled in between.
            window->windowHandle()->installEventFilter(&hold);
            EXPECT_EQ(window->HistoryOrNull(), nullptr);
        }

        // The last digit is the suit, so the first five cards, all ending in 4, make the flush.
        // The other five are for exchanges and stay unused, as all five are kept.
        StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
        QTest::keyClick(window.get(), Qt::Key_Return);  // deal
        window->Button1->click();                       // keep all five: a flush
        ToBlackJack();
        // Cards go to the player and the dealer in turn: the jack and the ace make the player's
        // Black Jack, with the dealer's ten between them.
        StackShoe({kJack, kTen, kAce, kSeven});
        window->Button2->click();  // a Black Jack dealt to the player

        if (window->windowHandle()) window->windowHandle()->removeEventFilter(&hold);
        // In the "at once" case the start has not finished yet, so the history is there because
        // the hand itself had it opened.
        ASSERT_NE(window->HistoryOrNull(), nullptr);
        const auto rows = window->HistoryOrNull()->ReadHands("Ann");
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), 2u);
        EXPECT_EQ((*rows)[0].result, "Flush");
        // The player was made anew with 5000, as the player file was removed, so the flush brought
        // 400 over the bet.
        EXPECT_EQ((*rows)[0].moneyAfter, 5400);
        EXPECT_EQ((*rows)[1].result, history::kPlayerBlackJack);
        // The flush sounds when dealt and again when kept.
        EXPECT_EQ(sounds.played, (std::vector<Sound>{Sound::Combination, Sound::Combination, Sound::PlayerBlackJack}));

        ASSERT_TRUE(FinishedStart());  // the start's own turn comes now, and changes nothing
        const auto again = window->HistoryOrNull()->ReadHands("Ann");
        ASSERT_TRUE(again.has_value());
        // Still two rows: a start that finishes late must neither record the hands a second time
        // nor replace the history already in use.
        EXPECT_EQ(again->size(), 2u);
        EXPECT_TRUE(errors.shown.empty());
        window.reset();
    }
}

}  // namespace
}  // namespace zolvena::testing
