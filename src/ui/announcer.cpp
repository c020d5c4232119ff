/*
 * Speaks to screen readers through Qt's accessibility interfaces. The MarkAs functions put a
 * property on a widget, and Factory reads it to choose the accessible object that Qt gets for that
 * widget. Announcer listens to the decision session, turns a new deal or a poker result into a
 * sentence and shows it in an invisible label marked as an alert. It remembers the id of the hand
 * or game last told, so repeated notifications don't repeat the words.
 */
#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QVariant>

#include "blackjack/hand_score.h"
#include "core/card_words.h"
#include "core/number_text.h"

namespace zolvena::ui {

namespace {

// An accessible name set on the widget wins; without one, a label's own text serves as the name.
// Other kinds of text come from Qt's base class.
class AlertAccessible final : public QAccessibleWidget {
public:
    explicit AlertAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString named = widget()->accessibleName();
            if (!named.isEmpty()) return named;
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        }
        return QAccessibleWidget::text(t);
    }
};

// Not there for a reader: invisible, as a reader skips what is.
class SaidBesideAccessible final : public QAccessibleWidget {
public:
    explicit SaidBesideAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// A label as Qt's own says it (a picture's or a text's), but not there
// while the table over it is shown.
class CoveredAccessible final : public QAccessibleWidget {
public:
    // The role is settled here, from whether the label holds a picture at this moment; a picture
    // set later doesn't change it for this object.
    CoveredAccessible(QLabel* label, QWidget* cover)
        : QAccessibleWidget(label, label->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic),
          cover_(cover) {}
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        // The cast holds because the constructor takes nothing but a QLabel.
        return static_cast<const QLabel*>(widget())->text();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Asked anew at each query, so the label comes back for a reader as soon as the cover
        // hides. The QPointer turns null if the cover is destroyed, and the label then counts as
        // uncovered.
        if (cover_ != nullptr && cover_->isVisible()) state.invisible = true;
        return state;
    }

private:
    QPointer<QWidget> cover_;
};

// Goes by the properties and ignores the class name Qt passes. A widget with several marks gets
// the first that matches, alert before the others. Null leaves the widget to Qt's other factories
// and its own interfaces.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (widget->property(kAlertProperty).toBool()) return new AlertAccessible(widget);
    if (widget->property(kSaidBesideProperty).toBool()) return new SaidBesideAccessible(widget);
    if (auto* cover = qobject_cast<QWidget*>(widget->property(kCoveredByProperty).value<QObject*>()))
        if (auto* label = qobject_cast<QLabel*>(widget)) return new CoveredAccessible(label, cover);
    return nullptr;
}

void InstallFactory() {
    // A static local is initialised once, so the factory is installed by the first mark and later
    // marks do nothing here.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

// An interface Qt made for the widget before it was marked is forgotten, so
// that the next one asked for is the mark's.
template <class Ours>
void ForgetOther(QWidget& widget) {
    // This query itself makes an interface if there is none yet, so the property has to be set
    // before the call: Factory then returns the right type, and the cast leaves it in place.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made != nullptr && dynamic_cast<Ours*>(made) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString Words(const std::vector<TCardCode>& cards) {
    QStringList words;
    for (TCardCode code : cards) words << QString::fromStdString(CardWords(code));
    return words.join(QStringLiteral(", "));
}

int Points(const std::vector<TCardCode>& cards) {
    std::int32_t total = 0, aces = 0;
    for (TCardCode code : cards) AddCardPoints(code, total, aces);
    return total;
}

}  // namespace

void MarkAsAlert(QWidget& widget) {
    InstallFactory();
    widget.setProperty(kAlertProperty, true);
    ForgetOther<AlertAccessible>(widget);
}

void MarkAsSaidBeside(QWidget& caption) {
    InstallFactory();
    caption.setProperty(kSaidBesideProperty, true);
    ForgetOther<SaidBesideAccessible>(caption);
}

void MarkAsCoveredBy(QLabel& label, QWidget& cover) {
    InstallFactory();
    label.setProperty(kCoveredByProperty, QVariant::fromValue<QObject*>(&cover));
    ForgetOther<CoveredAccessible>(label);
}

// The label belongs to `table` as its child. Registering comes last, when the label is ready for
// any notification; the session has to outlive this object, as the destructor unregisters from it.
Announcer::Announcer(QWidget& table, advice::DecisionSession& session) : session_(session), label_(new QLabel(&table)) {
    label_->setObjectName(QStringLiteral("announcement"));
    MarkAsAlert(*label_);
    label_->setGeometry(0, 0, 0, 0);  // told, never drawn
    label_->hide();
    session_.AddListener(*this);
}

Announcer::~Announcer() { session_.RemoveListener(*this); }

void Announcer::Say(const QString& text) {
    // Shown anew: a reader is told of an alert as it comes on.
    label_->hide();
    label_->setText(text);
    // Set along with the text because AlertAccessible prefers the accessible name: an old one left
    // here would be spoken instead.
    label_->setAccessibleName(text);
    label_->show();
}

// The result is looked at first, and each message is tied to the hand's id. For hand 7 the deal is
// said once and sets pokerDealt_ to 7; further changes are silent until the payment comes, which
// sets pokerPaid_ to 7. Both fields start at 0, so a hand with id 0 would never be told.
void Announcer::PokerChanged() {
    const advice::PokerHandNow& hand = session_.Poker();
    if (hand.payment && pokerPaid_ != hand.id) {
        pokerPaid_ = hand.id;
        const PokerPayment& paid = *hand.payment;
        const QString combination = QString::fromUtf8(paid.combination.data(), static_cast<qsizetype>(paid.combination.size()));
        Say(QStringLiteral("После обмена: ") + Words({paid.final.begin(), paid.final.end()}) + QStringLiteral(". ") +
            (paid.paid > 0 ? combination + QStringLiteral(", выплата ") + QString::fromStdString(DollarsText(paid.paid))
                           : QStringLiteral("Выплаты нет")) +
            QStringLiteral("."));
        return;
    }
    // Once the player has drawn, the deal is out of date and is no longer said, even if it was
    // missed before.
    if (hand.deal && !hand.drew && pokerDealt_ != hand.id) {
        pokerDealt_ = hand.id;
        Say(QStringLiteral("Сданы: ") + Words({hand.deal->shown.begin(), hand.deal->shown.end()}) + QStringLiteral("."));
    }
}

void Announcer::BlackJackChanged() {
    const advice::BlackJackGameNow& game = session_.BlackJack();
    // Waits for the first decision, and says nothing once the game is settled: a game that reaches
    // settlement without a decision isn't told here.
    if (game.settlement || game.decisions.empty() || gameDealt_ == game.id) return;
    // The first decision holds the cards as they stood before any play, so later decisions in the
    // same game don't alter what is said.
    const BlackJackDecisionPoint& first = game.decisions.front().point;
    gameDealt_ = game.id;
    Say(QStringLiteral("Крупье: ") + QString::fromStdString(CardWords(first.dealer)) + QStringLiteral(". У тебя: ") +
        Words(first.player) + QStringLiteral(", ") + QString::number(Points(first.player)) + QStringLiteral("."));
}

}  // namespace zolvena::ui
