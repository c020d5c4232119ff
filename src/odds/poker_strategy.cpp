/*
 * Plays a drawing-poker chart: an ordered list of patterns, where the first pattern that fits some
 * hold of the hand decides which cards to keep. A matcher describes all 32 holds of a hand once,
 * and the chart's lines are then tested against those descriptions from the top down. To measure a
 * chart, one deal of each suit class is played both by the chart and by its best hold, and the
 * weighted payouts are summed exactly over a common denominator. That count is cut into tasks that
 * share only read-only data, and its result can be taken once every task is counted. Pattern names
 * are built in Russian for display.
 */
#include "poker_strategy.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <stdexcept>

#include "core/card_words.h"
#include "odds/parallel.h"
#include "odds/poker_classify.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"

namespace zolvena::odds {

namespace {

// Masks of every rank under the ten and under the jack. Rank 1 is the two and rank 9 the ten, so
// kBelowTen covers the eight ranks from two to nine; a hold whose ranks miss the mask has nothing
// lower than the limit.
constexpr std::uint16_t kBelowTen = RankBit(kRankTen) - 1;
constexpr std::uint16_t kBelowJack = RankBit(kRankJack) - 1;

using HoldFeatures = PokerPatternMatcher::Hold;

// Gathers in one pass over the boxes everything Fits asks about a hold, so that testing a pattern
// never goes back to the cards. Bit i of `boxes` is the card hand[i].
HoldFeatures FeaturesOf(const std::array<TCardCode, 5>& hand, unsigned boxes) {
    HoldFeatures f;
    std::array<int, 14> count{};
    unsigned suits = 0;
    unsigned discardedSuits = 0;
    std::uint64_t rankCounts = 0;
    for (std::size_t box = 0; box < 5; ++box) {
        const int rank = CardRank(hand[box]);
        const unsigned suit = 1u << CardSuit(hand[box]);
        if ((boxes >> box & 1u) == 0) {
            // Discards matter only for their suits, which decide the penalty below; their ranks
            // are left out of every feature.
            discardedSuits |= suit;
            continue;
        }
        ++f.held;
        suits |= suit;
        rankCounts += RankCount(rank);
        f.ranks |= RankBit(rank);
        f.mostOfARank = std::max(f.mostOfARank, ++count[static_cast<std::size_t>(rank)]);
        if (rank >= kRankJack) ++f.high;
    }
    // Only ranks held exactly twice count as pairs, so three of a kind gives none. The ranks rise,
    // so with two pairs pairRank ends as the higher one.
    for (int rank = 1; rank <= 13; ++rank)
        if (count[static_cast<std::size_t>(rank)] == 2) {
            ++f.pairs;
            f.pairRank = rank;
        }
    // An empty hold is neither distinct nor of one suit, while a single card is both. Patterns
    // that ask for either therefore never take the empty hold.
    f.distinct = f.held > 0 && f.mostOfARank == 1;
    f.oneSuit = std::popcount(suits) == 1;
    // A penalty is a discarded card of the suit held: it can no longer be drawn to complete the
    // flush. A hold of mixed suits never has one.
    f.penalty = f.oneSuit && (discardedSuits & suits) != 0;
    if (f.distinct)
        for (int low = 1; low + 4 <= 13; ++low) {
            // Each window is five successive ranks, a straight the hold could still become. Ten to
            // king (ranks 9 to 12) fits the windows from 8 and from 9, so ways is 2; jack to ace
            // fits only the one from 9, so ways is 1. The ace is rank 13 alone, so ace, two,
            // three, four fits none.
            const auto window = static_cast<std::uint16_t>(0x1Fu << (low - 1));
            if ((f.ranks & ~window) == 0) ++f.ways;
        }
    // Only a hold of all five cards is a finished combination. For smaller holds `made` says
    // nothing, which is why Fits checks held == 5 before reading it.
    if (f.held == 5) f.made = static_cast<std::uint8_t>(CombinationOfRanks(rankCounts, f.oneSuit));
    return f;
}

// A hold of mixed suits has no penalty, so it passes kNone as well as kAny and can never pass
// kSome.
bool PenaltyFits(PokerPenalty wanted, const HoldFeatures& f) {
    switch (wanted) {
        case PokerPenalty::kAny: return true;
        case PokerPenalty::kNone: return !f.penalty;
        case PokerPenalty::kSome: return f.penalty;
    }
    return false;
}

// Tests one hold against one pattern. Made hands are matched by their combination or rank counts
// and ignore the pattern's other fields; the draws compare only the fields their case names, so a
// field set on a pattern of another kind has no effect.
bool Fits(const PokerPattern& p, const HoldFeatures& f) {
    using enum PokerPatternKind;
    const auto made = [&](PokerCombination c) { return f.held == 5 && f.made == static_cast<std::uint8_t>(c); };
    // Fields left open match anything: ways 0, a negative high, ranks 0. The number of cards has
    // no such open value.
    const bool cards = f.held == p.cards;
    const bool ways = p.ways == 0 || f.ways == p.ways;
    const bool high = p.high < 0 || f.high == p.high;
    const bool ranks = p.ranks == 0 || f.ranks == p.ranks;
    switch (p.kind) {
        case kRoyalFlush: return made(PokerCombination::kRoyalFlush);
        case kStraightFlush: return made(PokerCombination::kStraightFlush);
        case kFullHouse: return made(PokerCombination::kFullHouse);
        case kFlush: return made(PokerCombination::kFlush);
        case kStraight: return made(PokerCombination::kStraight);
        // Exactly the four equal cards are held and the fifth is thrown away; holding all five
        // does not fit this pattern. Three of a kind and two pair work the same way.
        case kFourOfAKind: return f.held == 4 && f.mostOfARank == 4;
        case kThreeOfAKind: return f.held == 3 && f.mostOfARank == 3;
        case kTwoPair: return f.held == 4 && f.pairs == 2;
        case kHighPair: return f.held == 2 && f.pairs == 1 && f.pairRank >= kRankJack;
        case kLowPair: return f.held == 2 && f.pairs == 1 && f.pairRank < kRankJack;
        case kToRoyal:
            // With every rank from the ten up, the hold always fits the top window, so ways need
            // not be checked.
            return cards && f.distinct && f.oneSuit && (f.ranks & kBelowTen) == 0 && ranks && PenaltyFits(p.penalty, f);
        case kToStraightFlush:
            // At least one rank under the ten is required, which keeps these holds apart from
            // those of kToRoyal: no hold can fit both kinds.
            return cards && f.distinct && f.oneSuit && f.ways > 0 && (f.ranks & kBelowTen) != 0 && ways && high &&
                   PenaltyFits(p.penalty, f);
        case kToFlush: return cards && f.oneSuit && high && PenaltyFits(p.penalty, f);
        // Suits are not looked at, so a one-suited draw fits here too. A chart that values the
        // suited draw more must list it on an earlier line.
        case kToStraight: return cards && f.distinct && f.ways > 0 && ways && high;
        case kHighCards: {
            if (!cards || !f.distinct || !ranks) return false;
            // Without named ranks every card must be a jack or better. Named ranks have already
            // been compared exactly, so a pattern may name a ten and skip this test.
            if (p.ranks == 0 && (f.ranks & kBelowJack) != 0) return false;
            if (p.suits == PokerSuits::kOne && !f.oneSuit) return false;
            if (p.suits == PokerSuits::kMixed && f.oneSuit) return false;
            return PenaltyFits(p.penalty, f);
        }
        case kDiscardAll: return f.held == 0;
    }
    return false;
}

// The ranks held, highest first, four bits each: a lower number, lower ranks.
std::uint32_t RankKey(const std::array<TCardCode, 5>& hand, unsigned boxes) {
    std::array<int, 14> count{};
    for (std::size_t box = 0; box < 5; ++box)
        if ((boxes >> box & 1u) != 0) ++count[static_cast<std::size_t>(CardRank(hand[box]))];
    std::uint32_t key = 0;
    int digits = 0;
    for (int rank = 13; rank >= 1; --rank)
        for (int i = 0; i < count[static_cast<std::size_t>(rank)]; ++i, ++digits) key = key << 4 | static_cast<std::uint32_t>(rank);
    // Moves the highest rank to the top digit, so holds of different sizes compare from their
    // highest card. King and five, ranks 12 and 4, become 0xC4000. Without the shift a hold of
    // more cards would always have the larger key.
    return key << 4 * (5 - digits);
}

// Each card is compared with those before it, so a repeated card is reported at its second place.
// The features rely on five different cards: a repeated one would pass for a pair.
void CheckHand(const std::array<TCardCode, 5>& hand) {
    for (std::size_t i = 0; i < 5; ++i) {
        if (!IsValidCard(hand[i])) throw std::invalid_argument("no such card: " + std::to_string(hand[i]));
        for (std::size_t j = 0; j < i; ++j)
            if (hand[j] == hand[i]) throw std::invalid_argument("card shown twice: " + std::to_string(hand[i]));
    }
}


// --- names ---

// The ten and the pictures in words, the lower ranks by their figure.
std::string RankName(int rank, bool first) {
    // From the ten up the word is used; below it the figure is one more than the rank, so rank 1
    // gives "2" and rank 8 gives "9". `first` changes nothing for figures.
    if (rank >= 9) return RankWord(rank, first);
    return std::string(1, static_cast<char>('0' + rank + 1));
}

// "Король, дама и валет", highest first.
std::string RanksName(std::uint16_t ranks, bool capital = true) {
    std::vector<int> list;
    for (int rank = 13; rank >= 1; --rank)
        if ((ranks & RankBit(rank)) != 0) list.push_back(rank);
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The last rank is joined by the Russian "and", the earlier ones by commas; only the first
        // name may take a capital.
        if (i > 0) text += i + 1 == list.size() ? " и " : ", ";
        text += RankName(list[i], capital && i == 0);
    }
    return text;
}

std::string HighText(int high) {
    if (high < 0) return "";
    if (high == 0) return ", без старших";
    return ", " + std::to_string(high) + (high == 1 ? " старшая" : " старшие");
}

std::string PenaltyText(PokerPenalty penalty) {
    switch (penalty) {
        case PokerPenalty::kAny: return "";
        case PokerPenalty::kNone: return ", без карты той же масти в сбросе";
        case PokerPenalty::kSome: return ", с картой той же масти в сбросе";
    }
    return "";
}

// Four different ranks fit at most two windows: two when they are successive, called open, and one
// when there is a gap, called closed. Three cards can have up to three ways, so there the number
// itself is written.
std::string StraightWays(int cards, int ways) {
    if (ways == 0) return "";
    if (cards == 4) return ways == 2 ? ", открытый" : ", закрытый";
    return ", " + std::to_string(ways) + (ways == 1 ? " вариант" : " варианта");
}

}  // namespace

std::string PokerPatternName(const PokerPattern& p) {
    using enum PokerPatternKind;
    const std::string cards = std::to_string(p.cards);
    switch (p.kind) {
        case kRoyalFlush: return "Флеш-рояль";
        case kStraightFlush: return "Стрит-флеш";
        case kFourOfAKind: return "Каре";
        case kFullHouse: return "Фулл-хаус";
        case kFlush: return "Флеш";
        case kStraight: return "Стрит";
        case kThreeOfAKind: return "Тройка";
        case kTwoPair: return "Две пары";
        case kHighPair: return "Старшая пара (валеты и выше)";
        case kLowPair: return "Младшая пара (двойки – десятки)";
        case kToRoyal:
            // Two named ranks read better as the cards themselves, "king and queen of one suit",
            // than as "2 to a royal flush"; other draws to the royal give the number and put the
            // ranks in brackets.
            if (p.ranks != 0 && p.cards == 2) return RanksName(p.ranks) + " одной масти" + PenaltyText(p.penalty);
            return cards + " к флеш-роялю" + (p.ranks != 0 ? " (" + RanksName(p.ranks, false) + ")" : "") +
                   PenaltyText(p.penalty);
        case kToStraightFlush:
            return cards + " к стрит-флешу" + StraightWays(p.cards, p.ways) + HighText(p.high) + PenaltyText(p.penalty);
        case kToFlush: return cards + " к флешу" + HighText(p.high) + PenaltyText(p.penalty);
        case kToStraight: return cards + " к стриту" + StraightWays(p.cards, p.ways) + HighText(p.high);
        case kHighCards: {
            const std::string suits = p.suits == PokerSuits::kOne     ? " одной масти"
                                      : p.suits == PokerSuits::kMixed ? " разных мастей"
                                                                      : "";
            if (p.ranks != 0) {
                // A one-card pattern has a single rank bit, and its index plus one is the rank.
                if (p.cards == 1) return "Одна старшая: " + RankName(std::countr_zero(p.ranks) + 1, false);
                return RanksName(p.ranks) + suits + PenaltyText(p.penalty);
            }
            if (p.cards == 1) return "Одна старшая карта";
            return cards + " старшие карты" + suits + PenaltyText(p.penalty);
        }
        case kDiscardAll: return "Сбросить все";
    }
    return "";
}

// Describes and orders the 32 holds once, so that each later Match is only a walk over them.
// holds_ is indexed by the box bits, order_ lists those bits in the order of preference. An
// invalid hand throws before any of this.
PokerPatternMatcher::PokerPatternMatcher(const std::array<TCardCode, 5>& hand) {
    CheckHand(hand);
    std::array<std::uint32_t, 32> keys{};
    for (unsigned boxes = 0; boxes < 32; ++boxes) {
        keys[boxes] = RankKey(hand, boxes);
        order_[boxes] = static_cast<std::uint8_t>(boxes);
        holds_[boxes] = FeaturesOf(hand, boxes);
    }
    std::sort(order_.begin(), order_.end(), [&](std::uint8_t a, std::uint8_t b) {
        // Lower ranks come first, so when several holds fit one pattern Match takes the lowest: of
        // an unsuited jack, queen and king, two high cards means jack and queen.
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        // Equal ranks go by the leftmost box where the holds differ. For boxes {1,2} and {1,3},
        // bits 00011 and 00101, the lowest differing bit is 00010, which the first has, so it
        // wins. No two holds tie, so the order never depends on the sort.
        const unsigned differ = static_cast<unsigned>(a ^ b);
        return differ != 0 && (a & (differ & (0u - differ))) != 0;
    });
}

std::optional<std::uint8_t> PokerPatternMatcher::Match(const PokerPattern& pattern) const {
    for (const std::uint8_t boxes : order_)
        if (Fits(pattern, holds_[boxes])) return boxes;
    return std::nullopt;
}

std::vector<std::uint8_t> PokerPatternMatcher::Holds(const PokerPattern& pattern) const {
    std::vector<std::uint8_t> holds;
    for (const std::uint8_t boxes : order_)
        if (Fits(pattern, holds_[boxes])) holds.push_back(boxes);
    return holds;
}

// The line reported counts from 1. A chart that ends with kDiscardAll never reaches the throw,
// since every hand has the empty hold.
PokerChartChoice ApplyPokerChart(PokerChart chart, const std::array<TCardCode, 5>& hand) {
    const PokerPatternMatcher matcher(hand);
    for (std::size_t line = 0; line < chart.size(); ++line)
        if (const auto boxes = matcher.Match(chart[line])) return {static_cast<int>(line + 1), *boxes};
    throw std::invalid_argument("no line of the chart fits the hand");
}

namespace {

// Suit classes a task plays: a few milliseconds' work, so that a pool that
// ends stops soon.
constexpr std::size_t kClassesPerTask = 512;

std::array<TCardCode, 5> HandAt(const PokerDeck& deck, const std::array<int, 5>& positions) {
    std::array<TCardCode, 5> hand{};
    for (std::size_t box = 0; box < 5; ++box) hand[box] = deck.Card(positions[box]);
    return hand;
}

// A task's sums, weight x payout x common / draws; its own, so no two threads write one.
struct ChartSums {
    UInt128 chart = 0;
    UInt128 best = 0;
    std::vector<std::uint64_t> lineDeals;
    std::vector<UInt128> lineLoss;
};

}  // namespace

struct PokerChartCount::Impl {
    Impl(const PokerDrawTable& drawTable, PokerChart played, const std::atomic<bool>* cancel)
        : table(drawTable), chart(played), classes(PokerSuitClasses(drawTable.Deck(), cancel)) {}

    // Held by reference, so the table must outlive the count.
    const PokerDrawTable& table;
    PokerChart chart;
    std::vector<PokerSuitClass> classes;
    UInt128 common = 1;
    std::array<UInt128, 6> scale{};  // common / draws, by cards held
    std::vector<ChartSums> sums;     // by task
    // One char per task and not vector<bool>, whose elements share bytes: different tasks set
    // their marks at the same time from different threads.
    std::vector<char> counted;       // likewise
    std::atomic<std::uint64_t> done{0};
};

PokerChartCount::PokerChartCount(const PokerDrawTable& table, PokerChart chart, const std::atomic<bool>* cancel)
    : impl_(std::make_unique<Impl>(table, chart, cancel)) {
    const int unseen = table.Deck().Size() - 5;
    // A multiple of every possible number of draws makes the divisions below exact. With 47 unseen
    // cards it is 7669695, so scale is 5 for holding nothing, 473 for a pair (16215 draws) and
    // 7669695 for standing.
    for (int k = 0; k <= 5; ++k) impl_->common = Lcm(impl_->common, Choose(unseen, k));
    for (int held = 0; held <= 5; ++held)
        impl_->scale[static_cast<std::size_t>(held)] = impl_->common / Choose(unseen, 5 - held);
    // Rounded up, so a last short task takes the rest: 1000 classes make two tasks, of 512 and
    // 488. Both vectors get their full size here, and the tasks later write their own elements
    // without moving anything.
    const std::size_t tasks = (impl_->classes.size() + kClassesPerTask - 1) / kClassesPerTask;
    impl_->sums.resize(tasks);
    impl_->counted.resize(tasks);
}

PokerChartCount::~PokerChartCount() = default;

std::size_t PokerChartCount::Tasks() const { return impl_->sums.size(); }
std::uint64_t PokerChartCount::Classes() const { return impl_->classes.size(); }
std::uint64_t PokerChartCount::ClassesDone() const { return impl_->done; }

void PokerChartCount::Count(std::size_t task) {
    // at() throws std::out_of_range for a task that does not exist. The mark is set before the
    // work, so a repeated call throws instead of adding the same deals again.
    if (impl_->counted.at(task) != 0) throw std::logic_error("a task of the chart's count counted twice");
    impl_->counted[task] = 1;
    const Impl& c = *impl_;
    ChartSums& mine = impl_->sums[task];
    mine.lineDeals.assign(c.chart.size(), 0);
    mine.lineLoss.assign(c.chart.size(), 0);
    const std::size_t first = task * kClassesPerTask;
    const std::size_t last = std::min(c.classes.size(), first + kClassesPerTask);
    for (std::size_t i = first; i < last; ++i) {
        const PokerSuitClass& deal = c.classes[i];
        const PokerChartChoice choice = ApplyPokerChart(c.chart, HandAt(c.table.Deck(), deal.positions));
        const std::array<PokerHold, 32> holds = CountPokerHolds(c.table, deal.positions);
        // One pass finds the hold a full sort would put first, because PokerHoldBefore leaves no
        // two holds of a hand tied.
        const PokerHold* best = &holds[0];
        for (const PokerHold& hold : holds)
            if (PokerHoldBefore(hold, *best)) best = &hold;
        const PokerHold& played = holds[choice.boxes];
        // payout / draws times common is payout times scale, a whole number, so holds with
        // different numbers of draws add up without rounding. The scale is 128 bits wide and
        // widens the whole product.
        const UInt128 chartPart = deal.weight * c.scale[static_cast<std::size_t>(played.held)] * played.payout;
        const UInt128 bestPart = deal.weight * c.scale[static_cast<std::size_t>(best->held)] * best->payout;
        mine.chart += chartPart;
        mine.best += bestPart;
        const auto line = static_cast<std::size_t>(choice.line - 1);
        mine.lineDeals[line] += deal.weight;
        // The best hold's expected payout is never below the played one's, so this unsigned
        // difference cannot wrap. It is zero when the chart plays another hold of equal value.
        mine.lineLoss[line] += bestPart - chartPart;
    }
    impl_->done += last - first;
}

// Adds up the tasks' sums without a lock, so take it after the Count calls have returned.
PokerChartResult PokerChartCount::Result() const {
    if (std::find(impl_->counted.begin(), impl_->counted.end(), 0) != impl_->counted.end())
        throw std::logic_error("the chart's count is not done yet");
    const std::size_t lines = impl_->chart.size();
    PokerChartResult result;
    result.deals = Choose(impl_->table.Deck().Size(), 5);
    result.classes = impl_->classes.size();
    result.lineDeals.assign(lines, 0);
    std::vector<UInt128> lineLoss(lines, 0);
    UInt128 chartSum = 0;
    UInt128 bestSum = 0;
    for (const ChartSums& mine : impl_->sums) {
        chartSum += mine.chart;
        bestSum += mine.best;
        for (std::size_t line = 0; line < lines; ++line) {
            result.lineDeals[line] += mine.lineDeals[line];
            lineLoss[line] += mine.lineLoss[line];
        }
    }
    // The class weights add up to the number of deals, so dividing by common times deals gives the
    // average per deal. Line losses use this same denominator and not the line's own deals; each
    // class falls to exactly one line, so they add up to the total loss.
    const UInt128 denominator = impl_->common * result.deals;
    result.chartReturn = {chartSum, denominator};
    result.bestReturn = {bestSum, denominator};
    result.loss = {bestSum - chartSum, denominator};
    for (const UInt128 loss : lineLoss) result.lineLoss.emplace_back(loss, denominator);
    return result;
}

PokerChartResult PlayPokerChart(const PokerDrawTable& table, PokerChart chart, int threads) {
    PokerChartCount count(table, chart);
    ParallelFor(count.Tasks(), [&](std::size_t task) { count.Count(task); }, {.threads = threads});
    return count.Result();
}

// Needs no draw table, as only the chart's choice is wanted and no payout is counted. Each task
// fills its own stretch of the presized vector, so the result keeps the order of the classes
// however the threads run.
std::vector<PokerChartDeal> PokerChartDeals(const PokerDeck& deck, PokerChart chart, int threads) {
    const std::vector<PokerSuitClass> classes = PokerSuitClasses(deck);
    std::vector<PokerChartDeal> deals(classes.size());
    const std::size_t tasks = (classes.size() + kClassesPerTask - 1) / kClassesPerTask;
    ParallelFor(tasks, [&](std::size_t task) {
        const std::size_t first = task * kClassesPerTask;
        const std::size_t last = std::min(classes.size(), first + kClassesPerTask);
        for (std::size_t i = first; i < last; ++i) {
            PokerChartDeal& deal = deals[i];
            deal.cards = HandAt(deck, classes[i].positions);
            deal.weight = classes[i].weight;
            deal.choice = ApplyPokerChart(chart, deal.cards);
        }
    }, {.threads = threads});
    return deals;
}

namespace {

using enum PokerPatternKind;
// Derived by chart/poker_chart.cpp (30 lines; over every deal 0.0000385 below best
// play, the limit being 0.0002). Lines that say no more than they need: a
// wider pattern in any place would cost.
// the names the derivation writes ranks by, whichever a chart uses
[[maybe_unused]] constexpr std::uint16_t kT = RankBit(kRankTen), kJ = RankBit(kRankJack), kQ = RankBit(11),
                                         kK = RankBit(12), kA = RankBit(kRankAce);
// The order carries the strategy, since a hand often fits several lines. Four to a royal stands
// above the made flush, so ace, king, queen, jack and four of one suit gives up the four. Later
// lines can be loose because earlier ones have taken the better cases: the last three-card
// straight flush line sets neither ways nor high. The closing line fits every hand.
constexpr PokerPattern kChart[] = {
{.kind = kRoyalFlush},  // Флеш-рояль
    {.kind = kStraightFlush},  // Стрит-флеш
    {.kind = kFourOfAKind},  // Каре
    {.kind = kFullHouse},  // Фулл-хаус
    {.kind = kThreeOfAKind},  // Тройка
    {.kind = kTwoPair},  // Две пары
    {.kind = kToRoyal, .cards = 4},  // 4 к флеш-роялю
    {.kind = kStraight},  // Стрит
    {.kind = kFlush},  // Флеш
    {.kind = kToStraightFlush, .cards = 4},  // 4 к стрит-флешу
    {.kind = kHighPair},  // Старшая пара (валеты и выше)
    {.kind = kToFlush, .cards = 4},  // 4 к флешу
    {.kind = kToRoyal, .cards = 3},  // 3 к флеш-роялю
    {.kind = kToStraight, .cards = 4, .ways = 2, .high = 3},  // 4 к стриту, открытый, 3 старшие
    {.kind = kToStraight, .cards = 4, .ways = 2, .high = 2},  // 4 к стриту, открытый, 2 старшие
    {.kind = kLowPair},  // Младшая пара (двойки – десятки)
    {.kind = kToStraight, .cards = 4, .ways = 2},  // 4 к стриту, открытый
    {.kind = kToStraightFlush, .cards = 3, .high = 2},  // 3 к стрит-флешу, 2 старшие
    {.kind = kToStraightFlush, .cards = 3, .ways = 3},  // 3 к стрит-флешу, 3 варианта
    {.kind = kToStraight, .cards = 4, .high = 4},  // 4 к стриту, 4 старшие
    {.kind = kHighCards, .cards = 2, .suits = PokerSuits::kOne},  // 2 старшие карты одной масти
    {.kind = kToStraightFlush, .cards = 3, .ways = 2},  // 3 к стрит-флешу, 2 варианта
    {.kind = kToStraight, .cards = 4, .high = 3},  // 4 к стриту, 3 старшие
    {.kind = kToStraight, .cards = 3, .ways = 2, .high = 3},  // 3 к стриту, 2 варианта, 3 старшие
    {.kind = kHighCards, .cards = 2, .ranks = kQ | kJ},  // Дама и валет
    {.kind = kToStraightFlush, .cards = 3, .high = 1},  // 3 к стрит-флешу, 1 старшая
    {.kind = kHighCards, .cards = 2},  // 2 старшие карты
    {.kind = kHighCards, .cards = 1},  // Одна старшая карта
    {.kind = kToStraightFlush, .cards = 3},  // 3 к стрит-флешу
    {.kind = kDiscardAll},  // Сбросить все
};

}  // namespace

PokerChart PokerStrategyChart() { return kChart; }

}  // namespace zolvena::odds
