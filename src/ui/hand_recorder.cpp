/*
 * Gathers what the two tables report during a game and turns it into one history row at the end.
 * In poker the deal and the held boxes are kept until the payment, when the holds are analysed. In
 * Black Jack each decision point starts an analysis on another thread; the action that follows
 * collects it and adds up what the choice cost against the best one. Settling writes the row and
 * clears the game's state. Voided games and games without a player name leave no row.
 */
#include "hand_recorder.h"

#include <stdexcept>

#include "blackjack/hand_score.h"
#include "odds/poker_draws.h"
#include "ui/advisor.h"
#include "odds/poker_holds.h"

namespace zolvena::ui {

namespace {

history::Cards Cards(const std::array<TCardCode, 5>& cards) { return {cards.begin(), cards.end()}; }

char ActionLetter(BlackJackAction action) {
    switch (action) {
        case BlackJackAction::Hit: return history::kHit;
        case BlackJackAction::Stand: return history::kStand;
        case BlackJackAction::Double: return history::kDouble;
        case BlackJackAction::Surrender: return history::kSurrenderAction;
    }
    // Reached only by a value outside the enum, as each named action returns above.
    return '?';
}

// Gives an empty name for a voided game, which the caller takes as "write no row". Both kinds of
// tie are a push. A win or a loss is split further by points below, since the settlement doesn't
// say whether a hand went over 21.
std::string_view OutcomeName(const BlackJackSettlement& settlement) {
    switch (settlement.outcome) {
        case BlackJackOutcome::PlayerBlackJack: return history::kPlayerBlackJack;
        case BlackJackOutcome::DealerBlackJack: return history::kDealerBlackJack;
        case BlackJackOutcome::BlackJackTie:
        case BlackJackOutcome::Tie: return history::kPush;
        case BlackJackOutcome::Surrendered: return history::kSurrender;
        case BlackJackOutcome::Voided: return {};
        case BlackJackOutcome::Won: break;
        case BlackJackOutcome::Lost: break;
    }
    // Scored as the table scored it.
    auto points = [](const std::vector<TCardCode>& hand) {
        std::int32_t total = 0;
        std::int32_t aces = 0;
        for (TCardCode code : hand) AddCardPoints(code, total, aces);
        return total;
    };
    // With the dealer at 23 a win is recorded as a dealer bust, with 19 as a plain win.
    if (settlement.outcome == BlackJackOutcome::Won)
        return points(settlement.dealer) > 21 ? history::kDealerBust : history::kWin;
    return points(settlement.player) > 21 ? history::kBust : history::kLoss;
}

// Throws when the action isn't among those valued; both callers catch it and give the game no
// figures.
double ValueOf(const odds::Decision& decision, odds::Action action) {
    for (const odds::ActionValue& value : decision.actions)
        if (value.action == action) return value.value;
    throw std::invalid_argument("an action the decision did not allow");
}

}  // namespace

// Keeps references to the store and the state, so both must outlive the recorder. An empty clock
// is replaced by the system's, cut to whole seconds.
HandRecorder::HandRecorder(history::HistoryStore& store, const TableState& state, Clock clock)
    : store_(store), state_(state), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); };
}

HandRecorder::~HandRecorder() {
    // The thread building the draw table must end before the recorder goes. decision_ also comes
    // from std::async, so its own destructor waits in the same way.
    if (warmDraws_.valid()) warmDraws_.wait();
}

void HandRecorder::Write(const history::HandRecord& row) {
    store_.Append(row);
    if (afterWrite_) afterWrite_();
}

history::HandRecord HandRecorder::Row(history::Game game, TMoney bet) const {
    history::HandRecord row;
    row.player = state_.PlayerName;
    row.playedAt = clock_();
    row.game = game;
    row.bet = bet;
    return row;
}

// ---- poker --------------------------------------------------------------------

void HandRecorder::PokerDealt(const PokerDeal& deal) {
    deal_ = deal;
    // Counts as holding all five cards unless PokerDrew reports something else before the payment.
    held_ = kAllPokerBoxes;
    // The first analysis needs a table of every hand; it is built while the
    // player looks at the cards, so the payment never waits on it for long.
    if (!warmDraws_.valid())
        warmDraws_ = std::async(std::launch::async, [] { (void)odds::PokerDrawTable::FullDeck(); });
}

void HandRecorder::PokerDrew(PokerBoxes held) { held_ = held; }

// Without a deal a later payment writes nothing.
void HandRecorder::PokerVoided(TMoney) { deal_.reset(); }

void HandRecorder::PokerPaid(const PokerPayment& payment) {
    // The deal is dropped here too, so that it can't be matched with a later payment.
    if (!deal_ || state_.PlayerName.empty()) {
        deal_.reset();
        return;
    }
    history::HandRecord row = Row(history::Game::Poker, payment.bet);
    row.dealt = Cards(deal_->shown);
    // Boxes count from 1 and the array from 0: box 3 is shown[2].
    for (int box = 1; box <= 5; ++box)
        if (HasBox(held_, box)) row.held.push_back(deal_->shown[static_cast<std::size_t>(box - 1)]);
    row.finalCards = Cards(payment.final);
    row.result = std::string(payment.combination);
    row.paid = payment.paid;
    row.moneyAfter = payment.money;
    // Of the net result: the payout's expectation less the bet itself.
    const odds::PokerHoldAnalysis analysis = odds::AnalysePokerHolds(deal_->shown);
    // The first hold in the list is taken as the best one. An expected payout of 1.02 per dollar
    // is kept as 0.02, one of 0.9 as -0.1.
    row.bestEv = analysis.holds.front().Ev().ToDouble() - 1.0;
    for (const odds::PokerHold& hold : analysis.holds)
        if (hold.boxes == held_) row.chosenEv = hold.Ev().ToDouble() - 1.0;
    deal_.reset();
    Write(row);
}

// ---- Black Jack -------------------------------------------------------------------

void HandRecorder::BlackJackDecision(const BlackJackDecisionPoint& point) {
    // Starts the sums afresh at a game's first decision, whatever the game before left behind.
    if (point.first) {
        actions_.clear();
        bestEv_.reset();
        lost_ = 0;
        valued_ = true;
    }
    // The cards as the advisor takes them, so that both value a choice alike.
    std::optional<DecisionCards> cards;
    try {
        cards = DecisionCardsOf(point);
    } catch (const std::exception&) {
        valued_ = false;  // no figures for this game; the row is still written
    }
    // The cards are moved into the task, so the thread shares no data with the recorder. Without
    // cards the future stays empty, which TakeDecision reads as no decision. Replacing a task that
    // is still running waits for it to end.
    decision_ = cards ? std::async(std::launch::async,
                                   [cards = std::move(*cards)] {
                                       return odds::AnalyseDecision(cards.dealer, cards.player, cards.otherSeen,
                                                                    cards.shoe, cards.doubleAllowed);
                                   })
                      : std::future<odds::Decision>();
}

// A future gives its result once, so a second call for the same decision returns nothing. An
// exception thrown on the other thread comes out of get() here.
std::optional<odds::Decision> HandRecorder::TakeDecision() {
    if (!decision_.valid()) return std::nullopt;
    try {
        odds::Decision decision = decision_.get();
        if (decision.firstDecision) bestEv_ = ValueOf(decision, decision.best);
        return decision;
    } catch (const std::exception&) {
        valued_ = false;  // a hand the engine has no decision for
        return std::nullopt;
    }
}

// Notes the action even when its decision couldn't be valued, so the row still lists the whole
// play: three actions give three letters with two commas.
void HandRecorder::BlackJackActed(BlackJackAction action) {
    if (!actions_.empty()) actions_ += ',';
    actions_ += ActionLetter(action);
    const std::optional<odds::Decision> decision = TakeDecision();
    if (!decision) return;
    try {
        // The best action adds 0. If the best is worth -0.10 and the one taken -0.25, this adds
        // 0.15.
        lost_ += ValueOf(*decision, decision->best) - ValueOf(*decision, EngineAction(action));
    } catch (const std::exception&) {
        valued_ = false;
    }
}

void HandRecorder::BlackJackSettled(const BlackJackSettlement& settlement) {
    TakeDecision();  // one not acted on still gives the game its best value
    const std::string_view outcome = OutcomeName(settlement);
    // A game that isn't written still runs on to the clearing at the end.
    const bool played = !outcome.empty() && !state_.PlayerName.empty();
    if (played) {
        history::HandRecord row = Row(history::Game::BlackJack, settlement.bet);
        row.doubled = settlement.doubled;
        row.surrendered = settlement.outcome == BlackJackOutcome::Surrendered;
        // Kept in the order player, dealer, player. The sizes are checked first because the line
        // below indexes both hands.
        if (settlement.player.size() >= 2 && !settlement.dealer.empty())
            row.dealt = {settlement.player[0], settlement.dealer[0], settlement.player[1]};
        row.actions = actions_;
        row.dealerCards = settlement.dealer;
        row.playerCards = settlement.player;
        row.result = std::string(outcome);
        row.paid = settlement.paid;
        row.moneyAfter = settlement.money;
        // A game that ended in its deal had no choice to value.
        if (bestEv_ && valued_) {
            row.bestEv = bestEv_;
            // A best value of -0.10 with 0.15 lost along the way gives -0.25. One decision without
            // figures leaves out both values, as the sum of losses would be incomplete.
            row.chosenEv = *bestEv_ - lost_;
        }
        Write(row);
    }
    // Cleared whether or not a row was written, so that nothing carries over into the next game.
    actions_.clear();
    bestEv_.reset();
    lost_ = 0;
    valued_ = true;
}

}  // namespace zolvena::ui
