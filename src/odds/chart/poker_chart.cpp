// Derives the poker strategy chart of src/odds/poker_strategy.cpp from the
// exact engine: every suit class, the exact expectation of every hold, and a
// vocabulary of patterns far larger than a chart; then an order of all the
// patterns and, line by line, the cheapest to drop, each step improved by
// moving single lines to their best place and by trading a line for one not
// in the chart. Prints the loss against best play for every length and the
// chart of the length asked for, as the table the library ships.
//
//   build/src/odds/chart/poker_chart [--lines N] [--threads N]

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "odds/parallel.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"

namespace {

using namespace zolvena;
using namespace zolvena::odds;
using enum PokerPatternKind;

constexpr std::uint16_t kJ = RankBit(kRankJack), kQ = RankBit(11), kK = RankBit(12), kA = RankBit(kRankAce),
                        kT = RankBit(kRankTen);

// The position of a pattern in this vector is its number everywhere below, kept in 16 bits, so the
// vocabulary must stay shorter than 65535, the value kNoSkip takes.
std::vector<PokerPattern> Vocabulary() {
    std::vector<PokerPattern> v;
    for (const auto kind : {kRoyalFlush, kStraightFlush, kFourOfAKind, kFullHouse, kFlush, kStraight, kThreeOfAKind,
                            kTwoPair, kHighPair, kLowPair, kDiscardAll})
        v.push_back({.kind = kind});
    const std::uint16_t royal[] = {kT, kJ, kQ, kK, kA};
    for (int cards = 2; cards <= 4; ++cards) {
        if (cards > 2) v.push_back({.kind = kToRoyal, .cards = static_cast<std::int8_t>(cards)});
        // Each of the 32 values of set is one choice out of the five royal ranks, bit 0 for the
        // ten up to bit 4 for the ace; 0b00011 is ten and jack. The bit count keeps the choices of
        // the size in hand.
        for (unsigned set = 0; set < 32; ++set) {
            if (std::popcount(set) != cards) continue;
            std::uint16_t ranks = 0;
            for (int i = 0; i < 5; ++i)
                if ((set >> i & 1u) != 0) ranks |= royal[i];
            // Penalty variants are made for two and three cards only; with four cards the word
            // stays at kAny.
            for (const auto penalty : {PokerPenalty::kAny, PokerPenalty::kNone, PokerPenalty::kSome})
                if (cards < 4 || penalty == PokerPenalty::kAny)
                    v.push_back({.kind = kToRoyal, .cards = static_cast<std::int8_t>(cards), .ranks = ranks, .penalty = penalty});
        }
    }
    // Zero ways and a high of -1 leave that word of the pattern open, as Openness and Generalises
    // read them, so the loops make the wide patterns as well as the exact ones. Simplify later
    // relies on finding those wide ones here.
    for (int cards = 3; cards <= 4; ++cards)
        for (int ways = 0; ways <= (cards == 4 ? 2 : 3); ++ways)
            for (int high = -1; high <= 2; ++high)
                for (const auto penalty : {PokerPenalty::kAny, PokerPenalty::kNone, PokerPenalty::kSome})
                    if (cards == 3 || penalty == PokerPenalty::kAny)
                        v.push_back({.kind = kToStraightFlush, .cards = static_cast<std::int8_t>(cards),
                                     .ways = static_cast<std::int8_t>(ways), .high = static_cast<std::int8_t>(high),
                                     .penalty = penalty});
    for (int cards = 3; cards <= 4; ++cards)
        for (int high = -1; high <= 3; ++high)
            for (const auto penalty : {PokerPenalty::kAny, PokerPenalty::kNone, PokerPenalty::kSome})
                if (cards < 4 || penalty == PokerPenalty::kAny)
                    v.push_back({.kind = kToFlush, .cards = static_cast<std::int8_t>(cards),
                                 .high = static_cast<std::int8_t>(high), .penalty = penalty});
    for (int cards = 3; cards <= 4; ++cards)
        for (int ways = 0; ways <= (cards == 4 ? 2 : 3); ++ways)
            for (int high = -1; high <= cards; ++high)
                v.push_back({.kind = kToStraight, .cards = static_cast<std::int8_t>(cards),
                             .ways = static_cast<std::int8_t>(ways), .high = static_cast<std::int8_t>(high)});
    const std::uint16_t highs[] = {kJ, kQ, kK, kA};
    // Every non-empty choice of jack, queen, king and ace; 0b0101 is jack and king. A single card
    // gets one pattern, since a demand on suits says nothing about one card, and larger sets get
    // one for mixed suits and one for any.
    for (unsigned set = 1; set < 16; ++set) {
        std::uint16_t ranks = 0;
        for (int i = 0; i < 4; ++i)
            if ((set >> i & 1u) != 0) ranks |= highs[i];
        const auto cards = static_cast<std::int8_t>(std::popcount(set));
        if (cards == 1) {
            v.push_back({.kind = kHighCards, .cards = 1, .ranks = ranks});
            continue;
        }
        v.push_back({.kind = kHighCards, .cards = cards, .ranks = ranks, .suits = PokerSuits::kMixed});
        v.push_back({.kind = kHighCards, .cards = cards, .ranks = ranks});
    }
    // The same patterns without named ranks, which can stand in for several of the lines above at
    // once.
    v.push_back({.kind = kHighCards, .cards = 1});
    for (std::int8_t cards = 2; cards <= 4; ++cards) {
        v.push_back({.kind = kHighCards, .cards = cards, .suits = PokerSuits::kMixed});
        v.push_back({.kind = kHighCards, .cards = cards});
    }
    for (const auto penalty : {PokerPenalty::kAny, PokerPenalty::kNone, PokerPenalty::kSome})
        v.push_back({.kind = kHighCards, .cards = 2, .suits = PokerSuits::kOne, .penalty = penalty});
    return v;
}

const char* KindName(PokerPatternKind kind) {
    switch (kind) {
        case kRoyalFlush: return "kRoyalFlush";
        case kStraightFlush: return "kStraightFlush";
        case kFourOfAKind: return "kFourOfAKind";
        case kFullHouse: return "kFullHouse";
        case kFlush: return "kFlush";
        case kStraight: return "kStraight";
        case kThreeOfAKind: return "kThreeOfAKind";
        case kTwoPair: return "kTwoPair";
        case kHighPair: return "kHighPair";
        case kLowPair: return "kLowPair";
        case kToRoyal: return "kToRoyal";
        case kToStraightFlush: return "kToStraightFlush";
        case kToFlush: return "kToFlush";
        case kToStraight: return "kToStraight";
        case kHighCards: return "kHighCards";
        case kDiscardAll: return "kDiscardAll";
    }
    return "?";
}

// Highest rank first, so king and jack give "kK | kJ". Ranks below the ten have no name here and
// would be dropped without a sign; the vocabulary sets no such bits.
std::string RanksCode(std::uint16_t ranks) {
    std::string text;
    const char* names[] = {"", "", "", "", "", "", "", "", "", "kT", "kJ", "kQ", "kK", "kA"};
    for (int rank = 13; rank >= 9; --rank)
        if ((ranks & RankBit(rank)) != 0) text += std::string(text.empty() ? "" : " | ") + names[rank];
    return text;
}

// The pattern as a line of the library's table.
std::string Code(const PokerPattern& p) {
    // A word is written only where it narrows the pattern; one left open is left out. The fields
    // must come in the order PokerPattern declares them, because designated initializers have to
    // follow it.
    std::string text = std::string("{.kind = ") + KindName(p.kind);
    if (p.cards != 0) text += ", .cards = " + std::to_string(p.cards);
    if (p.ways != 0) text += ", .ways = " + std::to_string(p.ways);
    if (p.high >= 0) text += ", .high = " + std::to_string(p.high);
    if (p.ranks != 0) text += ", .ranks = " + RanksCode(p.ranks);
    if (p.suits == PokerSuits::kOne) text += ", .suits = PokerSuits::kOne";
    if (p.suits == PokerSuits::kMixed) text += ", .suits = PokerSuits::kMixed";
    if (p.penalty == PokerPenalty::kNone) text += ", .penalty = PokerPenalty::kNone";
    if (p.penalty == PokerPenalty::kSome) text += ", .penalty = PokerPenalty::kSome";
    return text + "},";
}

// Every class with the exact expectation of each pattern's hold in it, over
// a common denominator, times the class's weight.
struct Game {
    std::vector<std::uint32_t> start;  // by class: its first match; one past the end last
    // Runs parallel to value: the matches of class c lie in both at start[c] up to, but not
    // including, start[c + 1].
    std::vector<std::uint16_t> pattern;
    std::vector<std::int64_t> value;   // weight x expectation x common
    std::vector<std::vector<std::uint32_t>> classesOf;  // by pattern
    // The sum over the classes of their best hold, on the same scale as value, so a chart's total
    // can be subtracted from it exactly.
    std::int64_t best = 0;
    double unit = 1;  // common x deals
};

// Values the classes in parallel, each writing to its own slot of local, and then joins the slots
// in class order on one thread. The layout of the game therefore does not depend on which thread
// finished first, and the workers need no lock.
Game Count(const std::vector<PokerPattern>& vocabulary, int threads) {
    const PokerDrawTable& table = PokerDrawTable::FullDeck();
    const std::vector<PokerSuitClass> classes = PokerSuitClasses(table.Deck());
    std::uint64_t common = 1;
    // The numbers of ways to draw 0 to 5 cards from the 47 unseen are 1, 47, 1081, 16215, 178365
    // and 1533939; their least common multiple is 7669695. With it every expectation becomes a
    // whole number, so sums and comparisons in the search are exact.
    for (int k = 0; k <= 5; ++k) common = static_cast<std::uint64_t>(Lcm(common, Choose(47, k)));
    struct Local {
        std::vector<std::pair<std::uint16_t, std::int64_t>> matches;
        std::int64_t best = 0;
    };
    std::vector<Local> local(classes.size());
    ParallelFor(classes.size(), [&](std::size_t i) {
        const PokerSuitClass& c = classes[i];
        std::array<TCardCode, 5> hand{};
        for (std::size_t b = 0; b < 5; ++b) hand[b] = table.Deck().Card(c.positions[b]);
        const auto holds = CountPokerHolds(table, c.positions);
        std::array<std::int64_t, 32> ev{};
        // The payout is a sum over the hold's draws, so scaling by common / draws puts all holds
        // on one denominator. A hold with 47 draws is scaled by 7669695 / 47 = 163185. The index
        // is the mask of the boxes held, which is why 32 entries are enough.
        for (const PokerHold& h : holds)
            ev[h.boxes] = static_cast<std::int64_t>(c.weight * (common / h.draws) * h.payout);
        local[i].best = *std::max_element(ev.begin(), ev.end());
        const PokerPatternMatcher matcher(hand);
        // A match records the value of the hold the pattern asks for, which may be well below the
        // class's best; that difference is what the chart loses there.
        for (std::size_t p = 0; p < vocabulary.size(); ++p)
            if (const auto boxes = matcher.Match(vocabulary[p]))
                local[i].matches.emplace_back(static_cast<std::uint16_t>(p), ev[*boxes]);
    }, {.threads = threads});
    Game game;
    game.classesOf.resize(vocabulary.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        game.start.push_back(static_cast<std::uint32_t>(game.pattern.size()));
        for (const auto& [p, v] : local[i].matches) {
            game.pattern.push_back(p);
            game.value.push_back(v);
            game.classesOf[p].push_back(static_cast<std::uint32_t>(i));
        }
        game.best += local[i].best;
    }
    // The extra entry lets the last class find its end as start[c + 1]; loops over the classes
    // therefore stop one short of start.size().
    game.start.push_back(static_cast<std::uint32_t>(game.pattern.size()));
    // 2598960 is the number of five-card hands from 52 cards. Dividing a total by unit turns it
    // back into an expectation per deal.
    game.unit = static_cast<double>(common) * 2598960.0;
    return game;
}

// Being the largest int, it loses every "is this line earlier" test, so patterns outside the chart
// need no test of their own.
constexpr int kOut = std::numeric_limits<int>::max();
constexpr std::uint16_t kNoSkip = 0xFFFF;

// An ordered list of patterns in which the first line that fits a class decides its hold. lines_
// and place_ are inverses and must change together. "Discard all" has to be present as the last
// line: it catches the classes no other line fits, and BestInsert uses the place of the line that
// catches a class as an index.
class Chart {
public:
    Chart(const Game& game, std::size_t patterns, std::uint16_t discardAll)
        : game_(game), place_(patterns, kOut), discardAll_(discardAll) {}

    const std::vector<std::uint16_t>& Lines() const { return lines_; }
    bool Has(std::uint16_t p) const { return place_[p] != kOut; }

    void Set(std::vector<std::uint16_t> lines) {
        // The old lines are cleared first; Renumber writes only the new ones, and a line that left
        // would otherwise keep its place and go on winning classes.
        for (const auto p : lines_) place_[p] = kOut;
        lines_ = std::move(lines);
        Renumber();
    }

    // Goes through every match of the game, unlike RemovalGain and BestInsert, which look only at
    // the classes one pattern fits.
    std::int64_t Total() const {
        std::int64_t total = 0;
        for (std::size_t c = 0; c + 1 < game_.start.size(); ++c) total += Winner(c, kNoSkip).second;
        return total;
    }

    // What playing the class pays with the chart, `skip` left out: the first line's place and value.
    std::pair<int, std::int64_t> Winner(std::size_t c, std::uint16_t skip) const {
        int first = kOut;
        std::int64_t value = 0;
        // Matches are stored by pattern number, not by chart order, so all of them must be looked
        // at to find the earliest line. A class that no line fits gives kOut and a value of 0.
        for (std::uint32_t m = game_.start[c]; m < game_.start[c + 1]; ++m) {
            const std::uint16_t p = game_.pattern[m];
            if (p == skip) continue;
            if (place_[p] < first) {
                first = place_[p];
                value = game_.value[m];
            }
        }
        return {first, value};
    }
    std::int64_t ValueOf(std::size_t c, std::uint16_t p) const {
        for (std::uint32_t m = game_.start[c]; m < game_.start[c + 1]; ++m)
            if (game_.pattern[m] == p) return game_.value[m];
        return 0;
    }

    // What the chart gains by taking line p out (never positive).
    std::int64_t RemovalGain(std::uint16_t p) const {
        std::int64_t gain = 0;
        // Only the classes p now decides can change; each of them falls to the next line that
        // fits. A class with an earlier matching line is passed over, as p has no say in it.
        for (const std::uint32_t c : game_.classesOf[p]) {
            const auto with = Winner(c, kNoSkip);
            if (with.first != place_[p]) continue;
            gain += Winner(c, p).second - with.second;
        }
        return gain;
    }

    // For p, not in the chart: the best place to put it (before line `slot`) and the gain there.
    std::pair<int, std::int64_t> BestInsert(std::uint16_t p) const {
        // at[j] gathers what changes in the classes now decided by line j if p decided them
        // instead. The sum from j to the end is then the gain of putting p before line j, so one
        // pass over p's classes prices all the places.
        std::vector<std::int64_t> at(lines_.size() + 1, 0);
        for (const std::uint32_t c : game_.classesOf[p]) {
            const auto [first, value] = Winner(c, p);
            at[static_cast<std::size_t>(first)] += ValueOf(c, p) - value;
        }
        // inserted before line j, p wins every class whose first line is j or later
        std::int64_t best = std::numeric_limits<std::int64_t>::min();
        int slot = 0;
        std::int64_t suffix = 0;
        const int last = static_cast<int>(lines_.size()) - 1;  // never below discarding everything
        for (int j = last; j >= 0; --j) {
            suffix += at[static_cast<std::size_t>(j)];
            if (suffix > best) {
                best = suffix;
                slot = j;
            }
        }
        return {slot, best};
    }

    // The slot counts in the list as it stands before the call. Every line from there on moves
    // down by one, hence the renumbering.
    void Insert(std::uint16_t p, int slot) {
        lines_.insert(lines_.begin() + slot, p);
        Renumber();
    }
    void Remove(std::uint16_t p) {
        lines_.erase(std::find(lines_.begin(), lines_.end(), p));
        // Renumber reaches only lines still in the list, so the place of the one taken out is
        // reset by hand.
        place_[p] = kOut;
        Renumber();
    }

    // Moves single lines to their best place until none gains; the gain.
    std::int64_t Improve() {
        // Each move adds a positive whole number to a total that cannot exceed the game's best, so
        // the loop ends. A line that a move shifts past i is not lost: a move also asks for
        // another full pass.
        std::int64_t gained = 0;
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t i = 0; i < lines_.size(); ++i) {
                const std::uint16_t p = lines_[i];
                if (p == discardAll_) continue;
                const std::int64_t out = RemovalGain(p);
                Remove(p);
                const auto [slot, in] = BestInsert(p);
                // The slot counts in the list without p, so slot i means the place it came from:
                // with B taken out of A, B, C, slot 1 is again between A and C. Such a result, or
                // one that gains nothing, puts the line back.
                if (out + in > 0 && slot != static_cast<int>(i)) {
                    Insert(p, slot);
                    gained += out + in;
                    moved = true;
                } else {
                    Insert(p, static_cast<int>(i));
                }
            }
        }
        return gained;
    }

private:
    // Writes the places of the lines present and clears none; Set and Remove have to do that
    // themselves.
    void Renumber() {
        for (std::size_t i = 0; i < lines_.size(); ++i) place_[lines_[i]] = static_cast<int>(i);
    }

    // Held by reference, so the game must outlive the chart.
    const Game& game_;
    std::vector<std::uint16_t> lines_;
    std::vector<int> place_;
    std::uint16_t discardAll_;
};

// Pairwise preference, then each time the pattern that loses least by
// standing above all those left.
std::vector<std::uint16_t> StartingOrder(const Game& game, std::size_t n, std::uint16_t discardAll) {
    // Each class adds the difference in value for every pair of patterns that both fit it; pairs
    // that never meet stay at 0. The table is antisymmetric, and a pattern paired with itself adds
    // nothing.
    std::vector<std::int64_t> prefer(n * n, 0);  // [p * n + q]: what p above q gains over q above p
    for (std::size_t c = 0; c + 1 < game.start.size(); ++c)
        for (std::uint32_t a = game.start[c]; a < game.start[c + 1]; ++a)
            for (std::uint32_t b = game.start[c]; b < game.start[c + 1]; ++b)
                prefer[game.pattern[a] * n + game.pattern[b]] += game.value[a] - game.value[b];
    std::vector<std::uint16_t> left;
    // Patterns that fit no class could never decide anything and are left out. "Discard all" is
    // held back to be added at the very end, where Chart needs it.
    for (std::size_t p = 0; p < n; ++p)
        if (p != discardAll && !game.classesOf[p].empty()) left.push_back(static_cast<std::uint16_t>(p));
    std::vector<std::uint16_t> order;
    while (!left.empty()) {
        std::size_t pick = 0;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < left.size(); ++i) {
            std::int64_t lost = 0;
            // Counts only the patterns that would rather stand above this one: if one gains 5 by
            // that and another -2, the loss is 5, not 3. Patterns already placed are out of the
            // sum, since their order against this one is settled.
            for (const auto q : left) lost += std::max<std::int64_t>(0, prefer[q * n + left[i]]);
            if (lost < least) {
                least = lost;
                pick = i;
            }
        }
        order.push_back(left[pick]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    order.push_back(discardAll);
    return order;
}

// Trades a line for one outside the chart while that gains; the gain.
// The line whose removal gains the most (the first of equals), "discard all"
// never among them, and that gain; `none` and the lowest gain for a chart of
// "discard all" alone.
std::pair<std::uint16_t, std::int64_t> CheapestLine(const Chart& chart, std::uint16_t discardAll, std::uint16_t none) {
    // Every gain is measured against the chart as it stands; the caller does the removing, after
    // which the gains of the other lines may differ.
    std::uint16_t drop = none;
    std::int64_t out = std::numeric_limits<std::int64_t>::min();
    for (const auto line : chart.Lines()) {
        if (line == discardAll) continue;
        const std::int64_t g = chart.RemovalGain(line);
        if (g > out) {
            out = g;
            drop = line;
        }
    }
    return {drop, out};
}

// For each pattern outside the chart, puts it at its best place and then takes out the line that
// is cheapest to lose in the longer chart, so the length stays the same. The pair is judged by its
// sum: an insertion worth 7 and a removal worth -4 are kept for a gain of 3.
std::int64_t Trade(Chart& chart, std::size_t n, std::uint16_t discardAll) {
    std::int64_t gained = 0;
    for (bool traded = true; traded;) {
        traded = false;
        for (std::size_t q = 0; q < n; ++q) {
            const auto p = static_cast<std::uint16_t>(q);
            if (chart.Has(p)) continue;
            const auto [slot, in] = chart.BestInsert(p);
            if (in <= 0) continue;
            const std::vector<std::uint16_t> before = chart.Lines();
            chart.Insert(p, slot);
            const auto [drop, out] = CheapestLine(chart, discardAll, p);
            // When the newcomer is itself the cheapest line, taking it out would only undo the
            // insertion, so the old chart is put back instead.
            if (drop != p && in + out > 0) {
                chart.Remove(drop);
                // The trade may have made other places better for the remaining lines, so they are
                // moved at once and their gain counted too.
                gained += in + out + chart.Improve();
                traded = true;
            } else {
                chart.Set(before);
            }
        }
    }
    return gained;
}

// How many of the pattern's words are left open.
int Openness(const PokerPattern& p) {
    // Between 0 and 5, one for each word that makes no demand; Simplify tries the patterns with
    // the most open words first.
    return (p.ways == 0) + (p.high < 0) + (p.ranks == 0) + (p.suits == PokerSuits::kAny) + (p.penalty == PokerPenalty::kAny);
}

// Each word of the wide pattern is either open or the same as in the narrow one, while kind and
// number of cards must agree. Three to a royal without ranks is wider than three to a royal with
// J, Q and K, but not than one with two cards.
bool Generalises(const PokerPattern& wide, const PokerPattern& narrow) {
    return wide != narrow && wide.kind == narrow.kind && wide.cards == narrow.cards &&
           (wide.ways == 0 || wide.ways == narrow.ways) && (wide.high < 0 || wide.high == narrow.high) &&
           (wide.ranks == 0 || wide.ranks == narrow.ranks) &&
           (wide.suits == PokerSuits::kAny || wide.suits == narrow.suits) &&
           (wide.penalty == PokerPenalty::kAny || wide.penalty == narrow.penalty);
}

// Puts a wider pattern in a line's place wherever the chart loses nothing by
// it, so that no line says more than it needs.
void Simplify(Chart& chart, const std::vector<PokerPattern>& vocabulary) {
    // After a replacement the total is taken anew and the search starts again from the first line.
    // It ends because each replacement leaves at least one more word open and no pattern can lose
    // more than the few it has.
    for (bool changed = true; changed;) {
        changed = false;
        const std::int64_t total = chart.Total();
        for (std::size_t i = 0; i < chart.Lines().size() && !changed; ++i) {
            const std::uint16_t narrow = chart.Lines()[i];
            std::vector<std::uint16_t> wide;
            for (std::size_t q = 0; q < vocabulary.size(); ++q)
                if (!chart.Has(static_cast<std::uint16_t>(q)) && Generalises(vocabulary[q], vocabulary[narrow]))
                    wide.push_back(static_cast<std::uint16_t>(q));
            std::sort(wide.begin(), wide.end(), [&](std::uint16_t a, std::uint16_t b) {
                return Openness(vocabulary[a]) > Openness(vocabulary[b]);
            });
            // The wider pattern takes the very place of the narrow one, without looking for a
            // better place, so the number of lines and the order of the others stay as they were.
            // The candidates exclude patterns already in the chart, which keeps each pattern to
            // one line.
            for (const std::uint16_t q : wide) {
                std::vector<std::uint16_t> lines = chart.Lines();
                lines[i] = q;
                const std::vector<std::uint16_t> before = chart.Lines();
                chart.Set(lines);
                if (chart.Total() >= total) {
                    changed = true;
                    break;
                }
                chart.Set(before);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t wanted = 30;  // the shipped chart
    int threads = DefaultThreads();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        // Stays 0 when the value is not a number, so such a value ends at the usage message
        // together with unknown names.
        int number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        if (name == "--lines" && number > 0) wanted = static_cast<std::size_t>(number);
        else if (name == "--threads" && number > 0) threads = number;
        else {
            std::cerr << "usage: poker_chart [--lines N] [--threads N]\n";
            return 2;
        }
    }
    const std::vector<PokerPattern> vocabulary = Vocabulary();
    const auto discardAll = static_cast<std::uint16_t>(
        std::find(vocabulary.begin(), vocabulary.end(), PokerPattern{.kind = kDiscardAll}) - vocabulary.begin());
    const Game game = Count(vocabulary, threads);
    std::cerr << vocabulary.size() << " patterns, " << game.pattern.size() << " matches\n";

    Chart chart(game, vocabulary.size(), discardAll);
    chart.Set(StartingOrder(game, vocabulary.size(), discardAll));
    chart.Improve();
    // Lines below one that always fits never apply, nor do those that change nothing.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (const auto line : chart.Lines())
            if (line != discardAll && chart.RemovalGain(line) == 0) {
                // Only one line goes per pass, and the gains are worked out afresh: of two lines
                // that cover for each other both show 0, yet dropping both could lose. The break
                // is needed as well because Remove changes the vector being walked.
                chart.Remove(line);
                dropped = true;
                break;
            }
    }

    // The best chart found of each length: first line by line down, then up
    // and down again from each length's best until no length improves.
    std::vector<std::int64_t> bestTotal(chart.Lines().size() + 1, std::numeric_limits<std::int64_t>::min());
    std::vector<std::vector<std::uint16_t>> bestLines(bestTotal.size());
    // Neither Improve nor Trade changes the length, so the settled chart competes with others of
    // its own size. The result tells whether a record was set; the chart stays as settled either
    // way.
    auto settle = [&] {
        chart.Improve();
        Trade(chart, vocabulary.size(), discardAll);
        const std::size_t size = chart.Lines().size();
        const std::int64_t total = chart.Total();
        if (size >= bestTotal.size() || total <= bestTotal[size]) return false;
        bestTotal[size] = total;
        bestLines[size] = chart.Lines();
        return true;
    };
    // Needs a chart with more than "discard all" in it, or that line itself would be removed; the
    // callers stop at the shortest length.
    auto dropCheapest = [&] {
        chart.Remove(CheapestLine(chart, discardAll, discardAll).first);
    };
    // Takes the pattern with the largest gain even when that gain is zero or a loss, because the
    // aim is a chart one line longer; settle may then improve on it.
    auto addBest = [&] {
        std::uint16_t add = discardAll;
        int slot = 0;
        std::int64_t in = std::numeric_limits<std::int64_t>::min();
        for (std::size_t q = 0; q < vocabulary.size(); ++q) {
            const auto p = static_cast<std::uint16_t>(q);
            if (chart.Has(p)) continue;
            const auto [at, gain] = chart.BestInsert(p);
            if (gain > in) {
                in = gain;
                add = p;
                slot = at;
            }
        }
        if (add != discardAll) chart.Insert(add, slot);
    };
    const std::size_t longest = bestTotal.size() - 1;
    const std::size_t shortest = 2;
    // Records the full-length chart before the first line is dropped, so the longest entry is
    // filled too.
    settle();
    while (chart.Lines().size() > shortest) {
        dropCheapest();
        settle();
        std::fprintf(stderr, "down %zu\n", chart.Lines().size());
    }
    // Going up, the best chart of each size is a start for the size above it; going down, for the
    // size below. A better chart at one length can so help its neighbours in the next round.
    // Records rise by whole numbers and are bounded, so the rounds end.
    for (bool better = true; better;) {
        better = false;
        // Lengths beyond ten more than the one asked for keep what the first way down found; with
        // the default of 30 the rounds work on charts up to 40 lines.
        for (std::size_t size = shortest; size < std::min(longest, wanted + 10); ++size) {
            chart.Set(bestLines[size]);
            addBest();
            better |= settle();
        }
        for (std::size_t size = std::min(longest, wanted + 10); size > shortest; --size) {
            if (bestLines[size].empty()) continue;
            chart.Set(bestLines[size]);
            dropCheapest();
            better |= settle();
        }
        std::fprintf(stderr, "round done\n");
    }

    // Simplifying waits until the search is over. It may leave the total higher, never lower, so
    // the total is stored again with the lines.
    for (std::size_t size = shortest; size <= longest; ++size)
        if (!bestLines[size].empty()) {
            chart.Set(bestLines[size]);
            Simplify(chart, vocabulary);
            bestLines[size] = chart.Lines();
            bestTotal[size] = chart.Total();
        }
    std::printf("lines  loss against best play\n");
    // The subtraction is done in whole numbers and only the result is turned into a fraction, so
    // small losses are not blurred by rounding.
    for (std::size_t size = shortest; size <= longest; ++size)
        if (!bestLines[size].empty())
            std::printf("%5zu  %.7f\n", size, static_cast<double>(game.best - bestTotal[size]) / game.unit);
    const std::vector<std::uint16_t>& shipped = bestLines[std::min(wanted, longest)];
    std::printf("\nThe chart of %zu lines:\n", shipped.size());
    for (const auto p : shipped) std::printf("    %s  // %s\n", Code(vocabulary[p]).c_str(), PokerPatternName(vocabulary[p]).c_str());
    return 0;
}
