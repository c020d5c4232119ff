/*
 * Each figure is written by the shared number-text functions and only converted to QString here;
 * the one rule worked out in place is which noun form follows a count.
 */
#include "statistics_format.h"

#include <cstdlib>

#include "core/number_text.h"

namespace zolvena::plugins {

QString FormatNumber(std::int64_t n) { return QString::fromStdString(CountText(n)); }

QString FormatDollars(std::int64_t dollars, bool showPlus) {
    return QString::fromStdString(DollarsText(dollars, showPlus ? PlusSign::WhenPositive : PlusSign::Never));
}

QString FormatCents(double dollars, bool showPlus) {
    return QString::fromStdString(CentsText(dollars, showPlus ? PlusSign::WhenPositive : PlusSign::Never));
}

QString FormatPercent(double ratio) { return QString::fromStdString(PercentText(ratio, 2)); }

QString FormatCount(std::int64_t n, const char* one, const char* few, const char* many) {
    // Remainders come before abs, so even the lowest 64-bit value cannot overflow; `tens` holds
    // the last two digits, not the tens digit.
    const std::int64_t tens = std::abs(n % 100), units = std::abs(n % 10);
    // The teens are the exception: 21 takes `one` and 22 `few`, but 11 and 112 (last two digits
    // 12) take `many`, as do 0 and 5.
    const char* word = units == 1 && tens != 11                                ? one
                       : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few
                                                                              : many;
    return FormatNumber(n) + QString::fromUtf8(kNoBreakSpace) + QString::fromUtf8(word);
}

}  // namespace zolvena::plugins
