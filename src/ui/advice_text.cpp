#include "advice_text.h"

#include <QStringList>

#include "advice/decision_cards.h"
#include "core/number_text.h"

namespace zolvena::ui {

QString CardName(TCardCode code) {
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char16_t kSuits[] = {u'♣', u'♦', u'♥', u'♠'};
    if (!IsValidCard(code)) return QStringLiteral("?");
    return QString::fromLatin1(kRanks[CardRank(code) - 1]) + QChar(kSuits[CardSuit(code) - 1]);
}

QString CardNames(const std::vector<TCardCode>& cards) {
    QStringList names;
    for (TCardCode code : cards) names << CardName(code);
    return names.join(QLatin1Char(' '));
}

QString HoldText(const std::array<TCardCode, 5>& shown, PokerBoxes held) {
    held &= kAllPokerBoxes;
    if (held == 0) return QStringLiteral("Поменяй все");
    if (held == kAllPokerBoxes) return QStringLiteral("Ничего не меняй");
    // The cards to change first: the table asks for those to be raised.
    std::vector<TCardCode> changed, kept;
    for (int box = 1; box <= 5; ++box)
        (HasBox(held, box) ? kept : changed).push_back(shown[static_cast<std::size_t>(box - 1)]);
    return QStringLiteral("Поменяй: ") + CardNames(changed) + QStringLiteral(", оставь: ") + CardNames(kept);
}

QString DollarText(double dollars) { return QString::fromStdString(CentsText(dollars)); }

QString NetText(double dollars) { return QString::fromStdString(CentsText(dollars, PlusSign::WhenPositive)); }

QString NetWithPayoutText(double netDollars, double bet) {
    // Kept whole where the line wraps: "(выплата" never ends a line without its sum.
    return NetText(netDollars) + QStringLiteral(" (выплата\u00A0") + DollarText(netDollars + bet) + QStringLiteral(")");
}

QString WholeDollarText(std::int64_t dollars) { return QString::fromStdString(DollarsText(dollars)); }

QString PercentageText(double fraction, int places) { return QString::fromStdString(PercentText(fraction, places)); }

QString ActionCaption(odds::Action action) {
    return QString::fromUtf8(BlackJackActionCaption(advice::TableAction(action)));
}

}  // namespace zolvena::ui
