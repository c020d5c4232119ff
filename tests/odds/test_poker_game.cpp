/*
 * Checks the poker game solver against answers reached by other routes. On small decks PlaySlowly
 * works through deals, holds and draws as bit masks, and its totals are compared as exact ratios
 * with what PlayWholePokerGame finds from a PokerDrawTable. Other tests vary the thread count, the
 * order of the pieces or the cancel flag and expect an unchanged result, or match the suit classes
 * with a plain listing of deals. The full deck is played once, and the fixture's tests share that
 * result and hold it to sums and combinatorics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brute_force.h"
#include "card_text.h"
#include "ratio.h"
#include "odds/poker_game.h"

namespace zolvena::odds {
namespace {

using zolvena::testing::NameIndex;
using zolvena::testing::RulesMultiplier;
using zolvena::testing::Plus;
using zolvena::testing::Ratio;
using zolvena::testing::Text;
using zolvena::testing::U128;

Ratio Of(const PokerFraction& f) { return {f.Numerator(), f.Denominator()}; }
// Compares by value through SameValue, since the expected ratios are built over whatever
// denominator the count used, such as {paid, 2598960}.
bool Same(const PokerFraction& got, const Ratio& want) { return zolvena::testing::SameValue(Of(got), want); }

// Needs k <= n, or n - k wraps. After step i, r is the binomial of n - k + i over i, so
// multiplying before dividing keeps each division exact. For 13 over 5, r runs 9, 45, 165, 495,
// 1287.
std::uint64_t Binomial(std::uint64_t n, std::uint64_t k) {
    std::uint64_t r = 1;
    for (std::uint64_t i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// The whole game on a small deck counted the slow way: every deal, every
// hold, every draw, with no suit classes and no inclusion and exclusion.
struct SlowGame {
    std::uint64_t deals = 0;
    std::uint64_t classes = 0;
    Ratio best;
    std::array<Ratio, 10> bestFinals{};
    Ratio stand;
    std::array<Ratio, 10> standFinals{};
};

// The deck must hold distinct cards, at least ten so that a full discard can be redrawn, and few
// enough that a table of 2^n masks is affordable. Bit p of a mask stands for deck[p].
SlowGame PlaySlowly(const std::vector<TCardCode>& deck) {
    const int n = static_cast<int>(deck.size());
    const int unseen = n - 5;
    // the name of every five cards of the deck, by the mask of their places
    std::vector<std::uint8_t> named(std::size_t{1} << n, 0xFF);
    std::vector<std::uint32_t> fives;
    for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
        if (std::popcount(mask) != 5) continue;
        std::array<TCardCode, 5> hand{};
        std::size_t i = 0;
        for (int p = 0; p < n; ++p)
            if ((mask >> p & 1u) != 0) hand[i++] = deck[static_cast<std::size_t>(p)];
        named[mask] = static_cast<std::uint8_t>(NameIndex(EvaluatePokerHand(hand)));
        fives.push_back(mask);
    }
    // The least common multiple of the draw counts lets holds with different numbers of draws be
    // summed in integers. With 18 cards, 13 are unseen, the counts are 1, 13, 78, 286, 715 and
    // 1287, and common is 12870; a hold with 286 draws is then weighted by 45.
    std::uint64_t common = 1;
    for (int k = 0; k <= 5; ++k) common = std::lcm(common, Binomial(static_cast<std::uint64_t>(unseen), static_cast<std::uint64_t>(k)));

    // suit classes: the least of the sorted codes over the renamings that keep the deck
    std::vector<std::array<int, 4>> renamings;
    // Entry s - 1 is the new suit of suit s. Starting from sorted order makes next_permutation
    // visit all 24 renamings, the identity first.
    std::array<int, 4> renaming = {1, 2, 3, 4};
    do {
        bool keeps = true;
        // A renaming stays only if the image of each card is in the deck. For three full suits
        // that leaves 6 of the 24, because the absent suit has to map to itself.
        for (const TCardCode code : deck)
            keeps = keeps && std::count(deck.begin(), deck.end(), MakeCard(CardRank(code), renaming[static_cast<std::size_t>(CardSuit(code) - 1)])) == 1;
        if (keeps) renamings.push_back(renaming);
    } while (std::next_permutation(renaming.begin(), renaming.end()));
    std::set<std::array<TCardCode, 5>> classes;
    std::array<std::uint64_t, 10> pay{};
    for (std::size_t c = 0; c < 10; ++c) pay[c] = static_cast<std::uint64_t>(RulesMultiplier(kCombinationNames[c]));

    U128 best = 0;
    std::array<U128, 10> bestFinals{};
    std::uint64_t stand = 0;
    std::array<std::uint64_t, 10> standFinals{};
    for (const std::uint32_t deal : fives) {
        const std::uint32_t rest = ((1u << n) - 1) ^ deal;
        std::array<std::vector<std::uint32_t>, 6> draws;  // by size
        // Walks the subsets of rest downwards: for 1010 it gives 1010, 1000, 0010, 0000. The exit
        // test sits after the work so that the empty draw is included, and before the step, which
        // would wrap from 0 back to rest.
        for (std::uint32_t sub = rest;; sub = (sub - 1) & rest) {
            if (std::popcount(sub) <= 5) draws[static_cast<std::size_t>(std::popcount(sub))].push_back(sub);
            if (sub == 0) break;
        }
        // The tallies of one choice of kept cards: how many draws complete it, what they pay in
        // total, and how often each combination results.
        struct Hold {
            std::uint32_t held;
            std::uint64_t draws = 0, payout = 0;
            std::array<std::uint64_t, 10> finals{};
        };
        std::vector<Hold> holds;
        // The same subset walk over the five dealt cards gives 32 holds, beginning with all five
        // kept, whose one draw is the empty mask.
        for (std::uint32_t held = deal;; held = (held - 1) & deal) {
            // plain pointers: quick in an unoptimised build too
            Hold hold{held};
            const auto& ways = draws[static_cast<std::size_t>(5 - std::popcount(held))];
            const std::uint32_t* draw = ways.data();
            const std::uint8_t* names = named.data();
            std::uint64_t finals[10] = {};
            // The draw comes from outside the deal and has 5 minus the held count cards, so the
            // union has exactly five bits and the lookup never meets the 0xFF filler.
            for (std::size_t i = 0; i < ways.size(); ++i) ++finals[names[held | draw[i]]];
            for (std::size_t c = 0; c < 10; ++c) {
                hold.finals[c] = finals[c];
                hold.draws += finals[c];
                hold.payout += finals[c] * pay[c];
            }
            holds.push_back(hold);
            if (held == 0) break;
        }
        // the best: highest expectation; then more cards, then the higher
        // combinations more often, then the leftmost card (the lowest place)
        const Hold* top = &holds[0];
        for (const Hold& h : holds) {
            // Compares payout / draws by cross multiplication, with no rounding to blur a tie. A
            // payout of 20 over 13 draws beats 1 over 1, as 20 * 1 > 1 * 13.
            const U128 l = static_cast<U128>(h.payout) * top->draws, r = static_cast<U128>(top->payout) * h.draws;
            bool better = l > r;
            if (l == r) {
                const int hc = std::popcount(h.held), tc = std::popcount(top->held);
                if (hc != tc) better = hc > tc;
                else if (h.finals != top->finals) {
                    // Raw counts can be compared here because holds of equal size have equally
                    // many draws. The loop runs from index 9 down to 0, and the first difference
                    // decides.
                    for (std::size_t c = 10; c-- > 0;)
                        if (h.finals[c] != top->finals[c]) {
                            better = h.finals[c] > top->finals[c];
                            break;
                        }
                } else {
                    // The lowest differing bit is the leftmost place where the holds disagree, and
                    // the hold that has it wins: 1001 beats 0110 on bit 0. The totals do not
                    // depend on this last rule, since both holds have the same finals. When
                    // holds[0] meets itself, differ is 0 and it stays.
                    const std::uint32_t differ = h.held ^ top->held;
                    better = differ != 0 && (h.held & (differ & (0u - differ))) != 0;
                }
            }
            if (better) top = &h;
        }
        // The division is exact by the choice of common, so a deal adds its expectation in units
        // of 1 / common; dividing by the number of deals waits for the denominator below.
        best += static_cast<U128>(top->payout) * (common / top->draws);
        for (std::size_t c = 0; c < 10; ++c) bestFinals[c] += static_cast<U128>(top->finals[c]) * (common / top->draws);
        const std::uint8_t dealt = named[deal];
        // Standing has a single outcome per deal, so these sums need no weight and are later
        // divided by the deals alone.
        stand += pay[dealt];
        ++standFinals[dealt];

        std::array<TCardCode, 5> least{};
        least.fill(0xFF);
        // The renamings that keep the deck form a group, so two deals have the same least image
        // exactly when one is a renaming of the other. The set therefore ends with one entry per
        // class.
        for (const auto& r : renamings) {
            std::array<TCardCode, 5> image{};
            std::size_t i = 0;
            for (int p = 0; p < n; ++p)
                if ((deal >> p & 1u) != 0) {
                    const TCardCode code = deck[static_cast<std::size_t>(p)];
                    image[i++] = MakeCard(CardRank(code), r[static_cast<std::size_t>(CardSuit(code) - 1)]);
                }
            // Renaming can upset the order of the codes; unsorted, the same five cards could
            // appear as different arrays and split a class.
            std::sort(image.begin(), image.end());
            least = std::min(least, image);
        }
        classes.insert(least);
    }
    SlowGame game;
    game.deals = fives.size();
    game.classes = classes.size();
    const U128 denominator = static_cast<U128>(common) * game.deals;
    game.best = {best, denominator};
    game.stand = {stand, game.deals};
    for (std::size_t c = 0; c < 10; ++c) {
        game.bestFinals[c] = {bestFinals[c], denominator};
        game.standFinals[c] = {standFinals[c], game.deals};
    }
    return game;
}

struct DeckCase {
    // Printed on failure and also turned into the test's name, so it must stay distinct from the
    // others once punctuation and spaces become underscores.
    const char* what;
    std::vector<std::pair<const char*, const char*>> groups;  // ranks x suits
    // Used both for building the table and for playing the game.
    int threads;
};

// Each group contributes every rank with every suit. Groups must not overlap, or a card would be
// in the deck twice.
std::vector<TCardCode> DeckOf(const DeckCase& deck) {
    std::vector<TCardCode> cards;
    for (const auto& [ranks, suits] : deck.groups)
        for (const char* r = ranks; *r != '\0'; ++r)
            for (const char* s = suits; *s != '\0'; ++s) cards.push_back(zolvena::testing::Card(*r, *s));
    return cards;
}

// Sizes run from 16 to 19 cards, and cost climbs steeply: 19 cards make 11628 deals, each with
// 16384 subsets of the unseen cards to walk. Weigh that before adding a larger deck.
const DeckCase kDecks[] = {
    // flushes, straights, straight and royal flushes, no four of a kind
    {"nine to ace in three suits", {{"9TJQKA", "cdh"}}, 1},
    // two to six is a straight, ace to five is not
    {"ace and two to six in three suits", {{"A23456", "chs"}}, 3},
    // all four suits: every renaming keeps the deck
    {"jack to ace in four suits", {{"JQKA", "cdhs"}}, 4},
#if !defined(__SANITIZE_ADDRESS__)
    // three tens: only the renamings that keep spades in place
    {"jack to ace in four suits and three tens", {{"JQKA", "cdhs"}, {"T", "cdh"}}, 2},
#endif
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DeckCase.
void PrintTo(const DeckCase& deck, std::ostream* out) { *out << deck.what; }

class PokerGameDecks : public ::testing::TestWithParam<DeckCase> {};

TEST_P(PokerGameDecks, WholeGameEqualsEveryDealPlayedOut) {
    const std::vector<TCardCode> cards = DeckOf(GetParam());
    const SlowGame slow = PlaySlowly(cards);
    std::vector<std::uint64_t> progress;
    const PokerDrawTable table(PokerDeck(cards), GetParam().threads);
    // The callback appends without a lock, so the test relies on progress calls not overlapping,
    // even with several threads.
    const PokerGameResult game = PlayWholePokerGame(table, GetParam().threads, [&](std::uint64_t done, std::uint64_t deals) {
        EXPECT_EQ(deals, slow.deals);
        progress.push_back(done);
    });

    EXPECT_EQ(game.deals, slow.deals);
    EXPECT_EQ(game.classes, slow.classes);
    // Each listed deck has a renaming besides the identity that moves some deal, so classes must
    // be fewer than deals.
    EXPECT_LT(game.classes, game.deals);
    EXPECT_TRUE(Same(game.bestReturn, slow.best))
        << FractionText(game.bestReturn) << " against " << Text(slow.best);
    EXPECT_TRUE(Same(game.standReturn, slow.stand)) << FractionText(game.standReturn);
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_TRUE(Same(game.bestFinals[c], slow.bestFinals[c])) << kCombinationNames[c] << " " << FractionText(game.bestFinals[c]);
        EXPECT_TRUE(Same(game.standFinals[c], slow.standFinals[c])) << kCombinationNames[c];
    }
    // Fatal on purpose: back() below is undefined on an empty vector.
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), slow.deals);
}

// GoogleTest accepts only letters, digits and underscores in these names. The cast matters because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Decks, PokerGameDecks, ::testing::ValuesIn(kDecks), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// Uses plain equality rather than Same, so the fractions must match as PokerFraction compares
// them. The table is rebuilt with each thread count, which covers building as well as playing.
TEST(PokerGameThreads, AnyNumberOfThreadsCountsTheSame) {
    const std::vector<TCardCode> cards = DeckOf({"", {{"TJQKA", "cdh"}, {"9", "s"}}, 1});
    const PokerDrawTable one(PokerDeck(cards), 1);
    const PokerGameResult alone = PlayWholePokerGame(one, 1);
    for (const int threads : {2, 5, 64}) {
        const PokerDrawTable many(PokerDeck(cards), threads);
        const PokerGameResult shared = PlayWholePokerGame(many, threads);
        EXPECT_EQ(shared.bestReturn, alone.bestReturn) << threads;
        EXPECT_EQ(shared.bestFinals, alone.bestFinals) << threads;
        EXPECT_EQ(shared.standReturn, alone.standReturn) << threads;
        EXPECT_EQ(shared.classes, alone.classes) << threads;
    }
}

// Each deal of a deck is a renaming of the suits of exactly one listed
// class, and each class counts the deals that are renamings of it.
TEST(PokerSuitClasses, EveryDealBelongsToOneClassOfItsWeight) {
    // With tens in two suits only, a renaming may swap c with d and h with s, which leaves four.
    const PokerDeck deck(DeckOf({"", {{"JQKA", "cdhs"}, {"T", "cd"}}, 1}));
    const std::vector<PokerSuitClass> classes = PokerSuitClasses(deck);
    std::map<std::array<int, 5>, std::uint64_t> met;
    for (const PokerSuitClass& c : classes) {
        EXPECT_TRUE(std::is_sorted(c.positions.begin(), c.positions.end()));
        EXPECT_TRUE(met.emplace(c.positions, 0).second) << "a class listed twice";
    }
    const int n = deck.Size();
    std::uint64_t deals = 0;
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        ++deals;
                        // A set, because different renamings can give the same hand. Jc Jd Qc Qd
                        // Kh has four renamings but two distinct images, with Kh or Ks; counting
                        // repeats would find its class twice.
                        std::set<std::array<int, 5>> images;
                        for (const auto& renaming : deck.SuitRenamings()) {
                            std::array<int, 5> image{};
                            std::size_t i = 0;
                            for (const int p : {a, b, c, d, e}) {
                                const TCardCode code = deck.Card(p);
                                image[i++] = deck.Position(MakeCard(CardRank(code), renaming[static_cast<std::size_t>(CardSuit(code) - 1)]));
                            }
                            std::sort(image.begin(), image.end());
                            images.insert(image);
                        }
                        int found = 0;
                        for (const auto& image : images)
                            if (const auto it = met.find(image); it != met.end()) {
                                ++found;
                                ++it->second;
                            }
                        // Zero would mean a deal that no class covers, two a pair of classes that
                        // are renamings of each other.
                        EXPECT_EQ(found, 1);
                    }
    EXPECT_EQ(deals, Binomial(static_cast<std::uint64_t>(n), 5));
    for (const PokerSuitClass& c : classes) EXPECT_EQ(met[c.positions], c.weight);

    const std::vector<PokerSuitClass> full = PokerSuitClasses(PokerDeck::Full());
    EXPECT_EQ(full.size(), 134459u);
    EXPECT_EQ(std::accumulate(full.begin(), full.end(), std::uint64_t{0},
                              [](std::uint64_t sum, const PokerSuitClass& c) { return sum + c.weight; }),
              2598960u);
}

// Counted in pieces in any order, as a pool of another's runs them, the
// game is the same; a piece missing or counted twice is refused.
TEST(PokerGameThreads, ThePiecesInAnyOrderCountTheSameAndEachOnlyOnce) {
    const std::vector<TCardCode> cards = DeckOf({"", {{"TJQKA", "cdh"}, {"9", "s"}}, 1});
    const PokerDrawTable table(PokerDeck(cards), 1);
    const PokerGameResult whole = PlayWholePokerGame(table, 1);
    PokerGameCount count(table);
    ASSERT_GT(count.Tasks(), 1u);
    // Runs from the last piece down to 1, leaving piece 0 out so that the refusal of an incomplete
    // count can be seen.
    for (std::size_t task = count.Tasks(); task-- > 1;) count.Count(task);
    EXPECT_THROW((void)count.Result(), std::logic_error);
    EXPECT_LT(count.DealsDone(), count.Deals());
    count.Count(0);
    EXPECT_THROW(count.Count(0), std::logic_error);
    // Also shows that the refused repeat added nothing to the deals done.
    EXPECT_EQ(count.DealsDone(), count.Deals());
    const PokerGameResult pieces = count.Result();
    EXPECT_EQ(pieces.bestReturn, whole.bestReturn);
    EXPECT_EQ(pieces.bestFinals, whole.bestFinals);
    EXPECT_EQ(pieces.standReturn, whole.standReturn);
    EXPECT_EQ(pieces.classes, whole.classes);
}

// A flag already set must end the build with Cancelled, while one that stays false must leave the
// result as it is with no flag.
TEST(PokerGameThreads, ATableBuildCancelledStopsWithoutATable) {
    const std::atomic<bool> cancelled{true};
    EXPECT_THROW(PokerDrawTable(PokerDeck::Full(), 1, &cancelled), Cancelled);
    const std::atomic<bool> going{false};
    const std::vector<TCardCode> cards = DeckOf({"", {{"TJQKA", "cdh"}, {"9", "s"}}, 1});
    EXPECT_EQ(PlayWholePokerGame(PokerDrawTable(PokerDeck(cards), 1, &going), 1).bestReturn,
              PlayWholePokerGame(PokerDrawTable(PokerDeck(cards), 1), 1).bestReturn);
}

// The table's full deck: too big to play out, so its figures are held to
// what must hold of them and to counts made by combinatorics.
class PokerGameFullDeck : public ::testing::Test {
protected:
    static const PokerGameResult& Game() {
        // A local static, so the costly game is played on first use and then shared by the tests
        // in the process. hardware_concurrency may return 0, hence the floor of one thread.
        static const PokerGameResult game =
            PlayWholePokerGame(PokerDrawTable::FullDeck(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
        return game;
    }
};

TEST_F(PokerGameFullDeck, CountsEveryDealOncePerSuitClass) {
    EXPECT_EQ(Game().deals, 2598960u);
    EXPECT_EQ(Game().classes, 134459u);
}

TEST_F(PokerGameFullDeck, ChancesAddUpToOneAndToTheReturn) {
    Ratio bestChance, standChance, bestReturn, standReturn;
    for (std::size_t c = 0; c < 10; ++c) {
        bestChance = Plus(bestChance, Of(Game().bestFinals[c]));
        standChance = Plus(standChance, Of(Game().standFinals[c]));
        const U128 pay = static_cast<U128>(RulesMultiplier(kCombinationNames[c]));
        // Scaling the numerator by the multiplier gives chance times pay; summed over the ten
        // combinations, that must equal the reported return.
        bestReturn = Plus(bestReturn, {Game().bestFinals[c].Numerator() * pay, Game().bestFinals[c].Denominator()});
        standReturn = Plus(standReturn, {Game().standFinals[c].Numerator() * pay, Game().standFinals[c].Denominator()});
    }
    EXPECT_TRUE(Same(PokerFraction(1, 1), bestChance));
    EXPECT_TRUE(Same(PokerFraction(1, 1), standChance));
    EXPECT_TRUE(Same(Game().bestReturn, bestReturn));
    EXPECT_TRUE(Same(Game().standReturn, standReturn));
    // drawing well can only gain: holding all five is one of the 32 holds
    EXPECT_GT(Game().bestReturn.Numerator() * Game().standReturn.Denominator(),
              Game().standReturn.Numerator() * Game().bestReturn.Denominator());
}

TEST_F(PokerGameFullDeck, NeverDrawingPaysTheDealtCombinations) {
    // how many deals make each combination, by combinatorics (ace high only: nine straights)
    const std::uint64_t straights = 9, suitPatterns = 1024 - 4, kickers3 = Binomial(12, 3) * 64;
    // suitPatterns is the 4^5 ways to suit five ranks less the 4 of a single suit. kickers3 is
    // three further ranks in free suits, 220 * 64 = 14080. The ten counts are disjoint and add up
    // to 2598960.
    std::array<std::uint64_t, 10> deals{};
    deals[NameIndex("Royal Flush")] = 4;
    deals[NameIndex("Straight Flush")] = (straights - 1) * 4;
    deals[NameIndex("Four of a Kind")] = 13 * 48;
    deals[NameIndex("Full House")] = 13 * 4 * 12 * 6;
    // Removes the nine runs in each suit, already counted as straight or royal flushes: 4 * (1287
    // - 9) = 5112.
    deals[NameIndex("Flush")] = 4 * (Binomial(13, 5) - straights);
    deals[NameIndex("Straight")] = straights * suitPatterns;
    deals[NameIndex("Three of a Kind")] = 13 * 4 * Binomial(12, 2) * 16;
    // The fifth card avoids both paired ranks, 52 - 8 = 44, or the hand would be a full house.
    deals[NameIndex("Two pair")] = Binomial(13, 2) * 6 * 6 * 44;
    deals[NameIndex("Jacks or Better")] = 4 * 6 * kickers3;
    // Pairs of the nine ranks below the jack, 760320, plus hands with five different ranks that
    // are neither straight nor flush, 1278 * 1020 = 1303560.
    deals[NameIndex("Nothing")] = 9 * 6 * kickers3 + (Binomial(13, 5) - straights) * suitPatterns;
    std::uint64_t paid = 0;
    for (std::size_t c = 0; c < 10; ++c) {
        EXPECT_TRUE(Same(Game().standFinals[c], {deals[c], 2598960})) << kCombinationNames[c];
        paid += deals[c] * static_cast<std::uint64_t>(RulesMultiplier(kCombinationNames[c]));
    }
    EXPECT_TRUE(Same(Game().standReturn, {paid, 2598960})) << FractionText(Game().standReturn);
}

}  // namespace
}  // namespace zolvena::odds
