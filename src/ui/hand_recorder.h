#pragma once
// Writes every finished poker hand and every settled Black Jack game into
// the hand history, with what the best play was worth at the moment of the
// choice and what the play made was worth (per dollar of the bet, of the net
// result). It follows the tables as an observer: the game goes on exactly as
// without it, and a history that cannot be kept is only the store's to say.

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "blackjack/blackjack_observer.h"
#include "core/table_state.h"
#include "history/history_store.h"
#include "odds/blackjack_decision.h"
#include "poker/poker_observer.h"

namespace zolvena::ui {

class HandRecorder final : public PokerObserver, public BlackJackObserver {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;
    // The player's name and the time are read when a row is written.
    HandRecorder(history::HistoryStore& store, const TableState& state, Clock clock = {});
    ~HandRecorder() override;
    HandRecorder(const HandRecorder&) = delete;
    HandRecorder& operator=(const HandRecorder&) = delete;

    void PokerDealt(const PokerDeal& deal) override;
    void PokerDrew(PokerBoxes held) override;
    void PokerPaid(const PokerPayment& payment) override;
    void PokerVoided(TMoney money) override;

    void BlackJackDecision(const BlackJackDecisionPoint& point) override;
    void BlackJackActed(BlackJackAction action) override;
    void BlackJackSettled(const BlackJackSettlement& settlement) override;

    // Called after every row the store was given, kept or not: whoever says
    // whether the history is kept looks again.
    void SetAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

private:
    void Write(const history::HandRecord& row);
    history::HandRecord Row(history::Game game, TMoney bet) const;
    // The decision worked out aside, waited for if it is not done yet; none
    // if it could not be. The first one's best value is kept.
    std::optional<odds::Decision> TakeDecision();

    history::HistoryStore& store_;
    const TableState& state_;
    Clock clock_;
    std::function<void()> afterWrite_;

    // The poker hand under way.
    std::optional<PokerDeal> deal_;
    PokerBoxes held_ = 0;
    std::future<void> warmDraws_;  // the draw table, built once beside the table's own work

    // The Black Jack game under way.
    std::string actions_;
    // The last decision, for the action that follows: worked out off the
    // interface thread, which it could hold up for milliseconds.
    std::future<odds::Decision> decision_;
    std::optional<double> bestEv_;            // at the first decision
    double lost_ = 0;                         // by each action against the best there
    bool valued_ = true;                      // every decision could be worked out
};

}  // namespace zolvena::ui
