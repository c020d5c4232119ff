// The money on both tables: every amount the player file can hold is shown
// whole, and every amount that fits the made label is shown there exactly as
// made. Run at 1x and on a 2x screen.

#include <QFontMetrics>
#include <QLabel>
#include <cstdint>
#include <limits>

#include "ui/card_image.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

// The rectangle is the expected one: a label whose amount fits must keep all of it, and one with a
// longer amount must still keep its top left corner and height.
struct MadeLabel {
    const char* name;
    QRect geometry;
};
constexpr MadeLabel kMadeLabels[] = {{"Label3", {201, 236, 97, 33}}, {"Label12", {171, 151, 97, 33}}};

using MoneyLabelTest = WindowTest;

TEST_F(MoneyLabelTest, EveryAmountIsShownWholeAndWhatFitsStaysAsMade) {
    WritePlayers({{"Ann", 5000}});
    StartAs("Ann");
    const QFont made = window->Label3->font();
    // The font is read after 5000 has been shown, so it serves as the yardstick below only if that
    // amount left it unshrunk; the check on 27 pixels makes sure.
    ASSERT_EQ(made.pixelSize(), 27);
    ASSERT_EQ(window->Label12->font(), made);

    // Short amounts follow long ones, so a label widened or shrunk for one amount must find its
    // way back: 100 and 5000 come right after the lowest 32-bit value.
    constexpr std::int32_t kAmounts[] = {5000,        0,          7,          -250,       999999,   -99999,
                                         1234567,     -999999,    99980400,   -12345678,  std::numeric_limits<std::int32_t>::max(),
                                         std::numeric_limits<std::int32_t>::min(), 100, 5000};
    int fitting = 0, longer = 0;
    for (const std::int32_t money : kAmounts) {
        SCOPED_TRACE(money);
        window->State().Money = money;
        window->ShowMoney();
        const QString text = QStringLiteral("$") + QString::number(money);
        for (const MadeLabel& m : kMadeLabels) {
            SCOPED_TRACE(m.name);
            const auto* label = window->findChild<QLabel*>(QString::fromLatin1(m.name));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), text);
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width()) << "cut";
            EXPECT_EQ(label->pos(), m.geometry.topLeft());
            EXPECT_EQ(label->height(), m.geometry.height());
            // Whether an amount fits is judged by the made font and the made width of 97, not by
            // the label's present state, which ShowMoney may have changed.
            if (QFontMetrics(made, label).horizontalAdvance(text) <= m.geometry.width()) {
                ++fitting;
                EXPECT_EQ(label->geometry(), m.geometry);
                EXPECT_EQ(label->font(), made);
                continue;
            }
            ++longer;
            // Wider to the right, never into what stands there; smaller only if it must.
            if (label == window->Label3) {
                const QLabel& bet = *window->Label5;
                // Measured back from the right edge of Label5, the limit is where its text begins,
                // so the label may cover the empty part of that widget.
                EXPECT_LT(label->geometry().right(), bet.x() + bet.width() - bet.fontMetrics().horizontalAdvance(bet.text()))
                    << "over \"Ставка:\"";
            } else {
                EXPECT_LT(label->geometry().right(), window->Image6->x()) << "over the deck";
            }
            if (label->font() != made) {
                EXPECT_LT(label->font().pixelSize(), made.pixelSize());
                QFont larger = label->font();
                larger.setPixelSize(larger.pixelSize() + 1);
                // One pixel more must overflow the label, which proves that the font is the
                // largest its width allows.
                EXPECT_GT(QFontMetrics(larger, label).horizontalAdvance(text), label->width()) << "smaller than it must";
            }
        }
    }
    // Both branches must have run, or their checks would pass without testing anything.
    EXPECT_GT(fitting, 0);
    EXPECT_GT(longer, 0);
}

}  // namespace
}  // namespace zolvena::testing
