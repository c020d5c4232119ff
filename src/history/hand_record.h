#pragma once
// One finished poker hand or one settled Black Jack game, as the hand
// history keeps it. Plain data with no Qt, so the window builds one from the
// table's state and the tests write one by hand.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "history/decision_record.h"

namespace zolvena::history {

enum class Game { Poker, BlackJack };

// The names a row's game has in the file.
inline constexpr std::string_view kPokerName = "poker";
inline constexpr std::string_view kBlackJackName = "blackjack";
std::string_view GameName(Game game);
std::optional<Game> GameFromName(std::string_view name);

// A Black Jack game's outcome, as the settlement decided it.
inline constexpr std::string_view kPlayerBlackJack = "player blackjack";  // 3 to 2
inline constexpr std::string_view kDealerBlackJack = "dealer blackjack";
inline constexpr std::string_view kPush = "push";              // a tie, both black jacks included
inline constexpr std::string_view kWin = "win";                // on points
inline constexpr std::string_view kDealerBust = "dealer bust";  // a win, the dealer over 21
inline constexpr std::string_view kLoss = "loss";              // on points
inline constexpr std::string_view kBust = "bust";              // the player over 21
inline constexpr std::string_view kSurrender = "surrender";

// Either game's: staked and never settled, the program closed or killed in
// the middle of it. Paid nothing; the money is what it was after the stake.
inline constexpr std::string_view kCutShort = "cut short";

// The player's own decisions in a Black Jack game, in order, joined by ","
// ("H,H,S", "D", "R"); a stand that 21 makes by itself is no decision.
inline constexpr char kHit = 'H';
inline constexpr char kStand = 'S';
inline constexpr char kDouble = 'D';
inline constexpr char kSurrenderAction = 'R';

using Cards = std::vector<TCardCode>;

struct HandRecord {
    std::string player;  // UTF-8
    std::chrono::sys_seconds playedAt{};  // UTC
    Game game = Game::Poker;
    std::int64_t bet = 0;  // the bet before any double
    bool doubled = false;      // Black Jack only
    bool surrendered = false;  // Black Jack only

    // Poker: the five dealt, in table order. Black Jack: the first deal in
    // the order it is dealt: player, dealer, player.
    Cards dealt;
    Cards held;           // poker: the dealt cards kept, in table order
    std::string actions;  // Black Jack
    Cards finalCards;     // poker: the five after the draw
    Cards dealerCards;    // Black Jack: the dealer's whole hand
    Cards playerCards;    // Black Jack: the player's whole hand

    // Poker: the name EvaluatePokerHand gives the final five. Black Jack:
    // one of the outcomes above. Either: kCutShort.
    std::string result;
    std::int64_t paid = 0;        // what the settlement added to the money
    std::int64_t moneyAfter = 0;  // the money once it was added
    // Written ahead: the money before a change (the stake, a double) that
    // users.pin has not yet been seen to save. Nothing once it has; at the
    // next start a row still holding it is settled against users.pin.
    std::optional<std::int64_t> unconfirmedFrom;

    // Expected values per dollar of `bet`, of the net result (paid − staked),
    // both taken at the same moment (poker: the deal; Black Jack: the first
    // decision): of the best play there and of the play made. Unknown when
    // the odds were not worked out.
    std::optional<double> bestEv;
    std::optional<double> chosenEv;

    // The decisions one by one, each with its values (decision_record.h):
    // poker's hold, Black Jack's every move made, in order. Only those whose
    // values came; the store keeps them in a table of their own.
    std::vector<DecisionRecord> decisions;

    friend bool operator==(const HandRecord&, const HandRecord&) = default;
};

// What the row put at stake: the bet, twice the bet for a doubled game.
std::int64_t Staked(const HandRecord& row);

// Cards as the file writes them: the codes in decimal, one space between
// ("94 103 132"); none is the empty text.
std::string CardsText(const Cards& cards);
// The reverse; nothing for a text that is no such list of valid codes.
std::optional<Cards> ParseCards(std::string_view text);

// "2024-03-01T17:05:09Z". Years 1 to 9999.
std::string UtcText(std::chrono::sys_seconds time);
// The reverse of UtcText, exactly that form; nothing for any other text.
std::optional<std::chrono::sys_seconds> ParseUtcText(std::string_view text);

}  // namespace zolvena::history
