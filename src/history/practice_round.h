#pragma once
// A practice round of "Разбор ошибок": one decision of the player's history
// dealt again, for no money. It deals the poker five or the Black Jack
// decision (the cards, those seen before it, the moves the table allowed
// there), takes the player's hold or move, asks the odds service for the
// values, judges the choice by them and hands the round to be kept. An
// answer for a round no longer dealt is dropped; a round the odds cannot
// value takes no choice.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "advice/decision_cards.h"
#include "advice/odds_service.h"
#include "history/decision_record.h"
#include "odds/blackjack_decision.h"
#include "odds/poker_holds.h"
#include "poker/poker_observer.h"

namespace zolvena::history {

// Where the rounds are kept: the history's store in the program, a list in a test.
class PracticeSink {
public:
    virtual ~PracticeSink() = default;
    // False when not written yet.
    virtual bool PutPractice(const PracticeRecord& practice) = 0;
    // Whether rounds are kept at all: one not written yet then waits for the file.
    virtual bool KeepsPractice() const = 0;
};

enum class PracticeKept {
    kWritten,
    kWaits,    // not written yet: it goes with the history's rows when the file takes them
    kNotKept,  // no player, or a history that keeps no rounds
};

struct PracticeResult {
    PracticeVerdict verdict;
    // Per dollar of the bet, of the net result, as the history has them.
    double best = 0;
    double chosen = 0;
    Cards bestHeld;                               // poker: the cards the best hold keeps
    odds::Action bestMove = odds::Action::Stand;  // Black Jack: the best move
    PracticeRecord record;
    PracticeKept kept = PracticeKept::kNotKept;
};

class PracticeRound {
public:
    enum class Stage {
        kEmpty,    // nothing dealt
        kOpen,     // dealt, the choice still to make
        kValuing,  // chosen, its values still to come
        kJudged,
        kRefused,  // the odds could not value it
    };
    using Clock = std::function<std::chrono::sys_seconds()>;

    // `now` none: the system clock.
    PracticeRound(advice::OddsService& odds, PracticeSink& sink, Clock now = {});
    ~PracticeRound();
    PracticeRound(const PracticeRound&) = delete;
    PracticeRound& operator=(const PracticeRound&) = delete;

    // Told when an answer judges the round, or refuses it; never inside a
    // call of the round's own.
    void SetOnAnswer(std::function<void()> onAnswer);

    // Deals `mistake` again for `player` (UTF-8): the round before is gone,
    // and so is its answer still to come.
    void Deal(const Mistake& mistake, std::string player);
    void Clear();

    Stage State() const { return stage_; }
    // The decision dealt, kept once judged or refused; nothing once cleared.
    const std::optional<Mistake>& Dealt() const { return dealt_; }
    bool IsPoker() const { return dealt_ && !IsBlackJack(dealt_->decision); }
    // Black Jack: the moves of the decision dealt as the table allowed them
    // (hit and stand always; with two cards surrender, and double where the
    // money allowed it).
    bool Allows(odds::Action action) const;

    // Poker, while the choice is open: raises or lowers box 1 to 5. False
    // when not taken.
    bool Toggle(int box);
    PokerBoxes Raised() const { return raised_; }
    // The choice: the poker hold of the cards not raised, or a Black Jack
    // move the decision allowed. False when not taken; taken, the round is
    // judged at once if its values are in, or when they come.
    bool Draw();
    bool Move(odds::Action action);

    // Once judged.
    const std::optional<PracticeResult>& Result() const { return result_; }
    // Answers asked for and not come yet, those of a round gone too.
    int Pending() const { return odds_.Pending(); }

private:
    void Answered(bool valued);
    void Choose();
    void Judge();

    PracticeSink& sink_;
    Clock now_;
    std::function<void()> onAnswer_;
    std::string player_;
    std::optional<Mistake> dealt_;
    Stage stage_ = Stage::kEmpty;
    PokerBoxes raised_ = 0;
    std::optional<PokerBoxes> hold_;
    std::optional<odds::Action> move_;
    std::optional<odds::PokerHoldAnalysis> analysis_;
    std::optional<odds::Decision> values_;
    std::optional<PracticeResult> result_;
    int deals_ = 0;  // an answer for an earlier deal is dropped
    advice::OddsClient odds_;  // last: its answers go before the rest
};

// The cards of `dealt` in the boxes held, in table order.
Cards KeptCards(const Cards& dealt, PokerBoxes held);
// A decision as the engine is asked about it: the poker five; the Black
// Jack cards by value (advice::DecisionCardsOf the other way round).
advice::PokerShown ShownOf(const DecisionRecord& decision);
advice::DecisionCards CardsOfMove(const DecisionRecord& decision);

// A poker row of an older history came without its best hold. The poker
// rows of hand `handId`, each given the engine's best (none given when the
// engine could not say).
std::vector<std::size_t> TakeBestHold(std::vector<Mistake>& mistakes, std::int64_t handId,
                                      const std::optional<odds::PokerHoldAnalysis>& analysis);
// A round written is counted by the file, when the list is read again; one
// that waits for the file counts at once: each row of its situation played
// best once more. The rows changed.
std::vector<std::size_t> CountRound(std::vector<Mistake>& mistakes, const PracticeResult& result);

}  // namespace zolvena::history
