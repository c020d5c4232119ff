#include "statistics_format.h"

#include <QLocale>
#include <cmath>

namespace zolvena::plugins {

namespace {

const QChar kNoBreakSpace(0x00A0);
const QChar kMinus(0x2212);

const QLocale& Russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

QString Number(std::int64_t n) { return Russian().toString(static_cast<qlonglong>(n)); }

}  // namespace

QString FormatDollars(std::int64_t dollars) {
    // The magnitude as unsigned: the negation of the least int64 would overflow.
    const auto magnitude = dollars < 0 ? 0 - static_cast<std::uint64_t>(dollars) : static_cast<std::uint64_t>(dollars);
    return (dollars < 0 ? QString(kMinus) : QString()) + QStringLiteral("$") +
           Russian().toString(static_cast<qulonglong>(magnitude));
}

QString FormatCents(double dollars, bool showPlus) {
    const double cents = std::round(dollars * 100);
    const QString digits = Russian().toString(std::abs(cents) / 100, 'f', 2);
    const QString sign = cents < 0 ? QString(kMinus) : cents > 0 && showPlus ? QStringLiteral("+") : QString();
    return sign + QStringLiteral("$") + digits;
}

QString FormatPercent(double ratio) {
    return Russian().toString(ratio * 100, 'f', 2) + kNoBreakSpace + QStringLiteral("%");
}

QString FormatCount(std::int64_t n, const char* one, const char* few, const char* many) {
    const std::int64_t tens = std::abs(n % 100), units = std::abs(n % 10);
    const char* word = units == 1 && tens != 11                                ? one
                       : units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few
                                                                              : many;
    return Number(n) + kNoBreakSpace + QString::fromUtf8(word);
}

}  // namespace zolvena::plugins
