#pragma once
// A strategy chart for the table's pay table: an ordered list of hold
// patterns, each decided from the five cards alone. For a deal, the first
// line whose pattern the cards contain says what to hold; the last line,
// "discard everything", fits every deal.
//
// The words of the patterns:
// - high cards are jack, queen, king and ace; the ace counts high only, so
//   A-2-3-4-5 is no straight and A-2-3-4 no straight draw;
// - the ways of a straight draw are the straights (five ranks in a row, two
//   to six up to ten to ace) that hold all its ranks: four to an open straight
//   (5-6-7-8) has two, an inside one (5-6-8-9) one, and so have the one-ended
//   2-3-4-5 and J-Q-K-A, which only a six or a ten completes;
// - a draw to a royal flush is cards of one suit, all ten to ace; a draw to a
//   straight flush is cards of one suit that a straight holds, with a card
//   below the ten;
// - a penalty card is a discarded card of the held cards' suit (it takes a
//   flush away from the draw).
//
// When a pattern fits several holds of one hand, the one with the lower
// ranks is held (the ranks compared from the highest held down), then the
// one holding the leftmost box where they differ.
//
// The shipped chart was ordered and chosen by exact evaluation over every
// suit class (src/odds/chart/poker_chart.cpp derives it again).

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/cards.h"
#include "odds/poker_draws.h"
#include "odds/poker_exact.h"

namespace zolvena::odds {

enum class PokerPatternKind : std::uint8_t {
    // made hands, holding what pays: all five, the four, the three, the two pairs, the pair
    kRoyalFlush,
    kStraightFlush,
    kFourOfAKind,
    kFullHouse,
    kFlush,
    kStraight,
    kThreeOfAKind,
    kTwoPair,
    kHighPair,  // jacks or better
    kLowPair,   // twos to tens
    // draws of `cards` cards
    kToRoyal,          // `ranks` when given names them
    kToStraightFlush,  // `ways`, `high` when given
    kToFlush,          // `high` when given
    kToStraight,       // `ways`, `high` when given
    kHighCards,        // `cards` high cards of different ranks, `ranks` when given, of `suits`
    kDiscardAll,
};

enum class PokerSuits : std::uint8_t { kAny, kOne, kMixed };
enum class PokerPenalty : std::uint8_t { kAny, kNone, kSome };

struct PokerPattern {
    PokerPatternKind kind = PokerPatternKind::kDiscardAll;
    std::int8_t cards = 0;    // for the draws
    std::int8_t ways = 0;     // 0: any
    std::int8_t high = -1;    // high cards among those held; -1: any
    std::uint16_t ranks = 0;  // bit rank - 1 for each rank held; 0: any
    PokerSuits suits = PokerSuits::kAny;
    PokerPenalty penalty = PokerPenalty::kAny;  // for holds of one suit

    friend bool operator==(const PokerPattern&, const PokerPattern&) = default;
};

constexpr std::uint16_t RankBit(int rank) { return static_cast<std::uint16_t>(1u << (rank - 1)); }

// The pattern's name in Russian, as the chart prints it.
std::string PokerPatternName(const PokerPattern& pattern);

// One hand's 32 holds (bit i: box i + 1) read once for any number of patterns.
class PokerPatternMatcher {
public:
    // Five different valid cards in box order; throws std::invalid_argument otherwise.
    explicit PokerPatternMatcher(const std::array<TCardCode, 5>& hand);

    // The hold the pattern gives, or none when the hand does not contain it.
    std::optional<std::uint8_t> Match(const PokerPattern& pattern) const;
    // Every hold the pattern fits, the one it gives first.
    std::vector<std::uint8_t> Holds(const PokerPattern& pattern) const;
    // The holds in the order in which a pattern that fits several picks one.
    const std::array<std::uint8_t, 32>& TieOrder() const { return order_; }

    // What the patterns ask of one hold.
    struct Hold {
        int held = 0;
        std::uint16_t ranks = 0;  // ranks held
        bool distinct = false;    // no rank twice
        bool oneSuit = false;     // all of one suit (at least one card)
        bool penalty = false;     // a discarded card of that suit
        int high = 0;             // jacks or better held
        int ways = 0;             // straights holding all the ranks
        int pairs = 0;            // ranks held twice
        int mostOfARank = 0;
        int pairRank = 0;         // the rank held twice, when one is
        std::uint8_t made = 0;    // the PokerCombination of all five, when all are held
    };

private:
    std::array<std::uint8_t, 32> order_{};
    std::array<Hold, 32> holds_{};  // by boxes
};

using PokerChart = std::span<const PokerPattern>;

// The chart of this pay table.
PokerChart PokerStrategyChart();

struct PokerChartChoice {
    int line = 0;             // 1 for the first
    std::uint8_t boxes = 0;   // bit i: box i + 1 held
};
// The line that applies and its hold. Throws std::invalid_argument for a
// chart that no line of fits the hand.
PokerChartChoice ApplyPokerChart(PokerChart chart, const std::array<TCardCode, 5>& hand);

struct PokerChartResult {
    std::uint64_t deals = 0;
    std::uint64_t classes = 0;
    PokerFraction chartReturn;  // payout per unit bet when every deal is played by the chart
    PokerFraction bestReturn;   // the same under best play
    PokerFraction loss;         // best minus chart
    std::vector<std::uint64_t> lineDeals;  // by line - 1: the deals it applies to
    std::vector<PokerFraction> lineLoss;   // by line - 1: its share of the loss
};

// The chart played over every suit class in pieces, for whoever runs its own
// pool (as PokerGameCount): Count every task once, each on any thread, then
// take the Result. The table and the chart must outlive it.
class PokerChartCount {
public:
    // Lists the deck's suit classes first; throws Cancelled once `cancel` is set.
    PokerChartCount(const PokerDrawTable& table, PokerChart chart, const std::atomic<bool>* cancel = nullptr);
    ~PokerChartCount();
    PokerChartCount(const PokerChartCount&) = delete;
    PokerChartCount& operator=(const PokerChartCount&) = delete;

    std::size_t Tasks() const;
    // Different tasks may be counted at once; throws std::logic_error for one counted twice.
    void Count(std::size_t task);
    std::uint64_t Classes() const;
    std::uint64_t ClassesDone() const;  // so far, from any thread
    // Throws std::logic_error until every task is counted.
    PokerChartResult Result() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Every suit class played by the chart on `threads` threads (at least 1).
PokerChartResult PlayPokerChart(const PokerDrawTable& table, PokerChart chart, int threads);

// One deal of each suit class as the chart plays it.
struct PokerChartDeal {
    std::array<TCardCode, 5> cards{};  // ascending codes, box 1 to 5
    std::uint32_t weight = 0;          // deals of the class
    PokerChartChoice choice;
};
std::vector<PokerChartDeal> PokerChartDeals(const PokerDeck& deck, PokerChart chart, int threads);

}  // namespace zolvena::odds
