#pragma once
// Rows of the hand history written by hand.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "history/hand_record.h"

namespace zolvena::testing {

// Seconds after 2024-03-01T00:00:00Z.
inline std::chrono::sys_seconds At(int seconds) {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 1} + std::chrono::seconds{seconds};
}

inline history::HandRecord PokerHand(const std::string& player, int at, std::int64_t bet, const std::string& result,
                                     std::int64_t paid, std::int64_t moneyAfter,
                                     std::optional<double> bestEv = std::nullopt,
                                     std::optional<double> chosenEv = std::nullopt) {
    history::HandRecord row;
    row.player = player;
    row.playedAt = At(at);
    row.game = history::Game::Poker;
    row.bet = bet;
    row.dealt = {94, 103, 132, 21, 52};
    row.held = {103, 132};
    row.finalCards = {102, 103, 132, 113, 31};
    row.result = result;
    row.paid = paid;
    row.moneyAfter = moneyAfter;
    row.bestEv = bestEv;
    row.chosenEv = chosenEv;
    return row;
}

struct BlackJackMove {
    bool doubled = false;
    bool surrendered = false;
};

inline history::HandRecord BlackJackGame(const std::string& player, int at, std::int64_t bet, BlackJackMove move,
                                         std::string_view result, std::int64_t paid, std::int64_t moneyAfter,
                                         std::optional<double> bestEv = std::nullopt,
                                         std::optional<double> chosenEv = std::nullopt) {
    history::HandRecord row;
    row.player = player;
    row.playedAt = At(at);
    row.game = history::Game::BlackJack;
    row.bet = bet;
    row.doubled = move.doubled;
    row.surrendered = move.surrendered;
    row.dealt = {94, 71, 62};
    row.actions = move.doubled ? "D" : move.surrendered ? "R" : "H,S";
    row.dealerCards = {71, 133};
    row.playerCards = {94, 62, 31};
    row.result = std::string(result);
    row.paid = paid;
    row.moneyAfter = moneyAfter;
    row.bestEv = bestEv;
    row.chosenEv = chosenEv;
    return row;
}

}  // namespace zolvena::testing
