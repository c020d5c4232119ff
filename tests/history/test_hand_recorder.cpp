// The hand history as the tables' events fill it: one row a hand or game,
// with the values of the best play and of the play made, its stake written
// ahead of users.pin's save; and "Начать заново" as an entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "advice/choice_value.h"
#include "advice/decision_session.h"
#include "blackjack/blackjack_table.h"
#include "core/bankroll.h"
#include "core/random_slots.h"
#include "history/hand_recorder.h"
#include "history/row_checks.h"
#include "null_blackjack_view.h"
#include "null_poker_view.h"
#include "owner_thread.h"
#include "poker/poker_table.h"
#include "recording_services.h"
#include "scripted_slots.h"
#include "temp_folder.h"

namespace zolvena::testing {
namespace {

using history::HandRecord;

constexpr auto kNoon = std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}} +
                       std::chrono::hours{12};

// The rows as a table would hold them: in the order first given, each as
// it was given last; and whether each was said to be done.
class ListSink final : public history::HistorySink {
public:
    bool Put(Key key, const HandRecord& row, bool last) override {
        ++puts;
        if (onPut) onPut(row);
        const auto it = Find(key);
        if (it == rows_.end()) {
            rows_.push_back({key, row, last});
        } else {
            EXPECT_FALSE(it->done) << "a row given again after its last";
            it->row = row;
            it->done = last;
        }
        return true;
    }
    void Remove(Key key) override {
        const auto it = Find(key);
        ASSERT_NE(it, rows_.end());
        rows_.erase(it);
    }
    bool PutEntry(const history::LedgerEntry& entry) override {
        entries.push_back(entry);
        if (onEntry) onEntry(entry);
        return true;
    }
    std::vector<history::LedgerEntry> entries;
    // Told of each row and entry as it is given, to look at the world then.
    std::function<void(const HandRecord&)> onPut;
    std::function<void(const history::LedgerEntry&)> onEntry;

    std::vector<HandRecord> Rows() const {
        std::vector<HandRecord> rows;
        for (const Entry& entry : rows_) rows.push_back(entry.row);
        return rows;
    }
    bool AllDone() const {
        return std::all_of(rows_.begin(), rows_.end(), [](const Entry& entry) { return entry.done; });
    }
    int puts = 0;

private:
    struct Entry {
        Key key;
        HandRecord row;
        bool done;
    };
    std::vector<Entry>::iterator Find(Key key) {
        return std::find_if(rows_.begin(), rows_.end(), [&](const Entry& entry) { return entry.key == key; });
    }
    std::vector<Entry> rows_;
};

// A stake as the tables tell it: ahead of users.pin's save, its outcome, and after.
void StakePoker(PokerObserver& observer, TMoney bet, TMoney money, bool saved = true) {
    observer.PokerStaking(bet, money);
    observer.PokerStakeSaved(saved);
    observer.PokerStaked(bet, money);
}
void StakeBlackJack(BlackJackObserver& observer, TMoney bet, TMoney money, bool doubled, bool saved = true) {
    observer.BlackJackStaking(bet, money, doubled);
    observer.BlackJackStakeSaved(saved);
    observer.BlackJackStaked(bet, money, doubled);
}

// The tables' events for the session and the recorder, in either order:
// the recorder must not depend on which is told first.
enum class Told { kSessionFirst, kRecorderFirst };

class BothTold final : public PokerObserver, public BlackJackObserver {
public:
    BothTold(advice::DecisionSession& session, history::HandRecorder& recorder, Told order) {
        if (order == Told::kSessionFirst) {
            poker_ = {&session, &recorder};
            blackJack_ = {&session, &recorder};
        } else {
            poker_ = {&recorder, &session};
            blackJack_ = {&recorder, &session};
        }
    }
    void PokerStaking(TMoney bet, TMoney money) override { Each(poker_, &PokerObserver::PokerStaking, bet, money); }
    void PokerStakeSaved(bool saved) override { Each(poker_, &PokerObserver::PokerStakeSaved, saved); }
    void PokerStaked(TMoney bet, TMoney money) override { Each(poker_, &PokerObserver::PokerStaked, bet, money); }
    void PokerDealt(const PokerDeal& deal) override { Each(poker_, &PokerObserver::PokerDealt, deal); }
    void PokerRaisedChanged(PokerBoxes raised) override { Each(poker_, &PokerObserver::PokerRaisedChanged, raised); }
    void PokerDrew(PokerBoxes held) override { Each(poker_, &PokerObserver::PokerDrew, held); }
    void PokerPaid(const PokerPayment& payment) override { Each(poker_, &PokerObserver::PokerPaid, payment); }
    void PokerVoided(TMoney money) override { Each(poker_, &PokerObserver::PokerVoided, money); }
    void BlackJackStaking(TMoney bet, TMoney money, bool doubled) override {
        Each(blackJack_, &BlackJackObserver::BlackJackStaking, bet, money, doubled);
    }
    void BlackJackStakeSaved(bool saved) override { Each(blackJack_, &BlackJackObserver::BlackJackStakeSaved, saved); }
    void BlackJackStaked(TMoney bet, TMoney money, bool doubled) override {
        Each(blackJack_, &BlackJackObserver::BlackJackStaked, bet, money, doubled);
    }
    void BlackJackDecision(const BlackJackDecisionPoint& point) override {
        Each(blackJack_, &BlackJackObserver::BlackJackDecision, point);
    }
    void BlackJackActed(BlackJackAction action) override { Each(blackJack_, &BlackJackObserver::BlackJackActed, action); }
    void BlackJackSettled(const BlackJackSettlement& settlement) override {
        Each(blackJack_, &BlackJackObserver::BlackJackSettled, settlement);
    }

private:
    template <class Observer, class Method, class... Args>
    static void Each(const std::array<Observer*, 2>& observers, Method method, const Args&... args) {
        for (Observer* observer : observers) (observer->*method)(args...);
    }
    std::array<PokerObserver*, 2> poker_{};
    std::array<BlackJackObserver*, 2> blackJack_{};
};

class HandRecorderTest : public ::testing::TestWithParam<Told> {
protected:
    HandRecorderTest() { state.PlayerName = "Вася"; }

    // The rows once every value asked for has come.
    std::vector<HandRecord> Rows() {
        EXPECT_TRUE(owner.RunUntil([&] { return recorder.Waiting() == 0; }));
        return sink.Rows();
    }

    void PlayPoker(const std::array<TCardCode, 5>& shown, PokerBoxes held, const std::array<TCardCode, 5>& final,
                   std::string_view combination, std::int64_t paid) {
        StakePoker(tables, 100, 4900);
        tables.PokerDealt({shown, "Nothing", 0, 100, 4900});
        tables.PokerRaisedChanged(static_cast<PokerBoxes>(kAllPokerBoxes & ~held));
        tables.PokerDrew(held);
        tables.PokerPaid({final, combination, paid, static_cast<TMoney>(4900 + paid), 100});
    }

    Owner owner;
    advice::OddsService odds{owner.Post(), 2};
    advice::DecisionSession session{[this]() -> advice::OddsService& { return odds; }};
    ListSink sink;
    TableState state;
    history::HandRecorder recorder{sink, state, session, [] { return kNoon; }};
    BothTold tables{session, recorder, GetParam()};
};

INSTANTIATE_TEST_SUITE_P(EitherOrder, HandRecorderTest, ::testing::Values(Told::kSessionFirst, Told::kRecorderFirst),
                         [](const ::testing::TestParamInfo<Told>& info) {
                             return info.param == Told::kSessionFirst ? "SessionFirst" : "RecorderFirst";
                         });

// Ts Js Qs Ks As and 3s: a flush held whole pays 5 for sure, four to the
// royal 363/47 on average; per dollar of the net result, 4 against 316/47.
TEST_P(HandRecorderTest, APokerHandIsOneRowWithItsCardsPaymentAndValues) {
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

TEST_P(HandRecorderTest, TheHeldCardsAreThoseLeftInTheRowAndABestHoldCostsNothing) {
    // Four to the royal kept, the three of spades changed for the ace: a royal.
    PlayPoker({94, 104, 114, 124, 24}, 0b01111, {94, 104, 114, 124, 134}, "Royal Flush", 25000);
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].held, (history::Cards{94, 104, 114, 124}));
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv);
    EXPECT_EQ(*rows[0].chosenEv, *rows[0].bestEv);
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

// Values that cannot be had (the engine throws, or has nothing) keep no row
// waiting for them: each is finished as played, with no values or decisions.
TEST(HandRecorderWithoutOdds, RowsTheOddsCannotValueAreFinishedWithoutValues) {
    advice::OddsEngines failing;
    failing.holds = [](const advice::PokerShown&) -> std::optional<odds::PokerHoldAnalysis> {
        throw std::runtime_error("the engine failed");
    };
    failing.decision = [](const advice::DecisionCards&) { return std::optional<odds::Decision>{}; };
    Owner owner;
    advice::OddsService odds(owner.Post(), 1, failing);
    ListSink sink;
    TableState state;
    state.PlayerName = "Вася";
    advice::DecisionSession session{[&]() -> advice::OddsService& { return odds; }};
    history::HandRecorder recorder{sink, state, session, [] { return kNoon; }};
    BothTold tables{session, recorder, Told::kSessionFirst};

    StakePoker(tables, 100, 4900);
    tables.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
    tables.PokerDrew(kAllPokerBoxes);
    tables.PokerPaid({{94, 104, 114, 124, 24}, "Flush", 500, 5400, 100});
    StakeBlackJack(tables, 500, 4900, false);
    tables.BlackJackDecision(TenSixAgainstTen());
    tables.BlackJackActed(BlackJackAction::Stand);
    tables.BlackJackSettled({{101, 81}, {91, 51}, BlackJackOutcome::Lost, 0, 4900, 500, false});

    ASSERT_TRUE(owner.RunUntil([&] { return recorder.Waiting() == 0; }));
    EXPECT_TRUE(sink.AllDone());
    const std::vector<HandRecord> rows = sink.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].result, "Flush");
    EXPECT_EQ(rows[1].result, history::kLoss);
    for (const HandRecord& row : rows) {
        EXPECT_FALSE(row.bestEv.has_value());
        EXPECT_FALSE(row.chosenEv.has_value());
        EXPECT_TRUE(row.decisions.empty());
    }
}

// A voided hand's stake came back: its row is taken back too.
TEST_P(HandRecorderTest, AVoidedHandOrNoPlayerLeavesNoRow) {
    StakePoker(tables, 100, 4900);
    tables.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
    EXPECT_EQ(sink.Rows().size(), 1u);
    tables.PokerVoided(5000);
    state.PlayerName.clear();
    PlayPoker({94, 104, 114, 124, 24}, kAllPokerBoxes, {94, 104, 114, 124, 24}, "Flush", 500);
    StakeBlackJack(tables, 500, 4500, false);
    tables.BlackJackSettled({{91}, {101, 131}, BlackJackOutcome::PlayerBlackJack, 1250, 5750, 500, false});
    state.PlayerName = "Вася";
    StakeBlackJack(tables, 500, 4500, false);
    tables.BlackJackSettled({{91}, {101, 51}, BlackJackOutcome::Voided, 500, 5000, 500, false});
    EXPECT_TRUE(Rows().empty());
}

// Every step of a hand is in its row as soon as it is taken: cut short
// anywhere, the row says so, paid nothing, with the money after the stake,
// and keeps the cards and decisions so far.
TEST_P(HandRecorderTest, AHandCutShortIsInTheHistoryAsFarAsItWent) {
    StakePoker(tables, 100, 4900);
    std::vector<HandRecord> rows = sink.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, history::kCutShort);
    EXPECT_EQ(rows[0].bet, 100);
    EXPECT_EQ(rows[0].paid, 0);
    EXPECT_EQ(rows[0].moneyAfter, 4900);
    EXPECT_EQ(rows[0].player, "Вася");
    tables.PokerDealt({{94, 104, 114, 124, 24}, "Nothing", 0, 100, 4900});
    tables.PokerDrew(0b01111);
    rows = sink.Rows();
    EXPECT_EQ(rows[0].dealt, (history::Cards{94, 104, 114, 124, 24}));
    EXPECT_EQ(rows[0].held, (history::Cards{94, 104, 114, 124}));
    EXPECT_EQ(rows[0].result, history::kCutShort);

    // The next stake begins the next row; this one stays cut short.
    StakeBlackJack(tables, 500, 4400, false);
    tables.BlackJackDecision(TenSixAgainstTen());
    tables.BlackJackActed(BlackJackAction::Hit);
    BlackJackDecisionPoint later = TenSixAgainstTen({91, 51, 21});
    later.first = false;
    tables.BlackJackDecision(later);
    StakeBlackJack(tables, 500, 3900, true);
    tables.BlackJackActed(BlackJackAction::Double);
    rows = sink.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].result, history::kCutShort);
    EXPECT_EQ(rows[1].game, history::Game::BlackJack);
    EXPECT_EQ(rows[1].result, history::kCutShort);
    EXPECT_EQ(rows[1].dealt, (history::Cards{91, 101, 51}));
    EXPECT_EQ(rows[1].actions, "H,D");
    EXPECT_TRUE(rows[1].doubled);
    EXPECT_EQ(rows[1].bet, 500);
    EXPECT_EQ(rows[1].paid, 0);
    EXPECT_EQ(rows[1].moneyAfter, 3900);
    EXPECT_FALSE(rows[1].bestEv.has_value());
}

// Ten and six against a ten on a full shoe: surrender (−0.5) is best, a
// hit is worth −0.5699238359, as the odds tool says.
TEST_P(HandRecorderTest, ABlackJackGameCountsTheCostOfEachActionAgainstTheBest) {
    StakeBlackJack(tables, 500, 4500, false);
    tables.BlackJackDecision(TenSixAgainstTen());
    tables.BlackJackActed(BlackJackAction::Hit);
    tables.BlackJackSettled({{101}, {91, 51, 81}, BlackJackOutcome::Lost, 0, 4500, 500, false});

    StakeBlackJack(tables, 500, 4000, false);
    tables.BlackJackDecision(TenSixAgainstTen());
    tables.BlackJackActed(BlackJackAction::Surrender);
    tables.BlackJackSettled({{101}, {91, 51}, BlackJackOutcome::Surrendered, 250, 4750, 500, false});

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

// Every move of a game is kept with what the player had seen before it, so
// that the very decision can be dealt again: here a hit on ten and six with
// a seven and a two gone before the game, then a stand on nineteen.
TEST_P(HandRecorderTest, EveryBlackJackMoveIsKeptWithTheCardsSeenBeforeIt) {
    BlackJackDecisionPoint first = TenSixAgainstTen();
    first.seen = {61, 11, 91, 101, 51};  // a seven and a two before the deal
    BlackJackDecisionPoint second = first;
    second.player = {91, 51, 31};
    second.seen.push_back(31);
    second.first = false;
    second.canDouble = false;
    StakeBlackJack(tables, 500, 4500, false);
    tables.BlackJackDecision(first);
    tables.BlackJackActed(BlackJackAction::Hit);
    tables.BlackJackDecision(second);
    tables.BlackJackActed(BlackJackAction::Stand);
    tables.BlackJackSettled({{101, 91}, {91, 51, 31}, BlackJackOutcome::Tie, 500, 5000, 500, false});

    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    const std::vector<history::DecisionRecord>& moves = rows[0].decisions;
    ASSERT_EQ(moves.size(), 2u);
    odds::Counts seen{};
    seen[6] = 1;  // the seven
    seen[1] = 1;  // the two
    const struct {
        const char* name;
        history::Cards player;
        odds::Counts seen;
        bool doubleAllowed;
        char move;
    } expected[] = {{"the hit", {91, 51}, seen, true, history::kHit},
                    {"the stand", {91, 51, 31}, seen, false, history::kStand}};
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(moves[i].dealer, 101);
        EXPECT_EQ(moves[i].cards, expected[i].player);
        EXPECT_EQ(moves[i].seen, expected[i].seen);
        EXPECT_EQ(moves[i].shoe, odds::FullShoe());
        EXPECT_EQ(moves[i].doubleAllowed, expected[i].doubleAllowed);
        EXPECT_EQ(moves[i].move, expected[i].move);
        // The values are the engine's for exactly those cards.
        const std::optional<odds::Decision> values = advice::AnalyseDecisionAt(
            {10, i == 0 ? std::vector<int>{10, 6} : std::vector<int>{10, 6, 4}, expected[i].seen, odds::FullShoe(),
             expected[i].doubleAllowed});
        ASSERT_TRUE(values);
        EXPECT_EQ(moves[i].bestMove, odds::ActionLetter(values->best));
        EXPECT_DOUBLE_EQ(moves[i].bestValue, *advice::ValueOf(*values, values->best));
        EXPECT_DOUBLE_EQ(moves[i].chosenValue,
                         *advice::ValueOf(*values, i == 0 ? odds::Action::Hit : odds::Action::Stand));
    }
    // The game's own cost is the moves' costs added up.
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv);
    EXPECT_NEAR(*rows[0].bestEv - *rows[0].chosenEv,
                (moves[0].bestValue - moves[0].chosenValue) + (moves[1].bestValue - moves[1].chosenValue), 1e-12);
}

// A poker hold keeps the five dealt, what was kept and the best hold.
TEST_P(HandRecorderTest, APokerHoldIsKeptWithTheBestHold) {
    // The flush broken for four to the royal: the best is the royal draw.
    PlayPoker({94, 104, 114, 124, 24}, 0b11111, {94, 104, 114, 124, 24}, "Flush", 500);
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].decisions.size(), 1u);
    const history::DecisionRecord& hold = rows[0].decisions[0];
    EXPECT_FALSE(history::IsBlackJack(hold));
    EXPECT_EQ(hold.cards, (history::Cards{94, 104, 114, 124, 24}));
    EXPECT_EQ(hold.held, hold.cards);
    EXPECT_EQ(hold.bestHeld, (history::Cards{94, 104, 114, 124}));
    EXPECT_DOUBLE_EQ(hold.bestValue, *rows[0].bestEv);
    EXPECT_DOUBLE_EQ(hold.chosenValue, *rows[0].chosenEv);
    EXPECT_NEAR(history::CostAt(hold, 100), 100 * (316.0 / 47.0 - 4.0), 1e-9);
}

TEST_P(HandRecorderTest, ADealtBlackJackHasNoChoiceToValueAndOutcomesAreNamed) {
    StakeBlackJack(tables, 500, 4500, false);
    tables.BlackJackSettled({{91}, {101, 131}, BlackJackOutcome::PlayerBlackJack, 1250, 5750, 500, false});
    StakeBlackJack(tables, 500, 5250, false);
    tables.BlackJackDecision(TenSixAgainstTen({71, 31}));
    tables.BlackJackActed(BlackJackAction::Double);
    StakeBlackJack(tables, 500, 4750, true);
    tables.BlackJackSettled({{101, 61, 91}, {71, 31, 121}, BlackJackOutcome::Won, 2000, 6750, 500, true});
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
TEST_P(HandRecorderTest, ADoubleTheMoneyCannotCoverIsNoChoiceAgainstWhichToCount) {
    for (const bool canDouble : {true, false}) {
        SCOPED_TRACE(canDouble);
        BlackJackDecisionPoint point;
        point.dealer = 51;
        point.player = {61, 31};
        point.seen = {61, 51, 31};
        point.first = true;
        point.canDouble = canDouble;
        point.bet = 500;
        StakeBlackJack(tables, 500, 4500, false);
        tables.BlackJackDecision(point);
        tables.BlackJackActed(BlackJackAction::Hit);  // a ten: 21 stands by itself
        tables.BlackJackSettled({{51, 91, 81}, {61, 31, 91}, BlackJackOutcome::Won, 1000, 5500, 500, false});
    }
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].bestEv && rows[0].chosenEv && rows[1].bestEv && rows[1].chosenEv);
    EXPECT_NEAR(*rows[0].bestEv, 0.680086226785, 1e-9);
    EXPECT_NEAR(*rows[0].chosenEv, 0.340043113393, 1e-9);
    EXPECT_NEAR(*rows[1].bestEv, 0.340043113393, 1e-9);
    EXPECT_NEAR(*rows[1].chosenEv, 0.340043113393, 1e-9);
}

// The table never waits for the values: a settled row goes out at once, as
// users.pin has it, and again with its values once they have come.
TEST_P(HandRecorderTest, ASettledRowIsWrittenAtOnceAndItsValuesFollow) {
    StakeBlackJack(tables, 500, 4500, false);
    tables.BlackJackDecision(TenSixAgainstTen());
    tables.BlackJackActed(BlackJackAction::Stand);
    tables.BlackJackSettled({{101, 81}, {91, 51}, BlackJackOutcome::Lost, 0, 4500, 500, false});
    PlayPoker({94, 104, 114, 124, 24}, kAllPokerBoxes, {94, 104, 114, 124, 24}, "Flush", 500);
    std::vector<HandRecord> rows = sink.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].result, history::kLoss);
    EXPECT_EQ(rows[1].result, "Flush");
    EXPECT_EQ(rows[1].moneyAfter, 5400);
    EXPECT_FALSE(rows[0].chosenEv || rows[1].chosenEv);
    EXPECT_EQ(recorder.Waiting(), 2u);
    EXPECT_FALSE(sink.AllDone());
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].game, history::Game::BlackJack);
    EXPECT_EQ(rows[1].game, history::Game::Poker);
    EXPECT_TRUE(rows[0].chosenEv && rows[1].chosenEv);
    EXPECT_TRUE(sink.AllDone());
}

// Closed before the values came, the rows stay as settled, without them.
TEST_P(HandRecorderTest, RowsStillWaitingWhenTheRecorderEndsAreDoneWithoutValues) {
    {
        history::HandRecorder ending{sink, state, session, [] { return kNoon; }};
        BothTold endingTables{session, ending, GetParam()};
        StakePoker(endingTables, 100, 4900);
        endingTables.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
        endingTables.PokerDrew(kAllPokerBoxes);
        endingTables.PokerPaid({{94, 104, 114, 124, 24}, "Flush", 500, 5400, 100});
        EXPECT_FALSE(sink.AllDone());
    }
    owner.RunWhatCame();
    const std::vector<HandRecord> rows = sink.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, "Flush");
    EXPECT_EQ(rows[0].moneyAfter, 5400);
    EXPECT_FALSE(rows[0].bestEv.has_value());
    EXPECT_FALSE(rows[0].chosenEv.has_value());
    EXPECT_TRUE(sink.AllDone());
}

// ---- written ahead of users.pin ------------------------------------------------------

// A stake is in the history before users.pin saves it, with the money
// before it; once the save is back it is confirmed, or, when it failed,
// left for the settlement (or the next start) to decide.
TEST_P(HandRecorderTest, AStakeIsWrittenAheadWithTheMoneyBeforeItAndConfirmedOnlyOnceSaved) {
    struct Case {
        const char* name;
        history::Game game;
        bool saved;
        std::optional<std::int64_t> afterTheSave;
    };
    const Case cases[] = {
        {"poker, saved", history::Game::Poker, true, std::nullopt},
        {"poker, not saved", history::Game::Poker, false, 5000},
        {"Black Jack, saved", history::Game::BlackJack, true, std::nullopt},
        {"Black Jack, not saved", history::Game::BlackJack, false, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListSink list;
        history::HandRecorder listed{list, state, session, [] { return kNoon; }};
        BothTold recording{session, listed, GetParam()};
        const bool poker = c.game == history::Game::Poker;
        if (poker)
            recording.PokerStaking(100, 4900);
        else
            recording.BlackJackStaking(100, 4900, false);
        std::vector<HandRecord> rows = list.Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].game, c.game);
        EXPECT_EQ(rows[0].result, history::kCutShort);
        EXPECT_EQ(rows[0].moneyAfter, 4900);
        EXPECT_EQ(rows[0].unconfirmedFrom, std::optional<std::int64_t>(5000));
        if (poker)
            recording.PokerStakeSaved(c.saved);
        else
            recording.BlackJackStakeSaved(c.saved);
        rows = list.Rows();
        ASSERT_EQ(rows.size(), 1u) << "one row a hand";
        EXPECT_EQ(rows[0].unconfirmedFrom, c.afterTheSave);
        EXPECT_EQ(rows[0].moneyAfter, 4900);
    }
}

// users.pin keeps the whole sum: the double's save, if it comes through,
// confirms the stake's too; one that fails leaves the row with the money
// before the double. A settled row is never written ahead.
TEST_P(HandRecorderTest, ADoubleIsWrittenAheadInTheGamesRowAndTheSettlementEndsIt) {
    struct Case {
        const char* name;
        bool stakeSaved;
        bool doubleSaved;
        std::optional<std::int64_t> afterTheDouble;
    };
    const Case cases[] = {
        {"both saved", true, true, std::nullopt},
        {"the stake not saved, the double saved", false, true, std::nullopt},
        {"the double not saved", true, false, 4500},
        {"neither saved", false, false, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListSink list;
        history::HandRecorder listed{list, state, session, [] { return kNoon; }};
        BothTold recording{session, listed, GetParam()};
        StakeBlackJack(recording, 500, 4500, false, c.stakeSaved);
        recording.BlackJackDecision(TenSixAgainstTen({71, 31}));
        recording.BlackJackActed(BlackJackAction::Double);
        recording.BlackJackStaking(500, 4000, true);
        std::vector<HandRecord> rows = list.Rows();
        ASSERT_EQ(rows.size(), 1u) << "the double stays in the game's row";
        EXPECT_TRUE(rows[0].doubled);
        EXPECT_EQ(rows[0].bet, 500);
        EXPECT_EQ(rows[0].moneyAfter, 4000);
        EXPECT_EQ(rows[0].unconfirmedFrom, std::optional<std::int64_t>(4500));
        recording.BlackJackStakeSaved(c.doubleSaved);
        recording.BlackJackStaked(500, 4000, true);
        rows = list.Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].unconfirmedFrom, c.afterTheDouble);
        recording.BlackJackSettled({{101, 61, 91}, {71, 31, 121}, BlackJackOutcome::Won, 2000, 6000, 500, true});
        rows = list.Rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].result, history::kDealerBust);
        EXPECT_EQ(rows[0].moneyAfter, 6000);
        EXPECT_FALSE(rows[0].unconfirmedFrom.has_value());
    }
}

// A stake users.pin did not take stays written ahead as the hand goes on,
// and the settlement's row ends it.
TEST_P(HandRecorderTest, AStakeNotSavedStaysWrittenAheadUntilTheHandSettles) {
    StakePoker(tables, 100, 4900, false);
    tables.PokerDealt({{94, 104, 114, 124, 24}, "Flush", 0, 100, 4900});
    tables.PokerDrew(kAllPokerBoxes);
    ASSERT_EQ(sink.Rows().size(), 1u);
    EXPECT_EQ(sink.Rows()[0].unconfirmedFrom, std::optional<std::int64_t>(5000));
    EXPECT_EQ(sink.Rows()[0].dealt, (history::Cards{94, 104, 114, 124, 24}));
    tables.PokerPaid({{94, 104, 114, 124, 24}, "Flush", 500, 5400, 100});
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].result, "Flush");
    EXPECT_FALSE(rows[0].unconfirmedFrom.has_value());
}

// The tables and users.pin themselves: whenever a row is given to the
// history, users.pin holds either the row's money or, for a row written
// ahead, the money it says it came from. So a program killed between any
// two steps leaves a history the next start can settle.
class RecorderAtTheTablesTest : public HandRecorderTest {
protected:
    RecorderAtTheTablesTest() {
        state.SetAppPath(folder.WithSlash());
        state.PlayerFile.EnsurePlayerFile();
        state.PlayerFile.AppendPlayer("Вася");
        state.Money = 5000;
        sink.onPut = [this](const HandRecord& row) { written.push_back({row.unconfirmedFrom, row.moneyAfter, Saved()}); };
    }

    std::optional<std::int64_t> Saved() {
        const std::optional<PlayerEntry> found = state.PlayerFile.FindPlayer("Вася");
        return found ? std::optional<std::int64_t>(found->money) : std::nullopt;
    }

    struct Written {
        std::optional<std::int64_t> unconfirmedFrom;
        std::int64_t moneyAfter;
        std::optional<std::int64_t> saved;  // in users.pin as the row was given
        friend bool operator==(const Written&, const Written&) = default;
    };
    void ExpectUsersPinAndTheRowsAgree() {
        for (std::size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i].saved, written[i].unconfirmedFrom.value_or(written[i].moneyAfter)) << "write " << i;
    }

    TempFolder folder;
    RecordingMoney money;
    RecordingErrors errors;
    RecordingBoxes boxes;
    RecordingSounds sounds;
    ScriptedSlots slots;
    Bankroll bankroll{state, money, errors};
    TableServices services{state, bankroll, boxes, errors, sounds, slots};
    std::vector<Written> written;
};

INSTANTIATE_TEST_SUITE_P(EitherOrder, RecorderAtTheTablesTest,
                         ::testing::Values(Told::kSessionFirst, Told::kRecorderFirst),
                         [](const ::testing::TestParamInfo<Told>& info) {
                             return info.param == Told::kSessionFirst ? "SessionFirst" : "RecorderFirst";
                         });

TEST_P(RecorderAtTheTablesTest, APokerHandsStakeIsWrittenBeforeUsersPinSavesItAndConfirmedAfter) {
    NullPokerView view;
    PokerTable table(services, view);
    table.AddObserver(tables);
    table.Button1Click();  // the deal
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[0], (Written{5000, 4900, 5000})) << "ahead of the save";
    EXPECT_EQ(written[1], (Written{std::nullopt, 4900, 4900})) << "confirmed once saved";
    table.Button1Click();  // the draw, every card kept
    ExpectUsersPinAndTheRowsAgree();
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].result, history::kCutShort);
    EXPECT_EQ(rows[0].moneyAfter, state.Money);
    EXPECT_EQ(Saved(), state.Money);
}

// Six and five against a five, doubled to twenty; the dealer draws two tens.
TEST_P(RecorderAtTheTablesTest, ABlackJackDoubleIsWrittenBeforeUsersPinSavesItInTheGamesRow) {
    NullBlackJackView view;
    BlackJackTable table(services, view);
    table.AddObserver(tables);
    state.BlackJackBet = 500;
    state.Shoe.Clear();
    state.ShoePos = 1;
    int slot = 1;
    for (const TCardCode code : {51, 41, 42, 81, 91, 92}) state.Shoe[slot++] = code;
    table.Button2Click();
    boxes.answers = {true};
    table.Button4Click();
    ExpectUsersPinAndTheRowsAgree();
    const auto ahead = [](const Written& w) { return w.unconfirmedFrom.has_value(); };
    std::vector<Written> writtenAhead;
    std::copy_if(written.begin(), written.end(), std::back_inserter(writtenAhead), ahead);
    EXPECT_EQ(writtenAhead, (std::vector<Written>{{5000, 4500, 5000}, {4500, 4000, 4500}}));
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].doubled);
    EXPECT_EQ(rows[0].actions, "D");
    EXPECT_EQ(rows[0].result, history::kDealerBust);
    EXPECT_EQ(rows[0].moneyAfter, 6000);
    EXPECT_EQ(Saved(), 6000);
}

// Another program took the player's record away: no save comes through, so
// the stake stays written ahead while the hand goes on.
TEST_P(RecorderAtTheTablesTest, AStakeWhoseSaveFailedIsLeftWrittenAheadTillTheSettlement) {
    std::filesystem::remove(state.PlayerFile.Path());
    state.PlayerFile.EnsurePlayerFile();
    state.PlayerFile.AppendPlayer("Петя");
    NullPokerView view;
    PokerTable table(services, view);
    table.AddObserver(tables);
    table.Button1Click();
    ASSERT_EQ(errors.shown, (std::vector<std::string>{MissingRecordText("Вася")}));
    ASSERT_FALSE(written.empty());
    for (const Written& w : written) EXPECT_EQ(w, (Written{5000, 4900, std::nullopt}));
    table.Button1Click();
    const std::vector<HandRecord> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].result, history::kCutShort);
    EXPECT_FALSE(rows[0].unconfirmedFrom.has_value());
}

// "Начать заново" is an entry of the ledger, given before users.pin saves
// the 5000; a restart that changes nothing, or with no player, writes none.
TEST_P(RecorderAtTheTablesTest, ARestartIsAnEntryWrittenBeforeUsersPinSavesIt) {
    bankroll.AddObserver(recorder);
    std::vector<std::optional<std::int64_t>> savedThen;
    sink.onEntry = [&](const history::LedgerEntry&) { savedThen.push_back(Saved()); };
    struct Case {
        TMoney before;
        std::int64_t amount;
    };
    for (const Case c : {Case{1234, 3766}, Case{12000, -7000}}) {
        SCOPED_TRACE(c.before);
        state.Money = c.before;
        ASSERT_TRUE(bankroll.ShowMoney());
        sink.entries.clear();
        savedThen.clear();
        bankroll.N8Click();
        const history::LedgerEntry expected{"Вася", kNoon, history::EntryCause::Restart, c.amount, 5000, 0};
        EXPECT_EQ(sink.entries, (std::vector<history::LedgerEntry>{expected}));
        EXPECT_EQ(savedThen, (std::vector<std::optional<std::int64_t>>{c.before})) << "users.pin still had the money before";
        EXPECT_EQ(Saved(), 5000);
    }
    sink.entries.clear();
    bankroll.N8Click();  // 5000 already
    state.PlayerName.clear();
    state.Money = 100;
    bankroll.N8Click();
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_TRUE(sink.Rows().empty()) << "no hand";
}


// A poker view whose cards rise and fall, so that a hand can change some.
class RaisingPokerView final : public NullPokerView {
public:
    int BoxTop(int box) const override { return tops_[static_cast<std::size_t>(box)]; }
    void SetBoxTop(int box, int top) override { tops_[static_cast<std::size_t>(box)] = top; }

private:
    std::array<int, kPokerBoxes + 1> tops_ = {0, kCardRowTop, kCardRowTop, kCardRowTop, kCardRowTop, kCardRowTop};
};

// Whatever the tables deal and the player does, at every bet, every row the
// recorder gives (each time it is written, and at last with its values)
// passes the checks the history reads rows back with, and so does each of
// its decisions as the mistakes list has it.
TEST_P(RecorderAtTheTablesTest, EveryRowTheTablesMakePassesTheRowChecks) {
    std::vector<std::string> faults;
    sink.onPut = [&](const HandRecord& row) {
        if (const history::RowFault fault = history::CheckHand(row); fault != history::RowFault::kNone)
            faults.push_back(std::string(history::RowFaultName(fault)) + " in " + history::CardsText(row.dealt) + " | " +
                             row.actions + " | " + row.result);
    };
    RandomSlotSource seeded(20270104);
    TableServices dealing{state, bankroll, boxes, errors, sounds, seeded};
    std::mt19937 player(7);
    const auto chance = [&player](int in) { return static_cast<int>(player() % static_cast<unsigned>(in)); };

    RaisingPokerView pokerView;
    PokerTable poker(dealing, pokerView);
    poker.AddObserver(tables);
    constexpr int kHands = 60, kGames = 100;
    for (int hand = 0; hand < kHands; ++hand) {
        state.Money = kStartMoney;
        state.PokerBet = kMinPokerBet + kPokerBetStep * (hand % 20);
        poker.Button1Click();
        for (int box = 1; box <= kPokerBoxes; ++box)
            if (chance(2) == 0) poker.Image1MouseDown(box);
        poker.Button1Click();
    }
    NullBlackJackView blackJackView;
    BlackJackTable blackJack(dealing, blackJackView);
    blackJack.AddObserver(tables);
    for (int game = 0; game < kGames; ++game) {
        state.Money = kStartMoney;
        state.BlackJackBet = kMinBlackJackBet + kBlackJackBetStep * (game % 20);
        blackJack.Button2Click();
        for (int move = 0; state.BlackJackActive != 0; ++move) {
            ASSERT_LT(move, 21) << "a game that does not end";
            // Double and surrender with two cards only, as the table's buttons allow.
            boxes.answers = {true};
            switch (chance(state.PlayerCardCount == 2 ? 4 : 2)) {
                case 0: blackJack.Button5Click(); break;
                case 1: blackJack.Button6Click(); break;
                case 2: blackJack.Button4Click(); break;
                default: blackJack.Button7Click(); break;
            }
        }
    }

    const std::vector<HandRecord> rows = Rows();
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kHands + kGames));
    EXPECT_EQ(faults, std::vector<std::string>{});
    std::size_t decisions = 0;
    for (const HandRecord& row : rows) {
        SCOPED_TRACE(history::CardsText(row.dealt) + " | " + row.actions + " | " + row.result);
        EXPECT_EQ(history::RowFaultName(history::CheckHand(row)), history::RowFaultName(history::RowFault::kNone));
        for (std::size_t step = 0; step < row.decisions.size(); ++step, ++decisions) {
            history::Mistake m;
            m.bet = row.bet;
            m.step = static_cast<int>(step);
            m.decision = row.decisions[step];
            m.cost = history::CostAt(m.decision, m.bet);
            EXPECT_EQ(history::RowFaultName(history::CheckMistake(m)), history::RowFaultName(history::RowFault::kNone))
                << step;
        }
    }
    EXPECT_GT(decisions, static_cast<std::size_t>(kHands + kGames)) << "Black Jack games with more than one move";
}

}  // namespace
}  // namespace zolvena::testing
