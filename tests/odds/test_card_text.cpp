/*
 * Table-driven checks that card text and card codes turn into each other correctly. Each row of
 * the table goes through both the card reader and the rank reader, so one text shows what each
 * accepts and what each refuses. The later tests go the other way: they build codes, write them as
 * text and read the text back. A code is ten times the rank plus the suit, with the two as rank 1
 * and the ace as rank 13.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "odds/card_text.h"

namespace zolvena::odds {
namespace {

struct TextCase {
    const char* text;
    // A ten of spades is rank 9 and suit 4, hence 94; an empty value means the text must be
    // refused.
    std::optional<int> card;  // its code, as ParseCardText reads it
    // No row sets both this and the card: a text names a whole card, a rank alone, or nothing.
    std::optional<int> rank;  // as ParseRankText reads it
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

constexpr std::nullopt_t kNone = std::nullopt;

const TextCase kTexts[] = {
    // codes
    {"94", 94, kNone},
    {"11", 11, kNone},
    {"134", 134, kNone},
    {"094", 94, kNone},
    {"0094", kNone, kNone},  // four digits are too many even with a leading zero
    {"15", kNone, kNone},    // suit five
    {"130", kNone, kNone},   // suit zero
    {"141", kNone, kNone},   // rank fourteen
    {"255", kNone, kNone},
    {"256", kNone, kNone},
    {"350", kNone, kNone},  // 350 would wrap round to the valid 94
    {"0", kNone, kNone},
    // rank and suit, either case, 10 for T
    {"Ts", 94, kNone},
    {"ts", 94, kNone},
    {"tS", 94, kNone},
    {"10s", 94, kNone},
    {"10S", 94, kNone},
    {"2c", 11, kNone},
    {"Ac", 131, kNone},
    {"aH", 133, kNone},
    {"Qd", 112, kNone},
    {"Kh", 123, kNone},
    {"Jc", 101, kNone},
    {"7h", 63, kNone},
    {"1s", kNone, kNone},
    {"11s", kNone, kNone},
    {"Tx", kNone, kNone},
    {"Ass", kNone, kNone},
    {"sT", kNone, kNone},
    // a rank alone
    {"T", kNone, 9},
    {"t", kNone, 9},
    {"10", kNone, 9},
    {"2", kNone, 1},
    {"7", kNone, 6},
    {"9", kNone, 8},
    {"J", kNone, 10},
    {"q", kNone, 11},
    {"K", kNone, 12},
    {"A", kNone, 13},
    {"a", kNone, 13},
    {"1", kNone, kNone},
    {"X", kNone, kNone},
    {"", kNone, kNone},
};

class CardTextReading : public ::testing::TestWithParam<TextCase> {};

TEST_P(CardTextReading, GivesTheCardOrTheRankItNames) {
    const TextCase& c = GetParam();
    const std::optional<TCardCode> card = ParseCardText(c.text);
    EXPECT_EQ(card.has_value(), c.card.has_value());
    // The line above already reports a mismatch in presence; this guard keeps an empty optional
    // from being dereferenced.
    if (card && c.card) {
        EXPECT_EQ(int{*card}, *c.card);
    }
    EXPECT_EQ(ParseRankText(c.text), c.rank);
}

INSTANTIATE_TEST_SUITE_P(Texts, CardTextReading, ::testing::ValuesIn(kTexts));

TEST(CardTextWriting, EveryCardReadsBackAsItselfFromItsTextAndItsCode) {
    for (int rank = kRankTwo; rank <= kRankAce; ++rank)
        for (int suit = 1; suit <= 4; ++suit) {
            const TCardCode code = MakeCard(rank, suit);
            const std::string text = CardText(code);
            // Stops the test here on a wrong length, because the next line reads the first
            // character.
            ASSERT_EQ(text.size(), 2u);
            EXPECT_EQ(text[0], RankLetter(rank));
            EXPECT_EQ(ParseCardText(text), code) << text;
            // The same code in decimal digits, so both notations are tried for all 52 cards.
            EXPECT_EQ(ParseCardText(std::to_string(code)), code);
            EXPECT_EQ(ParseRankText(std::string(1, RankLetter(rank))), rank) << text;
        }
}

TEST(CardTextWriting, NamesTheRanksAndSuitsAsTheTableDoes) {
    EXPECT_EQ(CardText(MakeCard(kRankTen, 4)), "Ts");
    EXPECT_EQ(CardText(MakeCard(kRankAce, 1)), "Ac");
    EXPECT_EQ(CardText(MakeCard(kRankTwo, 2)), "2d");
    EXPECT_EQ(CardText(MakeCard(kRankJack, 3)), "Jh");
    // Neither 0 nor 15, whose suit would be five, is a card; both give the placeholder rather than
    // an error.
    EXPECT_EQ(CardText(0), "??");
    EXPECT_EQ(CardText(15), "??");
}

}  // namespace
}  // namespace zolvena::odds
