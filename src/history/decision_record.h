#pragma once
// One decision of a hand as the history keeps it, so that it can be dealt
// again for practice: a poker hold (the five dealt, what was held, the best
// hold) or one Black Jack move (the dealer's card, the player's cards, the
// cards seen before it, the move made and the best one). Its values are per
// dollar of the bet, of the net result, taken when the choice was made.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "advice/least_cost.h"
#include "core/cards.h"
#include "odds/blackjack_shoe.h"

namespace zolvena::history {

using Cards = std::vector<TCardCode>;

// Costs below this, in dollars at the bet, are no mistake worth a row; the
// same threshold as "Тренировка" asks from.
inline constexpr double kLeastCost = advice::kLeastCost;

struct DecisionRecord {
    // Poker: the five dealt in table order. Black Jack: the player's cards.
    Cards cards;
    // Poker: the cards kept, in table order; the best hold's, unknown for a
    // row written before the history kept them.
    Cards held;
    std::optional<Cards> bestHeld;
    // Black Jack: the dealer's up card, the other cards seen since the shoe
    // was filled by value (ace first) and the shoe as filled, as
    // advice::DecisionCardsOf takes them; whether double was allowed; the
    // move made and the best one, by the history's letters (H, S, D, R).
    TCardCode dealer = 0;
    odds::Counts seen{};
    odds::Counts shoe{};
    bool doubleAllowed = false;
    char move = 0;
    char bestMove = 0;

    double chosenValue = 0;
    double bestValue = 0;

    friend bool operator==(const DecisionRecord&, const DecisionRecord&) = default;
};

// Which of the two games a decision is of: Black Jack decisions have a dealer's card.
inline bool IsBlackJack(const DecisionRecord& decision) { return decision.dealer != 0; }

// What the choice cost against the best, in dollars at `bet`.
double CostAt(const DecisionRecord& decision, std::int64_t bet);

// The same situation, whichever hand it came in: the text practice rows are
// kept by. "poker 94 103 132 21 52";
// "blackjack 71|94 62|0 1 0 0 0 0 0 0 0 2|20 20 20 20 20 20 20 20 20 80|1".
std::string SituationKey(const DecisionRecord& decision);
// The reverse: the situation's cards, counts and whether double was allowed,
// its moves and values left empty; nothing for a text of another form.
std::optional<DecisionRecord> ParseSituationKey(std::string_view key);

// Ten counts, ace first, a space between; and back (nothing for another text).
std::string CountsText(const odds::Counts& counts);
std::optional<odds::Counts> ParseCounts(std::string_view text);

// A decision of the player's history worth practising.
struct Mistake {
    std::int64_t handId = 0;  // the hands row it belongs to
    int step = 0;             // its place among the row's decisions, from 0
    std::chrono::sys_seconds playedAt{};
    std::int64_t bet = 0;
    DecisionRecord decision;
    double cost = 0;      // dollars at the bet
    int playedRight = 0;  // practice rounds of its situation played best since
};

// Largest cost first (the newest first among equal ones), those under half
// a cent left out, at most `most`.
std::vector<Mistake> RankMistakes(std::vector<Mistake> mistakes, std::size_t most);

// A practice round's result.
struct PracticeVerdict {
    bool best = false;  // worth the best, to within half a cent at the bet
    double cost = 0;    // dollars at the bet the choice gives away against the best, never below 0
};
// `best` and `chosen` per dollar of the bet; `exactlyBest` says the engine
// found the choice as good as the best (two holds of equal worth).
PracticeVerdict JudgePractice(double best, double chosen, bool exactlyBest, std::int64_t bet);

// A practice round as its table keeps it: never a hand, never money.
struct PracticeRecord {
    std::string player;
    std::string situation;       // SituationKey
    std::int64_t handId = 0;     // the hands row it was dealt from
    int step = 0;
    std::chrono::sys_seconds playedAt{};
    std::string choice;          // poker: the cards kept ("94 103"); Black Jack: the letter
    bool best = false;
    double cost = 0;             // dollars at the bet

    friend bool operator==(const PracticeRecord&, const PracticeRecord&) = default;
};

}  // namespace zolvena::history
