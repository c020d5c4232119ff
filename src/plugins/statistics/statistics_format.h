#pragma once
// How the statistics window writes its figures: Russian number forms whatever
// the desktop's locale, the dollar sign in front as on the table, a true
// minus sign.

#include <QString>
#include <cstdint>

namespace zolvena::plugins {

// "$1 250", "−$35"; the thousands apart by a no-break space.
QString FormatDollars(std::int64_t dollars);
// To the cent: "$12,50", "−$0,75"; with `showPlus` "+$3,00". Rounded half away from zero.
QString FormatCents(double dollars, bool showPlus = false);
// A ratio as a percentage to two places: 0.934431 → "93,44 %".
QString FormatPercent(double ratio);
// A count with its noun in the Russian form the count asks for:
// (21, "раздача", "раздачи", "раздач") → "21 раздача".
QString FormatCount(std::int64_t n, const char* one, const char* few, const char* many);

}  // namespace zolvena::plugins
