// "Разбор ошибок…" in the real window: the player's costliest decisions from
// a history written beforehand, dealt again on the practice board, judged
// with the engine's values; practice never touches users.pin nor the hands.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

#include <sqlite3.h>

#include "history/history_store.h"
#include "history_rows.h"
#include "other_program.h"
#include "refusing_engines.h"
#include "ui/card_image.h"
#include "ui/mistakes_window.h"
#include "ui/window_odds.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

using history::DecisionRecord;
using history::HandRecord;

// 10♠ J♠ Q♠ K♠ 3♠: the flush kept whole pays 5, four to the royal flush
// 363/47 on average; per dollar of the net result 4 against 316/47.
const history::Cards kFlush = {94, 104, 114, 124, 24};
constexpr double kFlushBest = 316.0 / 47.0, kFlushKept = 4.0;
// Ten and six against a jack on a full shoe: surrender (−0.5) is best, a hit −0.5699238359.
constexpr double kSurrender = -0.5, kHit = -0.569923835901;

HandRecord FlushKept(int at, std::int64_t bet) {
    HandRecord row = PokerHand("Ann", at, bet, "Flush", 5 * bet, 5000, kFlushBest, kFlushKept);
    row.dealt = kFlush;
    row.held = kFlush;
    row.finalCards = kFlush;
    DecisionRecord hold;
    hold.cards = kFlush;
    hold.held = kFlush;
    hold.bestHeld = history::Cards{94, 104, 114, 124};
    hold.bestValue = kFlushBest;
    hold.chosenValue = kFlushKept;
    row.decisions = {hold};
    return row;
}

HandRecord SixteenHit(int at, std::int64_t bet) {
    HandRecord row = BlackJackGame("Ann", at, bet, {}, history::kBust, 0, 5000, kSurrender, kHit);
    row.dealt = {kTen, kJack, kSix};
    row.actions = "H";
    row.dealerCards = {kJack};
    row.playerCards = {kTen, kSix, kEight};
    DecisionRecord move;
    move.dealer = kJack;
    move.cards = {kTen, kSix};
    move.shoe = odds::FullShoe();
    move.doubleAllowed = true;
    move.move = history::kHit;
    move.bestMove = history::kSurrenderAction;
    move.bestValue = kSurrender;
    move.chosenValue = kHit;
    row.decisions = {move};
    return row;
}

class MistakesWindowTest : public WindowTest {
protected:
    // Ann's history: a flush kept at $10 ($27,23 given away), ten and six hit
    // at $500 ($34,96), a best hold at $100 (no mistake), Bob's hit at $1 000.
    ui::MistakesWindow& Open() {
        StartAs(QStringLiteral("Ann"));
        history::HistoryStore& store = *window->HistoryOrNull();
        EXPECT_TRUE(store.Append(FlushKept(1, 10)));
        EXPECT_TRUE(store.Append(SixteenHit(2, 500)));
        HandRecord best = FlushKept(3, 100);
        best.decisions[0].held = *best.decisions[0].bestHeld;
        best.decisions[0].chosenValue = kFlushBest;
        EXPECT_TRUE(store.Append(best));
        HandRecord bob = SixteenHit(4, 1000);
        bob.player = "Bob";
        EXPECT_TRUE(store.Append(bob));
        window->mistakesAction->trigger();
        ui::MistakesWindow* mistakes = window->MistakesOrNull();
        if (mistakes == nullptr) throw std::logic_error("no window");
        return *mistakes;
    }

    static QString Cell(const ui::MistakesWindow& w, int row, int column) {
        const QTableWidgetItem* item = w.list->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static QStringList Row(const ui::MistakesWindow& w, int row) {
        QStringList cells;
        for (int c = 0; c < ui::MistakesWindow::kColumns; ++c) cells << Cell(w, row, c);
        return cells;
    }
    // The window the keys go to, as the application has it: a little after
    // the platform's own activation.
    static bool Active(QWidget& w) {
        return WaitFor([&] { return QApplication::activeWindow() == &w; }, 5000);
    }
    static QString Nb(QString text) { return text.replace(QLatin1Char('_'), QChar(0x00A0)); }
};

TEST_F(MistakesWindowTest, TheListIsThePlayersCostliestDecisionsFirstWithTheirCardsPlaysAndCost) {
    ui::MistakesWindow& w = Open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Разбор ошибок"));
    EXPECT_FALSE(w.isModal());
    ASSERT_EQ(w.list->rowCount(), 2);
    EXPECT_EQ(Row(w, 0), (QStringList{QStringLiteral("Black Jack"), QStringLiteral("крупье: J♣; ты: 10♣ 6♣"),
                                      QStringLiteral("Ещё карту"), QStringLiteral("Сдаюсь"),
                                      Nb(QStringLiteral("$34,96 при ставке $500")), QStringLiteral("0")}));
    EXPECT_EQ(Row(w, 1), (QStringList{QStringLiteral("Покер"), QStringLiteral("10♠ J♠ Q♠ K♠ 3♠"),
                                      QStringLiteral("ничего не менять"), QStringLiteral("оставить 10♠ J♠ Q♠ K♠"),
                                      Nb(QStringLiteral("$27,23 при ставке $10")), QStringLiteral("0")}));
    EXPECT_EQ(w.list->currentRow(), 0);
    EXPECT_TRUE(w.playAgain->isEnabled());
    EXPECT_TRUE(w.status->isHidden()) << w.status->text().toStdString();
    EXPECT_EQ(w.list->accessibleName(), QStringLiteral("Твои самые дорогие ошибки"));
}

// An empty list has the columns its mistakes will need: the first ones that
// come, a poker hold at $200 and a Black Jack move at $1000, do not widen them.
TEST_F(MistakesWindowTest, AnEmptyListHasItsColumnsAsWideAsItsRowsWillBe) {
    StartAs(QStringLiteral("Ann"));
    window->mistakesAction->trigger();
    ui::MistakesWindow& w = *window->MistakesOrNull();
    ASSERT_EQ(w.list->rowCount(), 0);
    std::vector<int> empty;
    for (int c = 0; c + 1 < ui::MistakesWindow::kColumns; ++c) empty.push_back(w.list->columnWidth(c));
    history::HistoryStore& store = *window->HistoryOrNull();
    EXPECT_TRUE(store.Append(FlushKept(1, 200)));
    EXPECT_TRUE(store.Append(SixteenHit(2, 1000)));
    w.Load("Ann");
    ASSERT_EQ(w.list->rowCount(), 2);
    for (int c = 0; c + 1 < ui::MistakesWindow::kColumns; ++c) {
        SCOPED_TRACE(w.list->horizontalHeaderItem(c)->text().toStdString());
        EXPECT_GE(empty[static_cast<std::size_t>(c)], w.list->columnWidth(c));
        // Each cell in sight whole.
        for (int row = 0; row < 2; ++row)
            EXPECT_GE(w.list->columnWidth(c), w.list->fontMetrics().horizontalAdvance(Cell(w, row, c)));
    }
}

TEST_F(MistakesWindowTest, PlayedAgainThePokerHandIsTheSameFiveAndTheVerdictsAreRightAndWrong) {
    ui::MistakesWindow& w = Open();
    const Bytes money = PlayerFileBytes();
    w.list->selectRow(1);
    w.playAgain->click();
    ASSERT_EQ(w.board->currentIndex(), 1);
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(w.pokerCards[static_cast<std::size_t>(box - 1)]->LoadedPath(), Face(kFlush[static_cast<std::size_t>(box - 1)]))
            << box;
    EXPECT_EQ(w.pokerCards[0]->accessibleName(), QStringLiteral("десятка пик"));

    // Kept whole again: the same mistake.
    w.draw->click();
    ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Не лучший")); }))
        << w.verdict->text().toStdString();
    EXPECT_EQ(w.verdict->text(), Nb(QStringLiteral("Не лучший выбор. Лучше было: оставить 10♠ J♠ Q♠ K♠. Твой выбор хуже "
                                                   "на $27,23 при ставке $10 (в среднем +$40,00 против +$67,23).")));
    EXPECT_FALSE(w.draw->isEnabled());
    EXPECT_EQ(Cell(w, 1, ui::MistakesWindow::kRight), QStringLiteral("0"));

    // Again, the three of spades raised by its key: the best.
    w.playAgain->click();
    QTest::keyClick(&w, Qt::Key_5);
    EXPECT_EQ(w.RaisedBoxes(), 0b10000);
    EXPECT_EQ(w.pokerCards[4]->accessibleName(), QStringLiteral("тройка пик, поднята"));
    EXPECT_EQ(w.pokerCards[0]->y() - w.pokerCards[4]->y(), kCardRowTop - kMarkedCardTop) << "raised as at the table";
    w.draw->click();
    ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Верно")); }))
        << w.verdict->text().toStdString();
    EXPECT_EQ(w.verdict->text(), Nb(QStringLiteral("Верно: это лучший выбор, в среднем +$67,23 при ставке $10.")));
    EXPECT_EQ(w.list->currentRow(), 1);
    EXPECT_EQ(Cell(w, 1, ui::MistakesWindow::kRight), QStringLiteral("1"));

    // No money, no hand: the player file and the hands as they were.
    EXPECT_EQ(PlayerFileBytes(), money);
    EXPECT_EQ(Sqlite3(window->HistoryOrNull()->Path(), "SELECT count(*) FROM hands; SELECT count(*) FROM practice"),
              "4\n2\n");
}

// The table's move keys press the board's moves, on either layout; a key for
// a move the decision does not allow, or after the choice, does nothing.
TEST_F(MistakesWindowTest, TheTablesMoveKeysPlayTheBlackJackBoard) {
    ui::MistakesWindow& w = Open();
    const struct {
        int key;
        const char* text;
        const char* verdict;
    } cases[] = {
        {Qt::Key_R, "r", "Верно"},          // "Сдаюсь", the best here
        {0x041A, "к", "Верно"},             // К: R on a Russian layout
        {Qt::Key_H, "h", "Не лучший"},      // "Ещё карту"
        {0x042B, "ы", "Не лучший"},         // Ы: S
    };
    ASSERT_TRUE(Active(w));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        w.list->selectRow(0);
        w.playAgain->click();
        ASSERT_EQ(w.board->currentIndex(), 2);
        ASSERT_TRUE(w.verdict->text().isEmpty());
        ASSERT_EQ(QApplication::focusWidget(), w.hitButton);
        // Delivered as the platform delivers a key, to the window's focus.
        QTest::sendKeyEvent(QTest::Click, w.windowHandle(), static_cast<Qt::Key>(c.key), QString::fromUtf8(c.text),
                            Qt::NoModifier);
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QString::fromUtf8(c.verdict)); }))
            << w.verdict->text().toStdString();
        EXPECT_FALSE(w.hitButton->isEnabled());
        // After the choice the keys do nothing more.
        const QString said = w.verdict->text();
        QTest::keyClick(&w, Qt::Key_S);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.verdict->text(), said);
    }
    EXPECT_EQ(w.standButton->toolTip(), QStringLiteral("Клавиша S (Ы в русской раскладке)"));
}

// The cards seen before the decision, said in the count's own Russian form.
TEST_F(MistakesWindowTest, TheCardsSeenBeforeTheDecisionAreCountedInRussian) {
    StartAs(QStringLiteral("Ann"));
    history::HistoryStore& store = *window->HistoryOrNull();
    const struct {
        odds::Counts seen;
        const char* said;
    } cases[] = {
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "До этого решения из шуза уже сдана 1 карта: туз — 1."},
        {{0, 1, 1, 0, 0, 0, 0, 0, 0, 1}, "До этого решения из шуза уже сданы 3 карты: двойка — 1, тройка — 1, десятка или картинка — 1."},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 6}, "До этого решения из шуза уже сдано 6 карт: десятка или картинка — 6."},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 21}, "До этого решения из шуза уже сдана 21 карта: десятка или картинка — 21."},
    };
    // The costliest first: each case at a higher bet than the next.
    std::int64_t bet = kMaxBlackJackBet;
    for (const auto& c : cases) {
        HandRecord row = SixteenHit(static_cast<int>(bet), bet);
        row.decisions[0].seen = c.seen;
        EXPECT_TRUE(store.Append(row));
        bet -= kBlackJackBetStep;
    }
    window->mistakesAction->trigger();
    ui::MistakesWindow& w = *window->MistakesOrNull();
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        SCOPED_TRACE(row);
        w.list->selectRow(row);
        w.playAgain->click();
        ASSERT_EQ(w.board->currentIndex(), 2);
        EXPECT_EQ(w.seenText->text(), QString::fromUtf8(cases[row].said));
    }
}

TEST_F(MistakesWindowTest, PlayedAgainTheBlackJackDecisionIsTheSameCardsAndItsMovesAsTheTableNamesThem) {
    ui::MistakesWindow& w = Open();
    const Bytes money = PlayerFileBytes();
    w.list->selectRow(0);
    QTest::keyClick(w.list, Qt::Key_Return);  // Enter plays the selected row again
    ASSERT_EQ(w.board->currentIndex(), 2);
    EXPECT_EQ(w.dealerCard->LoadedPath(), Face(kJack));
    EXPECT_EQ(w.playerCards[0]->LoadedPath(), Face(kTen));
    EXPECT_EQ(w.playerCards[1]->LoadedPath(), Face(kSix));
    EXPECT_TRUE(w.playerCards[2]->isHidden());
    EXPECT_EQ(w.seenText->text(), QStringLiteral("До этого решения из шуза не сдано других карт, кроме тех, что на столе."));
    const struct {
        QPushButton* button;
        const char* caption;
    } moves[] = {{w.surrenderButton, "Сдаюсь"}, {w.doubleButton, "Удвоить"}, {w.hitButton, "Ещё карту"},
                 {w.standButton, "Хватит!"}};
    for (const auto& m : moves) {
        EXPECT_EQ(m.button->text(), QString::fromUtf8(m.caption));
        EXPECT_TRUE(m.button->isVisible()) << m.caption;
        EXPECT_TRUE(m.button->isEnabled()) << m.caption;
    }

    w.hitButton->click();
    ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Не лучший")); }))
        << w.verdict->text().toStdString();
    // Each minus sign held to its dollars by a word joiner, so a wrap never parts them.
    EXPECT_EQ(w.verdict->text(), Nb(QStringLiteral("Не лучший выбор. Лучше было: «Сдаюсь». Твой выбор хуже на $34,96 при "
                                                   "ставке $500 (в среднем −\u2060$284,96 против −\u2060$250,00).")));
    EXPECT_TRUE(w.windowIconText().endsWith(QStringLiteral("(в среднем −$284,96 против −$250,00).")))
        << w.windowIconText().toStdString();
    for (const auto& m : moves) EXPECT_FALSE(m.button->isEnabled()) << m.caption;

    w.playAgain->click();
    ASSERT_TRUE(w.surrenderButton->isEnabled());
    QTest::keyClick(w.surrenderButton, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Верно")); }))
        << w.verdict->text().toStdString();
    EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kRight), QStringLiteral("1"));
    EXPECT_EQ(PlayerFileBytes(), money);
    EXPECT_EQ(Sqlite3(window->HistoryOrNull()->Path(), "SELECT count(*) FROM hands WHERE player = 'Ann'"), "3\n");
    // Kept for the next time the window is opened.
    w.close();
    window->mistakesAction->trigger();
    EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kRight), QStringLiteral("1"));
}

// Another player chosen from "Игра" while the window is open: the list is
// the new player's, and the round dealt from the old one's history is gone,
// its answer and its move taken by nobody, nothing kept for either player.
TEST_F(MistakesWindowTest, AnotherPlayerChosenWhileOpenGetsHisOwnListAndTheOldRoundIsGone) {
    const struct {
        const char* name;
        bool chosenBefore;  // the move made before the change, its values still to come
    } cases[] = {{"a round dealt, no move made", false}, {"a move made, its values not come yet", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::MistakesWindow& w = Open();
        const std::string path = window->HistoryOrNull()->Path();
        w.list->selectRow(0);
        w.playAgain->click();
        ASSERT_EQ(w.board->currentIndex(), 2);
        if (c.chosenBefore) w.hitButton->click();  // no event loop yet: its values wait
        Expect(TypeAndOk(QStringLiteral("Bob")));
        window->N4->trigger();
        ASSERT_EQ(window->State().PlayerName, "Bob");

        ASSERT_EQ(w.list->rowCount(), 1);
        EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kCost), Nb(QStringLiteral("$69,92 при ставке $1_000")));
        EXPECT_EQ(w.board->currentIndex(), 0);
        EXPECT_EQ(w.verdict->text(), QString());
        w.hitButton->click();
        w.standButton->click();
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(w.verdict->text(), QString());
        EXPECT_EQ(Sqlite3(path, "SELECT count(*) FROM practice"), "0\n");

        // Bob's own mistake plays as his.
        w.playAgain->click();
        w.surrenderButton->click();
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Верно")); }))
            << w.verdict->text().toStdString();
        EXPECT_EQ(Sqlite3(path, "SELECT player, choice FROM practice"), "Bob|R\n");
        window.reset();
        for (const auto& file : std::filesystem::directory_iterator(folder.Path()))
            if (file.path().filename().string().starts_with("history.sqlite")) std::filesystem::remove(file.path());
    }
}

// A round answered while another program holds the file is not lost: it
// waits with the history's rows, the window says so and counts it, and it
// is written once the file is free, by the store's own retry.
TEST_F(MistakesWindowTest, ARoundAnsweredWhileTheFileIsHeldWaitsAndIsWrittenWhenItIsFree) {
    ui::MistakesWindow& w = Open();
    const std::string path = window->HistoryOrNull()->Path();
    {
        testing::OtherProgram other(path);
        ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
        w.list->selectRow(0);
        w.playAgain->click();
        w.surrenderButton->click();
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Верно")); }))
            << w.verdict->text().toStdString();
        EXPECT_FALSE(w.verdict->text().contains(QStringLiteral("не сохранён"))) << w.verdict->text().toStdString();
        EXPECT_TRUE(w.verdict->text().endsWith(QStringLiteral("Итог отработки будет сохранён, когда файл истории освободится.")))
            << w.verdict->text().toStdString();
        EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kRight), QStringLiteral("1"));
        EXPECT_EQ(window->HistoryOrNull()->Unwritten(), 1u);
        EXPECT_TRUE(other.Exec("ROLLBACK"));
    }
    EXPECT_TRUE(WaitFor([&] { return window->HistoryOrNull()->Unwritten() == 0; }));
    EXPECT_EQ(Sqlite3(path, "SELECT player, choice, best FROM practice"), "Ann|R|1\n");
    window->mistakesAction->trigger();
    EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kRight), QStringLiteral("1"));
}

// With no history to read the window still opens, and says why.
TEST_F(MistakesWindowTest, WithoutAHistoryTheWindowOpensAndSaysWhy) {
    std::filesystem::create_directory(folder.Path() / "history.sqlite");
    StartAs(QStringLiteral("Ann"));
    window->mistakesAction->trigger();
    ui::MistakesWindow* w = window->MistakesOrNull();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->list->rowCount(), 0);
    EXPECT_FALSE(w->playAgain->isEnabled());
    EXPECT_TRUE(w->status->isVisible());
    EXPECT_TRUE(w->status->text().startsWith(QStringLiteral("История не ведётся"))) << w->status->text().toStdString();
    EXPECT_TRUE(w->status->text().contains(QStringLiteral("итоги не сохраняются"))) << w->status->text().toStdString();
    EXPECT_TRUE(errors.shown.empty());
}


// ---- by the keyboard alone, and as a screen reader hears it

// Where Tab goes from the list, round to the list again, on each board: the
// list, "Сыграть снова" and each button live on the board shown, never the
// page that scrolls around them (a stop where a reader hears nothing).
TEST_F(MistakesWindowTest, TabGoesFromTheListThroughEveryLiveButtonAndBack) {
    ui::MistakesWindow& w = Open();
    ASSERT_TRUE(Active(w));
    EXPECT_EQ(QApplication::focusWidget(), w.list) << "the window opens on the list";
    const auto round = [&](Qt::Key key) {
        std::vector<std::string> stops;
        w.list->setFocus();
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* now = QApplication::focusWidget();
            if (now == w.list) return stops;
            stops.push_back(now != nullptr ? now->objectName().toStdString() : "<nothing>");
        }
        stops.push_back("<never back to the list>");
        return stops;
    };
    const struct {
        const char* board;
        int row;  // played again first, -1 for none
        bool decided;
        std::vector<std::string> stops;
    } cases[] = {
        {"nothing dealt", -1, false, {"playAgain"}},
        {"the poker board", 1, false, {"playAgain", "draw"}},
        {"the Black Jack board", 0, false,
         {"playAgain", "practiceSurrender", "practiceDouble", "practiceHit", "practiceStand"}},
        {"the poker board decided", 1, true, {"playAgain"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        if (c.row >= 0) {
            w.list->selectRow(c.row);
            w.PlayAgain();
        }
        if (c.decided) w.DrawClick();
        EXPECT_EQ(round(Qt::Key_Tab), c.stops);
        const std::vector<std::string> back(c.stops.rbegin(), c.stops.rend());
        EXPECT_EQ(round(Qt::Key_Backtab), back);
    }
}

// Keys 1 to 5, on the main row or the keypad, raise and lower the practice
// cards wherever the focus is in the window, and a reader hears it.
TEST_F(MistakesWindowTest, KeysOneToFiveOfEitherRowRaiseThePracticeCards) {
    ui::MistakesWindow& w = Open();
    ASSERT_TRUE(Active(w));
    w.list->selectRow(1);
    QTest::keyClick(w.list, Qt::Key_Return);
    ASSERT_EQ(w.board->currentIndex(), 1);
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
        PokerBoxes raised;
    } presses[] = {
        {"1 on the main row, on Менять", Qt::Key_1, Qt::NoModifier, w.draw, 0b00001},
        {"5 on the keypad, on Менять", Qt::Key_5, Qt::KeypadModifier, w.draw, 0b10001},
        {"3 on the keypad, on the list", Qt::Key_3, Qt::KeypadModifier, w.list, 0b10101},
        {"1 again lowers it, on Сыграть снова", Qt::Key_1, Qt::NoModifier, w.playAgain, 0b10100},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.name);
        p.focus->setFocus();
        QTest::keyClick(p.focus, p.key, p.modifiers);
        EXPECT_EQ(w.RaisedBoxes(), p.raised);
    }
    EXPECT_EQ(w.pokerCards[2]->accessibleName(), QStringLiteral("дама пик, поднята"));
    EXPECT_EQ(w.pokerCards[0]->accessibleName(), QStringLiteral("десятка пик"));
}

// Enter and Space press the focused button; Enter on the list is "Сыграть снова".
TEST_F(MistakesWindowTest, EnterAndSpacePressTheFocusedButtonAndEnterOnTheListPlaysAgain) {
    ui::MistakesWindow& w = Open();
    ASSERT_TRUE(Active(w));
    const struct {
        const char* name;
        int row;
        Qt::Key key;
        QPushButton* button;
        const char* verdict;
    } cases[] = {
        {"Enter on Менять keeps the flush", 1, Qt::Key_Return, w.draw, "Не лучший"},
        {"Space on Менять keeps the flush", 1, Qt::Key_Space, w.draw, "Не лучший"},
        {"Enter on Сдаюсь", 0, Qt::Key_Enter, w.surrenderButton, "Верно"},
        {"Space on Ещё карту", 0, Qt::Key_Space, w.hitButton, "Не лучший"},
        {"Enter on Хватит!", 0, Qt::Key_Return, w.standButton, "Не лучший"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.list->setFocus();
        w.list->selectRow(c.row);
        QTest::keyClick(w.list, Qt::Key_Return);
        ASSERT_EQ(w.board->currentIndex(), c.row == 0 ? 2 : 1);
        EXPECT_TRUE(w.verdict->text().isEmpty());
        c.button->setFocus();
        QTest::keyClick(c.button, c.key);
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QString::fromUtf8(c.verdict)); }))
            << w.verdict->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w.playAgain) << "decided, the focus waits on Сыграть снова";
    }
}

// Escape closes the window, wherever the focus is in it.
TEST_F(MistakesWindowTest, EscapeClosesTheWindowFromAnyControl) {
    ui::MistakesWindow& w = Open();
    const struct {
        const char* name;
        int row;  // played again first, -1 for none
        QWidget* focus;
    } cases[] = {{"the list", -1, w.list}, {"Сыграть снова", -1, w.playAgain}, {"Менять", 1, w.draw},
                 {"Ещё карту", 0, w.hitButton}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->mistakesAction->trigger();
        ASSERT_TRUE(Active(w));
        if (c.row >= 0) {
            w.list->selectRow(c.row);
            w.PlayAgain();
        }
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
}

// The practice board's cards are described apart from the table's "карта N",
// and the verdict as what it is, so a reader listening knows what it is told.
TEST_F(MistakesWindowTest, AReaderHearsThePracticeCardsAndTheVerdictDescribed) {
    ui::MistakesWindow& w = Open();
    const auto described = [](QWidget* widget) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        return iface != nullptr ? iface->text(QAccessible::Description) : QStringLiteral("<no interface>");
    };
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(described(w.pokerCards[static_cast<std::size_t>(box - 1)]), QStringLiteral("отработка, карта %1").arg(box));
    EXPECT_EQ(described(w.dealerCard), QStringLiteral("отработка, карта крупье"));
    for (std::size_t i = 0; i < w.playerCards.size(); ++i)
        EXPECT_EQ(described(w.playerCards[i]), QStringLiteral("отработка, твоя карта %1").arg(i + 1));
    EXPECT_EQ(described(w.verdict), QStringLiteral("итог отработки"));

    w.list->selectRow(0);
    w.PlayAgain();
    EXPECT_EQ(w.dealerCard->accessibleName(), QStringLiteral("валет треф"));
    EXPECT_EQ(w.playerCards[1]->accessibleName(), QStringLiteral("шестёрка треф"));
    w.surrenderButton->click();
    ASSERT_TRUE(WaitFor([&] { return !w.verdict->accessibleName().isEmpty(); }));
    // Said without the word joiners that keep a wrapped line whole.
    EXPECT_EQ(w.verdict->accessibleName(), QString(w.verdict->text()).remove(QChar(0x2060)));
    EXPECT_TRUE(w.verdict->accessibleName().startsWith(QStringLiteral("Верно"))) << w.verdict->accessibleName().toStdString();
}


// SQL run straight on the file, as another program writing it would.
void Plant(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Decisions another program wrote beside Ann's own, each costlier than hers
// and none this table could have played: they are neither listed nor dealt,
// and the window says how many it left out.
TEST_F(MistakesWindowTest, RowsTheTableCouldNotHavePlayedAreLeftOutAndCounted) {
    StartAs(QStringLiteral("Ann"));
    history::HistoryStore& store = *window->HistoryOrNull();
    ASSERT_TRUE(store.Append(FlushKept(1, 10)));
    ASSERT_TRUE(store.Append(SixteenHit(2, 500)));
    const std::string insert =
        "INSERT INTO decisions (hand_id, step, player, game, bet, situation, cards, held, best_held, dealer, seen, "
        "shoe, double_allowed, move, best_move, chosen_value, best_value, cost) ";
    const std::string poker = " FROM hands WHERE player = 'Ann' AND game = 'poker';\n";
    const std::string blackJack = " FROM hands WHERE player = 'Ann' AND game = 'blackjack';\n";
    const std::string counts = "'0 0 0 0 0 0 0 0 0 0', '20 20 20 20 20 20 20 20 20 80', 1, 'H', 'R', -0.57, -0.5, ";
    Plant(store.Path(),
          // five identical cards
          insert + "SELECT id, 1, 'Ann', 'poker', 10, 'poker 94 94 94 94 94', '94 94 94 94 94', '94 94 94 94 94', "
                   "'94 94 94 94', NULL, NULL, NULL, NULL, NULL, NULL, 4, 6.7, 27" + poker +
          // a bet of −$100
          insert + "SELECT id, 2, 'Ann', 'poker', -100, 'poker 94 104 114 124 24', '94 104 114 124 24', "
                   "'94 104 114 124 24', '94 104 114 124', NULL, NULL, NULL, NULL, NULL, NULL, 4, 6.7, 50" + poker +
          // the largest bet the file holds, and its cost
          insert + "SELECT id, 3, 'Ann', 'poker', 9223372036854775807, 'poker 94 104 114 124 24', "
                   "'94 104 114 124 24', '94 104 114 124 24', '94 104 114 124', NULL, NULL, NULL, NULL, NULL, NULL, "
                   "4, 6.7, 9.2e18" + poker +
          // a dealer's code of 9999
          insert + "SELECT id, 1, 'Ann', 'blackjack', 500, 'blackjack 9999', '91 51', NULL, NULL, 9999, " + counts +
                   "40" + blackJack +
          // no player's cards
          insert + "SELECT id, 2, 'Ann', 'blackjack', 500, 'blackjack 101', '', NULL, NULL, 101, " + counts + "45" +
                   blackJack);
    window->mistakesAction->trigger();
    ui::MistakesWindow& w = *window->MistakesOrNull();
    ASSERT_EQ(w.list->rowCount(), 2);
    EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kCost), Nb(QStringLiteral("$34,96 при ставке $500")));
    EXPECT_EQ(Cell(w, 1, ui::MistakesWindow::kCost), Nb(QStringLiteral("$27,23 при ставке $10")));
    EXPECT_FALSE(w.status->isHidden());
    EXPECT_EQ(w.status->text(), QStringLiteral("Не показаны записи истории, которые нельзя разыграть: 5."));
    EXPECT_EQ(w.status->accessibleName(), w.status->text());

    // What is listed deals, and is judged.
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        w.list->selectRow(row);
        w.playAgain->click();
        ASSERT_EQ(w.board->currentIndex(), row == 0 ? 2 : 1);
        (row == 0 ? w.hitButton : w.draw)->click();
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Не лучший")); }))
            << w.verdict->text().toStdString();
    }
    // Still said after the list is read again for the rounds' counts.
    EXPECT_EQ(w.status->text(), QStringLiteral("Не показаны записи истории, которые нельзя разыграть: 5."));
}

// A round the odds cannot value (the engine throws, or has nothing) ends in
// a plain line instead of "Считаю…": the cards stay on the board, its choices
// are off, and the list deals another round, which plays as ever.
TEST_F(MistakesWindowTest, ARoundTheOddsCannotValueSaysSoAndTheListDealsAnother) {
    StartAs(QStringLiteral("Ann"));
    history::HistoryStore& store = *window->HistoryOrNull();
    ASSERT_TRUE(store.Append(FlushKept(1, 10)));
    ASSERT_TRUE(store.Append(SixteenHit(2, 500)));
    const QString pokerRefusal =
        QStringLiteral("Эту раздачу оценить не удалось: сыграть её снова нельзя. Выбери в списке другую ошибку.");
    const QString blackJackRefusal =
        QStringLiteral("Это решение оценить не удалось: сыграть его снова нельзя. Выбери в списке другую ошибку.");
    const struct {
        const char* name;
        int row;  // 0 the Black Jack move, 1 the poker hold
        bool pressedFirst;
        RefusingEngines::Fails fails;
    } cases[] = {
        {"poker, Менять pressed before the engine throws", 1, true, RefusingEngines::Fails::kThrows},
        {"poker, the engine had nothing before Менять", 1, false, RefusingEngines::Fails::kNothing},
        {"Black Jack, a move pressed before the engine has nothing", 0, true, RefusingEngines::Fails::kNothing},
        {"Black Jack, the engine threw before the move", 0, false, RefusingEngines::Fails::kThrows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingEngines engines(c.fails);
        ui::WindowOdds odds(1, engines.Engines());
        const LetGoAtEnd letGo{engines};
        ui::MistakesWindow w(window.get(), &store, odds.Service(), folder.WithSlash());
        w.Load("Ann");
        w.show();
        ASSERT_EQ(w.list->rowCount(), 2);
        const std::string rounds = Sqlite3(store.Path(), "SELECT count(*) FROM practice");

        const bool poker = c.row == 1;
        const QString refusal = poker ? pokerRefusal : blackJackRefusal;
        QPushButton* choice = poker ? w.draw : w.hitButton;
        w.list->selectRow(c.row);
        w.playAgain->click();
        ASSERT_EQ(w.board->currentIndex(), poker ? 1 : 2);
        ASSERT_TRUE(choice->isEnabled());
        if (c.pressedFirst) {
            choice->click();
            EXPECT_EQ(w.verdict->text(), QStringLiteral("Считаю…"));
        }
        engines.LetGo();
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text() == refusal; })) << w.verdict->text().toStdString();
        EXPECT_EQ(w.verdict->accessibleName(), refusal);

        EXPECT_EQ(w.board->currentIndex(), poker ? 1 : 2);
        for (QPushButton* button : {w.draw, w.hitButton, w.standButton, w.doubleButton, w.surrenderButton})
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_TRUE(w.list->isEnabled());
        EXPECT_TRUE(w.playAgain->isEnabled());
        EXPECT_EQ(w.focusWidget(), w.playAgain);
        // Nothing more is taken: no card raised, no move judged, no round kept.
        w.ToggleBox(5);
        w.DrawClick();
        w.MoveClick(odds::Action::Stand);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(w.RaisedBoxes(), 0);
        EXPECT_EQ(w.verdict->text(), refusal);
        EXPECT_EQ(Sqlite3(store.Path(), "SELECT count(*) FROM practice"), rounds);

        // The other round, valued now, plays as ever.
        engines.exact = true;
        w.list->selectRow(1 - c.row);
        w.playAgain->click();
        ASSERT_EQ(w.board->currentIndex(), poker ? 2 : 1);
        (poker ? w.hitButton : w.draw)->click();
        ASSERT_TRUE(WaitFor([&] { return w.verdict->text().startsWith(QStringLiteral("Не лучший")); }))
            << w.verdict->text().toStdString();
    }
}

// A poker row of an older history came without its best hold: the column
// waits for the engine's, then names it, or says the engine had none.
TEST_F(MistakesWindowTest, APokerRowWithoutItsBestHoldShowsTheEnginesOrSaysThereIsNone) {
    StartAs(QStringLiteral("Ann"));
    history::HistoryStore& store = *window->HistoryOrNull();
    HandRecord row = FlushKept(1, 10);
    row.decisions[0].bestHeld.reset();
    ASSERT_TRUE(store.Append(row));
    const struct {
        const char* name;
        bool exact;
        const char* best;
    } cases[] = {
        {"valued", true, "оставить 10♠ J♠ Q♠ K♠"},
        {"the engine has nothing", false, "нет оценки"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingEngines engines(RefusingEngines::Fails::kNothing);
        engines.exact = c.exact;
        ui::WindowOdds odds(1, engines.Engines());
        const LetGoAtEnd letGo{engines};
        ui::MistakesWindow w(window.get(), &store, odds.Service(), folder.WithSlash());
        w.Load("Ann");
        ASSERT_EQ(w.list->rowCount(), 1);
        EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kBest), QStringLiteral("…"));
        engines.LetGo();
        ASSERT_TRUE(WaitFor([&] { return Cell(w, 0, ui::MistakesWindow::kBest) != QStringLiteral("…"); }));
        EXPECT_EQ(Cell(w, 0, ui::MistakesWindow::kBest), QString::fromUtf8(c.best));
        EXPECT_EQ(Row(w, 0).mid(0, 3), (QStringList{QStringLiteral("Покер"), QStringLiteral("10♠ J♠ Q♠ K♠ 3♠"),
                                                    QStringLiteral("ничего не менять")}));
    }
}

}  // namespace
}  // namespace zolvena::testing
