// A practice round of "Разбор ошибок" without the window: a mistake dealt
// again, the player's hold or move judged by the odds service's values,
// the round's record kept; refusals, and answers for a round gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "advice/decision_cards.h"
#include "advice/odds_service.h"
#include "history/practice_round.h"
#include "history/row_checks.h"
#include "odds/poker_holds.h"
#include "owner_thread.h"

namespace zolvena::testing {
namespace {

using history::Mistake;
using history::PracticeKept;
using history::PracticeRecord;
using history::PracticeRound;
using Stage = history::PracticeRound::Stage;

constexpr auto kNoon = std::chrono::sys_seconds{std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}} +
                       std::chrono::hours{12};

// 10♠ J♠ Q♠ K♠ 3♠: the flush kept whole pays 5, four to the royal flush
// 363/47 on average; per dollar of the net result 4 against 316/47.
const history::Cards kFlush = {94, 104, 114, 124, 24};
constexpr double kFlushBest = 316.0 / 47.0, kFlushKept = 4.0;
// Four twos and the three of clubs: with or without the three, exactly 20.
const history::Cards kFourTwos = {11, 12, 13, 14, 21};

constexpr TCardCode kTen = 91, kJack = 101, kSix = 51;

Mistake PokerMistake(const history::Cards& five, std::int64_t bet, std::int64_t handId = 7) {
    Mistake m;
    m.handId = handId;
    m.step = 0;
    m.bet = bet;
    m.decision.cards = five;
    m.decision.held = five;
    m.decision.bestHeld = history::Cards{};
    m.cost = 1;
    return m;
}

// Ten and six against a jack, on a full shoe unless told otherwise.
Mistake BlackJackMistake(std::int64_t bet, history::Cards cards = {kTen, kSix}, bool doubleAllowed = true) {
    Mistake m;
    m.handId = 9;
    m.step = 1;
    m.bet = bet;
    m.decision.dealer = kJack;
    m.decision.cards = std::move(cards);
    m.decision.shoe = odds::FullShoe();
    m.decision.doubleAllowed = doubleAllowed;
    m.decision.move = history::kHit;
    m.decision.bestMove = history::kSurrenderAction;
    m.cost = 1;
    return m;
}

// A decision of the test's own: what each move is worth per unit of the bet.
odds::Decision Valued(std::vector<odds::ActionValue> actions, odds::Action best) {
    odds::Decision decision;
    decision.total = 16;
    decision.firstDecision = true;
    decision.actions = std::move(actions);
    decision.best = best;
    return decision;
}
const odds::Decision kTenSix = Valued({{odds::Action::Stand, -0.54},
                                       {odds::Action::Hit, -0.57},
                                       {odds::Action::Double, -1.14},
                                       {odds::Action::Surrender, -0.5}},
                                      odds::Action::Surrender);

// Engines planted in the round's odds service: each question recorded, and
// answered by the exact holds or the test's own decision, with nothing, or
// with a throw, as told.
class PlantedEngines {
public:
    enum class Says { kValues, kNothing, kThrows };
    explicit PlantedEngines(Says says = Says::kValues, odds::Decision decision = kTenSix)
        : says_(says), decision_(std::move(decision)) {}

    // A deal answered with nothing, whatever the rest are answered with.
    std::optional<advice::PokerShown> refusedFive;

    advice::OddsEngines Engines() {
        advice::OddsEngines engines;
        engines.holds = [this](const advice::PokerShown& shown) -> std::optional<odds::PokerHoldAnalysis> {
            {
                std::lock_guard lock(mutex_);
                holdsAsked_.push_back(shown);
            }
            if (refusedFive == shown) return std::nullopt;
            if (!Answers()) return std::nullopt;
            return odds::AnalysePokerHolds(shown);
        };
        engines.decision = [this](const advice::DecisionCards& cards) -> std::optional<odds::Decision> {
            {
                std::lock_guard lock(mutex_);
                decisionsAsked_.push_back(cards);
            }
            if (!Answers()) return std::nullopt;
            return decision_;
        };
        return engines;
    }

    std::vector<advice::PokerShown> HoldsAsked() {
        std::lock_guard lock(mutex_);
        return holdsAsked_;
    }
    std::vector<advice::DecisionCards> DecisionsAsked() {
        std::lock_guard lock(mutex_);
        return decisionsAsked_;
    }

private:
    bool Answers() const {
        if (says_ == Says::kThrows) throw std::runtime_error("the engine failed");
        return says_ == Says::kValues;
    }

    const Says says_;
    const odds::Decision decision_;
    std::mutex mutex_;
    std::vector<advice::PokerShown> holdsAsked_;
    std::vector<advice::DecisionCards> decisionsAsked_;
};

// The practice table as a list: each round given, written or not as told.
class ListPractice final : public history::PracticeSink {
public:
    bool PutPractice(const PracticeRecord& practice) override {
        rounds.push_back(practice);
        return writes;
    }
    bool KeepsPractice() const override { return keeps; }

    bool writes = true;
    bool keeps = true;
    std::vector<PracticeRecord> rounds;
};

// A round on an odds service of its own, whose answers come only when the
// test lets the owner's thread run them.
struct Board {
    explicit Board(PlantedEngines::Says says = PlantedEngines::Says::kValues, odds::Decision decision = kTenSix)
        : engines(says, std::move(decision)) {
        round.SetOnAnswer([this] { ++answers; });
    }
    // Every answer asked for comes (and is taken, or dropped).
    bool Answer() { return owner.RunUntil([this] { return round.Pending() == 0; }); }

    Owner owner;
    PlantedEngines engines;
    advice::OddsService service{owner.Post(), 1, engines.Engines()};
    ListPractice sink;
    PracticeRound round{service, sink, [] { return kNoon; }};
    int answers = 0;  // told to the round's listener
};

TEST(PracticeRound, AHoldIsJudgedByTheEnginesValuesAndKeptAsItsRecord) {
    const struct {
        const char* name;
        history::Cards five;
        std::vector<int> raised;
        bool best;
        double cost, chosen, bestValue;  // dollars at $10; per dollar, of the net result
        history::Cards bestHeld;
        std::string choice;
    } cases[] = {
        {"the flush kept whole again", kFlush, {}, false, (kFlushBest - kFlushKept) * 10, kFlushKept, kFlushBest,
         {94, 104, 114, 124}, "94 104 114 124 24"},
        {"the three changed: the best", kFlush, {5}, true, 0, kFlushBest, kFlushBest, {94, 104, 114, 124},
         "94 104 114 124"},
        {"raised twice is lowered again", kFlush, {5, 1, 1}, true, 0, kFlushBest, kFlushBest, {94, 104, 114, 124},
         "94 104 114 124"},
        {"four twos without their kicker: worth the best exactly", kFourTwos, {5}, true, 0, 19, 19, kFourTwos,
         "11 12 13 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        board.round.Deal(PokerMistake(c.five, 10), "Ann");
        ASSERT_EQ(board.round.State(), Stage::kOpen);
        for (const int box : c.raised) EXPECT_TRUE(board.round.Toggle(box));
        ASSERT_TRUE(board.round.Draw());
        ASSERT_TRUE(board.Answer());

        ASSERT_EQ(board.round.State(), Stage::kJudged);
        const history::PracticeResult& result = *board.round.Result();
        EXPECT_EQ(result.verdict.best, c.best);
        EXPECT_NEAR(result.verdict.cost, c.cost, 1e-9);
        EXPECT_NEAR(result.chosen, c.chosen, 1e-12);
        EXPECT_NEAR(result.best, c.bestValue, 1e-12);
        EXPECT_EQ(result.bestHeld, c.bestHeld);
        EXPECT_EQ(result.kept, PracticeKept::kWritten);

        PracticeRecord expected;
        expected.player = "Ann";
        expected.situation = "poker " + history::CardsText(c.five);
        expected.handId = 7;
        expected.playedAt = kNoon;
        expected.choice = c.choice;
        expected.best = c.best;
        expected.cost = result.verdict.cost;
        EXPECT_EQ(result.record, expected);
        EXPECT_EQ(board.sink.rounds, std::vector<PracticeRecord>{expected});
        // As the history reads it back: a round the table could have played.
        EXPECT_EQ(history::CheckPractice(expected), history::RowFault::kNone);
        EXPECT_EQ(board.engines.HoldsAsked(), std::vector<advice::PokerShown>{history::ShownOf(PokerMistake(c.five, 10).decision)});
    }
}

TEST(PracticeRound, AMoveIsJudgedByTheEnginesValuesAndKeptAsItsRecord) {
    const struct {
        const char* name;
        odds::Decision values;
        odds::Action move;
        bool best;
        double cost;  // dollars at $500
    } cases[] = {
        {"surrender, the best", kTenSix, odds::Action::Surrender, true, 0},
        {"a hit, $35 worse", kTenSix, odds::Action::Hit, false, 35},
        {"a double, $320 worse", kTenSix, odds::Action::Double, false, 320},
        {"a stand within half a cent of the best",
         Valued({{odds::Action::Stand, -0.500008}, {odds::Action::Hit, -0.57}, {odds::Action::Surrender, -0.5}},
                odds::Action::Surrender),
         odds::Action::Stand, true, 0.004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(PlantedEngines::Says::kValues, c.values);
        board.round.Deal(BlackJackMistake(500), "Ann");
        ASSERT_TRUE(board.Answer());
        ASSERT_TRUE(board.round.Move(c.move));

        ASSERT_EQ(board.round.State(), Stage::kJudged);
        const history::PracticeResult& result = *board.round.Result();
        EXPECT_EQ(result.verdict.best, c.best);
        EXPECT_NEAR(result.verdict.cost, c.cost, 1e-9);
        EXPECT_EQ(result.best, -0.5);
        EXPECT_EQ(result.bestMove, odds::Action::Surrender);
        EXPECT_NEAR((result.best - result.chosen) * 500, c.cost, 1e-9);

        PracticeRecord expected;
        expected.player = "Ann";
        expected.situation = "blackjack 101|91 51|0 0 0 0 0 0 0 0 0 0|20 20 20 20 20 20 20 20 20 80|1";
        expected.handId = 9;
        expected.step = 1;
        expected.playedAt = kNoon;
        expected.choice = std::string(1, odds::ActionLetter(c.move));
        expected.best = c.best;
        expected.cost = result.verdict.cost;
        EXPECT_EQ(board.sink.rounds, std::vector<PracticeRecord>{expected});
        EXPECT_EQ(history::CheckPractice(expected), history::RowFault::kNone);

        // The engine is asked about the cards by value, as the table's advisor asks.
        advice::DecisionCards asked;
        asked.dealer = odds::kTenValue;
        asked.player = {odds::kTenValue, 6};
        asked.otherSeen = {};
        asked.shoe = odds::FullShoe();
        asked.doubleAllowed = true;
        EXPECT_EQ(board.engines.DecisionsAsked(), std::vector<advice::DecisionCards>{asked});
    }
}

// Hit and stand always; with two cards surrender, and double where the
// money allowed it. A move not allowed is not taken; a poker round takes none.
TEST(PracticeRound, TheMovesTakenAreThoseTheTableAllowedThere) {
    const odds::Action all[] = {odds::Action::Stand, odds::Action::Hit, odds::Action::Double, odds::Action::Surrender};
    const struct {
        const char* name;
        Mistake mistake;
        std::vector<odds::Action> allowed;
    } cases[] = {
        {"two cards", BlackJackMistake(500), {odds::Action::Stand, odds::Action::Hit, odds::Action::Double, odds::Action::Surrender}},
        {"two cards, no money to double", BlackJackMistake(500, {kTen, kSix}, false),
         {odds::Action::Stand, odds::Action::Hit, odds::Action::Surrender}},
        {"three cards", BlackJackMistake(500, {11, 21, 41}), {odds::Action::Stand, odds::Action::Hit}},
        {"a poker round", PokerMistake(kFlush, 10), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const odds::Action action : all) {
            SCOPED_TRACE(odds::ActionName(action));
            Board board;
            board.round.Deal(c.mistake, "Ann");
            const bool allowed = std::find(c.allowed.begin(), c.allowed.end(), action) != c.allowed.end();
            EXPECT_EQ(board.round.Allows(action), allowed);
            EXPECT_EQ(board.round.Move(action), allowed);
            EXPECT_EQ(board.round.State(), allowed ? Stage::kValuing : Stage::kOpen);
        }
    }
}

// Chosen before the values came, the round waits for them and its listener
// hears the verdict; chosen after, it is judged at once, within the call.
TEST(PracticeRound, AChoiceBeforeItsValuesWaitsForThemAndOneAfterIsJudgedAtOnce) {
    const struct {
        const char* name;
        bool poker;
        bool chosenFirst;
    } cases[] = {
        {"a hold before the values", true, true},
        {"a hold after them", true, false},
        {"a move before the values", false, true},
        {"a move after them", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        board.round.Deal(c.poker ? PokerMistake(kFlush, 10) : BlackJackMistake(500), "Ann");
        const auto choose = [&] { return c.poker ? board.round.Draw() : board.round.Move(odds::Action::Hit); };
        if (c.chosenFirst) {
            ASSERT_TRUE(choose());
            EXPECT_EQ(board.round.State(), Stage::kValuing);
            EXPECT_FALSE(board.round.Result().has_value());
            EXPECT_TRUE(board.sink.rounds.empty());
            ASSERT_TRUE(board.Answer());
            EXPECT_EQ(board.answers, 1);
        } else {
            ASSERT_TRUE(board.Answer());
            EXPECT_EQ(board.round.State(), Stage::kOpen) << "values in, the choice still to make";
            EXPECT_EQ(board.answers, 0);
            ASSERT_TRUE(choose());
            EXPECT_EQ(board.answers, 0) << "judged within the call, no answer to tell";
        }
        EXPECT_EQ(board.round.State(), Stage::kJudged);
        EXPECT_FALSE(board.round.Result()->verdict.best);
        EXPECT_EQ(board.sink.rounds.size(), 1u);
        // Judged, the round takes nothing more.
        EXPECT_FALSE(board.round.Toggle(1));
        EXPECT_FALSE(board.round.Draw());
        EXPECT_FALSE(board.round.Move(odds::Action::Stand));
        EXPECT_EQ(board.sink.rounds.size(), 1u);
    }
}

// The engine has nothing, throws, or has no value for a move the table
// allowed: nothing is judged nor kept, the cards stay dealt, and no choice
// is taken any more.
TEST(PracticeRound, ARoundTheOddsCannotValueIsRefusedAndTakesNoChoice) {
    const odds::Decision noSurrender =
        Valued({{odds::Action::Stand, -0.54}, {odds::Action::Hit, -0.57}}, odds::Action::Stand);
    const struct {
        const char* name;
        bool poker;
        PlantedEngines::Says says;
        odds::Decision values;
        bool chosenFirst;
        bool takenAfter;  // not chosen first: whether the choice is taken once the answer came
        int answers;      // told to the listener
    } cases[] = {
        {"poker, the hold made before the engine has nothing", true, PlantedEngines::Says::kNothing, kTenSix, true,
         false, 1},
        {"poker, the engine threw before the hold", true, PlantedEngines::Says::kThrows, kTenSix, false, false, 1},
        {"Black Jack, the move made before the engine throws", false, PlantedEngines::Says::kThrows, kTenSix, true,
         false, 1},
        {"Black Jack, the engine had nothing before the move", false, PlantedEngines::Says::kNothing, kTenSix, false,
         false, 1},
        {"Black Jack, surrender made before values without it", false, PlantedEngines::Says::kValues, noSurrender,
         true, false, 1},
        {"Black Jack, surrender made after values without it", false, PlantedEngines::Says::kValues, noSurrender,
         false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(c.says, c.values);
        const Mistake dealt = c.poker ? PokerMistake(kFlush, 10) : BlackJackMistake(500);
        board.round.Deal(dealt, "Ann");
        const auto choose = [&] { return c.poker ? board.round.Draw() : board.round.Move(odds::Action::Surrender); };
        if (c.chosenFirst) {
            EXPECT_TRUE(choose());
        }
        ASSERT_TRUE(board.Answer());
        if (!c.chosenFirst) {
            EXPECT_EQ(choose(), c.takenAfter);
        }

        EXPECT_EQ(board.round.State(), Stage::kRefused);
        EXPECT_EQ(board.answers, c.answers);
        EXPECT_FALSE(board.round.Result().has_value());
        ASSERT_TRUE(board.round.Dealt().has_value());
        EXPECT_EQ(board.round.Dealt()->decision, dealt.decision);
        EXPECT_EQ(board.round.IsPoker(), c.poker);
        EXPECT_FALSE(board.round.Toggle(5));
        EXPECT_EQ(board.round.Raised(), 0);
        EXPECT_FALSE(board.round.Draw());
        EXPECT_FALSE(board.round.Move(odds::Action::Stand));
        EXPECT_EQ(board.round.State(), Stage::kRefused);
        EXPECT_TRUE(board.sink.rounds.empty());
    }
}

// An answer that comes for a round dealt over, or cleared, is dropped: it
// neither judges nor refuses the round on the board, nor keeps anything.
TEST(PracticeRound, AnAnswerForARoundNoLongerDealtIsDropped) {
    const history::Cards refused = {11, 22, 33, 44, 51};
    {
        SCOPED_TRACE("a deal refused, dealt over before its answer");
        Board board;
        board.engines.refusedFive = history::ShownOf(PokerMistake(refused, 10).decision);
        board.round.Deal(PokerMistake(refused, 10), "Ann");
        board.round.Deal(PokerMistake(kFlush, 10), "Ann");
        ASSERT_TRUE(board.round.Draw());
        ASSERT_TRUE(board.Answer());
        EXPECT_EQ(board.engines.HoldsAsked().size(), 2u);
        EXPECT_EQ(board.round.State(), Stage::kJudged);
        EXPECT_EQ(board.answers, 1);
        ASSERT_EQ(board.sink.rounds.size(), 1u);
        EXPECT_EQ(board.sink.rounds[0].situation, "poker 94 104 114 124 24");
    }
    {
        SCOPED_TRACE("a hold made, another game dealt before its values");
        Board board;
        board.round.Deal(PokerMistake(kFlush, 10), "Ann");
        ASSERT_TRUE(board.round.Draw());
        board.round.Deal(BlackJackMistake(500), "Bob");
        ASSERT_TRUE(board.Answer());
        EXPECT_EQ(board.round.State(), Stage::kOpen);
        EXPECT_EQ(board.answers, 0);
        EXPECT_TRUE(board.sink.rounds.empty());
        ASSERT_TRUE(board.round.Move(odds::Action::Surrender));
        ASSERT_EQ(board.sink.rounds.size(), 1u);
        EXPECT_EQ(board.sink.rounds[0].player, "Bob");
        EXPECT_EQ(board.sink.rounds[0].choice, "R");
    }
    {
        SCOPED_TRACE("a move made, the board cleared before its values");
        Board board;
        board.round.Deal(BlackJackMistake(500), "Ann");
        ASSERT_TRUE(board.round.Move(odds::Action::Hit));
        board.round.Clear();
        ASSERT_TRUE(board.Answer());
        EXPECT_EQ(board.round.State(), Stage::kEmpty);
        EXPECT_FALSE(board.round.Dealt().has_value());
        EXPECT_EQ(board.answers, 0);
        EXPECT_TRUE(board.sink.rounds.empty());
    }
}

// Written, waiting for the file, or not kept, as the practice table takes
// it; a round of no player is given to none.
TEST(PracticeRound, ARoundIsWrittenWaitsOrIsNotKeptAsThePracticeTableTakesIt) {
    const struct {
        const char* name;
        std::string player;
        bool writes, keeps;
        PracticeKept kept;
        std::size_t given;
    } cases[] = {
        {"written", "Ann", true, true, PracticeKept::kWritten, 1},
        {"the file held: it waits", "Ann", false, true, PracticeKept::kWaits, 1},
        {"a history that keeps no rounds", "Ann", false, false, PracticeKept::kNotKept, 1},
        {"no player chosen", "", true, true, PracticeKept::kNotKept, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        board.sink.writes = c.writes;
        board.sink.keeps = c.keeps;
        board.round.Deal(BlackJackMistake(500), c.player);
        ASSERT_TRUE(board.round.Move(odds::Action::Surrender));
        ASSERT_TRUE(board.Answer());
        ASSERT_EQ(board.round.State(), Stage::kJudged);
        EXPECT_EQ(board.round.Result()->kept, c.kept);
        EXPECT_EQ(board.sink.rounds.size(), c.given);
    }
}

// A round written is counted when the list is read again from the file; one
// that waits for it counts at once, once, for every row of its situation.
TEST(CountRound, ARoundWaitingForTheFileCountsEachRowOfItsSituationIfPlayedBest) {
    const auto list = [] {
        std::vector<Mistake> mistakes = {PokerMistake(kFlush, 10, 1), BlackJackMistake(500), PokerMistake(kFlush, 50, 3),
                                         PokerMistake(kFourTwos, 10, 4)};
        mistakes[2].playedRight = 2;
        return mistakes;
    };
    const struct {
        const char* name;
        PracticeKept kept;
        bool best;
        std::vector<std::size_t> rows;
        std::vector<int> playedRight;
    } cases[] = {
        {"waits, played best", PracticeKept::kWaits, true, {0, 2}, {1, 0, 3, 0}},
        {"waits, not the best", PracticeKept::kWaits, false, {}, {0, 0, 2, 0}},
        {"written: the file counts it", PracticeKept::kWritten, true, {}, {0, 0, 2, 0}},
        {"not kept", PracticeKept::kNotKept, true, {}, {0, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Mistake> mistakes = list();
        history::PracticeResult result;
        result.kept = c.kept;
        result.verdict.best = c.best;
        result.record.best = c.best;
        result.record.situation = history::SituationKey(mistakes[0].decision);
        EXPECT_EQ(history::CountRound(mistakes, result), c.rows);
        std::vector<int> playedRight;
        for (const Mistake& m : mistakes) playedRight.push_back(m.playedRight);
        EXPECT_EQ(playedRight, c.playedRight);
    }
}

// A poker row of an older history came without its best hold: the engine's
// answer gives it to the poker rows of that hand, and to no other.
TEST(TakeBestHold, ThePokerRowsOfTheHandGetTheEnginesBestHold) {
    const odds::PokerHoldAnalysis analysis = odds::AnalysePokerHolds({94, 104, 114, 124, 24});
    const struct {
        const char* name;
        std::optional<odds::PokerHoldAnalysis> analysis;
        std::optional<history::Cards> bestHeld;
    } cases[] = {
        {"valued", analysis, history::Cards{94, 104, 114, 124}},
        {"the engine could not say", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Mistake> mistakes = {PokerMistake(kFourTwos, 10, 8), PokerMistake(kFlush, 10, 7), BlackJackMistake(500)};
        mistakes[1].decision.bestHeld.reset();
        mistakes[2].handId = 7;
        const std::vector<Mistake> before = mistakes;
        EXPECT_EQ(history::TakeBestHold(mistakes, 7, c.analysis), std::vector<std::size_t>{1});
        EXPECT_EQ(mistakes[1].decision.bestHeld, c.bestHeld);
        EXPECT_EQ(mistakes[0].decision, before[0].decision);
        EXPECT_EQ(mistakes[2].decision, before[2].decision);
    }
}

TEST(KeptCards, TheCardsOfTheBoxesHeldInTableOrder) {
    const struct {
        PokerBoxes held;
        history::Cards kept;
    } cases[] = {
        {0, {}},
        {0b00001, {94}},
        {0b10100, {114, 24}},
        {0b01111, {94, 104, 114, 124}},
        {kAllPokerBoxes, kFlush},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.held));
        EXPECT_EQ(history::KeptCards(kFlush, c.held), c.kept);
    }
}

// The history keeps a move's cards by code and what was seen as the
// advisor's engine took it: read back, the engine is asked the same.
TEST(CardsOfMove, ARecordedDecisionAsksTheEngineWhatTheTableAskedIt) {
    const auto point = [](TCardCode dealer, std::vector<TCardCode> player, std::vector<TCardCode> seen, bool canDouble) {
        BlackJackDecisionPoint p;
        p.dealer = dealer;
        p.player = std::move(player);
        p.seen = std::move(seen);
        p.first = p.player.size() == 2;
        p.canDouble = canDouble;
        return p;
    };
    const struct {
        const char* name;
        BlackJackDecisionPoint point;
    } cases[] = {
        {"ten and six against a jack", point(kJack, {kTen, kSix}, {kTen, kJack, kSix}, true)},
        {"seen cards before, no money to double", point(61, {131, 21}, {11, 92, 103, 61, 131, 21}, false)},
        {"a hand dealt before the shoe was refilled", point(kJack, {kTen, kSix, 21}, {21}, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const advice::DecisionCards asked = advice::DecisionCardsOf(c.point);
        // As the recorder keeps it.
        history::DecisionRecord record;
        record.dealer = c.point.dealer;
        record.cards = c.point.player;
        record.seen = asked.otherSeen;
        record.shoe = asked.shoe;
        record.doubleAllowed = asked.doubleAllowed;
        EXPECT_EQ(history::CardsOfMove(record), asked);
    }
}

}  // namespace
}  // namespace zolvena::testing
