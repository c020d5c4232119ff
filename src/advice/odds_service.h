#pragma once
// The one place where the odds beyond the table are worked out: the advisor,
// the hand recorder, "Шансы игры…" and the statistics all ask here.
//
// - A few threads below the table's priority do the work, the questions of
//   a hand in play before the whole-game counts.
// - Each question is answered once and remembered: a deal or a decision that
//   two ask about is valued once, and the whole games once per run.
// - Answers come back later on the owner's thread, through the Post the
//   service is given; never inside the call that asks.
// - Whatever is still queued when the service ends is dropped, and a count
//   in progress stops at its next piece, so closing never waits for it.
// - Every question is answered. One it cannot value (cards no deck holds,
//   counts no shoe does, an engine that throws or has nothing) is answered
//   with nothing, later, as any other.

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "advice/decision_cards.h"
#include "odds/blackjack_game.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"

namespace zolvena::advice {

// Below the table, which may be played while the odds are counted.
inline constexpr int kCountingNice = 10;

using PokerShown = std::array<TCardCode, 5>;

// Whether the engine can value a deal: five different cards of the deck.
bool CanValue(const PokerShown& shown);

// What values the questions: the exact engines, unless a test plants others.
// Either may throw or give nothing; the service answers nothing then.
struct OddsEngines {
    std::function<std::optional<odds::PokerHoldAnalysis>(const PokerShown&)> holds;
    std::function<std::optional<odds::Decision>(const DecisionCards&)> decision;

    static OddsEngines Exact();
};

struct GameFigures {
    odds::PokerGameResult poker;
    odds::GameOdds blackJack;
    odds::PokerChartResult pokerChart;  // the strategy chart (odds::PokerStrategyChart) played over every deal
};

class OddsService {
public:
    using Task = std::function<void()>;
    // Runs a task later on the owner's thread; called from the service's threads.
    using Post = std::function<void(Task)>;

    explicit OddsService(Post post, int threads = DefaultThreads(), OddsEngines engines = OddsEngines::Exact());
    ~OddsService();
    OddsService(const OddsService&) = delete;
    OddsService& operator=(const OddsService&) = delete;

    // All cores but one, and at least one.
    static int DefaultThreads();

    // Pieces of work done so far, for tests that see what was valued once.
    int HoldsValued() const;
    int DecisionsValued() const;
    int GameCountsStarted() const;

private:
    friend class OddsClient;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One who asks: answers not yet delivered when it goes are dropped, so a
// window may go while its question is still being worked out. Used on the
// owner's thread only.
class OddsClient {
public:
    template <class T>
    using Done = std::function<void(const T&)>;
    // The share of the whole-game count done, 0 to 1.
    using Progress = std::function<void(double)>;

    explicit OddsClient(OddsService& service);
    ~OddsClient();
    OddsClient(const OddsClient&) = delete;
    OddsClient& operator=(const OddsClient&) = delete;

    // Nothing for cards that are not five different cards of the deck.
    void Holds(const PokerShown& shown, Done<std::optional<odds::PokerHoldAnalysis>> done);
    // Nothing for a hand with no decision to make.
    void Decision(const DecisionCards& cards, Done<std::optional<odds::Decision>> done);
    // Both games' figures, the strategy chart's return with them; nothing if
    // they could not be counted.
    void Games(Done<std::optional<GameFigures>> done, Progress progress = {});

    // Whether the whole games have been counted (or failed to be), and their
    // figures then: for a window that shows them on opening, at once.
    bool GamesCounted() const;
    std::optional<GameFigures> CountedGames() const;

    // Answers asked for and not yet delivered.
    int Pending() const;

private:
    struct State;
    OddsService& service_;
    std::shared_ptr<State> state_;
};

}  // namespace zolvena::advice
