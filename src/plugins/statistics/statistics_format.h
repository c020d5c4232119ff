#pragma once
// How the statistics window writes its figures: the one number style of the
// windows beside the table (core/number_text.h) as QString, and the Russian
// forms of the nouns its counts go with.

#include <QString>
#include <cstdint>

namespace zolvena::plugins {

// "7", "10 770"; the thousands apart by a no-break space.
QString FormatNumber(std::int64_t n);
// "$1 250", "−$35"; with `showPlus` "+$3 766".
QString FormatDollars(std::int64_t dollars, bool showPlus = false);
// To the cent: "$12,50", "−$0,75"; with `showPlus` "+$3,00". Rounded half away from zero.
QString FormatCents(double dollars, bool showPlus = false);
// A ratio as a percentage to two places: 0.934431 → "93,44 %".
QString FormatPercent(double ratio);
// A count with its noun in the Russian form the count asks for:
// (21, "раздача", "раздачи", "раздач") → "21 раздача".
QString FormatCount(std::int64_t n, const char* one, const char* few, const char* many);

}  // namespace zolvena::plugins
