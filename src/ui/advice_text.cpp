/*
 * Turns card codes, holds, sums and actions into the strings the advisor displays, and turns such
 * a string into words for a reader. Number texts come from core/number_text.h and are only
 * converted to QString here. SpokenText works on finished text and finds the cards by a pattern of
 * rank and suit, so the rank names and suit symbols CardName writes and those SpokenText looks for
 * must change together.
 */
#include "advice_text.h"

#include <QRegularExpression>
#include <QStringList>

#include "advice/decision_cards.h"
#include "core/card_words.h"
#include "core/number_text.h"

namespace zolvena::ui {

QString CardName(TCardCode code) {
    static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char16_t kSuits[] = {u'♣', u'♦', u'♥', u'♠'};
    // Checked before the lookups, which index by rank - 1 and suit - 1 with no bounds of their
    // own.
    if (!IsValidCard(code)) return QStringLiteral("?");
    return QString::fromLatin1(kRanks[CardRank(code) - 1]) + QChar(kSuits[CardSuit(code) - 1]);
}

QString CardNames(const std::vector<TCardCode>& cards) {
    QStringList names;
    for (TCardCode code : cards) names << CardName(code);
    return names.join(QLatin1Char(' '));
}

QString HoldText(const std::array<TCardCode, 5>& shown, PokerBoxes held) {
    // Bits outside the five boxes are dropped first, so that the comparisons with none and all can
    // match.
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

QString SpokenText(const QString& shown) {
    static const QRegularExpression kCard(QStringLiteral("(10|[2-9JQKA])([♣♦♥♠])"));
    static const QString kRanks = QStringLiteral("23456789TJQKA");
    static const QString kSuits = QStringLiteral("♣♦♥♠");
    static const QString kKeep = QStringLiteral("оставить ");
    QString spoken;
    qsizetype at = 0;
    bool kept = false;  // the cards of "оставить …", said as its object
    for (const QRegularExpressionMatch& card : kCard.globalMatch(shown)) {
        const QString between = shown.mid(at, card.capturedStart() - at);
        // A lone space leaves kept as it was, so one "оставить " covers the whole run of cards;
        // any other text decides it anew.
        if (at > 0 && between == QStringLiteral(" ")) {
            spoken += QStringLiteral(", ");  // a pause between two cards
        } else {
            spoken += between;
            kept = between.endsWith(kKeep);
        }
        // One letter for the ten makes a rank's place in kRanks its number less one: J♠ is found
        // at 9 and 3, giving 10 * 10 + 4 = 104.
        const QString rank = card.captured(1) == QStringLiteral("10") ? QStringLiteral("T") : card.captured(1);
        const auto code = static_cast<TCardCode>(10 * (kRanks.indexOf(rank) + 1) + kSuits.indexOf(card.captured(2)) + 1);
        spoken += QString::fromStdString(kept ? CardWordsKept(code) : CardWords(code));
        at = card.capturedEnd();
    }
    spoken += shown.mid(at);
    spoken.remove(QChar(0x200B));  // where a line may break, nothing to say
    if (spoken.startsWith(QStringLiteral("★ "))) spoken = spoken.mid(2) + QStringLiteral(", лучший ход");
    return spoken;
}

QString NetText(double dollars) { return QString::fromStdString(CentsText(dollars, PlusSign::WhenPositive)); }

// The net leaves the stake out, so the bet is added back: −$40 at a bet of $100 is a payout of
// $60.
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
