// The hand history as the tables' events fill it: one row a hand or game,
// with the values of the best play and of the play made.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "history/history_store.h"
#include "ui/advisor.h"
#include "ui/advisor_window.h"
#include "temp_folder.h"
#include "ui/hand_recorder.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

using history::HandRecord;

// A fixed time in whole seconds handed to the recorder as its clock, so the time read back from
// the store can be compared exactly.
constexpr auto kNoon = std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}} +
                       std::chrono::hours{12};

// Feeds the recorder with table events directly, with no window, and reads the rows back through a
// real store in a temporary folder. A hand or game is a run of events in order: what was dealt or
// could be decided, what the player did, then the settlement that completes the row. The state is
// shared with the recorder and can be changed between events, which is how a test takes the player
// away.
class HandRecorderTest : public ::testing::Test {
protected:
    // The name is set when the recorder is already built, so the recorder has to look it up when
    // an event comes.
    HandRecorderTest() { state.PlayerName = "Вася"; }

    std::vector<HandRecord> Rows() {
        const auto rows = store.ReadHands("Вася");
        // A failed read is reported here and gives an empty list, so a caller that checks the size
        // fails cleanly instead of reading through an empty result.
        EXPECT_TRUE(rows.has_value());
        return rows.value_or(std::vector<HandRecord>{});
    }

    // Runs a whole hand in the order of the table: dealt, marked, drawn, paid. The money is 5000
    // less the bet of 100, plus the payment, so 500 paid leaves 5400.
    void PlayPoker(const std::array<TCardCode, 5>& shown, PokerBoxes held, const std::array<TCardCode, 5>& final,
                   std::string_view combination, std::int64_t paid) {
        recorder.PokerDealt({shown, "Nothing", 0, 100, 4900});
        // The raised boxes are the ones not held: with 0b01111 held, just the fifth is raised. The
        // operator ~ works on int, hence the mask and the cast.
        recorder.PokerRaisedChanged(static_cast<PokerBoxes>(kAllPokerBoxes & ~held));
        recorder.PokerDrew(held);
        recorder.PokerPaid({final, combination, paid, static_cast<TMoney>(4900 + paid), 100});
    }

    // Members are built in this order and destroyed in reverse: the store needs the folder, the
    // recorder needs the store and the state.
    TempFolder folder;
    history::HistoryStore store{folder.WithSlash()};
    TableState state;
    ui::HandRecorder recorder{store, state, [] { return kNoon; }};
};

// Ts Js Qs Ks As and 3s: a flush held whole pays 5 for sure, four to the
// royal 363/47 on average; per dollar of the net result, 4 against 316/47.
TEST_F(HandRecorderTest, APokerHandIsOneRowWithItsCardsPaymentAndValues) {
    const std::array<TCardCode, 5> flush = {94, 104, 114, 124, 24};
    PlayPoker(flush, kAllPokerBoxes, flush, "Flush", 500);
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    const HandRecord& row = rows[0];
    EXPECT_EQ(row.player, "Вася");
    EXPECT_EQ(row.playedAt, kNoon);
    EXPECT_EQ(row.game, history::Game::Poker);
    EXPECT_EQ(row.bet, 100);
    EXPECT_EQ(row.dealt, (history::Cards{94, 104, 114, 124, 24}));
    EXPECT_EQ(row.held, row.dealt);
    EXPECT_EQ(row.finalCards, row.dealt);
    EXPECT_EQ(row.result, "Flush");
    EXPECT_EQ(row.paid, 500);
    EXPECT_EQ(row.moneyAfter, 5400);
    // Both values are optional, so they are checked before being read.
    ASSERT_TRUE(row.bestEv && row.chosenEv);
    // Values leave out the dollar staked: 363/47 - 1 = 316/47, about 6.72, and the sure 5 - 1 = 4.
    // Keeping the flush thus gives away about 2.72 of the bet.
    EXPECT_NEAR(*row.bestEv, 316.0 / 47.0, 1e-12);
    EXPECT_NEAR(*row.chosenEv, 4.0, 1e-12);
}

TEST_F(HandRecorderTest, TheHeldCardsAreThoseLeftInTheRowAndABestHoldCostsNothing) {
    // Four to the royal kept, the three of spades changed for the ace: a royal.
    PlayPoker({94, 104, 114, 124, 24}, 0b01111, {94, 104, 114, 124, 134}, "Royal Flush", 25000);
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // The lowest bit is the first box, so 0b01111 keeps the first four cards in their order.
    EXPECT_EQ(rows[0].held, (history::Cards{94, 104, 114, 124}));
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv);
    // Compared exactly: the hold played is the best one, and even a rounding difference would show
    // up as a cost.
    EXPECT_EQ(*rows[0].chosenEv, *rows[0].bestEv);
}

TEST_F(HandRecorderTest, AVoidedHandOrNoPlayerWritesNothing) {
    recorder.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
    // The bet comes back, 4900 + 100, and no payment follows, so the hand never becomes a row.
    recorder.PokerVoided(5000);
    state.PlayerName.clear();
    PlayPoker({94, 104, 114, 124, 24}, kAllPokerBoxes, {94, 104, 114, 124, 24}, "Flush", 500);
    recorder.BlackJackSettled({{91}, {101, 131}, BlackJackOutcome::PlayerBlackJack, 1250, 5750, 500, false});
    // The name is back so that the next game is refused for its outcome and not for want of a
    // player. Rows also reads under this name.
    state.PlayerName = "Вася";
    recorder.BlackJackSettled({{91}, {101, 51}, BlackJackOutcome::Voided, 500, 5000, 500, false});
    EXPECT_TRUE(Rows().empty());
}

// Builds the point at which the player decides against a jack. The seen cards are the player's and
// the dealer's, which are the ones gone from the shoe. Two cards mean a first decision, at which
// doubling is allowed.
BlackJackDecisionPoint TenSixAgainstTen(std::vector<TCardCode> player = {91, 51}) {
    BlackJackDecisionPoint point;
    point.dealer = 101;
    point.player = std::move(player);
    point.seen = point.player;
    point.seen.push_back(point.dealer);
    point.first = point.player.size() == 2;
    point.canDouble = point.first;
    point.bet = 500;
    return point;
}

// Ten and six against a ten on a full shoe: surrender (−0.5) is best, a
// hit is worth −0.5699238359, as the odds tool says.
TEST_F(HandRecorderTest, ABlackJackGameCountsTheCostOfEachActionAgainstTheBest) {
    // The decision comes before the action, since an action can be valued only against the cards
    // and choices it was made with.
    recorder.BlackJackDecision(TenSixAgainstTen());
    recorder.BlackJackActed(BlackJackAction::Hit);
    // Ten, six and nine make 25, so the plain loss is stored as a bust. The hit cost about 0.07 of
    // the bet: -0.5 against -0.5699.
    recorder.BlackJackSettled({{101}, {91, 51, 81}, BlackJackOutcome::Lost, 0, 4500, 500, false});

    recorder.BlackJackDecision(TenSixAgainstTen());
    recorder.BlackJackActed(BlackJackAction::Surrender);
    // Surrender pays back half of the 500, which takes 4500 to 4750.
    recorder.BlackJackSettled({{101}, {91, 51}, BlackJackOutcome::Surrendered, 250, 4750, 500, false});

    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].game, history::Game::BlackJack);
    // Stored in the order of dealing: player, dealer, player.
    EXPECT_EQ(rows[0].dealt, (history::Cards{91, 101, 51}));
    EXPECT_EQ(rows[0].actions, "H");
    EXPECT_EQ(rows[0].result, history::kBust);
    EXPECT_EQ(rows[0].playerCards, (history::Cards{91, 51, 81}));
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv);
    EXPECT_NEAR(*rows[0].bestEv, -0.5, 1e-12);
    EXPECT_NEAR(*rows[0].chosenEv, -0.569923835901, 1e-9);

    EXPECT_EQ(rows[1].actions, "R");
    EXPECT_TRUE(rows[1].surrendered);
    EXPECT_EQ(rows[1].result, history::kSurrender);
    EXPECT_EQ(rows[1].paid, 250);
    ASSERT_TRUE(rows[1].chosenEv);
    EXPECT_NEAR(*rows[1].chosenEv, -0.5, 1e-12);
}

TEST_F(HandRecorderTest, ADealtBlackJackHasNoChoiceToValueAndOutcomesAreNamed) {
    // No decision comes before this settlement, so both values stay empty instead of becoming
    // zero. The payment is two and a half times the bet: 1250 for 500.
    recorder.BlackJackSettled({{91}, {101, 131}, BlackJackOutcome::PlayerBlackJack, 1250, 5750, 500, false});
    recorder.BlackJackDecision(TenSixAgainstTen({71, 31}));
    recorder.BlackJackActed(BlackJackAction::Double);
    // The dealer's jack, seven and ten make 27, which names the result a dealer bust. The payment
    // of 2000 is twice the doubled stake of 1000.
    recorder.BlackJackSettled({{101, 61, 91}, {71, 31, 121}, BlackJackOutcome::Won, 2000, 6750, 500, true});
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].result, history::kPlayerBlackJack);
    EXPECT_EQ(rows[0].dealt, (history::Cards{101, 91, 131}));
    EXPECT_FALSE(rows[0].bestEv.has_value());
    EXPECT_FALSE(rows[0].chosenEv.has_value());
    EXPECT_EQ(rows[1].result, history::kDealerBust);
    EXPECT_TRUE(rows[1].doubled);
    EXPECT_EQ(rows[1].actions, "D");
    // Eight and four against a ten, doubled: a hit was worth −0.4301128142, as the odds tool says.
    ASSERT_TRUE(rows[1].bestEv && rows[1].chosenEv);
    // Both values are per original bet, so a double can lose more than 1. Here it cost about 0.46
    // against the hit.
    EXPECT_NEAR(*rows[1].bestEv, -0.430112814199, 1e-9);
    EXPECT_NEAR(*rows[1].chosenEv, -0.892114780547, 1e-9);
}

// Seven and four against a six: a double (+0.6800862268) is best, a hit
// +0.3400431134. With too little money left to double, the hit is best.
TEST_F(HandRecorderTest, ADoubleTheMoneyCannotCoverIsNoChoiceAgainstWhichToCount) {
    // The same cards and the same hit in both rounds; just the permission to double differs. With
    // it the best is 0.680 and the hit costs 0.340, without it the hit is itself the best and
    // costs nothing.
    for (const bool canDouble : {true, false}) {
        SCOPED_TRACE(canDouble);
        BlackJackDecisionPoint point;
        point.dealer = 51;
        point.player = {61, 31};
        point.seen = {61, 51, 31};
        point.first = true;
        point.canDouble = canDouble;
        point.bet = 500;
        recorder.BlackJackDecision(point);
        recorder.BlackJackActed(BlackJackAction::Hit);  // a ten: 21 stands by itself
        // Seven, four and ten make 21, while the dealer goes over with six, ten and nine.
        recorder.BlackJackSettled({{51, 91, 81}, {61, 31, 91}, BlackJackOutcome::Won, 1000, 5500, 500, false});
    }
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv && rows[1].bestEv && rows[1].chosenEv);
    EXPECT_NEAR(*rows[0].bestEv, 0.680086226785, 1e-9);
    EXPECT_NEAR(*rows[0].chosenEv, 0.340043113393, 1e-9);
    EXPECT_NEAR(*rows[1].bestEv, 0.340043113393, 1e-9);
    EXPECT_NEAR(*rows[1].chosenEv, 0.340043113393, 1e-9);
}

// Through the real window: a hand played and a game surrendered are kept,
// without the advisor ever shown.
using HistoryInTheWindowTest = WindowTest;

TEST_F(HistoryInTheWindowTest, EveryHandAndGamePlayedIsARowWhetherOrNotHintsAreOn) {
    StartAs(QStringLiteral("Ann"));
    ASSERT_NE(window->HistoryOrNull(), nullptr);
    // The first five cards are dealt, the other five are the reserve, which stays unused as
    // nothing is changed.
    StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
    window->Button1->click();  // deal
    window->Button1->click();  // keep all five: a flush
    ToBlackJack();
    StackShoe({91, 101, 51});
    // Surrender asks before it acts, so the answer has to be waiting before the button is clicked.
    boxes.answers.push_back(true);
    window->Button2->click();
    window->Button7->click();  // surrender, answered Yes
    // The advisor was never made, yet the rows below carry values: they come from the recording
    // itself.
    EXPECT_EQ(window->AdvisorOrNull(), nullptr);

    const auto rows = window->HistoryOrNull()->ReadHands("Ann");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].result, "Flush");
    EXPECT_EQ((*rows)[0].moneyAfter, 5400);
    EXPECT_TRUE((*rows)[0].bestEv.has_value());
    EXPECT_EQ((*rows)[1].result, history::kSurrender);
    EXPECT_EQ((*rows)[1].actions, "R");
    // 5400 after the flush, less the stake of 500, plus the 250 given back.
    EXPECT_EQ((*rows)[1].moneyAfter, 5150);
    EXPECT_TRUE(errors.shown.empty());
}

TEST_F(HistoryInTheWindowTest, AHistoryThatCannotBeKeptIsSaidInTheAdvisorNeverInABox) {
    // A folder under the database's name cannot be opened as a file. It must be there before the
    // start, where the window sets up its history.
    std::filesystem::create_directory(folder.Path() / "history.sqlite");
    StartAs(QStringLiteral("Ann"));
    ASSERT_NE(window->HistoryOrNull(), nullptr);
    EXPECT_FALSE(window->HistoryOrNull()->Status().keeping);
    StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
    window->Button1->click();
    window->Button1->click();
    // The game pays as usual without a history: 5000 - 100 + 500.
    EXPECT_EQ(window->Label3->text(), QStringLiteral("$5400"));
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(boxes.errors.empty());
    window->hintsAction->trigger();
    ASSERT_NE(window->AdvisorOrNull(), nullptr);
    const QString said = window->AdvisorOrNull()->Window().historyStatus->text();
    EXPECT_TRUE(said.startsWith(QStringLiteral("История не ведётся"))) << said.toStdString();
    // The same action that opened the advisor puts it away again before the test ends.
    window->hintsAction->trigger();
}

// Another program holds the file for a while: the advisor says so after the
// hand that could not be kept, and says nothing once the next one is.
TEST_F(HistoryInTheWindowTest, TheAdvisorSaysAtOnceWhenRowsStopAndStartBeingKept) {
    StartAs(QStringLiteral("Ann"));
    window->hintsAction->trigger();
    ASSERT_NE(window->AdvisorOrNull(), nullptr);
    // The label is fetched once and read again after each hand, so the advisor has to stay open
    // and update it by itself.
    const QLabel* status = window->AdvisorOrNull()->Window().historyStatus;
    EXPECT_TRUE(status->text().isEmpty());
    auto playHand = [&] {
        StackPokerDeal({94, 104, 114, 124, 24, 11, 12, 13, 21, 22});
        window->Button1->click();
        window->Button1->click();
    };
    {
        // A connection of its own name, separate from the window's. The block around it ends the
        // query and the handle before removeDatabase, which Qt requires for a connection to be
        // removed without still being in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(QString::fromStdString(window->HistoryOrNull()->Path()));
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        // An exclusive transaction keeps other connections from writing, so the hand played next
        // cannot be stored.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        playHand();
        EXPECT_TRUE(status->text().startsWith(QStringLiteral("История не ведётся"))) << status->text().toStdString();
        // Gives the lock up, so the next hand finds the file free.
        EXPECT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
        hold.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    playHand();
    EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_TRUE(boxes.errors.empty());
    const auto rows = window->HistoryOrNull()->ReadHands("Ann");
    ASSERT_TRUE(rows.has_value());
    // Two hands were played and one is kept: the hand that met the lock is not added later.
    EXPECT_EQ(rows->size(), 1u);
    window->hintsAction->trigger();
}

}  // namespace
}  // namespace zolvena::testing
