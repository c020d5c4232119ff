#pragma once
// Everything the card table remembers while the program runs. Only Money is
// ever saved (through ShowMoney into the player's record). The initialisers
// are the values the main window's creation gives them.

#include <array>
#include <cstdint>
#include <string>

#include "cards.h"
#include "money.h"
#include "player_file.h"
#include "slots.h"

namespace zolvena {

inline constexpr TMoney kStartPokerBet = 100;
inline constexpr TMoney kMinPokerBet = 10;
inline constexpr TMoney kMaxPokerBet = 200;
inline constexpr TMoney kPokerBetStep = 10;
inline constexpr TMoney kStartBlackJackBet = 500;
inline constexpr TMoney kMinBlackJackBet = 50;
inline constexpr TMoney kMaxBlackJackBet = 1000;
inline constexpr TMoney kBlackJackBetStep = 50;
inline constexpr int kShoeSize = 260;

// Where the cards stand on the tables, in pixels.
inline constexpr std::int32_t kCardRowTop = 296;     // a poker card in the row
inline constexpr std::int32_t kMarkedCardTop = 276;  // a poker card raised to be changed
inline constexpr std::array<int, 5> kPokerBoxLefts = {80, 176, 272, 368, 464};
inline constexpr std::int32_t kDeckLeft = 536;  // the Black Jack deck, where every dealt card starts
inline constexpr std::int32_t kDeckTop = 154;

struct TableState {
    std::string AppPath;     // the program folder, with its trailing "/"
    std::string PlayerName;  // UTF-8; empty until a player is chosen
    std::int32_t PokerDrawPending = 0;  // a poker hand is open: bet taken, not yet paid
    std::int32_t BlackJackActive = 0;   // a Black Jack game is being played
    TMoney Money = kStartMoney;
    TMoney PokerBet = kStartPokerBet;
    TMoney BlackJackBet = kStartBlackJackBet;  // twice the set bet while a doubled game lasts
    std::int32_t CardRowTop = kCardRowTop;
    std::int32_t MarkedCardTop = kMarkedCardTop;
    TBaseDeck PokerDeck{};
    Slots<TCardCode, 10> PokerHand{};  // 1..5 shown, 6..10 the reserve
    Slots<TCardCode, kShoeSize> Shoe{};
    TBaseDeck BlackJackDeck{};
    Slots<std::uint8_t, 52> ShoeCopies{};
    std::int32_t DealerRowLeft = 0;
    std::int32_t PlayerRowLeft = 0;
    std::int32_t ShoePos = kShoeSize;  // so the first game fills the shoe
    std::int32_t DealerCardCount = 0;
    std::int32_t PlayerCardCount = 0;
    std::int32_t DeckLeft = kDeckLeft;
    std::int32_t DeckTop = kDeckTop;
    std::int32_t PlayerScore = 0;
    std::int32_t DealerScore = 0;
    bool Doubled = false;
    std::int32_t DealerAces = 0;  // aces still counted as 11
    std::int32_t PlayerAces = 0;
    bool DealerBlackJack = false;
    bool PlayerBlackJack = false;
    TPlayerFile PlayerFile;  // holds the path and the record buffer; opened per operation
    bool SoundOn = true;

    // AppPath and the player file that lives in it.
    void SetAppPath(std::string folderWithSlash);
};

}  // namespace zolvena
