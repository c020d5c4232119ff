/*
 * Checks the dealer's side of the engine. DealerTable is built for one up card and one shoe, then
 * asked for the odds over given unseen cards, and the answers are held against the card-by-card
 * recursion of the naive version. The full shoe is too large for that recursion, so there only
 * sums and black jack chances that can be worked out by hand are checked. StandValue is tested
 * apart, on made-up odds.
 */
#include <gtest/gtest.h>

#include <string>

#include "naive_blackjack.h"
#include "odds/blackjack_dealer.h"

namespace zolvena::odds {
namespace {

// The two sides add the same chances in a different order, so they agree only up to rounding.
constexpr double kExact = 1e-12;

// A shoe of a few cards of each value, a tens-heavy one, and a handful of
// cards that the dealer can run through, so that a refill comes into play.
const Counts kSmallShoe{2, 2, 2, 2, 2, 2, 2, 2, 2, 6};
const Counts kTensShoe{1, 1, 1, 1, 1, 1, 1, 1, 1, 9};
// Eight cards, with no 3, 5, 7 or 8 among them; an empty `unseen` is refilled from exactly these.
const Counts kFewShoe{1, 2, 0, 1, 0, 1, 0, 0, 1, 2};

// `unseen` goes to both sides as it stands: the up card is not taken out of it.
struct DealerCase {
    const char* name;
    Counts shoe;
    int up;
    Counts unseen;
};
void PrintTo(const DealerCase& c, std::ostream* os) { *os << c.name; }

class DealerAgainstNaive : public ::testing::TestWithParam<DealerCase> {};

TEST_P(DealerAgainstNaive, EveryResultAsCardByCard) {
    const DealerCase& c = GetParam();
    DealerTable table(c.up, c.shoe);
    const DealerOdds odds = table.Odds(c.unseen);
    const auto expected = naive::DealerOdds(c.up, c.unseen, c.shoe);
    double sum = 0;
    // Results are compared by index, so the engine's order must be the naive one: 17 to 21, black
    // jack, bust.
    for (int r = 0; r < kDealerResultCount; ++r) {
        EXPECT_NEAR(odds[r], expected[r], kExact) << "result " << r;
        sum += odds[r];
    }
    EXPECT_NEAR(sum, 1.0, kExact);
}

// The odds once one more card has gone come from the pass over the cards
// before it: each must be what the dealer draws to from the fewer cards.
TEST_P(DealerAgainstNaive, OneCardMoreAsCardByCard) {
    const DealerCase& c = GetParam();
    DealerTable table(c.up, c.shoe);
    table.PrepareOneCardMore(c.unseen);
    for (int k = 0; k < kValueCount; ++k) {
        // A value with no cards left cannot lose one; its count would become -1. When the last
        // card goes, `fewer` is empty and the dealer's first draw already comes from the full
        // `shoe`.
        if (c.unseen[k] == 0) continue;
        Counts fewer = c.unseen;
        --fewer[k];
        const DealerOdds odds = table.Odds(fewer);
        const auto expected = naive::DealerOdds(c.up, fewer, c.shoe);
        for (int r = 0; r < kDealerResultCount; ++r)
            EXPECT_NEAR(odds[r], expected[r], kExact) << "value " << k + 1 << " gone, result " << r;
    }
}

// With no card left, the ace draws from the eight cards of kFewShoe, two of them tens, so its
// black jack chance is 2/8. With one card left, the dealer's 2 is sure to draw the other 2, and
// only then does the refill begin.
INSTANTIATE_TEST_SUITE_P(
    Shoes, DealerAgainstNaive,
    ::testing::Values(DealerCase{"two_from_a_small_shoe", kSmallShoe, 2, {2, 2, 2, 2, 2, 2, 2, 2, 2, 6}},
                      DealerCase{"ace_from_a_small_shoe", kSmallShoe, 1, {1, 2, 2, 1, 2, 2, 2, 2, 2, 6}},
                      DealerCase{"ten_from_a_small_shoe", kSmallShoe, 10, {2, 2, 1, 2, 2, 0, 2, 2, 2, 5}},
                      DealerCase{"six_from_a_small_shoe", kSmallShoe, 6, {2, 1, 2, 2, 2, 1, 2, 2, 2, 6}},
                      DealerCase{"ace_among_tens", kTensShoe, 1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 9}},
                      DealerCase{"seven_among_tens", kTensShoe, 7, {1, 1, 1, 1, 1, 1, 0, 1, 1, 8}},
                      DealerCase{"three_with_four_cards_left", kFewShoe, 3, {1, 1, 0, 1, 0, 0, 0, 0, 0, 1}},
                      DealerCase{"two_with_one_card_left", kFewShoe, 2, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
                      DealerCase{"ace_with_no_card_left", kFewShoe, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                      DealerCase{"ten_with_two_aces_left", kFewShoe, 10, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DealerOdds, FullShoeSumsToOneForEveryUpCard) {
    for (int up = 1; up <= kValueCount; ++up) {
        Counts unseen = FullShoe();
        // The up card has left the shoe, so the dealer draws from 259 cards.
        --unseen[up - 1];
        DealerTable table(up, FullShoe());
        double sum = 0;
        for (const double p : table.Odds(unseen)) {
            EXPECT_GE(p, 0.0);
            sum += p;
        }
        EXPECT_NEAR(sum, 1.0, kExact) << "up card " << up;
    }
}

// Only a second card of the other kind makes the dealer's black jack.
TEST(DealerOdds, BlackJackOnlyWithATenAndAnAce) {
    // The up card stays in here, which keeps the fractions plain: 80 tens or 20 aces among 260
    // cards.
    Counts unseen = FullShoe();
    for (int up = 1; up <= kValueCount; ++up) {
        DealerTable table(up, FullShoe());
        const double bj = At(table.Odds(unseen), DealerResult::BlackJack);
        if (up == kAceValue)
            EXPECT_NEAR(bj, 80.0 / 260, kExact);
        else if (up == kTenValue)
            EXPECT_NEAR(bj, 20.0 / 260, kExact);
        else
            EXPECT_EQ(bj, 0.0) << "up card " << up;
    }
}

TEST(StandValue, SettlesEachDealerResult) {
    struct Row {
        const char* name;
        DealerResult dealer;
        int total;
        double value;
    };
    const Row rows[] = {
        {"sixteen_wins_only_on_a_bust", DealerResult::Seventeen, 16, -1},
        {"bust_pays_even_a_twelve", DealerResult::Bust, 12, 1},
        {"equal_totals_tie", DealerResult::Nineteen, 19, 0},
        {"twenty_beats_nineteen", DealerResult::Nineteen, 20, 1},
        {"twenty_loses_to_twenty_one", DealerResult::TwentyOne, 20, -1},
        {"three_card_21s_tie", DealerResult::TwentyOne, 21, 0},
        {"the_dealer_black_jack_beats_a_21", DealerResult::BlackJack, 21, -1},
    };
    for (const Row& row : rows) {
        // One result gets the whole chance and the others none, so the stand is worth exactly -1,
        // 0 or 1 and can be compared without a tolerance.
        DealerOdds odds{};
        odds[static_cast<int>(row.dealer)] = 1.0;
        EXPECT_EQ(StandValue(odds, row.total), row.value) << row.name;
    }
}

}  // namespace
}  // namespace zolvena::odds
