// The statistics window offscreen, over histories written with HistoryStore
// into a private folder: the figures it shows against values worked out
// here, the notices in place of figures, the charts' points and their
// following the window's size, the window showing what it is handed as
// handed, and the plugin the game loads it from.

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QValueAxis>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/number_text.h"
#include "history/history_store.h"
#include "odds/blackjack_game.h"
#include "odds/poker_game.h"
#include "poker/evaluate.h"
#include "temp_folder.h"
#include "plugins/statistics/statistics_window.h"
#include "ui/statistics_opener.h"
#include "ui/window_odds.h"

namespace zolvena::testing {
namespace {

using history::Game;
using history::HandRecord;

// The player whose window the tests open. Rows of a second player, Петя, are often stored
// alongside, so that a figure which forgot to filter by player comes out wrong. The Cyrillic name
// also passes through the store and the window as UTF-8.
const std::string kPlayer = "Вася";
const QChar kNbsp(0x00A0);

// Replaces each "_" with a no-break space, as the window writes between a number and its sign or noun.
QString Nb(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('_'), kNbsp); }
// For expected texts built at run time, such as those from CountWithNoun(). A no-break space
// already in them is left as it is.
QString Nb(const std::string& text) { return Nb(text.c_str()); }

// The column, and the chart, of a game in the window.
const char* Key(Game game) { return game == Game::Poker ? ui::kPokerColumn : ui::kBlackJackColumn; }

// Builds a whole record from the values the figures depend on. The time is in seconds after
// midnight UTC on 1 March 2024, so rows are put in order by small numbers. An expected value left
// out is stored as unknown, which is not the same as 0. Nothing checks the result against the
// cards or the payout: a test must pass values that belong together.
HandRecord Row(const std::string& player, int at, Game game, std::int64_t bet, std::string_view result, std::int64_t paid,
               std::int64_t moneyAfter, std::optional<double> bestEv = std::nullopt,
               std::optional<double> chosenEv = std::nullopt) {
    HandRecord row;
    row.player = player;
    row.playedAt = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::seconds{at};
    row.game = game;
    row.bet = bet;
    row.result = std::string(result);
    row.paid = paid;
    row.moneyAfter = moneyAfter;
    row.bestEv = bestEv;
    row.chosenEv = chosenEv;
    if (game == Game::Poker) {
        // The same cards whatever the result. They agree with one another: 103 and 132 are held
        // and keep their places in the final hand, and the other three are replaced.
        row.dealt = {94, 103, 132, 21, 52};
        row.held = {103, 132};
        row.finalCards = {102, 103, 132, 113, 31};
    } else {
        // Dealt in the order player, dealer, player: 94 and 62 are the player's, 71 the dealer's.
        // The "H" then adds 31 to the player's cards, and 133 is the dealer's second.
        row.dealt = {94, 71, 62};
        row.actions = "H,S";
        row.dealerCards = {71, 133};
        row.playerCards = {94, 62, 31};
    }
    return row;
}

// The bet stays the single one and the flag doubles the stake: a bet of 100 lost counts as 200
// staked and a net of −200. The record is taken by value, so the caller's own is not changed.
HandRecord Doubled(HandRecord row) {
    row.doubled = true;
    row.actions = "D";
    return row;
}

// Only marks the row. The half given back is passed to Row() as paid, 50 of 100, which gives the
// net of −50.
HandRecord Surrendered(HandRecord row) {
    row.surrendered = true;
    row.actions = "R";
    return row;
}

// Вася's rows, net = paid − staked, in time order (t in seconds):
//
//  row  t     bet  result            paid   net   best  chosen  mistake  luck    money
//  P1   100    10  Nothing              0   -10   0.25  -0.25      5     -7.5    4990
//  B1   200   100  win                200   100   0.5    0.25     25     75      5090
//  P2   300    20  Two pair            40    20   0.5    0.5       0     10      5110
//  B2   400   100  loss, doubled        0  -200   0.25   0.25      0   -225      4910
//  P3   500    20  Jacks or Better     20     0    -      -                      4910
//  B3   600   100  surrender           50   -50  -0.5   -0.5       0      0      4860
//  P4   700  1000  Full House        7000  6000   1.25   0.75    500   5250     10860
//  B4   800   100  push               100     0    -      -                     10860
//  P5   900    10  Three of a Kind     30    20    -      -                     10880
//  B5   950   100  player blackjack   250   150    -     1.5             0     11030
//  B6   960   100  dealer bust        200   100    -      -                     11130
//  B7   970   100  win                200   100    -      -                     11230
//  P6  1000    10  Nothing              0   -10    -    -0.5             -5     11220
//
// Poker: 6 hands, staked 1070, paid 7090 (662.62 %), biggest win 6000;
// runs L W . W W L: winning 2, losing 1; mistakes 505 over 3 rows, luck
// 5247.5 over 4. Black Jack: 7 games, staked 800 (the double twice the bet),
// paid 1000 (125 %), biggest win 150; runs W L L . W W W: winning 3, losing
// 2; mistakes 25 over 3 rows, luck −150 over 4.
// They are written poker first, each game in time order, with another
// player's rows between: the window must go by the time, and by Вася.
std::vector<HandRecord> VasyasRows() {
    using namespace history;
    // A mistake is (best − chosen) × bet: for P4 (1.25 − 0.75) × 1000 = 500. Luck is net − chosen
    // × bet: 6000 − 0.75 × 1000 = 5250. A mistake needs both values and luck only the chosen one,
    // so luck covers one row more in each game. For the doubled B2 the value still counts per
    // single bet: −200 − 0.25 × 100 = −225. Change a row here and the table above, the figures,
    // the bars and the money line must be worked out again.
    return {
        Row(kPlayer, 100, Game::Poker, 10, "Nothing", 0, 4990, 0.25, -0.25),
        Row(kPlayer, 300, Game::Poker, 20, "Two pair", 40, 5110, 0.5, 0.5),
        Row("Петя", 350, Game::Poker, 500, "Royal Flush", 125000, 130000, 2.0, 2.0),
        Row(kPlayer, 500, Game::Poker, 20, "Jacks or Better", 20, 4910),
        Row(kPlayer, 700, Game::Poker, 1000, "Full House", 7000, 10860, 1.25, 0.75),
        Row(kPlayer, 900, Game::Poker, 10, "Three of a Kind", 30, 10880),
        Row(kPlayer, 1000, Game::Poker, 10, "Nothing", 0, 11220, std::nullopt, -0.5),
        Row(kPlayer, 200, Game::BlackJack, 100, kWin, 200, 5090, 0.5, 0.25),
        Doubled(Row(kPlayer, 400, Game::BlackJack, 100, kLoss, 0, 4910, 0.25, 0.25)),
        Row("Петя", 450, Game::BlackJack, 100, kBust, 0, 129900),
        Surrendered(Row(kPlayer, 600, Game::BlackJack, 100, kSurrender, 50, 4860, -0.5, -0.5)),
        Row(kPlayer, 800, Game::BlackJack, 100, kPush, 100, 10860),
        Row(kPlayer, 950, Game::BlackJack, 100, kPlayerBlackJack, 250, 11030, std::nullopt, 1.5),
        Row(kPlayer, 960, Game::BlackJack, 100, kDealerBust, 200, 11130),
        Row(kPlayer, 970, Game::BlackJack, 100, kWin, 200, 11230),
    };
}

class StatisticsWindowTest : public ::testing::Test {
protected:
    // A history of these rows, read by a store opened afresh.
    history::HistoryStore& Store(const std::vector<HandRecord>& rows) {
        {
            // The writer lives in a block of its own and is closed before the reading store opens,
            // so the tests see what reached the disk and not what one store object remembers.
            history::HistoryStore writer(folder.WithSlash());
            for (const HandRecord& row : rows) EXPECT_TRUE(writer.Append(row)) << writer.Status().technical;
        }
        // Kept in the fixture because tests hand the reference on after this call returns. A
        // second call replaces the store, and the reference from the first is then no longer
        // valid.
        store = std::make_unique<history::HistoryStore>(folder.WithSlash());
        return *store;
    }

    // The window over what the program reads of the store.
    plugins::StatisticsWindow& Open(const history::HistoryStore& from) {
        // Reads through ReadStatistics(), the program's own step from store to window, so these
        // tests cover the filtering, the sums and the display together. Tests that need a state
        // the store does not produce by itself build the window from StatisticsOf() instead.
        window = std::make_unique<plugins::StatisticsWindow>(nullptr, ui::ReadStatistics(from, kPlayer));
        window->show();
        // Lets the show and layout events run first: visibility, label positions and the charts'
        // sizes are read right after this.
        QCoreApplication::processEvents();
        return *window;
    }

    // A label that is missing gives a text naming the figure, so a comparison fails with a
    // readable message where reading through a null pointer would end the run.
    QString FigureText(Game game, const char* figure) const {
        const QLabel* label = window->Figure(Key(game), figure);
        return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(figure));
    }

    // Looks for a modal window and then through all top-level widgets, because a message box that
    // is not modal would not show up as the active modal one.
    static void ExpectNoMessageBox() {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<QMessageBox*>(top), nullptr) << top->windowTitle().toStdString();
    }

    // Declared first and so destroyed last: the store and the window are gone before the folder
    // they were read from is removed.
    TempFolder folder;
    // Supplies the odds service to the tests that go through MakeStatisticsWindow(); those that
    // build the window directly do without it.
    ui::WindowOdds odds;
    std::unique_ptr<history::HistoryStore> store;
    std::unique_ptr<plugins::StatisticsWindow> window;  // before the store goes
};

TEST(StatisticsFormat, CountsTakeTheirRussianForm) {
    struct Case {
        std::int64_t n;
        const char* expected;
    };
    // The noun goes by the last two digits. 1, 21 and 101 take "раздача"; 2, 4 and 22 take
    // "раздачи"; 11, 12, 14 and 111 take "раздач" although they end in 1, 2 or 4. 1012 and 1022
    // repeat this above a thousand, where the number is grouped as well.
    const Case cases[] = {
        {0, "0_раздач"},   {1, "1_раздача"},   {2, "2_раздачи"},   {4, "4_раздачи"},   {5, "5_раздач"},
        {11, "11_раздач"}, {12, "12_раздач"},  {14, "14_раздач"},  {21, "21_раздача"}, {22, "22_раздачи"},
        {25, "25_раздач"}, {111, "111_раздач"}, {101, "101_раздача"}, {1012, "1_012_раздач"},
        {1022, "1_022_раздачи"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromStdString(ui::CountWithNoun(c.n, "раздача", "раздачи", "раздач")), Nb(c.expected)) << c.n;
}

TEST(StatisticsFormat, MoneyAndReturns) {
    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    // The edges matter most here. INT64_MIN has no positive counterpart in 64 bits, so it cannot
    // simply be negated and printed. −0.004 rounds to nothing and must lose its minus, and get no
    // plus either. −2.125 is exact in binary, so it is a true half: away from zero gives 2,13, to
    // even would give 2,12. The minus is the typographic sign, not a hyphen.
    const Case cases[] = {
        {"a number", CountText(10770), "10_770"},
        {"whole dollars", DollarsText(5000), "$5_000"},
        {"no grouping below a thousand", DollarsText(999), "$999"},
        {"a loss", DollarsText(-35), "−$35"},
        {"the least int64", DollarsText(INT64_MIN), "−$9_223_372_036_854_775_808"},
        {"cents", CentsText(12.5), "$12,50"},
        {"cents lost", CentsText(-0.75), "−$0,75"},
        {"a plus when asked", CentsText(3, PlusSign::WhenPositive), "+$3,00"},
        {"no sign on nothing", CentsText(-0.004, PlusSign::WhenPositive), "$0,00"},
        {"rounded half away from zero", CentsText(-2.125), "−$2,13"},
        {"a return", PercentText(0.934431, 2), "93,44_%"},
        {"a return above 1", PercentText(1.0428, 2), "104,28_%"},
    };
    for (const Case& c : cases) EXPECT_EQ(QString::fromStdString(c.got), Nb(c.expected)) << c.name;
}

TEST_F(StatisticsWindowTest, ShowsEachGamesFiguresAsWorkedOut) {
    Open(Store(VasyasRows()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Статистика"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("playerLabel"))->text(), QStringLiteral("Игрок: Вася"));
    // The notice label is there even when there is nothing to say; it is hidden, so visibility is
    // tested and not a null pointer.
    EXPECT_FALSE(window->Notice()->isVisible());

    struct Case {
        Game game;
        const char* figure;
        const char* expected;
    };
    // The return is paid over staked: 7090 / 1070 = 6.6262, written 662,62 %. A hand with a net of
    // 0 ends a run: poker goes L W . W W L, and the longest winning run is 2, where skipping the
    // break-even hand would give 3. "по 3 из 6" says how many of the played hands had the values
    // the sum needs.
    const Case cases[] = {
        {Game::Poker, "played", "6_раздач"},
        {Game::Poker, "staked", "$1_070"},
        {Game::Poker, "paid", "$7_090"},
        {Game::Poker, "actualReturn", "662,62_%"},
        {Game::Poker, "biggestWin", "$6_000"},
        {Game::Poker, "winningRun", "2"},
        {Game::Poker, "losingRun", "1"},
        {Game::Poker, "mistakes", "$505,00 (по 3 из 6)"},
        {Game::Poker, "luck", "+$5_247,50 (по 4 из 6)"},
        {Game::BlackJack, "played", "7_игр"},
        {Game::BlackJack, "staked", "$800"},
        {Game::BlackJack, "paid", "$1_000"},
        {Game::BlackJack, "actualReturn", "125,00_%"},
        {Game::BlackJack, "biggestWin", "$150"},
        {Game::BlackJack, "winningRun", "3"},
        {Game::BlackJack, "losingRun", "2"},
        {Game::BlackJack, "mistakes", "$25,00 (по 3 из 7)"},
        {Game::BlackJack, "luck", "−$150,00 (по 4 из 7)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FigureText(c.game, c.figure), Nb(c.expected))
            << (c.game == Game::Poker ? "poker." : "blackJack.") << c.figure;
}

TEST_F(StatisticsWindowTest, TheReturnsUnderBestPlayFillInAsTheProgramHandsThem) {
    Open(Store(VasyasRows()));
    // The returns can be filled in only where the window has its table of figures, so this is
    // checked before the cases rely on it.
    EXPECT_TRUE(window->ShowsFigures());
    struct Case {
        const char* name;
        std::optional<ui::BestReturns> returns;
        const char* poker;
        const char* blackJack;
    };
    // The order counts, since the cases share one window. An empty return stands first for the
    // state at opening, when nothing has been handed over yet, and last for a count that failed.
    // The last case also shows that figures already written are replaced.
    const Case cases[] = {
        {"before they come", std::nullopt, "считается…", "считается…"},
        {"counted", ui::BestReturns{0.934431, 0.99612}, "93,44_%", "99,61_%"},
        {"not to be counted", std::nullopt, "не вычислена", "не вычислена"},
    };
    for (const Case& c : cases) {
        // The first case is recognised by its address and skips the call, so it sees the text the
        // window opened with.
        if (&c != &cases[0]) ui::ShowBestReturns(*window, c.returns);
        EXPECT_EQ(FigureText(Game::Poker, "bestReturn"), Nb(c.poker)) << c.name;
        EXPECT_EQ(FigureText(Game::BlackJack, "bestReturn"), Nb(c.blackJack)) << c.name;
    }
}

TEST_F(StatisticsWindowTest, AWindowWithoutFiguresHasNoPlaceForTheReturns) {
    // The only row is Петя's, so for Вася there is nothing to show, although the history itself is
    // not empty.
    Open(Store({Row("Петя", 100, Game::Poker, 10, "Nothing", 0, 4990)}));
    EXPECT_FALSE(window->ShowsFigures());
    ui::ShowBestReturns(*window, ui::BestReturns{0.9, 0.99});  // nothing to fill in, nothing to fail
    EXPECT_EQ(window->Figure(ui::kPokerColumn, ui::kBestReturnRow), nullptr);
}

// The program counts them once the window is on the screen, and hands them
// on; a window opened after that has them at once.
TEST_F(StatisticsWindowTest, TheReturnsUnderBestPlayAreTheOddsEnginesOwn) {
    Store(VasyasRows());
    // The window comes back as a plain QWidget made by the module, so its labels are found by
    // object name: the game's key, a dot and the figure's key.
    const auto bestReturn = [](QWidget* made, const char* game) {
        const auto* label = made->findChild<QLabel*>(QString::fromLatin1(game) + QStringLiteral(".bestReturn"));
        return label ? label->text() : QStringLiteral("<no label>");
    };
    // Read before show(): the text must still say that the return is being counted.
    std::unique_ptr<QWidget> first(ui::MakeStatisticsWindow(nullptr, *store, odds.Service(), kPlayer, QStringLiteral(ZOLVENA_APP_DIR)));
    EXPECT_EQ(bestReturn(first.get(), "poker"), QStringLiteral("считается…"));
    first->show();
    // The expected value is worked out here by the engine itself, on all processors.
    // hardware_concurrency() may return 0 when it cannot tell, and max() then leaves one thread.
    const odds::PokerGameResult poker = odds::PlayWholePokerGame(
        odds::PokerDrawTable::FullDeck(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    // The analysis gives the player's gain per dollar bet, slightly below zero; adding 1 turns it
    // into a return, as with −0.0039 becoming 0.9961.
    const double blackJack = 1 + odds::AnalyseGame().compositionDependent;
    // Keeps the event loop running while it waits, up to a minute, so that a result from elsewhere
    // can arrive. Only poker is waited for: the two returns are handed over as one pair, and the
    // Black Jack label is read right after.
    QTRY_VERIFY_WITH_TIMEOUT(bestReturn(first.get(), "poker") != QStringLiteral("считается…"), 60'000);
    EXPECT_EQ(bestReturn(first.get(), "poker"), QString::fromStdString(PercentText(poker.bestReturn.ToDouble(), 2)));
    EXPECT_EQ(bestReturn(first.get(), "blackJack"), QString::fromStdString(PercentText(blackJack, 2)));
    // Both read as returns: paid per dollar, a little under all of it.
    EXPECT_EQ(bestReturn(first.get(), "poker"), Nb("93,44_%"));
    // The fixed texts guard against the engine and the window being wrong together, which the
    // comparisons with the engine's own result would let through.
    EXPECT_EQ(bestReturn(first.get(), "blackJack"), Nb("99,61_%"));

    // Neither shown nor given time for events: the returns must already be in its labels when it
    // is made.
    std::unique_ptr<QWidget> second(ui::MakeStatisticsWindow(nullptr, *store, odds.Service(), kPlayer, QStringLiteral(ZOLVENA_APP_DIR)));
    EXPECT_EQ(bestReturn(second.get(), "poker"), bestReturn(first.get(), "poker"));
    EXPECT_EQ(bestReturn(second.get(), "blackJack"), bestReturn(first.get(), "blackJack"));
}

TEST_F(StatisticsWindowTest, UnknownExpectedValuesAndAGameNotPlayedAreSaidSo) {
    // Both rows lack expected values, so mistakes and luck cannot be summed. The window must say
    // that, as "$0,00" would claim faultless play.
    Open(Store({Row(kPlayer, 100, Game::Poker, 10, "Nothing", 0, 4990),
                Row(kPlayer, 200, Game::Poker, 10, "Two pair", 20, 5000)}));
    EXPECT_EQ(FigureText(Game::Poker, "played"), Nb("2_раздачи"));
    EXPECT_EQ(FigureText(Game::Poker, "mistakes"), QStringLiteral("неизвестно: оценки решений не записаны"));
    EXPECT_EQ(FigureText(Game::Poker, "luck"), QStringLiteral("неизвестно: оценки решений не записаны"));
    EXPECT_EQ(FigureText(Game::BlackJack, "played"), Nb("0_игр"));
    // With no games played there is nothing to divide or compare, so each of these shows a dash
    // while the count itself says 0. bestReturn is left out because it does not come from the
    // player's rows.
    for (const char* figure : {"staked", "paid", "actualReturn", "biggestWin", "winningRun", "losingRun", "mistakes", "luck"})
        EXPECT_EQ(FigureText(Game::BlackJack, figure), QStringLiteral("—")) << figure;
}

TEST_F(StatisticsWindowTest, AHistoryNotKeptIsSaidInTheWindowWithTheStoresReason) {
    {  // a history of a newer version: left alone, neither read nor written
        // Written with SQLite directly, as a file is needed that HistoryStore did not make. The
        // connection is closed at the end of the block, before the store opens the same file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.File(history::kHistoryFileName).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 5", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    history::HistoryStore newer(folder.WithSlash());
    // Makes sure the store really refused the file and gave a reason. Without this the notice
    // below could be compared with an empty reason.
    ASSERT_FALSE(newer.Status().keeping);
    ASSERT_FALSE(newer.Status().reason.empty());

    Open(newer);
    ASSERT_TRUE(window->Notice()->isVisible());
    const QString reason = QString::fromStdString(newer.Status().reason);
    EXPECT_EQ(window->Notice()->text(),
              reason + QStringLiteral(". Статистика берётся из истории раздач, так что показать пока нечего."));
    // No chart and no figure labels are made at all, so a caller has to expect null from these
    // accessors when the history cannot be read.
    EXPECT_EQ(window->MoneyChart(), nullptr);
    EXPECT_EQ(window->Figure(ui::kPokerColumn, "played"), nullptr);
    ExpectNoMessageBox();
}

// What the opening of the history did, and rows not written yet, come first.
TEST_F(StatisticsWindowTest, TheHistorysNoticeAndRowsNotWrittenYetAreSaidOnTop) {
    // The figures are real, and the state of the history is then overwritten by hand. That puts a
    // replaced file, a failed write and waiting rows into one notice without having to bring them
    // about on disk.
    ui::HistoryReading reading = ui::ReadHistory(Store(VasyasRows()), kPlayer);
    reading.status.notice = "Файл истории был повреждён. Он сохранён под именем history.sqlite.damaged-20261220T120000Z, "
                            "ничего не удалено; история начата заново.";
    reading.status.keeping = false;
    reading.status.reason = "История не ведётся: файл history.sqlite нельзя записать (его держит другая программа)";
    reading.rowsWaiting = 3;
    window = std::make_unique<plugins::StatisticsWindow>(nullptr, ui::StatisticsOf(reading));
    window->show();
    QCoreApplication::processEvents();
    const QLabel* notice = window->findChild<QLabel*>(QStringLiteral("noticeLabel"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    const QString text = notice->text();
    // The order is part of the test: what happened at opening, why nothing is being written, how
    // many rows wait, and last that the figures are from earlier. The reason has no full stop of
    // its own; the one after the bracket is added when the sentences are joined.
    EXPECT_TRUE(text.startsWith(QString::fromStdString(reading.status.notice))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("его держит другая программа)."))) << text.toStdString();
    EXPECT_TRUE(text.contains(Nb("Ещё не записаны: 3_раздачи или игры"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Ниже — то, что было записано раньше."))) << text.toStdString();
    // A history that is no longer being written can still be read, so the notice stands above the
    // figures and does not replace them.
    EXPECT_EQ(FigureText(Game::BlackJack, "played"), Nb("7_игр")) << "and the figures still shown";
}

TEST_F(StatisticsWindowTest, APlayerWithNoHandsYetIsToldSo) {
    // The store works and holds a row, but it is not Вася's: the notice must speak of the player
    // and not of a fault in the history.
    Open(Store({Row("Петя", 100, Game::Poker, 10, "Nothing", 0, 4990)}));
    ASSERT_TRUE(window->Notice()->isVisible());
    EXPECT_EQ(window->Notice()->text(), QStringLiteral("У игрока «Вася» ещё нет сыгранных раздач и игр."));
    EXPECT_EQ(window->MoneyChart(), nullptr);
    EXPECT_EQ(window->ResultsChart(ui::kPokerColumn), nullptr);
    ExpectNoMessageBox();
}

TEST_F(StatisticsWindowTest, TheMoneyLineHasEveryHandOfBothGamesInTimeOrder) {
    Open(Store(VasyasRows()));
    ASSERT_NE(window->MoneyChart(), nullptr);
    const QList<QAbstractSeries*> series = window->MoneyChart()->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto* line = qobject_cast<QLineSeries*>(series.front());
    ASSERT_NE(line, nullptr);
    // The two games merged by time, although VasyasRows() writes them one after the other. The
    // repeated 4910 and 10860 are hands with a net of 0: they keep a point of their own, so the
    // places still count hands.
    const std::vector<double> money = {4990, 5090, 5110, 4910, 4910, 4860, 10860, 10860, 10880, 11030, 11130, 11230, 11220};
    std::vector<QPointF> expected;
    // A hand's x is its place counted from 1, not its time, so hands lie evenly spaced however
    // long the player paused.
    for (std::size_t i = 0; i < money.size(); ++i) expected.emplace_back(static_cast<double>(i + 1), money[i]);
    const QList<QPointF> points = line->points();
    EXPECT_EQ(std::vector<QPointF>(points.begin(), points.end()), expected);
}

// A long history's money, as the program hands it: of each pixel column of
// the plot the line keeps the lowest and the highest point, and the first
// and the last point of all, at their places; the axis runs over every row.
TEST_F(StatisticsWindowTest, TheMoneyLineOfALongHistoryKeepsEachPixelColumnsLowAndHigh) {
    // Filled in by hand, since only the money line is under test and 30 000 rows need not go
    // through the database. All places are given to poker, and its count is set to match.
    ui::HistoryReading reading;
    reading.player = kPlayer;
    reading.status.keeping = true;
    history::HistoryStatistics& figures = reading.figures.emplace();
    const std::int64_t rows = 30'000;
    figures.poker.played = rows;
    std::int64_t money = 5000;
    for (std::int64_t place = 1; place <= rows; ++place) {
        // A fixed pattern that looks random: steps from −100 to 100, the first (7919 % 201) − 100
        // = −20. As 7919 and 201 share no factor, every 201 steps add up to 0 and the money does
        // not drift. The two big steps lift and drop the whole line, so the range is far wider
        // than the small steps would make it.
        money += (place * 7919) % 201 - 100 + (place == 12'345 ? 40'000 : 0) - (place == 23'456 ? 4000 : 0);
        figures.money.push_back(
            {std::chrono::sys_seconds{std::chrono::seconds{place * 20}}, Game::Poker, std::max<std::int64_t>(money, 0), place});
    }
    window = std::make_unique<plugins::StatisticsWindow>(nullptr, ui::StatisticsOf(reading));
    window->show();
    QCoreApplication::processEvents();
    // The second size has fewer pixel columns for the same rows, so the line must be thinned anew
    // when the window is resized and not only once at opening.
    for (const QSize size : {QSize(1120, 780), QSize(760, 600)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        QChart* chart = window->MoneyChart()->chart();
        auto* line = qobject_cast<QLineSeries*>(chart->series().front());
        ASSERT_NE(line, nullptr);
        const QList<QPointF> points = line->points();
        const int columns = static_cast<int>(std::ceil(chart->plotArea().width()));
        ASSERT_GT(columns, 100);
        // Two points for each column and the two ends: a plot 1000 pixels wide may hold 2002
        // points in place of 30 000.
        EXPECT_LE(points.size(), 2 * columns + 2) << columns;
        ASSERT_GE(points.size(), 2);
        EXPECT_EQ(points.front(), QPointF(1, static_cast<double>(figures.money.front().moneyAfter)));
        EXPECT_EQ(points.back(), QPointF(rows, static_cast<double>(figures.money.back().moneyAfter)));
        const auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->max(), rows);
        // Column by column, as the line lies over the axis from 1 to the last row.
        std::map<int, std::pair<double, double>> extremes, drawn;
        // Spreads places 1 to rows evenly over the columns. With 1000 columns each takes 29.999
        // places: place 1 falls in column 0, while the last place works out as column 1000 and is
        // brought back to 999 by the clamp.
        const auto columnOf = [&](double place) {
            return std::clamp(static_cast<int>((place - 1) / (static_cast<double>(rows - 1) / columns)), 0, columns - 1);
        };
        for (const history::MoneyPoint& p : figures.money) {
            // try_emplace starts a column with this point as both its low and its high, and leaves
            // a column already present untouched; the next line then widens it. So no artificial
            // starting value such as 0 can pass for a low.
            auto [it, fresh] = extremes.try_emplace(columnOf(static_cast<double>(p.place)), p.moneyAfter, p.moneyAfter);
            it->second = {std::min<double>(it->second.first, p.moneyAfter), std::max<double>(it->second.second, p.moneyAfter)};
        }
        for (const QPointF& p : points) {
            auto [it, fresh] = drawn.try_emplace(columnOf(p.x()), p.y(), p.y());
            it->second = {std::min(it->second.first, p.y()), std::max(it->second.second, p.y())};
            // A drawn x is a place, so x − 1 is its index among the given rows. This rules out
            // averaged or shifted points, which could still fit the limits on their number.
            const auto& given = figures.money[static_cast<std::size_t>(p.x()) - 1];  // a point given, where it was given
            ASSERT_EQ(p.y(), static_cast<double>(given.moneyAfter)) << p.x();
        }
        // Equal maps mean the same columns with the same low and high in each: thinning has lost
        // no peak, no dip and no whole column.
        EXPECT_EQ(drawn, extremes) << size.width();
    }
}

// The bars of a chart as (category, count), bottom up.
std::vector<std::pair<QString, double>> Bars(const QChartView* view) {
    // Reads back what the chart really holds. An absent view, more than one series or bar set, or
    // an axis without categories gives an empty list, which then differs from the expected bars
    // without a crash.
    std::vector<std::pair<QString, double>> bars;
    if (view == nullptr) return bars;
    const QList<QAbstractSeries*> series = view->chart()->series();
    auto* bar = series.size() == 1 ? qobject_cast<QAbstractBarSeries*>(series.front()) : nullptr;
    if (bar == nullptr || bar->barSets().size() != 1) return bars;
    const QList<QAbstractAxis*> axes = bar->attachedAxes();
    // Both axes of the bars are attached to the series, the counts and the names; only the one
    // with categories gives the names.
    const auto found = std::find_if(axes.begin(), axes.end(), [](QAbstractAxis* a) { return qobject_cast<QBarCategoryAxis*>(a); });
    if (found == axes.end()) return bars;
    const QStringList categories = static_cast<QBarCategoryAxis*>(*found)->categories();
    const QBarSet* set = bar->barSets().front();
    // A category without a value is reported as −1, a count no result can have, so a set shorter
    // than its axis is noticed.
    for (qsizetype i = 0; i < categories.size(); ++i) bars.emplace_back(categories[i], i < set->count() ? set->at(i) : -1);
    return bars;
}

TEST_F(StatisticsWindowTest, EachGamesResultsAreCountedInTheFixedOrder) {
    Open(Store(VasyasRows()));
    using Bar = std::pair<QString, double>;
    // Results that never came up keep their bar with 0, so the chart has the same rows for each
    // player. The counts add up to the six poker hands played.
    const std::vector<Bar> poker = {
        {"Nothing", 2},         {"Jacks or Better", 1}, {"Two pair", 1},       {"Three of a Kind", 1},
        {"Straight", 0},        {"Flush", 0},           {"Full House", 1},     {"Four of a Kind", 0},
        {"Straight Flush", 0},  {"Royal Flush", 0},
    };
    // The order goes from the dealer's Black Jack to the player's. The doubled loss counts once,
    // as bars count games and not stakes: 1 + 1 + 1 + 1 + 2 + 1 makes the seven games.
    const std::vector<Bar> blackJack = {
        {"Black Jack у крупье", 0}, {"Перебор", 0},             {"Проигрыш по очкам", 1}, {"Отказ от игры", 1},
        {"Ничья", 1},               {"Перебор у крупье", 1},    {"Выигрыш по очкам", 2},  {"Твой Black Jack", 1},
    };
    EXPECT_EQ(Bars(window->ResultsChart(ui::kPokerColumn)), poker);
    EXPECT_EQ(Bars(window->ResultsChart(ui::kBlackJackColumn)), blackJack);
}

TEST_F(StatisticsWindowTest, AResultTheGameDoesNotKnowGetsABarOfItsOwnOnTop) {
    // "Five of a Kind" is not among the known combinations. It must be neither dropped nor added
    // to another bar, or the bars would no longer sum to the hands played.
    Open(Store({Row(kPlayer, 100, Game::Poker, 10, "Nothing", 0, 4990),
                Row(kPlayer, 200, Game::Poker, 10, "Five of a Kind", 100, 5080)}));
    const auto bars = Bars(window->ResultsChart(ui::kPokerColumn));
    // Asserted before front() and back() are read, since Bars() returns an empty list when it
    // cannot read the chart.
    ASSERT_EQ(bars.size(), kCombinationNames.size() + 1);
    EXPECT_EQ(bars.front(), std::make_pair(QStringLiteral("Nothing"), 1.0));
    EXPECT_EQ(bars.back(), std::make_pair(QStringLiteral("Five of a Kind"), 1.0));
}

// A hand staked and never settled is its own result, at the bottom, in
// either game (with none, there is no such bar: the fixed order above).
TEST_F(StatisticsWindowTest, HandsCutShortAreTheirOwnResultAtTheBottom) {
    // Rows cut short were staked but paid nothing. They count as staked, so the two Black Jack
    // games of 50 give $100 staked and $0 paid below.
    Open(Store({Row(kPlayer, 100, Game::Poker, 10, "Nothing", 0, 4990),
                Row(kPlayer, 200, Game::Poker, 10, history::kCutShort, 0, 4980),
                Row(kPlayer, 300, Game::BlackJack, 50, history::kCutShort, 0, 4930),
                Row(kPlayer, 400, Game::BlackJack, 50, history::kCutShort, 0, 4880)}));
    const auto poker = Bars(window->ResultsChart(ui::kPokerColumn));
    ASSERT_EQ(poker.size(), kCombinationNames.size() + 1);
    EXPECT_EQ(poker.front(), std::make_pair(QStringLiteral("Прервана"), 1.0));
    // The known combinations follow directly after the extra bar, in their usual order.
    EXPECT_EQ(poker[1], std::make_pair(QStringLiteral("Nothing"), 1.0));
    const auto blackJack = Bars(window->ResultsChart(ui::kBlackJackColumn));
    EXPECT_EQ(blackJack.front(), std::make_pair(QStringLiteral("Прервана"), 2.0));
    EXPECT_EQ(FigureText(Game::BlackJack, "staked"), QStringLiteral("$100"));
    EXPECT_EQ(FigureText(Game::BlackJack, "paid"), QStringLiteral("$0"));
}

// The program hands the window its rows and games in the order they are shown.
TEST_F(StatisticsWindowTest, TheProgramHandsTheRowsAndGamesInTheOrderShown) {
    // Checks the data alone, with no window made: what the program decides, apart from how the
    // window draws it.
    const plugins::StatisticsData data = ui::ReadStatistics(Store(VasyasRows()), kPlayer);
    EXPECT_EQ(data.player, kPlayer);
    EXPECT_EQ(data.notice, "");
    ASSERT_TRUE(data.figures.has_value());
    std::vector<std::string> keys, captions;
    for (const plugins::FigureRow& row : data.figures->rows) {
        keys.push_back(row.key);
        captions.push_back(row.caption);
        // One text for each game, in the order of the games: the window places them by position,
        // so a row with a text missing would leave a later game's cell without its figure.
        EXPECT_EQ(row.texts.size(), 2u) << row.key;
    }
    // The keys are looked up in code, by Figure() and SetFigureTexts() and in the labels' object
    // names, while the captions are what the player reads. Renaming a key breaks those lookups,
    // though nothing on the screen changes.
    EXPECT_EQ(keys, (std::vector<std::string>{"played", "staked", "paid", "actualReturn", "bestReturn", "biggestWin",
                                              "winningRun", "losingRun", "mistakes", "luck"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Сыграно", "Поставлено", "Выплачено", "Отдача на деле",
                                                  "Отдача при лучшей игре", "Самый крупный выигрыш",
                                                  "Самая длинная серия выигрышей", "Самая длинная серия проигрышей",
                                                  "Цена ошибок", "Везение"}));
    ASSERT_EQ(data.figures->games.size(), 2u);
    const plugins::GameColumn& poker = data.figures->games[0];
    const plugins::GameColumn& blackJack = data.figures->games[1];
    EXPECT_EQ(std::vector<std::string>({poker.key, poker.heading, poker.resultsTitle}),
              (std::vector<std::string>{"poker", "Покер", "Покер: комбинации после замены"}));
    EXPECT_EQ(std::vector<std::string>({blackJack.key, blackJack.heading, blackJack.resultsTitle}),
              (std::vector<std::string>{"blackJack", "Black Jack", "Black Jack: чем кончались игры"}));
    // The money of all 13 rows, at their places, the axis over them and their days.
    const plugins::MoneyChartData& money = data.figures->money;
    // The number of places and the points are separate: a long history may be handed over with
    // fewer points than places. With 13 rows nothing is thinned and the two agree.
    EXPECT_EQ(money.places, 13);
    ASSERT_EQ(money.points.size(), 13u);
    EXPECT_EQ(money.points.front().place, 1);
    EXPECT_EQ(money.points.front().moneyAfter, 4990);
    EXPECT_EQ(money.points.back().place, 13);
    EXPECT_EQ(money.points.back().moneyAfter, 11220);
    // The expected day is converted to local time, as the rows are stored in UTC and the date can
    // differ by zone. All the rows lie within seventeen minutes, so the title names one day.
    const QString day = QDateTime::fromSecsSinceEpoch(VasyasRows().front().playedAt.time_since_epoch().count())
                            .toLocalTime()
                            .toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(QString::fromStdString(money.placesTitle), QStringLiteral("по порядку, ") + day);
}

TEST_F(StatisticsWindowTest, TheChartsFollowTheWindowsSize) {
    Open(Store(VasyasRows()));
    const std::vector<QChartView*> charts = {window->MoneyChart(), window->ResultsChart(ui::kPokerColumn),
                                             window->ResultsChart(ui::kBlackJackColumn)};
    // Events are processed first, so that the layout has caught up with the last resize. The plot
    // area is taken along with the widget's size, since a view can grow while the chart inside it
    // stays small.
    const auto sizes = [&] {
        QCoreApplication::processEvents();
        std::vector<std::pair<QSize, QSizeF>> got;
        for (QChartView* chart : charts) got.emplace_back(chart->size(), chart->chart()->plotArea().size());
        return got;
    };
    window->resize(1000, 720);
    const auto small = sizes();
    window->resize(1500, 1100);
    const auto large = sizes();
    // Each chart must gain over 100 pixels both ways out of the 500 by 380 the window gains, so no
    // chart may take all the new room for itself.
    for (std::size_t i = 0; i < charts.size(); ++i) {
        const std::string name = charts[i]->objectName().toStdString();
        EXPECT_GT(large[i].first.width(), small[i].first.width() + 100) << name;
        EXPECT_GT(large[i].first.height(), small[i].first.height() + 100) << name;
        EXPECT_GT(large[i].second.width(), small[i].second.width() + 100) << name;
        EXPECT_GT(large[i].second.height(), small[i].second.height() + 100) << name;
    }
    window->resize(1000, 720);
    // Back at the first size, each measure must be exactly what it was: the layout depends on the
    // size alone, not on the sizes before it.
    EXPECT_EQ(sizes(), small);
}

// The texts a chart has cut short for want of room: its axes' labels.
QStringList CutTexts(QChartView* view) {
    // Looks at the text items in the chart's scene, as the axis still holds the full category
    // names when the drawn label has been shortened. Both ways of writing an ellipsis are
    // accepted, three dots and the single character.
    QStringList cut;
    for (QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible()) continue;
        const QString shown = text->toPlainText();
        if (shown.endsWith(QStringLiteral("...")) || shown.endsWith(QChar(0x2026))) cut << shown;
    }
    return cut;
}

// A laptop's 1366 x 768 leaves the window about 1120 x 660; a smaller one
// scrolls rather than cut the names of the results short.
TEST_F(StatisticsWindowTest, EveryResultIsNamedInFullHoweverSmallTheWindow) {
    Open(Store(VasyasRows()));
    // Runs from roomy to very small on one window, so each size is reached by shrinking, where a
    // label cut at an earlier size would also show.
    for (const QSize size : {QSize(1120, 780), QSize(1120, 660), QSize(1120, 630), QSize(900, 500), QSize(640, 400)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        for (const Game game : {Game::Poker, Game::BlackJack}) {
            QChartView* chart = window->ResultsChart(Key(game));
            // Joined into one string so that a failure prints the shortened names and not just how
            // many there were.
            EXPECT_EQ(CutTexts(chart).join(QStringLiteral(" | ")).toStdString(), "")
                << chart->objectName().toStdString() << " at " << size.width() << " x " << size.height();
        }
    }
}

// The visible texts of a chart that are numbers, its axes' labels and its bars'
// counts, as (text, value read with any separator dropped).
std::vector<std::pair<QString, std::int64_t>> NumberTexts(QChartView* view, const QString& prefix) {
    // Collects the labels as drawn, so that the tests can compare them with the program's own way
    // of writing numbers.
    std::vector<std::pair<QString, std::int64_t>> numbers;
    for (QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible()) continue;
        // The raw text: the plain one turns no-break spaces into spaces.
        const QString shown = text->document()->toRawText();
        // Takes only a text that starts with the prefix, has something after it and ends in a
        // digit. With the empty prefix used for the counts, the middle test drops empty texts;
        // names such as "Two pair" fail the last one.
        if (!shown.startsWith(prefix) || shown.size() == prefix.size() || !shown.back().isDigit()) continue;
        QString digits = shown.mid(prefix.size());
        // Only the no-break space is removed: "$10", a no-break space and "000" become 10000. A
        // number grouped with an ordinary space or a comma does not parse and is left out, which
        // the tests on the number of labels can then reveal.
        digits.remove(kNbsp);
        bool ok = false;
        const std::int64_t value = digits.toLongLong(&ok);
        if (ok) numbers.emplace_back(shown, value);
    }
    return numbers;
}

// Vasya's money goes past $10 000: the money axis writes it as the table does.
TEST_F(StatisticsWindowTest, TheChartsWriteTheirNumbersAsTheFiguresDo) {
    Open(Store(VasyasRows()));
    window->resize(1120, 780);
    QCoreApplication::processEvents();
    const auto dollars = NumberTexts(window->MoneyChart(), QStringLiteral("$"));
    // Keeps the loop below from passing on an empty list, which is what a wrong separator or an
    // undrawn chart could leave.
    EXPECT_GE(dollars.size(), 3u);
    // At least one label must be long enough to need grouping; below a thousand the grouped and
    // the plain form are the same.
    EXPECT_TRUE(std::any_of(dollars.begin(), dollars.end(), [](const auto& d) { return d.second >= 10000; }));
    for (const auto& [text, value] : dollars) EXPECT_EQ(text.toStdString(), DollarsText(value));
    for (const Game game : {Game::Poker, Game::BlackJack}) {
        const auto counts = NumberTexts(window->ResultsChart(Key(game)), QString());
        EXPECT_GE(counts.size(), 3u) << int(game);
        for (const auto& [text, value] : counts) EXPECT_EQ(text.toStdString(), CountText(value));
    }
}

// ---- changes of money outside hands ------------------------------------------------

std::chrono::sys_seconds At(int minutes) {
    // Minutes after noon UTC on 20 December 2026, so At(61) is 13:01. These times are far from
    // those of Row(), which keeps entries and hands apart.
    return std::chrono::sys_days{std::chrono::year{2026} / 12 / 20} + std::chrono::hours{12} + std::chrono::minutes{minutes};
}

// Converts to local time as the window does, so the expected text holds in whatever time zone the
// tests run.
QString DateTimeText(std::chrono::sys_seconds time) {
    return QDateTime::fromSecsSinceEpoch(time.time_since_epoch().count()).toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Each line's date, cause and amount, as the window shows them.
std::vector<std::vector<QString>> EntryLines(const plugins::StatisticsWindow& window) {
    // Reads entry0, entry1 and so on until a label is missing, so the numbering must have no gaps.
    // A line that lacks one of its three parts ends the reading and is not returned, and the
    // comparison then comes out a line short.
    std::vector<std::vector<QString>> lines;
    for (int i = 0;; ++i) {
        std::vector<QString> line;
        for (const char* part : {"date", "what", "amount"}) {
            const auto* label = window.findChild<QLabel*>(QStringLiteral("entry%1.%2").arg(i).arg(QLatin1String(part)));
            if (label == nullptr) return lines;
            line.push_back(label->text());
        }
        lines.push_back(line);
    }
}

TEST(StatisticsEntries, EachCauseIsSaidInThePlayersWords) {
    using history::EntryCause;
    struct Case {
        EntryCause cause;
        std::int64_t amount;
        std::int64_t rows;
        const char* what;
        const char* shown;  // the amount as listed
    };
    // The count of rows is said only for LostRows: the voided entry has 17, and its text does not
    // mention them. The count follows a colon, so the words before it need no form to match the
    // number. An amount of 0 has no sign.
    const Case cases[] = {
        {EntryCause::Restart, 3766, 0, "Начать заново", "+$3_766"},
        {EntryCause::Unrecorded, -250, 0, "Не записано в историю", "−$250"},
        {EntryCause::LostRows, -420, 3, "Потеряно при выходе (раздачи и игры: 3)", "−$420"},
        {EntryCause::LostRows, -9000, 1234, "Потеряно при выходе (раздачи и игры: 1_234)", "−$9_000"},
        {EntryCause::Voided, 0, 17, "Ставка не дошла до users.pin, раздача снята", "$0"},
    };
    for (const Case& c : cases) {
        // The 5000 is the player's money after the change; it is not part of the line shown.
        const plugins::MoneyEntry shown = ui::MoneyEntryOf({kPlayer, At(5), c.cause, c.amount, 5000, c.rows});
        EXPECT_EQ(QString::fromStdString(shown.what), Nb(c.what)) << c.what;
        EXPECT_EQ(QString::fromStdString(shown.amount), Nb(c.shown)) << c.what;
        EXPECT_EQ(QString::fromStdString(shown.date), DateTimeText(At(5))) << c.what;
    }
}

TEST_F(StatisticsWindowTest, TheChangesOfMoneyOutsideHandsAreListedBesideTheFigures) {
    ui::HistoryReading reading = ui::ReadHistory(Store(VasyasRows()), kPlayer);
    // Put into the reading by hand, in time order, and expected in the same order. The hands and
    // figures come from the store and must be unaffected, as the checks on the count and the chart
    // below show.
    reading.entries = {{kPlayer, At(0), history::EntryCause::Restart, 3766, 5000, 0},
                       {kPlayer, At(61), history::EntryCause::Unrecorded, -250, 4750, 0},
                       {kPlayer, At(62), history::EntryCause::Voided, 0, 4750, 9}};
    window = std::make_unique<plugins::StatisticsWindow>(nullptr, ui::StatisticsOf(reading));
    window->show();
    QCoreApplication::processEvents();
    ASSERT_NE(window->Entries(), nullptr);
    EXPECT_TRUE(window->Entries()->isVisible());
    const auto* heading = window->findChild<QLabel*>(QStringLiteral("entriesHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Изменения денег вне раздач"));
    using Line = std::vector<QString>;
    EXPECT_EQ(EntryLines(*window), (std::vector<Line>{
                                       {DateTimeText(At(0)), QStringLiteral("Начать заново"), Nb("+$3_766")},
                                       {DateTimeText(At(61)), QStringLiteral("Не записано в историю"), Nb("−$250")},
                                       {DateTimeText(At(62)), QStringLiteral("Ставка не дошла до users.pin, раздача снята"),
                                        QStringLiteral("$0")},
                                   }));
    // Finding the labels by name does not prove they can be seen, so the visibility of each line
    // is tested separately.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("entry%1.amount").arg(i))->isVisible()) << i;
    ASSERT_TRUE(reading.figures.has_value());
    EXPECT_EQ(FigureText(Game::Poker, "played"), Nb(ui::CountWithNoun(reading.figures->poker.played, "раздача", "раздачи", "раздач")))
        << "the figures as before";
    EXPECT_NE(window->MoneyChart(), nullptr);
    EXPECT_FALSE(window->Notice()->isVisible());
}

// Without entries nothing is added: the window is as it always was.
TEST_F(StatisticsWindowTest, APlayerWithoutChangesOutsideHandsHasNoList) {
    // An empty list gives no widget at all, neither the heading nor its frame, so Entries() is
    // null here and must be tested before use.
    Open(Store(VasyasRows()));
    EXPECT_EQ(window->Entries(), nullptr);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("entries")), nullptr);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("entriesHeading")), nullptr);
}

// A player who has only pressed "Начать заново" has no hands, but still the list.
TEST_F(StatisticsWindowTest, AChangeOutsideHandsIsListedEvenWithNoHandsPlayed) {
    // The money fell from 12 000 to 5000, so a restart can also be a loss, written with a minus.
    ui::HistoryReading reading = ui::ReadHistory(Store({Row("Петя", 100, Game::Poker, 10, "Nothing", 0, 4990)}), kPlayer);
    reading.entries = {{kPlayer, At(0), history::EntryCause::Restart, -7000, 5000, 0}};
    window = std::make_unique<plugins::StatisticsWindow>(nullptr, ui::StatisticsOf(reading));
    window->show();
    QCoreApplication::processEvents();
    // The notice and the list stand together: having no hands suppresses the figures and charts
    // but not the entries.
    EXPECT_EQ(window->Notice()->text(), QStringLiteral("У игрока «Вася» ещё нет сыгранных раздач и игр."));
    ASSERT_NE(window->Entries(), nullptr);
    EXPECT_TRUE(window->Entries()->isVisible());
    EXPECT_EQ(EntryLines(*window), (std::vector<std::vector<QString>>{
                                       {DateTimeText(At(0)), QStringLiteral("Начать заново"), Nb("−$7_000")}}));
    EXPECT_EQ(window->MoneyChart(), nullptr);
}

// A long list scrolls in a few lines' room: every entry is in it, and the
// figures keep their place.
TEST_F(StatisticsWindowTest, ALongListOfChangesScrollsInAFewLines) {
    ui::HistoryReading reading = ui::ReadHistory(Store(VasyasRows()), kPlayer);
    // The amounts and minutes differ from line to line, and twenty lines are far more than the
    // list has room for at once.
    for (int i = 0; i < 20; ++i) reading.entries.push_back({kPlayer, At(i), history::EntryCause::Restart, 100 + i, 5000, 0});
    window = std::make_unique<plugins::StatisticsWindow>(nullptr, ui::StatisticsOf(reading));
    window->show();
    window->resize(1120, 780);
    QCoreApplication::processEvents();
    EXPECT_EQ(EntryLines(*window).size(), 20u);
    const auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("entriesScroll"));
    ASSERT_NE(scroll, nullptr);
    const QLabel* first = window->findChild<QLabel*>(QStringLiteral("entry0.what"));
    ASSERT_NE(first, nullptr);
    // Measured in heights of a label, not in pixels, so that the limits hold for any font: fewer
    // than 8 lines in view, more than 15 in the scrolled content.
    EXPECT_LT(scroll->viewport()->height(), 8 * first->height()) << "a few lines shown";
    EXPECT_GT(scroll->widget()->height(), 15 * first->height()) << "the rest scrolled to";
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // Entries run from the oldest to the newest, so the list has to start scrolled to its end to
    // show the latest change.
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum()) << "the newest in sight";
    // The list takes its room from the window, so this makes sure the longest result names are
    // still written out in full beside it.
    EXPECT_EQ(CutTexts(window->ResultsChart(ui::kBlackJackColumn)).join(QStringLiteral(" | ")).toStdString(), "");
}

// What the history keeps of the player reaches the window through the program.
TEST_F(StatisticsWindowTest, TheProgramHandsTheWindowThePlayersEntriesOnly) {
    {
        // Entries of both players go through a real database here, where the tests above placed
        // them in the reading by hand. The writer is closed before the reader opens the folder.
        history::HistoryStore writer(folder.WithSlash());
        ASSERT_TRUE(writer.Append(Row(kPlayer, 100, Game::Poker, 10, "Nothing", 0, 4990))) << writer.Status().technical;
        ASSERT_TRUE(writer.PutEntry({kPlayer, At(1), history::EntryCause::Restart, 10, 5000, 0}))
            << writer.Status().technical;
        ASSERT_TRUE(writer.PutEntry({"Петя", At(2), history::EntryCause::Restart, 4000, 5000, 0}))
            << writer.Status().technical;
    }
    history::HistoryStore reader(folder.WithSlash());
    const ui::HistoryReading reading = ui::ReadHistory(reader, kPlayer);
    // Compares the whole entry, so the time, the cause and the amounts must come back from the
    // database unchanged and Петя's must not be among them.
    EXPECT_EQ(reading.entries, (std::vector<history::LedgerEntry>{{kPlayer, At(1), history::EntryCause::Restart, 10, 5000, 0}}));
    const plugins::StatisticsData data = ui::ReadStatistics(reader, kPlayer);
    ASSERT_EQ(data.entries.size(), 1u);
    EXPECT_EQ(data.entries[0].what, "Начать заново");
    EXPECT_EQ(data.entries[0].amount, "+$10");
    EXPECT_EQ(QString::fromStdString(data.entries[0].date), DateTimeText(At(1)));
}

// ---- what the window is handed ---------------------------------------------

// The window puts no order and no word of its own on what it is handed:
// three games, bars in an order no game has, texts as given (markup too).
TEST_F(StatisticsWindowTest, TheWindowShowsWhatItIsHandedAsHanded) {
    plugins::StatisticsData data;
    data.player = kPlayer;
    data.notice = "Заметка сверху.";
    plugins::Figures& figures = data.figures.emplace();
    // The keys are ones the game does not use, and the bars follow no known order. A window that
    // sorted, filled in or left out results by itself would give something else.
    figures.games = {
        {"first", "Первая", "Первая: исходы", {{"Royal Flush", 3}, {"Nothing", 1}, {"Прервана", 2}}},
        {"second", "Вторая", "Вторая: исходы", {{"Выигрыш по очкам", 5}}},
        {"third", "Третья", "Третья: исходы", {{"Ничья", 0}}},
    };
    // "luck" stands before "played", the reverse of the program's order. The markup must appear as
    // typed, and an empty text must still make a label, as the checks of the cells require.
    figures.rows = {
        {"luck", "Сначала везение", {"x1", "x2", "x3"}},
        {"played", "Потом сыграно", {"<b>9</b>", "—", ""}},
    };
    figures.note = "Пояснение.";
    // 40 places but three points: the axis must end at the number of places handed over, not at
    // the number of points.
    figures.money = {"Деньги по порядку", "места", 40, {{1, 100}, {20, 300}, {40, 50}}};
    data.entries = {{"01.01.2027 10:00", "Причина", "+$1"}};
    window = std::make_unique<plugins::StatisticsWindow>(nullptr, data);
    window->show();
    QCoreApplication::processEvents();

    EXPECT_TRUE(window->ShowsFigures());
    EXPECT_EQ(window->Notice()->text(), QStringLiteral("Заметка сверху."));
    using Bar = std::pair<QString, double>;
    EXPECT_EQ(Bars(window->ResultsChart("first")),
              (std::vector<Bar>{{"Royal Flush", 3}, {"Nothing", 1}, {"Прервана", 2}}));
    EXPECT_EQ(Bars(window->ResultsChart("second")), (std::vector<Bar>{{"Выигрыш по очкам", 5}}));
    EXPECT_EQ(Bars(window->ResultsChart("third")), (std::vector<Bar>{{"Ничья", 0}}));
    ASSERT_NE(window->ResultsChart("third"), nullptr);
    EXPECT_EQ(window->ResultsChart("third")->chart()->title(), QStringLiteral("Третья: исходы"));
    // The window has no built-in games: a key that was not handed over gives null, even one the
    // program normally uses.
    EXPECT_EQ(window->ResultsChart(ui::kPokerColumn), nullptr);

    struct Cell {
        const char* game;
        const char* row;
        const char* text;
    };
    // A failed ASSERT leaves only this lambda, so the later checks of the test still run; "when"
    // tells the two calls apart in the message.
    const auto expectCells = [&](const std::vector<Cell>& cells, const char* when) {
        for (const Cell& c : cells) {
            const QLabel* label = window->Figure(c.game, c.row);
            ASSERT_NE(label, nullptr) << when << ": " << c.game << '.' << c.row;
            EXPECT_EQ(label->text(), QString::fromUtf8(c.text)) << when << ": " << c.game << '.' << c.row;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << c.game << '.' << c.row;
        }
    };
    expectCells({{"first", "luck", "x1"}, {"second", "luck", "x2"}, {"third", "luck", "x3"},
                 {"first", "played", "<b>9</b>"}, {"second", "played", "—"}, {"third", "played", ""}},
                "as handed");
    // The captions top down and the headings left to right, as handed.
    const auto at = [&](const char* text) {
        // Finds a label by its exact text and gives its place in the window's coordinates, so
        // labels with different parents can be compared. If there is none the test is marked as
        // failed, and the empty point lets it go on.
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(text)) return label->mapTo(window.get(), QPoint(0, 0));
        ADD_FAILURE() << "no label " << text;
        return QPoint();
    };
    EXPECT_LT(at("Сначала везение").y(), at("Потом сыграно").y());
    EXPECT_LT(at("Первая").x(), at("Вторая").x());
    EXPECT_LT(at("Вторая").x(), at("Третья").x());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("noteLabel"))->text(), QStringLiteral("Пояснение."));

    QChart* money = window->MoneyChart()->chart();
    EXPECT_EQ(money->title(), QStringLiteral("Деньги по порядку"));
    const auto* x = qobject_cast<QValueAxis*>(money->axes(Qt::Horizontal).front());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->titleText(), QStringLiteral("места"));
    EXPECT_EQ(x->max(), 40);
    const QList<QPointF> points = qobject_cast<QLineSeries*>(money->series().front())->points();
    EXPECT_EQ(std::vector<QPointF>(points.begin(), points.end()), (std::vector<QPointF>{{1, 100}, {20, 300}, {40, 50}}));
    EXPECT_EQ(EntryLines(*window), (std::vector<std::vector<QString>>{
                                       {QStringLiteral("01.01.2027 10:00"), QStringLiteral("Причина"), QStringLiteral("+$1")}}));

    // A row's texts written over later; a row it has not, and texts beyond the games, change nothing.
    window->SetFigureTexts("played", {"10", "11", "12", "13"});
    // A list shorter than the games changes only those it reaches: "y1" goes to the first game,
    // while the others keep x2 and x3. In the call before, the fourth text has no game and is
    // dropped.
    window->SetFigureTexts("luck", {"y1"});
    window->SetFigureTexts("staked", {"z1", "z2", "z3"});
    expectCells({{"first", "luck", "y1"}, {"second", "luck", "x2"}, {"third", "luck", "x3"},
                 {"first", "played", "10"}, {"second", "played", "11"}, {"third", "played", "12"}},
                "written over");
    // Writing to an unknown row must not create it either.
    EXPECT_EQ(window->Figure("first", "staked"), nullptr);
}

// ---- the module ------------------------------------------------------------

TEST_F(StatisticsWindowTest, TheModuleBesideTheProgramMakesTheWindow) {
    Store(VasyasRows());
    // Loads the module from the program's folder, where the tests above mostly link the window
    // class directly. From here on the window is known only as a QWidget and is examined through
    // object names.
    QWidget* made = ui::MakeStatisticsWindow(nullptr, *store, odds.Service(), kPlayer, QStringLiteral(ZOLVENA_APP_DIR));
    ASSERT_NE(made, nullptr);
    // With no parent, the window belongs to the test. It would also delete itself when closed; the
    // test does not close it, so it is deleted once.
    std::unique_ptr<QWidget> owned(made);
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Статистика"));
    EXPECT_TRUE(made->isWindow());
    EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_NE(made->findChild<QChartView*>(QStringLiteral("moneyChart")), nullptr);
    const QLabel* played = made->findChild<QLabel*>(QStringLiteral("blackJack.played"));
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->text(), Nb("7_игр"));
}

TEST_F(StatisticsWindowTest, AModuleMissingNotOursOrOlderIsSaidInThePlaceOfTheWindow) {
    // Both openings end in a bracket that the particular reason fills, which is why each notice
    // has to end in ").". The first says that no plugin could be loaded, the second that one was
    // loaded but does not offer the expected interface.
    const std::string notLoaded = "Статистику показать нельзя: не загрузился модуль zolvena-statistics.so из папки программы (";
    const std::string otherVersion = "Статистику показать нельзя: модуль zolvena-statistics.so не от этой версии игры (";
    struct Case {
        const char* name;
        std::string source;  // copied in as zolvena-statistics.so; none when empty
        std::string begins;
        std::string contains;  // beyond Qt's own words, which may come translated
    };
    // The first three fail before there is a plugin to ask. The next three are real plugins that
    // name another interface, and the notice must quote it. The last names the right interface,
    // but its object does not provide it, so the name alone must not be enough.
    const Case cases[] = {
        {"no module", "", notLoaded, "его там нет"},
        {"not a library", "", notLoaded, ""},
        {"a library that is no plugin", STAND_IN_DIR "/stand_in_not_a_plugin.so", notLoaded, ""},
        {"another program's plugin", STAND_IN_DIR "/stand_in_foreign.so", otherVersion, "org.example.TextFilter/1"},
        {"the sound plugin", ZOLVENA_APP_DIR "/zolvena-sound.so", otherVersion, "org.zolvena.SoundPlayerFactory/2"},
        {"an older statistics plugin", STAND_IN_DIR "/stand_in_older_statistics.so", otherVersion,
         "в нём org.zolvena.StatisticsWindowFactory/4, а нужен " ZOLVENA_STATISTICS_IID},
        {"a plugin that claims the interface without it", STAND_IN_DIR "/stand_in_claiming_statistics.so", otherVersion,
         "в нём нет " ZOLVENA_STATISTICS_IID},
    };
    Store(VasyasRows());
    for (const Case& c : cases) {
        // A new folder for each case, so that a module copied for one case cannot be found by the
        // next.
        TempFolder place;
        // The copy always gets the expected file name, so it is the content that is judged. With
        // no source, the folder stays empty or gets a text file, depending on the case.
        if (!c.source.empty()) std::filesystem::copy_file(c.source, place.File("zolvena-statistics.so"));
        else if (std::string_view(c.name) == "not a library") std::ofstream(place.File("zolvena-statistics.so")) << "not a library";
        std::unique_ptr<QWidget> made(
            ui::MakeStatisticsWindow(nullptr, *store, odds.Service(), kPlayer, QString::fromStdString(place.Path().string())));
        ASSERT_NE(made, nullptr) << c.name;
        made->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(made->windowTitle(), QStringLiteral("Статистика")) << c.name;
        // The window in place of the statistics must behave like the real one to its caller: the
        // same title, and it deletes itself on closing.
        EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose)) << c.name;
        const QLabel* notice = made->findChild<QLabel*>(QStringLiteral("noticeLabel"));
        ASSERT_NE(notice, nullptr) << c.name;
        EXPECT_TRUE(notice->isVisible()) << c.name;
        const std::string text = notice->text().toStdString();
        EXPECT_TRUE(text.starts_with(c.begins)) << c.name << ": " << text;
        // An empty "contains" is found in any text, so for those cases only the opening and the
        // ending are fixed.
        EXPECT_NE(text.find(c.contains), std::string::npos) << c.name << ": " << text;
        EXPECT_TRUE(text.ends_with(").")) << c.name << ": " << text;
        EXPECT_EQ(made->findChild<QChartView*>(), nullptr) << c.name;
        ExpectNoMessageBox();
    }
}

}  // namespace
}  // namespace zolvena::testing
