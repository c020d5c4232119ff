// The one number style of the windows beside the table, byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/money.h"
#include "core/number_text.h"

namespace zolvena {
namespace {

// The expected texts write "_" for the no-break space and "-" for the minus sign.
std::string Style(std::string text) {
    // Goes byte by byte, which works because "_" and "-" are ASCII and no byte of a longer UTF-8
    // character can equal them. The dash "—" expected for a non-number therefore passes through
    // unchanged.
    std::string out;
    for (char c : text) out += c == '_' ? kNoBreakSpace : c == '-' ? kMinusSign : std::string(1, c);
    return out;
}

// The text in got is computed when the table of cases is built; expected stays in the shorthand
// until ExpectAll puts it through Style.
struct Case {
    const char* name;
    std::string got;
    const char* expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(c.got, Style(c.expected)) << c.name;
}

// The least int64 is the delicate case: its magnitude, 9223372036854775808, is one more than the
// type can hold, so simply negating the number would overflow.
TEST(NumberText, Counts) {
    ExpectAll({
        {"zero", CountText(0), "0"},
        {"one digit", CountText(7), "7"},
        {"no grouping below a thousand", CountText(999), "999"},
        {"a thousand", CountText(1000), "1_000"},
        {"five digits", CountText(10770), "10_770"},
        {"a group of zeros kept", CountText(1000001), "1_000_001"},
        {"negative", CountText(-35), "-35"},
        {"negative with groups", CountText(-1234567), "-1_234_567"},
        {"the least int64", CountText(std::numeric_limits<std::int64_t>::min()), "-9_223_372_036_854_775_808"},
        {"the most int64", CountText(std::numeric_limits<std::int64_t>::max()), "9_223_372_036_854_775_807"},
    });
}

// The sign stands before the dollar, as in "-$35". A plus appears only when asked for and only
// above zero, so nothing won or lost stays a bare "$0".
TEST(NumberText, WholeDollars) {
    ExpectAll({
        {"nothing", DollarsText(0), "$0"},
        {"a bet", DollarsText(150), "$150"},
        {"below a thousand", DollarsText(999), "$999"},
        {"the start money", DollarsText(kStartMoney), "$5_000"},
        {"ten thousand", DollarsText(10000), "$10_000"},
        {"a loss, minus before the sign", DollarsText(-35), "-$35"},
        {"the player file's least", DollarsText(std::numeric_limits<TMoney>::min()), "-$2_147_483_648"},
        {"the player file's most", DollarsText(std::numeric_limits<TMoney>::max()), "$2_147_483_647"},
        {"the least int64", DollarsText(std::numeric_limits<std::int64_t>::min()), "-$9_223_372_036_854_775_808"},
        {"a plus when asked", DollarsText(3766, PlusSign::WhenPositive), "+$3_766"},
        {"a loss keeps its minus when a plus is asked", DollarsText(-7000, PlusSign::WhenPositive), "-$7_000"},
        {"no plus on nothing", DollarsText(0, PlusSign::WhenPositive), "$0"},
    });
}

// Rounding comes first and the sign is chosen from the rounded cents: -0.004 becomes "$0,00", but
// -0.005 becomes "-$0,01". 0.125 is exact in binary, so its 12.5 cents really test the half,
// giving 13 where rounding to even would give 12. For 1e30 the cents stop at the largest int64,
// whose last two digits are the "07" after the comma.
TEST(NumberText, Cents) {
    ExpectAll({
        {"cents", CentsText(12.4), "$12,40"},
        {"a loss", CentsText(-107.02), "-$107,02"},
        {"zero", CentsText(0.0), "$0,00"},
        {"negative zero", CentsText(-0.0), "$0,00"},
        {"a loss that rounds to nothing has no sign", CentsText(-0.004), "$0,00"},
        {"half a cent lost rounds away from zero", CentsText(-0.005), "-$0,01"},
        {"an exact half rounds up, not to the even cent", CentsText(0.125), "$0,13"},
        {"an exact half lost rounds down", CentsText(-2.125), "-$2,13"},
        {"a carry into the thousands", CentsText(1999.995), "$2_000,00"},
        {"below a cent rounds down", CentsText(0.0049), "$0,00"},
        {"one cent", CentsText(0.01), "$0,01"},
        {"thousands", CentsText(5247.5), "$5_247,50"},
        {"the player file's least", CentsText(std::numeric_limits<TMoney>::min()), "-$2_147_483_648,00"},
        {"the player file's most", CentsText(std::numeric_limits<TMoney>::max()), "$2_147_483_647,00"},
        {"a plus when asked", CentsText(3, PlusSign::WhenPositive), "+$3,00"},
        {"a loss keeps its minus when a plus is asked", CentsText(-150, PlusSign::WhenPositive), "-$150,00"},
        {"no plus on nothing", CentsText(-0.004, PlusSign::WhenPositive), "$0,00"},
        {"beyond int64 stays at the limit", CentsText(1e30), "$92_233_720_368_547_758,07"},
        {"not a number", CentsText(std::nan("")), "—"},
        {"an infinity", CentsText(-HUGE_VAL), "—"},
    });
}

TEST(NumberText, Percents) {
    ExpectAll({
        {"two places", PercentText(0.934431, 2), "93,44_%"},
        {"four places", PercentText(0.934431, 4), "93,4431_%"},
        {"five places, leading zeros of the decimals", PercentText(0.0000248, 5), "0,00248_%"},
        {"above a hundred", PercentText(1.0428, 2), "104,28_%"},
        {"thousands of percent", PercentText(66.2617, 2), "6_626,17_%"},
        {"whole, no comma", PercentText(0.5, 0), "50_%"},
        {"zero", PercentText(0.0, 4), "0,0000_%"},
        {"negative", PercentText(-0.003874, 4), "-0,3874_%"},
        {"negative rounding to nothing has no sign", PercentText(-0.0000004, 4), "0,0000_%"},
        {"an exact half rounds away from zero, not to even", PercentText(0.125, 0), "13_%"},
        {"a carry", PercentText(0.9999996, 4), "100,0000_%"},
        {"not a number", PercentText(std::nan(""), 2), "—"},
    });
}

// The forms follow Russian counting. A last digit of 1 gives One, 2 to 4 give Few and the rest
// Many, but numbers ending in 11 to 14 are Many whatever the last digit: 21 is One, while 111 and
// 312 are Many. A negative count takes the form of its magnitude, so -23 is Few.
TEST(NumberText, TheNounFormOfACount) {
    using F = CountForm;
    const std::pair<std::int64_t, CountForm> cases[] = {
        {0, F::Many},   {1, F::One},    {2, F::Few},    {4, F::Few},     {5, F::Many},
        {11, F::Many},  {12, F::Many},  {14, F::Many},  {15, F::Many},   {20, F::Many},
        {21, F::One},   {22, F::Few},   {25, F::Many},  {101, F::One},   {111, F::Many},
        {112, F::Many}, {1004, F::Few}, {-1, F::One},   {-23, F::Few},   {312, F::Many},
    };
    for (const auto& [n, form] : cases) EXPECT_EQ(CountFormOf(n), form) << n;
}

}  // namespace
}  // namespace zolvena
