// The hand history as the tables' events fill it: one row a hand or game,
// with the values of the best play and of the play made.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "history/hand_recorder.h"
#include "owner_thread.h"

namespace zolvena::testing {
namespace {

using history::HandRecord;

constexpr auto kNoon = std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}} +
                       std::chrono::hours{12};

// Keeps every row it is given, in order.
class ListSink final : public history::HistorySink {
public:
    bool Append(const HandRecord& row) override {
        rows.push_back(row);
        return true;
    }
    std::vector<HandRecord> rows;
};

class HandRecorderTest : public ::testing::Test {
protected:
    HandRecorderTest() { state.PlayerName = "Вася"; }

    // The rows once every value asked for has come.
    const std::vector<HandRecord>& Rows() {
        EXPECT_TRUE(owner.RunUntil([&] { return recorder.Waiting() == 0; }));
        return sink.rows;
    }

    void PlayPoker(const std::array<TCardCode, 5>& shown, PokerBoxes held, const std::array<TCardCode, 5>& final,
                   std::string_view combination, std::int64_t paid) {
        recorder.PokerDealt({shown, "Nothing", 0, 100, 4900});
        recorder.PokerRaisedChanged(static_cast<PokerBoxes>(kAllPokerBoxes & ~held));
        recorder.PokerDrew(held);
        recorder.PokerPaid({final, combination, paid, static_cast<TMoney>(4900 + paid), 100});
    }

    Owner owner;
    advice::OddsService odds{owner.Post(), 2};
    ListSink sink;
    TableState state;
    history::HandRecorder recorder{sink, state, odds, [] { return kNoon; }};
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
    ASSERT_TRUE(row.bestEv && row.chosenEv);
    EXPECT_NEAR(*row.bestEv, 316.0 / 47.0, 1e-12);
    EXPECT_NEAR(*row.chosenEv, 4.0, 1e-12);
}

TEST_F(HandRecorderTest, TheHeldCardsAreThoseLeftInTheRowAndABestHoldCostsNothing) {
    // Four to the royal kept, the three of spades changed for the ace: a royal.
    PlayPoker({94, 104, 114, 124, 24}, 0b01111, {94, 104, 114, 124, 134}, "Royal Flush", 25000);
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].held, (history::Cards{94, 104, 114, 124}));
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv);
    EXPECT_EQ(*rows[0].chosenEv, *rows[0].bestEv);
}

TEST_F(HandRecorderTest, AVoidedHandOrNoPlayerWritesNothing) {
    recorder.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
    recorder.PokerVoided(5000);
    state.PlayerName.clear();
    PlayPoker({94, 104, 114, 124, 24}, kAllPokerBoxes, {94, 104, 114, 124, 24}, "Flush", 500);
    recorder.BlackJackSettled({{91}, {101, 131}, BlackJackOutcome::PlayerBlackJack, 1250, 5750, 500, false});
    state.PlayerName = "Вася";
    recorder.BlackJackSettled({{91}, {101, 51}, BlackJackOutcome::Voided, 500, 5000, 500, false});
    EXPECT_TRUE(Rows().empty());
}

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
    recorder.BlackJackDecision(TenSixAgainstTen());
    recorder.BlackJackActed(BlackJackAction::Hit);
    recorder.BlackJackSettled({{101}, {91, 51, 81}, BlackJackOutcome::Lost, 0, 4500, 500, false});

    recorder.BlackJackDecision(TenSixAgainstTen());
    recorder.BlackJackActed(BlackJackAction::Surrender);
    recorder.BlackJackSettled({{101}, {91, 51}, BlackJackOutcome::Surrendered, 250, 4750, 500, false});

    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].game, history::Game::BlackJack);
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
    recorder.BlackJackSettled({{91}, {101, 131}, BlackJackOutcome::PlayerBlackJack, 1250, 5750, 500, false});
    recorder.BlackJackDecision(TenSixAgainstTen({71, 31}));
    recorder.BlackJackActed(BlackJackAction::Double);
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
    EXPECT_NEAR(*rows[1].bestEv, -0.430112814199, 1e-9);
    EXPECT_NEAR(*rows[1].chosenEv, -0.892114780547, 1e-9);
}

// Seven and four against a six: a double (+0.6800862268) is best, a hit
// +0.3400431134. With too little money left to double, the hit is best.
TEST_F(HandRecorderTest, ADoubleTheMoneyCannotCoverIsNoChoiceAgainstWhichToCount) {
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

// The table never waits for the values: a row goes out once they have
// come, and in the order played even when a later hand's came first.
TEST_F(HandRecorderTest, RowsWaitForTheirValuesWithoutHoldingUpTheTableAndKeepTheirOrder) {
    recorder.BlackJackDecision(TenSixAgainstTen());
    recorder.BlackJackActed(BlackJackAction::Stand);
    recorder.BlackJackSettled({{101, 81}, {91, 51}, BlackJackOutcome::Lost, 0, 4500, 500, false});
    PlayPoker({94, 104, 114, 124, 24}, kAllPokerBoxes, {94, 104, 114, 124, 24}, "Flush", 500);
    EXPECT_TRUE(sink.rows.empty());
    EXPECT_EQ(recorder.Waiting(), 2u);
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].game, history::Game::BlackJack);
    EXPECT_EQ(rows[1].game, history::Game::Poker);
    EXPECT_TRUE(rows[0].chosenEv && rows[1].chosenEv);
}

// Closed before the values came, the rows are still written, without them.
TEST_F(HandRecorderTest, RowsStillWaitingWhenTheRecorderEndsAreWrittenWithoutValues) {
    {
        history::HandRecorder ending{sink, state, odds, [] { return kNoon; }};
        ending.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
        ending.PokerDrew(kAllPokerBoxes);
        ending.PokerPaid({{94, 104, 114, 124, 24}, "Flush", 500, 5400, 100});
        EXPECT_TRUE(sink.rows.empty());
    }
    owner.RunWhatCame();
    ASSERT_EQ(sink.rows.size(), 1u);
    EXPECT_EQ(sink.rows[0].result, "Flush");
    EXPECT_EQ(sink.rows[0].moneyAfter, 5400);
    EXPECT_FALSE(sink.rows[0].bestEv.has_value());
    EXPECT_FALSE(sink.rows[0].chosenEv.has_value());
}

}  // namespace
}  // namespace zolvena::testing
