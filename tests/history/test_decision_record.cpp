// The decisions worth practising, ranked, and the verdict of a practice round.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/decision_record.h"
#include "history/hand_record.h"

namespace zolvena::testing {
namespace {

using history::DecisionRecord;
using history::Mistake;

// Fills just the fields these ranking tests set: the pair that names a move, its cost, and the
// time that settles ties. `at` counts seconds from the epoch; left at 0, it gives the rows of a
// case the same time, so cost alone separates them unless the ids or steps must.
Mistake MistakeOf(std::int64_t handId, int step, double cost, int at = 0) {
    Mistake m;
    m.handId = handId;
    m.step = step;
    m.cost = cost;
    m.playedAt = std::chrono::sys_seconds{std::chrono::seconds{at}};
    return m;
}

// Reduces a ranking to (handId, step) pairs, so one comparison checks which mistakes were kept and
// in what order, and a failure prints short pairs.
std::vector<std::pair<std::int64_t, int>> Order(const std::vector<Mistake>& mistakes) {
    std::vector<std::pair<std::int64_t, int>> order;
    for (const Mistake& m : mistakes) order.emplace_back(m.handId, m.step);
    return order;
}

// In the tie case hands 2 and 3 share time 20, so the higher id goes first, and step 0 of hand 3
// precedes its step 1 although it is given after it. Hand 1, at time 10, comes last. The rounding
// case brackets the tolerance: 5e-10 under 0.005 is kept, 5e-9 under is dropped.
TEST(RankMistakes, LargestCostFirstNewestFirstAmongEqualsAndNoneUnderHalfACent) {
    const struct {
        const char* name;
        std::vector<Mistake> given;
        // The limit applies after ranking: with 2, costs 9 and 8 stay although they stand second
        // and fourth in the input.
        std::size_t most;
        std::vector<std::pair<std::int64_t, int>> expected;
    } cases[] = {
        {"by cost", {MistakeOf(1, 0, 2.5), MistakeOf(2, 0, 40), MistakeOf(3, 1, 7.25)}, 50, {{2, 0}, {3, 1}, {1, 0}}},
        {"under half a cent left out",
         {MistakeOf(1, 0, 0.0049), MistakeOf(2, 0, 0.005), MistakeOf(3, 0, 0), MistakeOf(4, 0, -3)},
         50,
         {{2, 0}}},
        // What "Тренировка" asks about is a mistake here too: half a cent less a rounding hair.
        {"half a cent as the sums round it",
         {MistakeOf(1, 0, 0.005 - 5e-10), MistakeOf(2, 0, 0.005 - 5e-9)},
         50,
         {{1, 0}}},
        {"equal costs: the newest first, then the later row, then the earlier move",
         {MistakeOf(1, 0, 5, 10), MistakeOf(2, 0, 5, 20), MistakeOf(3, 1, 5, 20), MistakeOf(3, 0, 5, 20)},
         50,
         {{3, 0}, {3, 1}, {2, 0}, {1, 0}}},
        {"at most so many, the costliest",
         {MistakeOf(1, 0, 1), MistakeOf(2, 0, 9), MistakeOf(3, 0, 3), MistakeOf(4, 0, 8)},
         2,
         {{2, 0}, {4, 0}}},
        {"nothing", {}, 50, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Order(history::RankMistakes(c.given, c.most)), c.expected);
    }
}

// The expected cost is (best - chosen) * bet, never below zero: (0.25 - 0.24985) * 100 = 0.015 is
// a mistake, while 0.00004 * 100 = 0.004 still counts as best, yet its cost is reported and not
// rounded to 0.
TEST(JudgePractice, BestWithinHalfACentAtTheBetAndTheCostInDollars) {
    const struct {
        const char* name;
        double best, chosen;
        bool exactlyBest;
        std::int64_t bet;
        bool isBest;
        double cost;
    } cases[] = {
        {"the best itself", 0.25, 0.25, true, 100, true, 0},
        {"a hold of equal worth", 1.5, 1.5, true, 500, true, 0},
        {"a cent and a half worse at 100", 0.25, 0.24985, false, 100, false, 0.015},
        {"worse by less than half a cent at the bet", 0.25, 0.24996, false, 100, true, 0.004},
        {"worse by 0.0699 a dollar at 500", -0.5, -0.5699, false, 500, false, 34.95},
        {"a choice worth more than the engine's best is no loss", 0.1, 0.2, false, 100, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const history::PracticeVerdict verdict = history::JudgePractice(c.best, c.chosen, c.exactlyBest, c.bet);
        EXPECT_EQ(verdict.best, c.isBest);
        // Differences of decimals such as 0.25 - 0.24985 are not exact in binary, so the cost is
        // compared within a tolerance.
        EXPECT_NEAR(verdict.cost, c.cost, 1e-9);
    }
}

TEST(SituationKey, TheSameCardsSeenAndShoeAreOneSituationAndAnyDifferenceAnother) {
    DecisionRecord hold;
    hold.cards = {94, 103, 132, 21, 52};
    hold.held = {103, 132};
    EXPECT_EQ(history::SituationKey(hold), "poker 94 103 132 21 52");
    DecisionRecord other = hold;
    other.held = {};  // another choice in the same situation
    EXPECT_EQ(history::SituationKey(other), history::SituationKey(hold));

    DecisionRecord move;
    move.dealer = 71;
    move.cards = {94, 62};
    // Counts are written from index 0 up, so these two cards at index 9 end the seen list and the
    // one at index 0 begins it.
    move.seen[9] = 2;
    move.seen[0] = 1;
    move.shoe = odds::FullShoe();
    move.doubleAllowed = true;
    EXPECT_EQ(history::SituationKey(move), "blackjack 71|94 62|1 0 0 0 0 0 0 0 0 2|20 20 20 20 20 20 20 20 20 80|1");
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(DecisionRecord&);
    } changes[] = {
        {"another dealer's card", [](DecisionRecord& d) { d.dealer = 81; }},
        {"another card of the player", [](DecisionRecord& d) { d.cards[1] = 61; }},
        {"another card seen", [](DecisionRecord& d) { ++d.seen[4]; }},
        {"a shoe refilled under the hand", [](DecisionRecord& d) { ++d.shoe[9]; }},
        {"no double", [](DecisionRecord& d) { d.doubleAllowed = false; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each change, so that one difference alone must alter the key.
        DecisionRecord changed = move;
        c.change(changed);
        EXPECT_NE(history::SituationKey(changed), history::SituationKey(move));
    }
}

// The situation back from its key, as a practice round names it; its moves
// and values are not in the key.
TEST(ParseSituationKey, TheKeyGivesBackItsSituationAndNothingForAnotherText) {
    DecisionRecord hold;
    hold.cards = {94, 103, 132, 21, 52};
    DecisionRecord none;  // nothing dealt yet: "poker "
    DecisionRecord move;
    move.dealer = 71;
    move.cards = {94, 62, 31};
    move.seen[9] = 2;
    move.shoe = odds::FullShoe();
    // Makes this count 21, above the full shoe's 20: a refilled shoe must survive the round trip
    // too.
    ++move.shoe[4];
    DecisionRecord doubling = move;
    // Back to two cards with the double allowed, so both values of the key's last field are
    // parsed.
    doubling.cards.pop_back();
    doubling.doubleAllowed = true;
    for (const DecisionRecord& situation : {hold, none, move, doubling}) {
        const std::string key = history::SituationKey(situation);
        SCOPED_TRACE(key);
        // Compares whole records, which works because none of the four sets `held`, a field the
        // key leaves out.
        EXPECT_EQ(history::ParseSituationKey(key), situation);
    }
    // A well-formed middle part, so that the keys built on it are wrong only in the cards before
    // it or the flag after it.
    const std::string counts = "|0 0 0 0 0 0 0 0 0 0|20 20 20 20 20 20 20 20 20 80|";
    const std::vector<std::string> bad = {
        "", "poker", "poker94 103", "poker 94 x", "poker 94  103", "dice 94", "blackjack", "blackjack 71|94 62",
        "blackjack 71|94 62" + counts, "blackjack 71|94 62" + counts + "2", "blackjack 71|94 62" + counts + "1|",
        "blackjack |94 62" + counts + "1", "blackjack 71 81|94 62" + counts + "1",
        "blackjack 9999|94 62" + counts + "1", "blackjack 15|94 62" + counts + "1",
        "blackjack 71|94 62|1 2 3" + counts.substr(counts.find('|', 1)) + "1"};
    // The search for '|' in the last key starts at 1 to skip the leading bar; what remains is the
    // shoe part, so only the seen list, with three counts, is wrong.
    for (const std::string& key : bad) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(history::ParseSituationKey(key));
    }
}

TEST(CountsText, TenCountsAceFirstAndBackAndNothingForAnotherText) {
    odds::Counts counts = odds::FullShoe();
    counts[0] = 3;
    EXPECT_EQ(history::CountsText(counts), "3 20 20 20 20 20 20 20 20 80");
    EXPECT_EQ(history::ParseCounts(history::CountsText(counts)), counts);
    // Spacing is strict as well: a doubled or trailing space is refused even when ten good numbers
    // are there.
    for (const char* bad : {"", "1 2 3", "1 2 3 4 5 6 7 8 9 10 11", "1 2 3 4 5 6 7 8 9 x", "1 2 3 4 5 6 7 8 9 -1",
                            "1  2 3 4 5 6 7 8 9 10", "1 2 3 4 5 6 7 8 9 10 "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(history::ParseCounts(bad));
    }
}

}  // namespace
}  // namespace zolvena::testing
