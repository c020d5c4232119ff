/*
 * Works out what a black jack game is worth under three ways of playing, taking the dealer's up
 * cards one by one and weighing every deal with its chance. DealUp puts the first hands into a
 * HandGraph; an array with one value per graph hand, filled in index order, then tells what
 * playing on is worth, by a totals strategy or by the best choice for the actual cards. Improve
 * values the up card's whole game again for each change it tries. Chances are out of all deals, so
 * the results per up card simply add up.
 */
#include "odds/blackjack_game.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "odds/blackjack_hands.h"

namespace zolvena::odds {

namespace {

// A change to a strategy counts as better only beyond the rounding of the sums.
constexpr double kImprovement = 1e-13;

// The first decisions of every deal that shows the dealer one up card.
struct UpGame {
    struct Start {
        int hand;
        double chance;  // of the deal, out of all deals
        // Doubling takes one card and then stands, so its worth does not depend on the strategy
        // and is worked out once per hand.
        double doubled;
    };

    UpGame(int up, const Counts& shoe) : graph(up, shoe) {}

    int Up() const { return graph.UpValue(); }

    HandGraph graph;
    std::vector<Start> starts;
    double blackJacks = 0;  // the player's black jacks: the sum of chance times value
};

// Player, dealer, player, each card out of what the one before left.
UpGame DealUp(int up, const Counts& shoe) {
    UpGame game(up, shoe);
    std::unordered_map<int, std::size_t> startOf;
    const int n0 = CardsIn(shoe);
    for (int k1 = 0; k1 < kValueCount; ++k1) {
        if (shoe[k1] == 0) continue;
        const double c1 = static_cast<double>(shoe[k1]) / n0;
        Counts after1 = shoe;
        --after1[k1];
        const Counts s1 = DrawSource(after1, shoe);
        // An up card that cannot be dealt adds no hands, so its share of every sum stays zero.
        if (s1[up - 1] == 0) continue;
        const double c2 = static_cast<double>(s1[up - 1]) / CardsIn(s1);
        Counts after2 = s1;
        --after2[up - 1];
        const Counts s2 = DrawSource(after2, shoe);
        const int n2 = CardsIn(s2);
        for (int k2 = 0; k2 < kValueCount; ++k2) {
            if (s2[k2] == 0) continue;
            const double chance = c1 * c2 * s2[k2] / n2;
            Counts unseen = s2;
            --unseen[k2];
            // Indexes are one below the card values, hence the 2: an ace and a ten are k 0 and 9,
            // hard 11, which the ace lifts to 21. That is paid at once and never becomes a
            // decision.
            const int hard = k1 + k2 + 2;
            const bool ace = k1 == 0 || k2 == 0;
            if (HandTotal(hard, ace) == 21) {
                game.blackJacks += chance * PlayerBlackJackValue(up, unseen, shoe);
                continue;
            }
            const int hand = game.graph.Add(unseen, hard, ace);
            // With no refill in between, a 10 then a 6 leaves the same unseen cards as a 6 then a
            // 10, so Add returns one index for both and their chances are summed in one start.
            const auto [it, added] = startOf.emplace(hand, game.starts.size());
            if (added) game.starts.push_back({hand, 0.0, 0.0});
            game.starts[it->second].chance += chance;
        }
    }
    for (UpGame::Start& s : game.starts) s.doubled = game.graph.DoubleValue(s.hand);
    return game;
}

double FirstValue(const UpGame& game, const UpGame::Start& start, Action action,
                  const std::vector<double>& later) {
    switch (action) {
        case Action::Stand: return game.graph[start.hand].stand;
        case Action::Hit: return game.graph.HitValue(start.hand, later);
        case Action::Double: return start.doubled;
        case Action::Surrender: return -0.5;
    }
    return 0;
}

// Hands that a hit leads to have lower indexes, so going upward HitValue reads only entries
// already filled; in another order it could read zeros.
std::vector<double> LaterValues(const UpGame& game, const TotalsStrategy& strategy) {
    const auto& hands = game.graph.Hands();
    std::vector<double> later(hands.size());
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const HandGraph::Hand& h = hands[i];
        // A 21 has no next cards in the graph, so it stands whatever the strategy holds for that
        // total.
        const bool hit =
            h.total < 21 && strategy.Get(Phase::Later, h.soft, h.total, game.Up()) == Action::Hit;
        later[i] = hit ? game.graph.HitValue(static_cast<int>(i), later) : h.stand;
    }
    return later;
}

double StrategyUpValue(const UpGame& game, const TotalsStrategy& strategy) {
    const std::vector<double> later = LaterValues(game, strategy);
    double value = game.blackJacks;
    for (const UpGame::Start& s : game.starts) {
        const HandGraph::Hand& h = game.graph[s.hand];
        value +=
            s.chance * FirstValue(game, s, strategy.Get(Phase::First, h.soft, h.total, game.Up()), later);
    }
    return value;
}

double BestUpValue(const UpGame& game) {
    const std::vector<double> best = game.graph.BestValues();
    double value = game.blackJacks;
    for (const UpGame::Start& s : game.starts) {
        // Starts from surrender, which is why the loop leaves that action out: a hand worth -0.54
        // standing, -0.52 hitting and -1.04 doubled counts as -0.5.
        double top = -0.5;
        for (const Action a : {Action::Stand, Action::Hit, Action::Double})
            top = std::max(top, FirstValue(game, s, a, best));
        value += s.chance * top;
    }
    return value;
}

struct Rule {
    Phase phase;
    bool soft;
    int total;
};

// The rules a game with this up card can come to: later ones from the hands
// a hit leads to, first ones from the deals. High totals first, so a rule is
// chosen after those its hits lead to.
std::vector<Rule> RulesOf(const UpGame& game) {
    // Indexed by phase, soft and total, so that hands sharing a total give one rule. Busts and
    // missing cards are negative in `next` and are passed over, as is 21, which leaves no choice.
    std::array<std::array<std::array<bool, TotalsStrategy::kMaxTotal + 1>, 2>, 2> present{};
    for (const HandGraph::Hand& h : game.graph.Hands())
        for (const int next : h.next)
            if (next >= 0 && game.graph[next].total < 21)
                present[static_cast<int>(Phase::Later)][game.graph[next].soft][game.graph[next].total] = true;
    for (const UpGame::Start& s : game.starts)
        present[static_cast<int>(Phase::First)][game.graph[s.hand].soft][game.graph[s.hand].total] = true;
    std::vector<Rule> rules;
    for (const Phase phase : {Phase::Later, Phase::First})
        for (const bool soft : {false, true})
            for (int total = TotalsStrategy::kMaxTotal - 1; total >= 2; --total)
                if (present[static_cast<int>(phase)][soft][total]) rules.push_back({phase, soft, total});
    return rules;
}

// One rule at a time to whichever action raises the value most, over and
// over until no single change raises it.
void Improve(const UpGame& game, TotalsStrategy& strategy) {
    const int up = game.Up();
    const std::vector<Rule> rules = RulesOf(game);
    double current = StrategyUpValue(game, strategy);
    for (bool changed = true; changed;) {
        changed = false;
        for (const Rule& r : rules) {
            const Action before = strategy.Get(r.phase, r.soft, r.total, up);
            Action chosen = before;
            for (const Action a : {Action::Stand, Action::Hit, Action::Double, Action::Surrender}) {
                if (r.phase == Phase::Later && (a == Action::Double || a == Action::Surrender)) continue;
                if (a == before) continue;
                strategy.Set(r.phase, r.soft, r.total, up, a);
                const double value = StrategyUpValue(game, strategy);
                // `current` rises with each accepted trial, so a later action must beat the best
                // one so far, not just the old one. Near ties keep the action already held.
                if (value > current + kImprovement) {
                    current = value;
                    chosen = a;
                }
            }
            // The last action tried is still in the table, so the winner, or the old action if
            // none won, has to be put back before the next rule is judged.
            strategy.Set(r.phase, r.soft, r.total, up, chosen);
            changed = changed || chosen != before;
        }
    }
}

// Which rules a game played by the strategy comes to with some chance.
void MarkReached(const UpGame& game, TotalsStrategy& strategy) {
    const int up = game.Up();
    for (const Phase phase : {Phase::First, Phase::Later})
        for (const bool soft : {false, true})
            for (int total = 0; total <= TotalsStrategy::kMaxTotal; ++total)
                strategy.SetReached(phase, soft, total, up, false);

    const auto& hands = game.graph.Hands();
    // The chance of coming to each hand by a hit, kept apart from the deal chances because first
    // and later decisions are separate rules. A start of chance 0.01 that hits passes 0.0008 to a
    // hand whose card comes with chance 0.08.
    std::vector<double> flow(hands.size(), 0.0);
    const auto hitOn = [&](int i, double chance) {
        for (int k = 0; k < kValueCount; ++k)
            if (hands[i].next[k] >= 0) flow[hands[i].next[k]] += chance * hands[i].chance[k];
    };
    for (const UpGame::Start& s : game.starts) {
        const HandGraph::Hand& h = hands[s.hand];
        if (s.chance <= 0) continue;
        strategy.SetReached(Phase::First, h.soft, h.total, up, true);
        // Only a hit passes chance on: a doubled hand takes its card but gets no further decision.
        if (strategy.Get(Phase::First, h.soft, h.total, up) == Action::Hit) hitOn(s.hand, s.chance);
    }
    // A hand comes after every hand it hits to: backwards, every hand is
    // passed only once all its chance has come in.
    for (std::size_t i = hands.size(); i-- > 0;) {
        const HandGraph::Hand& h = hands[i];
        // The graph also holds hands this strategy never plays its way to; their flow stays zero
        // and leaves their rules unmarked.
        if (flow[i] <= 0 || h.total >= 21) continue;
        strategy.SetReached(Phase::Later, h.soft, h.total, up, true);
        if (strategy.Get(Phase::Later, h.soft, h.total, up) == Action::Hit)
            hitOn(static_cast<int>(i), flow[i]);
    }
}

}  // namespace

std::vector<ChartLine> ChartLines(const TotalsStrategy& chart, Phase phase) {
    std::vector<ChartLine> lines;
    for (const bool soft : {false, true})
        for (int total = soft ? kChartLowestSoft : kChartLowestHard; total <= kChartHighest; ++total)
            for (const int up : kChartUps)
                if (chart.Reached(phase, soft, total, up)) {
                    // One up card that reaches the total is enough, and leaving the loop keeps the
                    // line from being listed again for the next one.
                    lines.push_back({soft, total});
                    break;
                }
    return lines;
}

// Soft totals follow the same rule, so a soft 16 is hit and a soft 17 stands. No rule is marked as
// reached here: ChartLines finds no lines until MarkReached has run on the strategy.
TotalsStrategy TotalsStrategy::HitBelow17() {
    TotalsStrategy s;
    for (const Phase phase : {Phase::First, Phase::Later})
        for (const bool soft : {false, true})
            for (int total = 0; total <= kMaxTotal; ++total)
                for (int up = 1; up <= kValueCount; ++up)
                    s.Set(phase, soft, total, up, total < 17 ? Action::Hit : Action::Stand);
    return s;
}

double PlayerBlackJackValue(int up, const Counts& unseen, const Counts& shoe) {
    constexpr double kThreeToTwo = 1.5;
    if (up != kAceValue && up != kTenValue) return kThreeToTwo;
    const Counts& from = DrawSource(unseen, shoe);
    // An ace needs a ten-valued card and a ten needs an ace. A tie pays 0, so only the other cards
    // count: against an ace, with 100 cards left and 31 of them ten-valued, the value is 1.5 * 69
    // / 100 = 1.035.
    const int makes21 = from[(up == kAceValue ? kTenValue : kAceValue) - 1];
    return kThreeToTwo * (CardsIn(from) - makes21) / CardsIn(from);
}

GameOdds AnalyseGame(const Counts& shoe, const std::atomic<bool>* cancel) {
    CheckShoe(shoe);
    GameOdds odds;
    odds.chart = TotalsStrategy::HitBelow17();
    const TotalsStrategy simple = TotalsStrategy::HitBelow17();
    for (int up = 1; up <= kValueCount; ++up) {
        // Looked at once per up card, so a cancel waits for the current one to finish. The graph
        // lives inside the loop, so its hands are freed before the next up card's are built.
        ThrowIfCancelled(cancel);
        const UpGame game = DealUp(up, shoe);
        odds.compositionDependent += BestUpValue(game);
        odds.hitBelow17 += StrategyUpValue(game, simple);
        // Changes only this up card's entries, starting from hit below 17. MarkReached has to come
        // after it, as it follows the actions finally chosen.
        Improve(game, odds.chart);
        odds.totalDependent += StrategyUpValue(game, odds.chart);
        MarkReached(game, odds.chart);
    }
    return odds;
}

}  // namespace zolvena::odds
