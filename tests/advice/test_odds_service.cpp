// The one odds service: each question valued once, answers always later on
// the owner's thread, none for one who has gone.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "advice/odds_service.h"
#include "odds/blackjack_game.h"
#include "odds/poker_draws.h"
#include "odds/poker_strategy.h"
#include "owner_thread.h"

namespace zolvena::testing {
namespace {

using advice::OddsClient;
using advice::OddsService;


// Ten to king and the three, all of suit 4: a flush as dealt, though holding the first four for
// the royal is worth more.
constexpr advice::PokerShown kRoyalDraw = {94, 104, 114, 124, 24};

// These cards are values from 1 to 10 with the ace as 1, not the codes used for poker. The counts
// in otherSeen and shoe are indexed by value less one, so index 5 is the sixes and 9 the tens. The
// shoe keeps its default.
advice::DecisionCards TenSixAgainst(int dealer) {
    advice::DecisionCards cards;
    cards.dealer = dealer;
    cards.player = {10, 6};
    cards.otherSeen = {};
    return cards;
}

TEST(OddsService, AHandAskedByTwoIsValuedOnceAndBothHearTheSameAnswer) {
    Owner owner;
    OddsService service(owner.Post(), 2);
    OddsClient advisor(service);
    OddsClient recorder(service);
    // The callbacks write into these locals, so the test has to wait for both clients before it
    // reads them or returns.
    std::optional<odds::PokerHoldAnalysis> first, second;
    advisor.Holds(kRoyalDraw, [&](const auto& answer) { first = answer; });
    recorder.Holds(kRoyalDraw, [&](const auto& answer) { second = answer; });
    std::optional<odds::Decision> ten, six, tenAgain;
    advisor.Decision(TenSixAgainst(10), [&](const auto& answer) { ten = answer; });
    recorder.Decision(TenSixAgainst(6), [&](const auto& answer) { six = answer; });
    // Repeats the advisor's question from another client. Together with the hand asked twice, it
    // shows that questions are shared across clients by their cards, not by who asks.
    recorder.Decision(TenSixAgainst(10), [&](const auto& answer) { tenAgain = answer; });
    ASSERT_TRUE(owner.RunUntil([&] { return advisor.Pending() == 0 && recorder.Pending() == 0; }));

    ASSERT_TRUE(first && second);
    const odds::PokerHoldAnalysis expected = odds::AnalysePokerHolds(kRoyalDraw);
    EXPECT_EQ(first->holds.front().boxes, expected.holds.front().boxes);
    EXPECT_EQ(first->holds.front().payout, expected.holds.front().payout);
    EXPECT_EQ(second->holds.front().payout, expected.holds.front().payout);
    EXPECT_EQ(service.HoldsValued(), 1);

    ASSERT_TRUE(ten && six && tenAgain);
    EXPECT_EQ(ten->best, odds::Action::Surrender);
    EXPECT_EQ(tenAgain->best, odds::Action::Surrender);
    EXPECT_EQ(six->best, odds::Action::Stand);
    // Three decisions were asked but only two differ, dealer ten and dealer six, so two valuations
    // serve them all.
    EXPECT_EQ(service.DecisionsValued(), 2);
}

TEST(OddsService, AnAnswerNeverComesInsideTheCallEvenWhenKnown) {
    Owner owner;
    OddsService service(owner.Post(), 1);
    OddsClient client(service);
    int answers = 0;
    client.Holds(kRoyalDraw, [&](const auto&) { ++answers; });
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(owner.RunUntilAnswered(client));
    EXPECT_EQ(answers, 1);
    // The answer is known by now, yet it must still wait for the owner to run. The count stays at
    // 1 and the question stays pending, so a caller can finish its own work before its callback is
    // entered.
    client.Holds(kRoyalDraw, [&](const auto&) { ++answers; });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(client.Pending(), 1);
    ASSERT_TRUE(owner.RunUntilAnswered(client));
    EXPECT_EQ(answers, 2);
    // Still one valuation after two answers: the second came from the kept result.
    EXPECT_EQ(service.HoldsValued(), 1);
}

TEST(OddsService, QuestionsWithNoAnswerAreAnsweredWithNothing) {
    Owner owner;
    OddsService service(owner.Post(), 1);
    OddsClient client(service);
    // Two layers of optional separate silence from an empty answer. The outer one is filled when
    // the callback runs, even if the answer itself holds nothing; the inner one is the answer.
    std::optional<std::optional<odds::PokerHoldAnalysis>> twice;
    client.Holds({94, 94, 114, 124, 24}, [&](const auto& answer) { twice = answer; });
    advice::DecisionCards blackJack = TenSixAgainst(6);
    // Ten and ace are 21 in two cards, a hand with no decision left to value.
    blackJack.player = {10, 1};
    std::optional<std::optional<odds::Decision>> none;
    client.Decision(blackJack, [&](const auto& answer) { none = answer; });
    ASSERT_TRUE(owner.RunUntilAnswered(client));
    ASSERT_TRUE(twice.has_value());
    EXPECT_FALSE(twice->has_value());
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
}

// Engines that count what they are asked and answer as told.
class RecordingEngines {
public:
    enum class Says { kNothing, kThrowsError, kThrowsOther };
    explicit RecordingEngines(Says says) : says_(says) {}

    // The lambdas point back to this object, so it has to be declared before the service that uses
    // them, as the tests below do.
    advice::OddsEngines Engines() {
        advice::OddsEngines engines;
        engines.holds = [this](const advice::PokerShown&) {
            ++holdsAsked;
            return Answer<odds::PokerHoldAnalysis>();
        };
        engines.decision = [this](const advice::DecisionCards&) {
            ++decisionsAsked;
            return Answer<odds::Decision>();
        };
        return engines;
    }
    // Atomic because the engines run on the service's worker while the test reads the counts from
    // its own thread.
    std::atomic<int> holdsAsked{0};
    std::atomic<int> decisionsAsked{0};

private:
    // The lambdas raise their count before calling here, so a question whose engine throws is
    // counted too.
    template <class T>
    std::optional<T> Answer() const {
        if (says_ == Says::kThrowsError) throw std::runtime_error("the engine failed");
        if (says_ == Says::kThrowsOther) throw 42;  // not even an exception class
        return std::nullopt;
    }
    Says says_;
};

// Whatever way the engine fails, the asker hears nothing, later, and the
// one worker is there for the next question.
TEST(OddsService, AnEngineThatThrowsOrHasNothingIsAnsweredWithNothingAndTheWorkerGoesOn) {
    const struct {
        const char* name;
        RecordingEngines::Says says;
    } cases[] = {
        {"nothing", RecordingEngines::Says::kNothing},
        {"a std::exception", RecordingEngines::Says::kThrowsError},
        {"a thrown int", RecordingEngines::Says::kThrowsOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingEngines engines(c.says);
        Owner owner;
        // A single worker makes the check strict: if an exception ended it, nobody would be left
        // to take the next question and the wait further down would fail.
        OddsService service(owner.Post(), 1, engines.Engines());
        OddsClient client(service);
        int answers = 0;
        // Both start out filled, so finding them empty at the end proves that the callback wrote
        // an empty answer and did not merely leave them alone.
        std::optional<odds::PokerHoldAnalysis> holds = odds::PokerHoldAnalysis{};
        std::optional<odds::Decision> decision = odds::Decision{};
        client.Holds(kRoyalDraw, [&](const auto& answer) {
            ++answers;
            holds = answer;
        });
        client.Decision(TenSixAgainst(10), [&](const auto& answer) {
            ++answers;
            decision = answer;
        });
        EXPECT_EQ(answers, 0);
        ASSERT_TRUE(owner.RunUntilAnswered(client));
        EXPECT_EQ(answers, 2);
        EXPECT_FALSE(holds.has_value());
        EXPECT_FALSE(decision.has_value());
        // Exactly one each: a question that fails is not put to the engine again behind the
        // asker's back.
        EXPECT_EQ(engines.holdsAsked, 1);
        EXPECT_EQ(engines.decisionsAsked, 1);

        // Another question: the worker did not die of the last.
        client.Decision(TenSixAgainst(6), [&](const auto&) { ++answers; });
        ASSERT_TRUE(owner.RunUntilAnswered(client));
        EXPECT_EQ(answers, 3);
        EXPECT_EQ(engines.decisionsAsked, 2);
    }
}

// Cards no deck or shoe holds, counts beyond the shoe, a hand with no
// decision: refused without troubling the engine, and still never inside
// the call that asks.
TEST(OddsService, AQuestionThatCannotBeValuedIsRefusedWithoutAskingTheEngine) {
    const struct {
        const char* name;
        advice::PokerShown shown;
    } deals[] = {
        {"five identical cards", {94, 94, 94, 94, 94}},
        {"one card twice", {94, 104, 114, 124, 94}},
        {"a code of no card", {94, 104, 114, 124, 0}},
        {"a suit beyond the four", {94, 104, 114, 124, 15}},
        {"a rank beyond the ace", {94, 104, 114, 124, 141}},
    };
    // Every row starts from the valid ten and six against a ten and breaks one thing, so a refusal
    // can only come from that change. For the sixes, all the shoe holds are marked as seen
    // elsewhere, and the one in the player's hand makes one too many.
    const auto cardsWith = [](auto change) {
        advice::DecisionCards cards = TenSixAgainst(10);
        change(cards);
        return cards;
    };
    const struct {
        const char* name;
        advice::DecisionCards cards;
    } decisions[] = {
        {"a dealer of no value", cardsWith([](auto& c) { c.dealer = 0; })},
        {"a dealer above the ten", cardsWith([](auto& c) { c.dealer = 11; })},
        {"one card of the player", cardsWith([](auto& c) { c.player = {10}; })},
        {"a player's card of no value", cardsWith([](auto& c) { c.player = {10, 0}; })},
        {"a two-card 21", cardsWith([](auto& c) { c.player = {1, 10}; })},
        {"a hit to 21", cardsWith([](auto& c) { c.player = {10, 6, 5}; })},
        {"a hand over 21", cardsWith([](auto& c) { c.player = {10, 6, 9}; })},
        {"seen cards below none", cardsWith([](auto& c) { c.otherSeen[4] = -1; })},
        {"more sixes seen than the shoe holds with the hand's",
         cardsWith([](auto& c) { c.otherSeen[5] = c.shoe[5]; })},
        {"a shoe with more tens than the engine keeps", cardsWith([](auto& c) { c.shoe[9] = odds::kMaxTenCount + 1; })},
        {"a shoe below none", cardsWith([](auto& c) { c.shoe[0] = -1; })},
    };
    // These engines would answer nothing as well, so an empty answer alone does not prove a
    // refusal. The zero counts at the end do.
    RecordingEngines engines(RecordingEngines::Says::kNothing);
    Owner owner;
    OddsService service(owner.Post(), 1, engines.Engines());
    OddsClient client(service);
    for (const auto& d : deals) {
        SCOPED_TRACE(d.name);
        // Declared anew for each row, so an answer to the row before cannot pass for this one.
        std::optional<std::optional<odds::PokerHoldAnalysis>> heard;
        client.Holds(d.shown, [&](const auto& answer) { heard = answer; });
        EXPECT_FALSE(heard.has_value());
        ASSERT_TRUE(owner.RunUntilAnswered(client));
        ASSERT_TRUE(heard.has_value());
        EXPECT_FALSE(heard->has_value());
    }
    for (const auto& d : decisions) {
        SCOPED_TRACE(d.name);
        std::optional<std::optional<odds::Decision>> heard;
        client.Decision(d.cards, [&](const auto& answer) { heard = answer; });
        EXPECT_FALSE(heard.has_value());
        ASSERT_TRUE(owner.RunUntilAnswered(client));
        ASSERT_TRUE(heard.has_value());
        EXPECT_FALSE(heard->has_value());
    }
    EXPECT_EQ(engines.holdsAsked, 0);
    EXPECT_EQ(engines.decisionsAsked, 0);
    // A refused question does not count as valued either, so these figures cover only what reached
    // the engine.
    EXPECT_EQ(service.HoldsValued(), 0);
    EXPECT_EQ(service.DecisionsValued(), 0);
}

// Two ask the same: the first fails on its answer (the window's guard
// reports it), the second still hears its own.
TEST(OddsService, OneWhoFailsOnItsAnswerKeepsItFromNoOther) {
    Owner owner;
    OddsService service(owner.Post(), 1);
    OddsClient failing(service);
    OddsClient other(service);
    std::optional<odds::Decision> heard;
    // The exception leaves through the owner's run, not through the call that asks, since
    // callbacks are entered only while the owner runs posted work.
    failing.Decision(TenSixAgainst(10), [](const auto&) { throw std::runtime_error("the asker failed"); });
    other.Decision(TenSixAgainst(10), [&](const auto& answer) { heard = answer; });
    EXPECT_THROW(owner.RunUntilAnswered(failing), std::runtime_error);
    // The throw cut the previous run short. The other client's answer must still be deliverable
    // when the owner runs again, without a second valuation.
    ASSERT_TRUE(owner.RunUntilAnswered(other));
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->best, odds::Action::Surrender);
    EXPECT_EQ(service.DecisionsValued(), 1);
}

TEST(OddsService, OneWhoHasGoneHearsNothing) {
    Owner owner;
    OddsService service(owner.Post(), 1);
    OddsClient stays(service);
    // Shared and captured by value, so the counter would still exist if the callback of the
    // departed client were wrongly called. That client adds 1 and the one who stays adds 10, so a
    // total of 11 would give the mistake away.
    auto heard = std::make_shared<int>(0);
    {
        OddsClient goes(service);
        goes.Holds(kRoyalDraw, [heard](const auto&) { ++*heard; });
    }
    // Asks about the same hand as the client that left, so dropping that client must not drop the
    // question for others.
    stays.Holds(kRoyalDraw, [heard](const auto&) { *heard += 10; });
    ASSERT_TRUE(owner.RunUntilAnswered(stays));
    // Runs whatever is still queued, so that a late call to the departed client would be caught by
    // the check below.
    owner.RunWhatCame();
    EXPECT_EQ(*heard, 10);
}

// The whole games once per run, however many windows ask, with the exact
// return of best play at poker.
TEST(OddsService, TheWholeGamesAreCountedOnceForAllWhoAsk) {
    Owner owner;
    OddsService service(owner.Post(), 3);
    OddsClient odds(service);
    OddsClient statistics(service);
    std::optional<advice::GameFigures> a, b;
    std::vector<double> progress;
    // The second callback reports progress and can be left out, as the other client does below.
    // Both clients still get the full figures from one count.
    odds.Games([&](const auto& figures) { a = figures; }, [&](double share) { progress.push_back(share); });
    statistics.Games([&](const auto& figures) { b = figures; });
    ASSERT_TRUE(owner.RunUntil([&] { return odds.Pending() == 0 && statistics.Pending() == 0; }));
    ASSERT_TRUE(a && b);
    // An exact fraction, about 0.9344 of the stake, compared without tolerance: rounding anywhere
    // in the count would show up here.
    EXPECT_EQ(a->poker.bestReturn, odds::PokerFraction(258697693693u, 276850423850u));
    EXPECT_EQ(b->poker.bestReturn, a->poker.bestReturn);
    EXPECT_EQ(a->blackJack.compositionDependent, odds::AnalyseGame().compositionDependent);
    // The strategy chart played over every deal, on the count's own table.
    const odds::PokerChartResult chart =
        odds::PlayPokerChart(odds::PokerDrawTable::FullDeck(), odds::PokerStrategyChart(), 4);
    EXPECT_EQ(a->pokerChart.chartReturn, chart.chartReturn);
    EXPECT_EQ(a->pokerChart.bestReturn, a->poker.bestReturn);
    EXPECT_EQ(a->pokerChart.loss, chart.loss);
    EXPECT_EQ(a->pokerChart.lineDeals, chart.lineDeals);
    EXPECT_EQ(b->pokerChart.chartReturn, chart.chartReturn);
    EXPECT_EQ(service.GameCountsStarted(), 1);
    // Without this check the loop below would pass on an empty list and prove nothing about
    // progress.
    ASSERT_FALSE(progress.empty());
    for (double share : progress) {
        EXPECT_GT(share, 0);
        EXPECT_LE(share, 1);
    }

    std::optional<advice::GameFigures> later;
    OddsClient again(service);
    // A client created after the count sees the figures at once through CountedGames, while Games
    // still delivers them by callback on the owner's thread. Neither starts a second count.
    EXPECT_TRUE(again.GamesCounted());
    ASSERT_TRUE(again.CountedGames().has_value());
    EXPECT_EQ(again.CountedGames()->poker.bestReturn, a->poker.bestReturn);
    again.Games([&](const auto& figures) { later = figures; });
    ASSERT_TRUE(owner.RunUntilAnswered(again));
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(service.GameCountsStarted(), 1);
}

// Ended in the middle of a count, the service drops the rest of it: nothing
// is answered, and what it posted before may still run harmlessly.
TEST(OddsService, EndingInTheMiddleOfACountDropsItsRest) {
    Owner owner;
    // Held in an optional so that the test can destroy it at a chosen moment while the client,
    // declared after it, lives on.
    std::optional<OddsService> service;
    service.emplace(owner.Post(), 1);
    OddsClient client(*service);
    bool answered = false;
    bool progressed = false;
    client.Games([&](const auto&) { answered = true; }, [&](double) { progressed = true; });
    EXPECT_FALSE(client.GamesCounted());
    // Waiting for the first progress report ensures that the count is under way, so the reset
    // below interrupts real work and not a count that never began.
    ASSERT_TRUE(owner.RunUntil([&] { return progressed; }));
    service.reset();
    owner.RunWhatCame();
    EXPECT_FALSE(answered);
    // The question stays pending for good, as nobody is left to answer it. The client can still be
    // asked for this after its service has gone, so a wait for zero here would never be met.
    EXPECT_EQ(client.Pending(), 1);
}

}  // namespace
}  // namespace zolvena::testing
