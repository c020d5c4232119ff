/*
 * Checks pattern matching, the Russian line names and the strategy chart built from those
 * patterns. Tables first pin which boxes a pattern holds, how it is named and which line plays a
 * plain hand. The later tests then value the chart over whole decks: the engine's count, built on
 * the draw table, must agree with sums made here from rank-by-rank counts and from single deals.
 * Those sums are kept as integers over a common denominator, so returns are compared exactly, with
 * no rounding tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "card_text.h"
#include "odds/poker_game.h"
#include "odds/poker_holds.h"
#include "odds/poker_strategy.h"
#include "poker_chart_figures.h"
#include "ratio.h"

namespace zolvena::odds {
namespace {

using zolvena::testing::Cards;
using zolvena::testing::kChartReturn;
using zolvena::testing::Ratio;
using zolvena::testing::SameValue;
using zolvena::testing::Text;
using zolvena::testing::U128;
using enum PokerPatternKind;

// One bit for each rank, joined with | to form the ranks of a pattern. Rank numbers are not pip
// values: the queen is 11 and the king 12, so a ten must be written kRankTen and not 10.
constexpr std::uint16_t kT = RankBit(kRankTen), kJ = RankBit(kRankJack), kQ = RankBit(11), kK = RankBit(12),
                        kA = RankBit(kRankAce);
// The pattern does not fit the hand. This is not the same as 0b00000, which is a hold that fits
// and keeps no card, as discarding all does.
constexpr std::optional<std::uint8_t> kNone = std::nullopt;

// One hand against one pattern. The hold follows the order of the text: in "Jc 4d Jh 5s 8c" the
// jacks lie in boxes 1 and 3, so the hold is 0b00101.
struct MatchCase {
    // Also becomes the test's name, so two rows must not have texts that turn equal once their
    // punctuation is replaced.
    const char* what;
    const char* cards;
    // Rows set just the properties they are about and leave the others at their defaults.
    // Designated initializers must follow the order in which PokerPattern declares its fields.
    PokerPattern pattern;
    std::optional<std::uint8_t> hold;  // bit i: box i + 1
};

// Several rows lay one hand against different patterns, since a full house also contains three of
// a kind and two pair. For ways, count the five-rank runs that include the cards: 5 6 7 lies in
// 3-7, 4-8 and 5-9, so three. 2 3 4 5 lies in 2-6 alone, because ace to five is no straight here.
// A penalty card is a discard of the held suit, like the 4d beside Qd Kd Ad.
const MatchCase kMatches[] = {
    // made hands hold what pays
    {"royal flush", "Ts Js Qs Ks As", {.kind = kRoyalFlush}, 0b11111},
    {"straight flush is no royal", "9s Ts Js Qs Ks", {.kind = kRoyalFlush}, kNone},
    {"straight flush", "9s Ts Js Qs Ks", {.kind = kStraightFlush}, 0b11111},
    {"four of a kind drops its kicker", "9c 9d 2c 9h 9s", {.kind = kFourOfAKind}, 0b11011},
    {"full house", "Kc 3d Kh 3s Kd", {.kind = kFullHouse}, 0b11111},
    {"the three of a full house", "Kc 3d Kh 3s Kd", {.kind = kThreeOfAKind}, 0b10101},
    {"the two pairs of a full house, leftmost boxes", "Kc 3d Kh 3s Kd", {.kind = kTwoPair}, 0b01111},
    {"flush", "2h 5h 9h Jh Kh", {.kind = kFlush}, 0b11111},
    {"straight two to six", "2c 3d 4h 5s 6c", {.kind = kStraight}, 0b11111},
    {"ace to five is no straight", "Ac 2d 3h 4s 5c", {.kind = kStraight}, kNone},
    {"ten to ace is a straight", "Ac Kd Qh Js Tc", {.kind = kStraight}, 0b11111},
    {"two pair", "Ac Ad 7h 7s 2c", {.kind = kTwoPair}, 0b01111},
    {"high pair of jacks", "Jc 4d Jh 5s 8c", {.kind = kHighPair}, 0b00101},
    {"tens are no high pair", "Tc Td 2h 5s 8c", {.kind = kHighPair}, kNone},
    {"low pair of tens", "Tc Td 2h 5s 8c", {.kind = kLowPair}, 0b00011},
    // draws to a royal flush
    {"four to a royal inside", "Ts Js Qs As 5d", {.kind = kToRoyal, .cards = 4}, 0b01111},
    {"four to a royal in a made flush", "Ts Js Qs Ks 3s", {.kind = kToRoyal, .cards = 4}, 0b01111},
    {"three to a royal by its ranks", "Qd 4c Kd 8h Ad", {.kind = kToRoyal, .cards = 3, .ranks = kA | kK | kQ}, 0b10101},
    {"other ranks are another line", "Qd 4c Kd 8h Ad", {.kind = kToRoyal, .cards = 3, .ranks = kK | kQ | kJ}, kNone},
    {"ten and jack of a suit", "Th Jh 4c 8d 2s", {.kind = kToRoyal, .cards = 2, .ranks = kJ | kT}, 0b00011},
    {"three to a royal with a penalty card", "Qd Kd Ad 4d 8h",
     {.kind = kToRoyal, .cards = 3, .penalty = PokerPenalty::kSome}, 0b00111},
    {"three to a royal with no penalty card", "Qd Kd Ad 4d 8h",
     {.kind = kToRoyal, .cards = 3, .penalty = PokerPenalty::kNone}, kNone},
    // draws to a straight flush: ways are the straights that hold the cards
    {"four to an open straight flush", "5h 6h 7h 8h Kc", {.kind = kToStraightFlush, .cards = 4, .ways = 2}, 0b01111},
    {"four to an inside straight flush", "5h 6h 8h 9h 2c", {.kind = kToStraightFlush, .cards = 4, .ways = 1}, 0b01111},
    {"two to five of a suit is closed", "2h 3h 4h 5h Kc", {.kind = kToStraightFlush, .cards = 4, .ways = 1}, 0b01111},
    {"ace to four of a suit is no straight flush draw", "Ah 2h 3h 4h Kc", {.kind = kToStraightFlush, .cards = 4}, kNone},
    {"ace to four of a suit is four to a flush", "Ah 2h 3h 4h Kc", {.kind = kToFlush, .cards = 4, .high = 1}, 0b01111},
    {"ten to king of a suit is a royal draw only", "Ts Js Qs Ks 3s", {.kind = kToStraightFlush, .cards = 4}, kNone},
    {"three in a row has three ways", "5h 6h 7h Kc 2d", {.kind = kToStraightFlush, .cards = 3, .ways = 3, .high = 0}, 0b00111},
    {"two three four has one way", "2h 3h 4h Kc 8d", {.kind = kToStraightFlush, .cards = 3, .ways = 1}, 0b00111},
    {"nine jack queen has two ways and two high", "9h Jh Qh 3c 5d",
     {.kind = kToStraightFlush, .cards = 3, .ways = 2, .high = 2}, 0b00111},
    {"three spread over five ranks has one way", "5h 7h 9h Kc 2d", {.kind = kToStraightFlush, .cards = 3, .ways = 1}, 0b00111},
    {"three spread over six ranks is no draw", "4h 7h 9h Kc 2d", {.kind = kToStraightFlush, .cards = 3}, kNone},
    // draws to a straight
    {"open straight draw", "5c 6d 7h 8s Kd", {.kind = kToStraight, .cards = 4, .ways = 2, .high = 0}, 0b01111},
    {"inside straight draw", "5c 6d 8h 9s Kd", {.kind = kToStraight, .cards = 4, .ways = 1}, 0b01111},
    {"two to five only a six completes", "2c 3d 4h 5s Kd", {.kind = kToStraight, .cards = 4, .ways = 2}, kNone},
    {"two to five is closed", "2c 3d 4h 5s Kd", {.kind = kToStraight, .cards = 4, .ways = 1}, 0b01111},
    {"ace to four is no straight draw", "Ac 2d 3h 4s Kc", {.kind = kToStraight, .cards = 4}, kNone},
    {"jack to ace is closed with four high", "Jc Qd Kh As 3c", {.kind = kToStraight, .cards = 4, .ways = 1, .high = 4}, 0b01111},
    {"of two closed draws the lower", "2c 3d 4h 5s 7d", {.kind = kToStraight, .cards = 4, .ways = 1}, 0b01111},
    {"king queen jack has two ways", "Kc Qd Jh 5s 2c", {.kind = kToStraight, .cards = 3, .ways = 2, .high = 3}, 0b00111},
    // high cards
    {"king queen jack of mixed suits", "Kc Qd Jh 5s 2c",
     {.kind = kHighCards, .cards = 3, .ranks = kK | kQ | kJ, .suits = PokerSuits::kMixed}, 0b00111},
    {"one suit is not mixed", "Kc Qc 5h 8s 2d", {.kind = kHighCards, .cards = 2, .suits = PokerSuits::kMixed}, kNone},
    {"two high of one suit with a penalty card", "Jh Qh 2h 7c 8d",
     {.kind = kHighCards, .cards = 2, .suits = PokerSuits::kOne, .penalty = PokerPenalty::kSome}, 0b00011},
    {"two high of one suit, no penalty card there", "Jh Qh 2h 7c 8d",
     {.kind = kHighCards, .cards = 2, .suits = PokerSuits::kOne, .penalty = PokerPenalty::kNone}, kNone},
    {"of two high cards the lower", "Qd Jc 7h 8s 2c", {.kind = kHighCards, .cards = 1}, 0b00010},
    {"of three unsuited high cards the two lower", "Ac Qd Jh 5s 2c", {.kind = kHighCards, .cards = 2}, 0b00110},
    {"a ten is no high card", "Tc 4d 7h 8s 2c", {.kind = kHighCards, .cards = 1}, kNone},
    {"a queen by name", "Tc Qd 7h 8s 2c", {.kind = kHighCards, .cards = 1, .ranks = kQ}, 0b00010},
    {"discard all fits any hand", "Ts Js Qs Ks As", {.kind = kDiscardAll}, 0b00000},
};

// GoogleTest finds this by argument-dependent lookup when it prints a failing parameter, so it has
// to stay in the namespace of MatchCase.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << c.what; }

class PokerPatternMatch : public ::testing::TestWithParam<MatchCase> {};

// Asks the matcher in both ways: Match gives the single hold to play, Holds the list of
// candidates, and the list must start with the hold that Match picks or be empty when nothing
// fits.
TEST_P(PokerPatternMatch, GivesTheHoldOfThePattern) {
    const auto hand = Cards<5>(GetParam().cards);
    const PokerPatternMatcher matcher(hand);
    EXPECT_EQ(matcher.Match(GetParam().pattern), GetParam().hold);
    const std::vector<std::uint8_t> holds = matcher.Holds(GetParam().pattern);
    // Tests whether a hold is expected at all, not its value, so the discard-all row with its
    // 0b00000 takes this branch too.
    if (GetParam().hold) {
        // Must be an ASSERT: it leaves the test before front() is called on an empty vector.
        ASSERT_FALSE(holds.empty());
        EXPECT_EQ(holds.front(), *GetParam().hold);
    } else {
        EXPECT_TRUE(holds.empty());
    }
}

// GoogleTest accepts letters, digits and underscores in these names, so each other character
// becomes an underscore. The cast to unsigned char is needed because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Hands, PokerPatternMatch, ::testing::ValuesIn(kMatches), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// The codes are rank times ten plus suit: 11 to 14 are one rank in four suits. The fifth card then
// repeats the first, has a suit 5, or is 0, which has neither rank nor suit.
TEST(PokerPatternMatch, RefusesAHandThatIsNoHand) {
    EXPECT_THROW(PokerPatternMatcher({11, 12, 13, 14, 11}), std::invalid_argument);
    EXPECT_THROW(PokerPatternMatcher({11, 12, 13, 14, 15}), std::invalid_argument);
    EXPECT_THROW(ApplyPokerChart(PokerStrategyChart(), {11, 12, 13, 14, 0}), std::invalid_argument);
    // A valid hand that no line fits is refused as well, so a chart needs a last line that fits
    // whatever is left.
    const PokerPattern royalOnly[] = {{.kind = kRoyalFlush}};
    EXPECT_THROW(ApplyPokerChart(royalOnly, Cards<5>("2c 7d 9h 4s 3c")), std::invalid_argument);
}

struct NameCase {
    PokerPattern pattern;
    const char* name;
};

// A property left unset adds nothing to the name, while a zero is spoken: a straight draw with
// high = 0 says "без старших", but the flush draw without high says nothing of high cards. Ways
// are read as open or closed for four to a straight and as a number for three to a straight flush.
// Two cards to a royal are named by their ranks and "одной масти".
const NameCase kNames[] = {
    {{.kind = kFourOfAKind}, "Каре"},
    {{.kind = kHighPair}, "Старшая пара (валеты и выше)"},
    {{.kind = kToRoyal, .cards = 4}, "4 к флеш-роялю"},
    {{.kind = kToRoyal, .cards = 3, .ranks = kK | kQ | kT}, "3 к флеш-роялю (король, дама и десятка)"},
    {{.kind = kToRoyal, .cards = 2, .ranks = kQ | kJ}, "Дама и валет одной масти"},
    {{.kind = kToStraightFlush, .cards = 3, .ways = 2, .high = 1}, "3 к стрит-флешу, 2 варианта, 1 старшая"},
    {{.kind = kToStraightFlush, .cards = 3, .high = 2, .penalty = PokerPenalty::kNone},
     "3 к стрит-флешу, 2 старшие, без карты той же масти в сбросе"},
    {{.kind = kToStraight, .cards = 4, .ways = 2, .high = 0}, "4 к стриту, открытый, без старших"},
    {{.kind = kToStraight, .cards = 4, .ways = 1, .high = 4}, "4 к стриту, закрытый, 4 старшие"},
    {{.kind = kToFlush, .cards = 4}, "4 к флешу"},
    {{.kind = kHighCards, .cards = 2, .ranks = kQ | kJ, .suits = PokerSuits::kMixed}, "Дама и валет разных мастей"},
    {{.kind = kHighCards, .cards = 1, .ranks = kA}, "Одна старшая: туз"},
    {{.kind = kHighCards, .cards = 1}, "Одна старшая карта"},
    {{.kind = kDiscardAll}, "Сбросить все"},
};

TEST(PokerPatternName, SaysThePatternInRussian) {
    for (const NameCase& c : kNames) EXPECT_EQ(PokerPatternName(c.pattern), c.name);
}

// Uniqueness is tested on the names and not on the patterns, because two different patterns that
// read the same could not be told apart by someone using the chart.
TEST(PokerStrategyChart, IsShortEndsByDiscardingAllAndNamesEachLineOnce) {
    const PokerChart chart = PokerStrategyChart();
    EXPECT_LE(chart.size(), 40u);
    ASSERT_FALSE(chart.empty());
    EXPECT_EQ(chart.back(), PokerPattern{.kind = kDiscardAll});
    std::set<std::string> names;
    for (const PokerPattern& line : chart) EXPECT_TRUE(names.insert(PokerPatternName(line)).second) << PokerPatternName(line);
}

struct ChartCase {
    const char* cards;
    const char* line;  // the name of the line that applies
    // Bit i stands for box i + 1, as in MatchCase.
    std::uint8_t hold;
};

// Hands whose line a player can tell at a glance.
const ChartCase kChartHands[] = {
    {"Ts Js Qs Ks As", "Флеш-рояль", 0b11111},
    {"Ts Js Qs Ks 3s", "4 к флеш-роялю", 0b01111},
    {"Jc 4d Jh 5s 8c", "Старшая пара (валеты и выше)", 0b00101},
    {"9c 9d 2c 9h 9s", "Каре", 0b11011},
    {"Ac 2d 3h 4s 5c", "Одна старшая карта", 0b00001},
    {"2c 7d 9h 4s 3h", "Сбросить все", 0b00000},
};

// Lines are found by their Russian names and not by number, so lines may be moved in the chart as
// long as these hands still reach the same one.
TEST(PokerStrategyChart, PlaysPlainHandsAsAPlayerWould) {
    const PokerChart chart = PokerStrategyChart();
    for (const ChartCase& c : kChartHands) {
        const PokerChartChoice choice = ApplyPokerChart(chart, Cards<5>(c.cards));
        // Lines are numbered from 1. Both bounds are asserted before the index below, where a line
        // of 0 would wrap to a huge size_t.
        ASSERT_GE(choice.line, 1) << c.cards;
        ASSERT_LE(choice.line, static_cast<int>(chart.size()));
        EXPECT_EQ(PokerPatternName(chart[static_cast<std::size_t>(choice.line - 1)]), c.line) << c.cards;
        EXPECT_EQ(choice.boxes, c.hold) << c.cards;
    }
}

// Turns an engine fraction into the tests' own Ratio, so the sums are checked with arithmetic
// other than the engine's.
Ratio Of(const PokerFraction& f) { return {f.Numerator(), f.Denominator()}; }

// The engine's own sums over every class, from the draw table.
TEST(PokerStrategyChart, ReturnOverEveryClassIsTheChartsAndWithinTheGoal) {
    // hardware_concurrency may return 0 when the number is not known, so at least one thread is
    // asked for.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const PokerChartResult result = PlayPokerChart(PokerDrawTable::FullDeck(), PokerStrategyChart(), threads);
    // The number of five-card hands from 52 cards, Choose(52, 5). The classes counted next are
    // those hands with the ones that differ by a renaming of suits taken as one.
    EXPECT_EQ(result.deals, 2598960u);
    EXPECT_EQ(result.classes, 134459u);
    // The return of best play, about 0.9344 for each unit staked. The texts match only if
    // numerator and denominator are the same, not merely the value.
    EXPECT_EQ(FractionText(result.bestReturn), "258697693693/276850423850");
    EXPECT_EQ(FractionText(result.chartReturn), kChartReturn);
    EXPECT_TRUE(SameValue(zolvena::testing::Plus(Of(result.chartReturn), Of(result.loss)), Of(result.bestReturn)));
    // at most 0.0002 below best play
    EXPECT_LE(result.loss.Numerator() * 5000, result.loss.Denominator()) << FractionText(result.loss);
    // Starts as 0/1, a proper zero that the line losses can be added to.
    Ratio lines{0, 1};
    std::uint64_t deals = 0;
    ASSERT_EQ(result.lineLoss.size(), PokerStrategyChart().size());
    for (std::size_t i = 0; i < result.lineLoss.size(); ++i) {
        lines = zolvena::testing::Plus(lines, Of(result.lineLoss[i]));
        deals += result.lineDeals[i];
        // A line that no deal reaches could be taken out without changing the return, so it would
        // only make the chart longer.
        EXPECT_GT(result.lineDeals[i], 0u) << "line " << i + 1 << " applies to no deal";
    }
    // Each deal is credited to one line, the one that plays it, so the shares must add up to the
    // whole deck without gaps or overlaps.
    EXPECT_EQ(deals, 2598960u);
    EXPECT_TRUE(SameValue(lines, Of(result.loss))) << Text(lines);
}

// In pieces, in any order, the chart's count adds up to every deal of a
// small deck played by it one by one, each valued rank by rank.
TEST(PokerStrategyChart, CountedInPiecesInAnyOrderItIsEveryDealPlayedOneByOne) {
    // Twenty cards, ten to ace in four suits, give Choose(20, 5) = 15504 deals, few enough to play
    // one by one.
    std::vector<TCardCode> cards;
    for (const char rank : std::string_view("TJQKA"))
        for (const char suit : std::string_view("cdhs")) cards.push_back(zolvena::testing::Card(rank, suit));
    const PokerDeck deck(cards);
    const PokerDrawTable table(deck, 1);
    const PokerChart chart = PokerStrategyChart();

    const int n = deck.Size();
    const int unseen = n - 5;
    U128 common = 1;
    // Drawing k cards can be done in Choose(unseen, k) ways, so this multiple turns each hold's
    // payout into a whole number. With 15 unseen cards it is 15015: a hold that draws two has 105
    // draws, and its payout is scaled by 143.
    for (int k = 0; k <= 5; ++k) common = Lcm(common, Choose(unseen, k));
    U128 chartSum = 0;
    U128 bestSum = 0;
    std::uint64_t deals = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        const std::array<int, 5> positions{a, b, c, d, e};
                        std::array<TCardCode, 5> hand{};
                        for (std::size_t box = 0; box < 5; ++box) hand[box] = deck.Card(positions[box]);
                        const std::array<PokerHold, 32> holds = CountPokerHoldsByRanks(deck, positions);
                        // These holds stand in the order of their box numbers, so the chart's
                        // boxes serve as the index. The holds of AnalysePokerHolds are sorted best
                        // first and cannot be indexed this way.
                        const PokerHold& played = holds[ApplyPokerChart(chart, hand).boxes];
                        U128 best = 0;
                        for (const PokerHold& hold : holds) best = std::max(best, hold.payout * (common / hold.draws));
                        chartSum += played.payout * (common / played.draws);
                        bestSum += best;
                        ++deals;
                    }

    PokerChartCount count(table, chart);
    // With a single task the loop below would count nothing, and the order of the pieces would not
    // be tried.
    ASSERT_GT(count.Tasks(), 1u);
    EXPECT_LT(count.Classes(), deals);
    // Runs from the last task down to 1 and leaves out 0: with five tasks it counts 4, 3, 2, 1.
    // The missing task is what makes Result throw on the next line.
    for (std::size_t task = count.Tasks(); task-- > 1;) count.Count(task);
    EXPECT_THROW((void)count.Result(), std::logic_error);
    EXPECT_LT(count.ClassesDone(), count.Classes());
    count.Count(0);
    // A task counted again would add its deals twice, so it is refused, and the next check shows
    // that ClassesDone did not move past the total.
    EXPECT_THROW(count.Count(0), std::logic_error);
    EXPECT_EQ(count.ClassesDone(), count.Classes());
    const PokerChartResult pieces = count.Result();
    EXPECT_EQ(pieces.deals, deals);
    EXPECT_EQ(pieces.classes, count.Classes());
    // Each deal added its value times common, so dividing by common times the number of deals
    // gives the mean return for a deal.
    EXPECT_EQ(pieces.chartReturn, PokerFraction(chartSum, common * deals)) << FractionText(pieces.chartReturn);
    EXPECT_EQ(pieces.bestReturn, PokerFraction(bestSum, common * deals)) << FractionText(pieces.bestReturn);
    // The unsigned subtraction cannot wrap: for each deal, best is the maximum over the 32 holds,
    // and the played hold is one of them.
    EXPECT_EQ(pieces.loss, PokerFraction(bestSum - chartSum, common * deals));
    std::uint64_t lineDeals = 0;
    for (const std::uint64_t share : pieces.lineDeals) lineDeals += share;
    EXPECT_EQ(lineDeals, deals);
}

// The flag is already set when the constructor runs, so the throw comes from listing the classes,
// before any task is counted. With the flag clear, the same constructor ends with the full list.
TEST(PokerStrategyChart, ACountCancelledWhileListingTheClassesStopsWithoutThem) {
    const std::atomic<bool> cancelled{true};
    EXPECT_THROW(PokerChartCount(PokerDrawTable::FullDeck(), PokerStrategyChart(), &cancelled), Cancelled);
    const std::atomic<bool> going{false};
    EXPECT_EQ(PokerChartCount(PokerDrawTable::FullDeck(), PokerStrategyChart(), &going).Classes(), 134459u);
}

// What one class adds to the totals. Both sums carry the same scale, so they can be added across
// classes and compared directly.
struct ClassPlay {
    U128 chart = 0;  // weight x payout x common / draws
    U128 best = 0;
    bool tieFree = true;  // every hold the line could give by the tie rule is worth the same
};

// Counts each class by the rank walk (no draw table), in box order of its
// deal, with the chart applied the way a player applies it.
ClassPlay PlayClass(const PokerDeck& deck, const PokerSuitClass& c, std::uint64_t common) {
    // The class is played through one representative deal: box b gets the card at the class's
    // position b, and the class's weight later stands for the other deals.
    std::array<TCardCode, 5> hand{};
    for (std::size_t b = 0; b < 5; ++b) hand[b] = deck.Card(c.positions[b]);
    const PokerChart chart = PokerStrategyChart();
    const PokerChartChoice choice = ApplyPokerChart(chart, hand);
    const PokerHoldAnalysis analysis = AnalysePokerHolds(hand);
    // The analysis is sorted best first, so this index finds a hold by its boxes. It points into
    // the local analysis and is valid within this function. The 32 holds have 32 different box
    // numbers, which leaves no entry null.
    std::array<const PokerHold*, 32> byBoxes{};
    for (const PokerHold& hold : analysis.holds) byBoxes[hold.boxes] = &hold;
    // The weight is widened first so that the whole product is formed in 128 bits. The division is
    // exact because common is a multiple of each number of draws.
    auto value = [&](const PokerHold& hold) { return U128{c.weight} * hold.payout * (common / hold.draws); };
    ClassPlay play{value(*byBoxes[choice.boxes]), value(analysis.holds.front()), true};
    // The held ranks without suits or box order, so two holds compare equal when they differ just
    // in which suits they keep.
    auto ranks = [&](std::uint8_t boxes) {
        std::multiset<int> held;
        for (std::size_t b = 0; b < 5; ++b)
            if ((boxes >> b & 1u) != 0) held.insert(CardRank(hand[b]));
        return held;
    };
    const PokerPatternMatcher matcher(hand);
    // Looks at the other holds the same line allows. Those with other ranks are passed over; among
    // equal ranks a different Ev would mean that the tie rule's choice of boxes changes the
    // return.
    for (const std::uint8_t other : matcher.Holds(chart[static_cast<std::size_t>(choice.line - 1)]))
        if (ranks(other) == ranks(choice.boxes) && byBoxes[other]->Ev() != byBoxes[choice.boxes]->Ev())
            play.tieFree = false;
    return play;
}

// Under the sanitizers a part of the classes, spread over all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kClassStep = 53;
#else
// A step of 1 takes in each class, and the exact totals at the end of the next test are compared
// only then.
constexpr std::size_t kClassStep = 1;
#endif

TEST(PokerStrategyChart, EveryClassPlayedAnotherWayGivesTheSameReturnWhateverTheTieRulePicks) {
    const PokerDeck& deck = PokerDeck::Full();
    const std::vector<PokerSuitClass> classes = PokerSuitClasses(deck);
    ASSERT_EQ(classes.size(), 134459u);
    std::uint64_t common = 1;
    // For 47 unseen cards this comes to 7669695. A hold that draws one card has 47 draws and is
    // scaled by 163185; discarding all five has 1533939 draws and is scaled by 5.
    for (int k = 0; k <= 5; ++k) common = static_cast<std::uint64_t>(Lcm(common, Choose(47, k)));
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<ClassPlay> plays(classes.size());
    // Shared by the workers: fetch_add hands each index to one thread, so they write to different
    // elements of plays and need no lock.
    std::atomic<std::size_t> next{0};
    {
        // The inner block matters: jthread joins when the pool is destroyed at its closing brace,
        // so the sums below read plays after the workers have finished.
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                for (std::size_t i = next.fetch_add(kClassStep); i < classes.size(); i = next.fetch_add(kClassStep))
                    plays[i] = PlayClass(deck, classes[i], common);
            });
    }
    U128 chart = 0;
    U128 best = 0;
    // Must use the same step as the workers, since classes they skipped still hold zeros.
    for (std::size_t i = 0; i < classes.size(); i += kClassStep) {
        EXPECT_TRUE(plays[i].tieFree) << "class " << i;
        chart += plays[i].chart;
        best += plays[i].best;
    }
    if (kClassStep == 1) {
        // The class weights add up to the number of deals, so the divisor is common times 2598960,
        // although one deal per class was played.
        const Ratio chartReturn{chart, U128{common} * 2598960u};
        EXPECT_TRUE(SameValue(chartReturn, zolvena::testing::ParseRatio(kChartReturn))) << Text(chartReturn);
        EXPECT_TRUE(SameValue({best, U128{common} * 2598960u}, {258697693693u, 276850423850u}));
    } else {
        // A sample has no known exact return. What can still be said is that the chart falls short
        // of best play somewhere in it.
        EXPECT_LT(chart, best);
    }
}

// A deal laid out in any box order, its suits named any way, is played as
// its class is: the same line, and a hold worth the same.
TEST(PokerStrategyChart, AnyDealOfAClassIsPlayedAsItsClass) {
    const PokerDeck& deck = PokerDeck::Full();
    const std::vector<PokerSuitClass> classes = PokerSuitClasses(deck);
    // Finds a class by the deck positions of its representative. The lookup works on sorted
    // positions, so it relies on the classes storing theirs in ascending order.
    std::map<std::array<int, 5>, std::size_t> classOf;
    for (std::size_t i = 0; i < classes.size(); ++i) classOf.emplace(classes[i].positions, i);
    const PokerChart chart = PokerStrategyChart();
    // The fixed seed repeats the same hands from run to run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(19);
    std::vector<TCardCode> cards(deck.Cards());
    for (int round = 0; round < 300; ++round) {
        std::shuffle(cards.begin(), cards.end(), random);
        const std::array<TCardCode, 5> hand = {cards[0], cards[1], cards[2], cards[3], cards[4]};
        std::optional<std::size_t> found;
        // Tries the suit renamings until the end: one of them must turn the hand into a
        // representative. Hands with symmetric suits can get there by several renamings.
        for (const auto& renaming : deck.SuitRenamings()) {
            std::array<int, 5> image{};
            for (std::size_t b = 0; b < 5; ++b)
                image[b] = deck.Position(MakeCard(CardRank(hand[b]), renaming[static_cast<std::size_t>(CardSuit(hand[b]) - 1)]));
            // Undoes the random box order, which is no part of a class.
            std::sort(image.begin(), image.end());
            if (const auto it = classOf.find(image); it != classOf.end()) found = it->second;
        }
        ASSERT_TRUE(found);
        std::array<TCardCode, 5> rep{};
        for (std::size_t b = 0; b < 5; ++b) rep[b] = deck.Card(classes[*found].positions[b]);
        const PokerChartChoice mine = ApplyPokerChart(chart, hand);
        const PokerChartChoice theirs = ApplyPokerChart(chart, rep);
        EXPECT_EQ(mine.line, theirs.line);
        // Worth is compared and not the boxes, because the same cards lie in different boxes in
        // the two deals and the hold numbers may differ.
        auto ev = [](const std::array<TCardCode, 5>& cards, std::uint8_t boxes) {
            for (const PokerHold& hold : AnalysePokerHolds(cards).holds)
                if (hold.boxes == boxes) return hold.Ev();
            // Reached only if no hold has these boxes, which the 32 holds of an analysis rule out
            // for a choice of five boxes.
            return PokerFraction();
        };
        EXPECT_EQ(ev(hand, mine.boxes), ev(rep, theirs.boxes));
    }
}

}  // namespace
}  // namespace zolvena::odds
