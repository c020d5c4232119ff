// What a screen reader is told as the game goes, without looking: the cards
// dealt, the results and the banner, each an alert shown as it comes (a
// reader is told of an alert as it comes on; the end-to-end listener hears
// it on the bus).

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <vector>

#include "ui/announcer.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// The alerts of the window as each came on: their names then.
class AlertsShown final : public QObject {
public:
    explicit AlertsShown(std::vector<QWidget*> alerts) {
        for (QWidget* alert : alerts) alert->installEventFilter(this);
    }
    std::vector<QString> said;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* told = QAccessible::queryAccessibleInterface(watched);
            EXPECT_NE(told, nullptr);
            if (told != nullptr) {
                EXPECT_EQ(told->role(), QAccessible::AlertMessage) << watched->objectName().toStdString();
                said.push_back(told->text(QAccessible::Name));
            }
        }
        return false;
    }
};

class AnnouncementsTest : public WindowTest {
protected:
    std::vector<QWidget*> Alerts() {
        return {const_cast<QLabel*>(&window->Announcements().Label()), window->Panel3};
    }
};

TEST_F(AnnouncementsTest, APokerHandIsToldAsDealtAndAsPaid) {
    StartAs("Ann");
    AlertsShown alerts(Alerts());
    StackPokerDeal({104, 103, 11, 42, 83, 12, 13, 14, 21, 22});
    window->Button1->click();
    ASSERT_EQ(alerts.said, std::vector<QString>{QStringLiteral(
                               "Сданы: валет пик, валет червей, двойка треф, пятёрка бубен, девятка червей.")});
    EXPECT_EQ(window->Announcements().Label().size(), QSize(0, 0)) << "told, never drawn";
    window->Button1->click();  // all five kept: the jacks pay
    ASSERT_EQ(alerts.said.size(), 2u);
    EXPECT_EQ(alerts.said[1], QStringLiteral("После обмена: валет пик, валет червей, двойка треф, пятёрка бубен, "
                                             "девятка червей. Jacks or Better, выплата $100."));
}

TEST_F(AnnouncementsTest, ABlackJackGameIsToldAsDealtAndItsBannerAsItComes) {
    StartAs("Ann");
    ToBlackJack();
    AlertsShown alerts(Alerts());
    // 10♣ 9♣ against 3♦, standing; the dealer draws 5♣ and 10♥ to 18.
    StackShoe({kTen, kThree + 1, kNine, kFive, kTen + 2});
    window->Button2->click();
    ASSERT_EQ(alerts.said,
              std::vector<QString>{QStringLiteral("Крупье: тройка бубен. У тебя: десятка треф, девятка треф, 19.")});
    window->Button6->click();
    ASSERT_EQ(alerts.said.size(), 2u);
    EXPECT_FALSE(alerts.said[1].isEmpty());
    EXPECT_EQ(alerts.said[1], window->Panel3->text()) << "the banner is an alert";
}

}  // namespace
}  // namespace zolvena::testing
