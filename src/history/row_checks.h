#pragma once
// Whether a row read back from history.sqlite can be used: listed, counted
// or dealt again. The file may hold rows another program wrote, so none is
// taken on trust: its cards, counts, bets, moves and values are held
// against what this table's games can come to.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/cards.h"
#include "history/decision_record.h"
#include "history/hand_record.h"

namespace zolvena::history {

// What is wrong with a row; kNone for one that can be used.
enum class RowFault {
    kNone,
    kCardCode,    // a code that is no card
    kCardTwice,   // a card more often than the deck (poker) or the shoe (Black Jack) holds it
    kCardCount,   // not the cards its game has there
    kNoDecision,  // Black Jack cards that leave nothing to decide: a two-card 21, 21 or more reached
    kHold,        // poker: cards kept that were not dealt, or a final five that does not keep them
    kCounts,      // seen cards or a shoe that no five-deck shoe gives
    kBet,         // a bet outside the table's limits
    kMove,        // no move of the table's, or one it did not allow there
    kValue,       // a value per dollar that the game can neither pay nor lose
    kCost,        // a cost below nothing, or more than the bet can give away
    kSituation,   // practice: a situation that is no situation's text
    kChoice,      // practice: a choice that does not fit its situation
    kVerdict,     // practice: "best" at odds with its cost
    kResult,      // a hand's result that is none of its game's, or not its cards'
    kPaid,        // a hand paid other than its result pays at its bet
    kMoney,       // money beyond what users.pin can hold
};
std::string_view RowFaultName(RowFault fault);

// Where a value per dollar of the bet, of the net result, can lie: at poker
// from the bet lost to the royal flush; at Black Jack from a doubled game
// lost to one won.
struct ValueRange {
    double low = 0;
    double high = 0;
    double Width() const { return high - low; }
};
ValueRange ValuesOf(Game game);

// One decision as dealt again: its cards and counts, the holds or moves, the values.
RowFault CheckDecision(const DecisionRecord& decision);
// A decision of the mistakes list: the decision, its bet and its cost.
RowFault CheckMistake(const Mistake& mistake);
// A practice round: its situation, the choice made there, the cost and the verdict.
RowFault CheckPractice(const PracticeRecord& practice);
// A hand or game: its cards, moves, result, payment, values, money and decisions.
RowFault CheckHand(const HandRecord& row);

inline bool CanUse(const Mistake& mistake) { return CheckMistake(mistake) == RowFault::kNone; }
inline bool CanUse(const PracticeRecord& practice) { return CheckPractice(practice) == RowFault::kNone; }
inline bool CanUse(const HandRecord& row) { return CheckHand(row) == RowFault::kNone; }

// A card code read from the file as a number: nothing for one that is no
// card, before it is cut to a code's byte (9999 would become 15, 300 a 44).
std::optional<TCardCode> CardCodeOf(std::int64_t number);

}  // namespace zolvena::history
