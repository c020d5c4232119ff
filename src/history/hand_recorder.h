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
// net result) are the decision session's, which the recorder wants valued
// while it records; they are written into the row once they have come. The
// recorder follows the tables as an observer, told before or after the
// session alike, and returns at once; a history that cannot be kept is only
// the sink's to say.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advice/decision_session.h"
#include "blackjack/blackjack_observer.h"
#include "core/bankroll.h"
#include "core/table_state.h"
#include "history/history_sink.h"
#include "poker/poker_observer.h"

namespace zolvena::history {

class HandRecorder final : public PokerObserver,
                           public BlackJackObserver,
                           public BankrollObserver,
                           private advice::SessionListener {
public:
    using Clock = std::function<std::chrono::sys_seconds()>;
    // The player's name is read when a stake is taken, the time then and at
    // the settlement.
    HandRecorder(HistorySink& sink, const TableState& state, advice::DecisionSession& session, Clock clock = {});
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
    struct Hand {
        HistorySink::Key key = 0;
        HandRecord row;
        int valuedAs = 0;  // the session's hand or game, once settled
        bool settled = false;
        bool finished = false;  // written for the last time
    };

    std::shared_ptr<Hand> Stake(Game game, TMoney bet, TMoney money);
    void Confirm(bool saved);
    void Write(Hand& hand);
    void Settle(const std::shared_ptr<Hand>& hand);
    void Finish(Hand& hand);
    static void AddValues(HandRecord& row, const advice::PokerHandNow& hand);
    static void AddValues(HandRecord& row, const advice::BlackJackGameNow& game);

    // SessionListener
    void PokerValued(const advice::PokerHandNow& hand) override;
    void BlackJackValued(const advice::BlackJackGameNow& game) override;
    std::shared_ptr<Hand> WaitingFor(Game game, int id) const;

    HistorySink& sink_;
    const TableState& state_;
    advice::DecisionSession& session_;
    Clock clock_;
    std::function<void()> afterWrite_;
    std::shared_ptr<Hand> hand_;                   // the hand or game under way
    std::vector<std::shared_ptr<Hand>> settled_;   // waiting for their values
    HistorySink::Key keys_ = 0;
};

}  // namespace zolvena::history
