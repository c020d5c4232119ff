#pragma once
// What a Black Jack game tells those who follow it: the advisor, a hand history.

#include <cstdint>
#include <vector>

#include "core/cards.h"
#include "core/money.h"

namespace zolvena {

enum class BlackJackAction { Hit, Stand, Double, Surrender };

// A move by the caption of the button that makes it.
constexpr const char* BlackJackActionCaption(BlackJackAction action) {
    switch (action) {
        case BlackJackAction::Hit: return "Ещё карту";
        case BlackJackAction::Stand: return "Хватит!";
        case BlackJackAction::Double: return "Удвоить";
        case BlackJackAction::Surrender: return "Сдаюсь";
    }
    return "";
}

enum class BlackJackOutcome {
    PlayerBlackJack,  // paid 3 to 2
    DealerBlackJack,
    BlackJackTie,  // both: the bet comes back
    Won,
    Lost,
    Tie,
    Surrendered,  // half the bet back, no settlement shown
    Voided,       // a picture failed to load: the whole stake came back
};

// The player is to choose. Every dealt card is face up, so what the player
// has seen is the shoe from slot 1 up to the next card.
struct BlackJackDecisionPoint {
    TCardCode dealer = 0;            // the dealer's one card
    std::vector<TCardCode> player;   // in the order dealt
    std::vector<TCardCode> seen;     // shoe slots 1 .. ShoePos - 1, both hands among them
                                     // unless the shoe was refilled under them
    bool first = false;              // two cards: double and surrender allowed
    bool canDouble = false;          // first, and the money left covers the bet once more
    TMoney bet = 0;
};

struct BlackJackSettlement {
    std::vector<TCardCode> dealer;
    std::vector<TCardCode> player;
    BlackJackOutcome outcome = BlackJackOutcome::Lost;
    std::int64_t paid = 0;  // added to the money at the end, the stake included
    TMoney money = 0;       // after
    TMoney bet = 0;         // as set before the game; a doubled game staked twice this
    bool doubled = false;
};

// A game runs: BlackJackStaking, BlackJackStakeSaved, BlackJackStaked, then
// BlackJackDecision and BlackJackActed with the choice, for as many decisions
// as it has (none after a dealt black jack), a double staking once more (the
// same three); it ends in one BlackJackSettled, a surrender and a voided game
// included, unless the program is closed or killed in the middle of it, even
// between a staking and its save.
class BlackJackObserver {
public:
    virtual ~BlackJackObserver() = default;
    // The bet is taken (`doubled`: once more, for a double) and users.pin is
    // about to save the money after it: it still holds the money before, so a
    // ledger can write the stake ahead.
    virtual void BlackJackStaking(TMoney /*bet*/, TMoney /*money*/, bool /*doubled*/) {}
    // That save is over: `saved` when users.pin took it, or there was no
    // player to save for; a failure has been shown in the error box.
    virtual void BlackJackStakeSaved(bool /*saved*/) {}
    // The bet is taken and the money after it saved: at the start, before any
    // card, and again for a double (`doubled`), before its card.
    virtual void BlackJackStaked(TMoney /*bet*/, TMoney /*money*/, bool /*doubled*/) {}
    virtual void BlackJackDecision(const BlackJackDecisionPoint&) {}
    // Only an action really taken: a double or a surrender answered No, or a
    // double the money cannot cover, is none.
    virtual void BlackJackActed(BlackJackAction) {}
    virtual void BlackJackSettled(const BlackJackSettlement&) {}
};

}  // namespace zolvena
