// Lines the window paints itself, checked pixel by pixel in device pixels at
// the pixel ratio the test runs at (1 in ui_tests, 2 in ui_pixel_ratio_tests):
// every line is a whole number of logical pixels, neither shifted nor broken.

#include <QImage>
#include <QPixmap>
#include <QTableWidget>

#include "ui/tform3.h"
#include "window_fixture.h"

namespace zolvena::testing {
namespace {

QImage Seen(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The device pixels that differ from what was wanted, the first few named.
class Mismatches {
public:
    void Check(int x, int y, QRgb seen, QRgb wanted) {
        if (seen == wanted) return;
        if (++count_ <= 5)
            text_ += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + Name(seen) + " for " + Name(wanted);
    }
    int Count() const { return count_; }
    const std::string& Text() const { return text_; }

private:
    static std::string Name(QRgb colour) { return QColor(colour).name().toStdString(); }
    int count_ = 0;
    std::string text_;
};

class PaintedLinesTest : public WindowTest {
protected:
    PaintedLinesTest() {
        Create();
        window->show();
    }
    int Ratio() const { return static_cast<int>(window->devicePixelRatio()); }
};

// From the outside in, one logical pixel each: the black border line, the
// raised bevel (light top and left, dark bottom and right), a ring of the
// banner's green, and the lowered bevel (dark top and left, light bottom and
// right); green again inside. Where the two colours of a bevel meet, at the
// top right and bottom left, the bottom and right colour lies on top.
TEST_F(PaintedLinesTest, BannerBorderAndBevelsLieOnWholePixelsAllRound) {
    ToBlackJack();
    window->BlackJackScreen().ShowBanner("Ты выиграл", BannerColour::Blue);
    QLabel* banner = window->Panel3;
    const int ratio = Ratio();
    ASSERT_EQ(banner->devicePixelRatio(), ratio);
    const QImage seen = Seen(banner);
    ASSERT_EQ(seen.size(), QSize(465, 65) * ratio);

    const QRgb black = qRgb(0, 0, 0);
    const QRgb green = QColor(0xC0, 0xDC, 0xC0).rgb();
    const QRgb light = banner->palette().color(QPalette::Light).rgb();
    const QRgb dark = banner->palette().color(QPalette::Dark).rgb();
    ASSERT_NE(light, dark);
    Mismatches wrong;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const int left = x / ratio, top = y / ratio;
            const int right = 464 - left, bottom = 64 - top;
            const int ring = std::min({left, top, right, bottom});
            if (ring > 4) continue;  // the caption's field
            const bool bottomOrRight = right == ring || bottom == ring;
            const QRgb wanted = ring == 0   ? black
                                : ring == 1 ? (bottomOrRight ? dark : light)
                                : ring == 3 ? (bottomOrRight ? light : dark)
                                            : green;
            wrong.Check(x, y, seen.pixel(x, y), wanted);
        }
    }
    EXPECT_EQ(wrong.Count(), 0) << wrong.Text();
}

// Under every row one logical pixel of line, unbroken from the first visible
// column's left edge to the last one's right edge; nothing of it in the rows.
TEST_F(PaintedLinesTest, TopTenRowLinesRunUnbrokenAcrossBothColumns) {
    ui::TForm3 top(window.get());
    top.Fill({{"WWWWWWWWWWWWWWWWWWWW", 25000}, {"Ann", 3000}, {"Bob", -250}});
    top.show();
    QTableWidget* grid = top.StringGrid1;
    const int ratio = static_cast<int>(top.devicePixelRatio());
    ASSERT_EQ(ratio, Ratio());
    const QImage seen = Seen(grid->viewport());
    const QRgb line = grid->palette().color(QPalette::Active, QPalette::Mid).rgb();
    const QRgb field = grid->palette().color(QPalette::Active, QPalette::Base).rgb();
    ASSERT_NE(line, field);
    const int width = grid->columnWidth(1) + grid->columnWidth(2);
    ASSERT_EQ(width, 104 + 64);

    Mismatches wrong;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const int bottom = 16 * row + 15;  // the row's last logical pixel
        for (int y = bottom * ratio; y < (bottom + 1) * ratio; ++y)
            for (int x = 0; x < width * ratio; ++x) wrong.Check(x, y, seen.pixel(x, y), line);
        // The row's first pixel, above its text: the field's colour alone.
        for (int y = (bottom - 15) * ratio; y < (bottom - 14) * ratio; ++y)
            for (int x = 0; x < width * ratio; ++x) wrong.Check(x, y, seen.pixel(x, y), field);
    }
    EXPECT_EQ(wrong.Count(), 0) << wrong.Text();
}

}  // namespace
}  // namespace zolvena::testing
