#pragma once
// How the windows added beside the table write numbers, in UTF-8: Russian
// forms whatever the desktop's locale. A decimal comma, the thousands apart by
// a no-break space from a thousand up, a no-break space before "%", the dollar
// sign in front as on the table, and a true minus sign "−" (U+2212) before it.
// What rounds to nothing has no sign. The table's own texts keep FormatMoney.
//
// Fractions round half away from zero, as both windows did before they shared
// this. RoundHalfEven in money.h serves the table's exact whole-dollar sums;
// these are floating figures, where an exact half is an accident of the binary
// form and the even neighbour buys nothing.

#include <cstdint>
#include <string>

namespace zolvena {

inline constexpr const char* kNoBreakSpace = "\u00A0";
inline constexpr const char* kMinusSign = "\u2212";

enum class PlusSign { Never, WhenPositive };

// A whole number: "7", "10 770", "−2 147 483 648".
std::string CountText(std::int64_t n);
// Whole dollars: "$150", "$10 000", "−$35"; "+$3 766" when asked.
std::string DollarsText(std::int64_t dollars, PlusSign plus = PlusSign::Never);
// To the cent: "$12,40", "−$107,02", "$0,00"; "+$3,00" when asked.
std::string CentsText(double dollars, PlusSign plus = PlusSign::Never);
// Which of a Russian noun's three forms goes with the count n: "1 карта",
// "21 карта"; "2 карты", "34 карты"; "5 карт", "11 карт", "0 карт".
enum class CountForm { One, Few, Many };
CountForm CountFormOf(std::int64_t n);

// A fraction as a percentage to `places` decimals (0..9): (0.934431, 2) → "93,44 %".
std::string PercentText(double fraction, int places);

}  // namespace zolvena
