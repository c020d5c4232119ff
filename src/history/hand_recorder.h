#pragma once
// Writes every poker hand and every Black Jack game into the hand history,
// from the moment its stake is taken: the row says "cut short", paid
// nothing, with the money after the stake, and is written again as the
// hand goes on (its cards, its decisions) and once it settles. So a hand
// the program never finished, closed or killed, is in the history as far
// as it went, and the rows carry the money users.pin held at each step.
//
// A stake or a double is written before users.pin saves it, with the money
// before it (unconfirmedFrom), and again without once the save has come
// back: killed between the two, the history still has the row, and the next
// start settles it against users.pin. "Начать заново" goes to the ledger
// as an entry, also before users.pin saves it.
//
// The values of a choice (what the best play was worth at the moment of the
// choice and what the play made was worth, per dollar of the bet, of the
// net result) are asked of the odds service as the hand goes, and written
// into the row once they have come. The recorder follows the tables as an
// observer and returns at once; a history that cannot be kept is only the
// sink's to say.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advice/odds_service.h"
#include "blackjack/blackjack_observer.h"
#include "core/bankroll.h"
#include "core/table_state.h"
#include "history/history_sink.h"
#include "poker/poker_observer.h"

namespace zolvena::history {

class HandRecorder final : public PokerObserver, public BlackJackObserver, public BankrollObserver {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;
    // The player's name is read when a stake is taken, the time then and at
    // the settlement.
    HandRecorder(HistorySink& sink, const TableState& state, advice::OddsService& odds, Clock clock = {});
    ~HandRecorder() override;
    HandRecorder(const HandRecorder&) = delete;
    HandRecorder& operator=(const HandRecorder&) = delete;

    void PokerStaking(TMoney bet, TMoney money) override;
    void PokerStakeSaved(bool saved) override;
    void PokerDealt(const PokerDeal& deal) override;
    void PokerDrew(PokerBoxes held) override;
    void PokerPaid(const PokerPayment& payment) override;
    void PokerVoided(TMoney money) override;

    void BlackJackStaking(TMoney bet, TMoney money, bool doubled) override;
    void BlackJackStakeSaved(bool saved) override;
    void BlackJackDecision(const BlackJackDecisionPoint& point) override;
    void BlackJackActed(BlackJackAction action) override;
    void BlackJackSettled(const BlackJackSettlement& settlement) override;

    void Restarting(TMoney before, TMoney after) override;

    // Called after every row the sink was given, kept or not: whoever says
    // whether the history is kept looks again.
    void SetAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

    // Settled hands whose values have not come yet.
    std::size_t Waiting() const;

private:
    struct Decision {
        int id = 0;  // an answer for one superseded is dropped
        std::optional<std::optional<odds::Decision>> values;  // outer: come; inner: the engine had some
        std::optional<BlackJackAction> taken;
        // What the player saw, to be dealt again for practice.
        TCardCode dealer = 0;
        Cards player;
        std::optional<advice::DecisionCards> cards;
    };
    struct Hand {
        HistorySink::Key key = 0;
        HandRecord row;
        bool settled = false;
        bool finished = false;  // written for the last time
        // Poker
        std::optional<std::optional<odds::PokerHoldAnalysis>> analysis;
        PokerBoxes held = kAllPokerBoxes;
        // Black Jack, in order; one superseded without a move is dropped.
        std::vector<Decision> decisions;
        bool valued = true;  // every decision could be put to the engine
    };

    std::shared_ptr<Hand> Stake(Game game, TMoney bet, TMoney money);
    void Confirm(bool saved);
    void Write(Hand& hand);
    void Settle(const std::shared_ptr<Hand>& hand);
    void FinishIfValued(const std::shared_ptr<Hand>& hand);
    static bool Valued(const Hand& hand);
    static void AddValues(Hand& hand);

    HistorySink& sink_;
    const TableState& state_;
    Clock clock_;
    std::function<void()> afterWrite_;
    std::shared_ptr<Hand> hand_;                   // the hand or game under way
    std::vector<std::shared_ptr<Hand>> settled_;   // waiting for their values
    HistorySink::Key keys_ = 0;
    int decisions_ = 0;
    advice::OddsClient odds_;  // last: its answers go before the rest
};

}  // namespace zolvena::history
