#pragma once
// Writes every finished poker hand and every settled Black Jack game into
// the hand history, with what the best play was worth at the moment of the
// choice and what the play made was worth (per dollar of the bet, of the net
// result). It follows the tables as an observer and returns at once: the
// values are asked of the odds service as the hand goes, and a row waits,
// in order, until its values have come. A history that cannot be kept is
// only the sink's to say.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advice/odds_service.h"
#include "blackjack/blackjack_observer.h"
#include "core/table_state.h"
#include "history/history_sink.h"
#include "poker/poker_observer.h"

namespace zolvena::history {

class HandRecorder final : public PokerObserver, public BlackJackObserver {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;
    // The player's name and the time are read when a hand is settled.
    HandRecorder(HistorySink& sink, const TableState& state, advice::OddsService& odds, Clock clock = {});
    // Rows still waiting for their values are written without them.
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

    // Called after every row the sink was given, kept or not: whoever says
    // whether the history is kept looks again.
    void SetAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

    // Settled hands whose values have not come yet.
    std::size_t Waiting() const { return settled_.size(); }

private:
    struct Decision {
        int id = 0;  // an answer for one superseded is dropped
        std::optional<std::optional<odds::Decision>> values;  // outer: come; inner: the engine had some
        std::optional<BlackJackAction> taken;
    };
    struct Hand {
        HandRecord row;
        bool settled = false;
        // Poker
        std::optional<std::optional<odds::PokerHoldAnalysis>> analysis;
        PokerBoxes held = kAllPokerBoxes;
        // Black Jack, in order; one superseded without a move is dropped.
        std::vector<Decision> decisions;
        bool valued = true;  // every decision could be put to the engine
    };

    void Settle(std::shared_ptr<Hand> hand);
    void WriteReady(bool ending = false);
    static bool Ready(const Hand& hand);
    static void AddValues(Hand& hand);

    HistorySink& sink_;
    const TableState& state_;
    Clock clock_;
    std::function<void()> afterWrite_;
    std::shared_ptr<Hand> hand_;                 // the hand or game under way
    int decisions_ = 0;
    std::deque<std::shared_ptr<Hand>> settled_;  // in the order played
    advice::OddsClient odds_;                    // last: its answers go before the rest
};

}  // namespace zolvena::history
