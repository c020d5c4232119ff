#pragma once
// Naming the combination of the five cards on the poker table. The name is
// the only result: the pay table pays by comparing it as plain text.

#include <array>
#include <string_view>

#include "core/cards.h"

namespace zolvena {

inline constexpr std::string_view kNothing = "Nothing";
inline constexpr std::string_view kJacksOrBetter = "Jacks or Better";
inline constexpr std::string_view kTwoPair = "Two pair";
inline constexpr std::string_view kThreeOfAKind = "Three of a Kind";
inline constexpr std::string_view kStraight = "Straight";
inline constexpr std::string_view kFlush = "Flush";
inline constexpr std::string_view kFullHouse = "Full House";
inline constexpr std::string_view kFourOfAKind = "Four of a Kind";
inline constexpr std::string_view kStraightFlush = "Straight Flush";
inline constexpr std::string_view kRoyalFlush = "Royal Flush";

inline constexpr std::array<std::string_view, 10> kCombinationNames = {
    kNothing, kJacksOrBetter, kTwoPair,  kThreeOfAKind,  kStraight,
    kFlush,   kFullHouse,     kFourOfAKind, kStraightFlush, kRoyalFlush};

// The name of five different cards, in the order they lie on the table.
// The ace is high only: A-2-3-4-5 is no straight. The result views one of
// the constants above and stays valid for the whole run.
std::string_view EvaluatePokerHand(const std::array<TCardCode, 5>& cards);

}  // namespace zolvena
