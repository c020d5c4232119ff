#pragma once
// The whole game off the top of a fresh shoe, dealt player, dealer, player:
// the expected result per unit bet of three ways to play, found by going
// through every first deal with its chance, never by simulation.

#include <array>
#include <vector>

#include "odds/blackjack_decision.h"
#include "odds/cancel.h"
#include "odds/blackjack_shoe.h"

namespace zolvena::odds {

enum class Phase { First, Later };  // the first decision (double and surrender allowed), or after a hit

// One action for each (decision, soft or hard, total, dealer's up card).
class TotalsStrategy {
public:
    static constexpr int kMaxTotal = 21;

    Action Get(Phase phase, bool soft, int total, int up) const {
        return actions_[Index(phase, soft, total, up)];
    }
    void Set(Phase phase, bool soft, int total, int up, Action a) {
        actions_[Index(phase, soft, total, up)] = a;
    }
    // Whether a game played by the strategy ever comes to this rule.
    bool Reached(Phase phase, bool soft, int total, int up) const {
        return reached_[Index(phase, soft, total, up)];
    }
    void SetReached(Phase phase, bool soft, int total, int up, bool r) {
        reached_[Index(phase, soft, total, up)] = r;
    }

    // Hit below 17, stand from 17; never double or surrender.
    static TotalsStrategy HitBelow17();

private:
    static constexpr int kSize = 2 * 2 * (kMaxTotal + 1) * kValueCount;
    static constexpr int Index(Phase phase, bool soft, int total, int up) {
        const int kind = static_cast<int>(phase) * 2 + (soft ? 1 : 0);
        return (kind * (kMaxTotal + 1) + total) * kValueCount + up - 1;
    }
    std::array<Action, kSize> actions_{};
    std::array<bool, kSize> reached_{};
};

// The chart as shown, in the window and by the odds tool alike: the dealer's
// card across (2 .. 9, ten, ace), down the hard totals from 4 and the soft
// from 12, each to 20, those a game played by it ever comes to.
inline constexpr std::array<int, kValueCount> kChartUps{2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
inline constexpr int kChartLowestHard = 4;
inline constexpr int kChartLowestSoft = 12;
inline constexpr int kChartHighest = 20;

struct ChartLine {
    bool soft = false;
    int total = 0;
};
// Hard lines first, each kind from its lowest total up.
std::vector<ChartLine> ChartLines(const TotalsStrategy& chart, Phase phase);

struct GameOdds {
    double compositionDependent = 0;  // every decision by the exact values of the actual cards
    double totalDependent = 0;        // the best strategy of totals found, `chart`
    double hitBelow17 = 0;            // hit below 17, never double or surrender
    TotalsStrategy chart;
};

// `shoe` is the shoe as filled; the table refills it should a game use it up.
// Throws Cancelled soon after `cancel`, when given, turns true.
GameOdds AnalyseGame(const Counts& shoe = FullShoe(), const std::atomic<bool>* cancel = nullptr);

// A player's black jack against `up`: 3 to 2, unless the dealer shows a ten
// or an ace and the one card more makes the dealer's black jack: a tie.
double PlayerBlackJackValue(int up, const Counts& unseen, const Counts& shoe = FullShoe());

}  // namespace zolvena::odds
