#pragma once
// What a poker hand tells those who follow it: the advisor, a hand history.
// Boxes are bits, bit box - 1 for boxes 1..5.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/cards.h"
#include "core/money.h"

namespace zolvena {

using PokerBoxes = std::uint8_t;
inline constexpr PokerBoxes kAllPokerBoxes = 0x1F;

constexpr bool HasBox(PokerBoxes boxes, int box) { return (boxes >> (box - 1) & 1u) != 0; }

// The hand as the player first sees it.
struct PokerDeal {
    std::array<TCardCode, 5> shown{};  // boxes 1..5; the reserve is never told
    std::string_view combination;      // of the five dealt
    PokerBoxes raised = 0;             // raised during the deal, or still raised from the hand before
    TMoney bet = 0;
    TMoney money = 0;  // after the stake
};

struct PokerPayment {
    std::array<TCardCode, 5> final{};
    std::string_view combination;
    std::int64_t paid = 0;  // the bet times the pay table's multiplier; 0 for "Nothing"
    TMoney money = 0;       // after the payment
    TMoney bet = 0;
};

// A hand runs: PokerStaking, PokerStakeSaved, PokerStaked, PokerDealt,
// PokerDrew, PokerPaid; or it ends in PokerVoided at any point once the stake
// is taken. A hand may also never end: the program closed or killed in the
// middle of it, even between PokerStaking and the save. PokerRaisedChanged may
// come at any time while the hand is open, also during the deal and the draw.
class PokerObserver {
public:
    virtual ~PokerObserver() = default;
    // The bet is taken and users.pin is about to save the money after it: it
    // still holds the money before, so a ledger can write the stake ahead.
    virtual void PokerStaking(TMoney /*bet*/, TMoney /*money*/) {}
    // That save is over: `saved` when users.pin took it, or there was no
    // player to save for; a failure has been shown in the error box.
    virtual void PokerStakeSaved(bool /*saved*/) {}
    // The bet is taken and the money after it saved; the cards are yet to come.
    virtual void PokerStaked(TMoney /*bet*/, TMoney /*money*/) {}
    virtual void PokerDealt(const PokerDeal&) {}
    virtual void PokerRaisedChanged(PokerBoxes /*raised*/) {}
    // The boxes left in the row, each as the draw found it when it came to it.
    virtual void PokerDrew(PokerBoxes /*held*/) {}
    virtual void PokerPaid(const PokerPayment&) {}
    // A picture failed to load: the stake has come back, no hand was played.
    virtual void PokerVoided(TMoney /*money*/) {}
};

}  // namespace zolvena
