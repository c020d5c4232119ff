/*
 * Draws the card faces, the back and the fan icon as vector shapes and renders them into images. A
 * render function makes a filled canvas, scales a painter so that drawing happens in card units,
 * and hands it to the face or back painter. A face starts with the blank card, then gets its two
 * corner indices, then pips, a court figure or an ace; later shapes cover earlier ones, so the
 * order of the calls matters. The painter is the only state passed along. Helpers that move its
 * coordinates save and restore it, but pen and brush may stay changed, so each helper sets its own
 * before drawing.
 */
#include "card_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <array>
#include <cmath>

namespace zolvena::art {

namespace {

const QColor kRed(0xc8, 0x10, 0x1e);
const QColor kBlack(0x14, 0x14, 0x14);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kEdge(0x70, 0x70, 0x78);
const QColor kGold(0xd9, 0xa4, 0x1b);
const QColor kGoldDark(0x9a, 0x70, 0x0c);
const QColor kNavy(0x1a, 0x2a, 0x66);
const QColor kNavyLight(0x3a, 0x52, 0xa0);
const QColor kBackRed(0xc4, 0x24, 0x38);
// The bitmaps have no alpha: the corners outside the rounded card take the
// tables' grey, so a card sits on the table without a white notch.
const QColor kTable(0xef, 0xef, 0xef);

constexpr double kCornerRadius = 5.0;
// Inset by half a unit so that the one-unit edge pen, which is centred on the path, covers exactly
// the outermost row of pixels at scale 1 instead of being cut off or smeared over two.
const QRectF kCardRect(0.5, 0.5, kCardWidth - 1.0, kCardHeight - 1.0);
// This is (40, 61.5). The half turns go about this point and take (x, y) to (80 - x, 123 - y).
const QPointF kCentre(kCardWidth / 2.0, kCardHeight / 2.0);

QColor InkOf(int suit) { return IsRedSuit(suit) ? kRed : kBlack; }

// A light wash behind the court figures, tinted after the suit's colour but
// never red itself, so black cards stay free of red.
QColor WashOf(int suit) { return IsRedSuit(suit) ? QColor(0xfc, 0xf0, 0xe6) : QColor(0xec, 0xf0, 0xf8); }

// Ranks run from 1 for the two to 13 for the ace, so a number card shows its rank plus one: rank 1
// gives "2", rank 9 gives "10".
QString RankText(int rank) {
    switch (rank) {
        case 10: return QStringLiteral("J");
        case 11: return QStringLiteral("Q");
        case 12: return QStringLiteral("K");
        case 13: return QStringLiteral("A");
        default: return QString::number(rank + 1);
    }
}

QFont Font(const char* family, double pixels, bool bold) {
    QFont font(QString::fromLatin1(family));
    // The size is in card units, because the painter scales the result; a pixel size also keeps
    // the letters independent of the resolution stated in the image. Qt takes whole pixels only,
    // hence the rounding.
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Works because the suit outline is about one unit high and centred on the origin: scaling by the
// height gives the wanted size, and the half turn leaves the suit on its spot. The caller's pen
// and brush come back with the restore.
void FillSuit(QPainter& painter, int suit, QPointF centre, double height, bool upsideDown = false) {
    painter.save();
    painter.translate(centre);
    if (upsideDown) painter.rotate(180);
    painter.scale(height, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(InkOf(suit));
    painter.drawPath(SuitPath(suit));
    painter.restore();
}

void PaintBlank(QPainter& painter) {
    painter.setPen(QPen(kEdge, 1.0));
    painter.setBrush(kPaper);
    painter.drawRoundedRect(kCardRect, kCornerRadius, kCornerRadius);
}

// Rank over suit in the top left corner; the caller turns the card to draw
// the bottom right one. The rank goes in as an outline, not as hinted text,
// so that the turned copy lands on exactly the mirrored pixels.
void PaintIndex(QPainter& painter, int rank, int suit) {
    const QString text = RankText(rank);
    // Rank 9 is the ten, the one index with two characters; the narrow family keeps it within the
    // corner column.
    const bool ten = rank == 9;
    const QFont font = ten ? Font("Liberation Sans Narrow", 15, true) : Font("Liberation Sans", 15, true);
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, text);
    const QFontMetricsF metrics(font);
    // Centres the text on x = 9, the same axis as the small suit below, then snaps to a whole
    // unit. An advance of 8.3 gives 9 - 4.15 = 4.85, so 5. The half turn maps whole units to whole
    // units, which the matching of both corners relies on.
    const double left = std::round(9.0 - metrics.horizontalAdvance(text) / 2.0);
    glyphs.translate(left, 2.0 + std::round(metrics.ascent()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(InkOf(suit));
    painter.drawPath(glyphs);
    FillSuit(painter, suit, QPointF(9.0, 24.5), 10.0);
}

// Pip places for two to ten, as (column, row): column -1, 0, 1 is left,
// middle, right; row 0 is the top pip row and 1 the bottom one.
struct Pip {
    double column;
    double row;
};

constexpr double kThird = 1.0 / 3.0;

// Takes the card's value, not its rank. The seven is the one layout that is not symmetric from top
// to bottom, with its extra pip at row 0.25. A value outside two to ten gives no pips.
std::vector<Pip> PipLayout(int value) {
    switch (value) {
        case 2: return {{0, 0}, {0, 1}};
        case 3: return {{0, 0}, {0, 0.5}, {0, 1}};
        case 4: return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
        case 5: return {{-1, 0}, {1, 0}, {0, 0.5}, {-1, 1}, {1, 1}};
        case 6: return {{-1, 0}, {1, 0}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
        case 7: return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
        case 8:
            return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {0, 0.75}, {-1, 1}, {1, 1}};
        case 9:
            return {{-1, 0},      {1, 0},      {-1, kThird}, {1, kThird}, {0, 0.5},
                    {-1, 2 * kThird}, {1, 2 * kThird}, {-1, 1},      {1, 1}};
        case 10:
            return {{-1, 0},          {1, 0},          {0, 1.0 / 6},    {-1, kThird}, {1, kThird},
                    {-1, 2 * kThird}, {1, 2 * kThird}, {0, 5.0 / 6}, {-1, 1},      {1, 1}};
        default: return {};
    }
}

void PaintPips(QPainter& painter, int value, int suit) {
    constexpr double kColumnStep = 14.0;
    constexpr double kTopRow = 21.0;
    constexpr double kBottomRow = 102.0;
    // In the ten, a middle pip lies only 13.5 units below the top row (row 1/6 is y 34.5), so
    // slightly smaller pips leave more room between neighbours.
    const double pipHeight = value == 10 ? 14.0 : 15.0;
    for (const Pip& pip : PipLayout(value)) {
        // Columns fall on x 26, 40 and 54, and rows spread over y 21 to 102. Row 0.5 gives 61.5,
        // the card's centre; the test below is strict, so a pip there stays upright.
        const QPointF at(kCentre.x() + pip.column * kColumnStep, kTopRow + pip.row * (kBottomRow - kTopRow));
        // Pips of the lower half stand on their heads, as on printed cards.
        FillSuit(painter, suit, at, pipHeight, pip.row > 0.5);
    }
}

// --- court cards --------------------------------------------------------

QPainterPath KingCrown() {
    // Three spikes over a band; width 30, from y -10 to 8 around the origin.
    QPainterPath p;
    // The three upper points of this path are repeated as the ball positions in PaintOrnament;
    // move them together.
    p.moveTo(-14, 8);
    p.lineTo(-15, -6);
    p.lineTo(-7.5, 1);
    p.lineTo(0, -10);
    p.lineTo(7.5, 1);
    p.lineTo(15, -6);
    p.lineTo(14, 8);
    p.closeSubpath();
    return p;
}

QPainterPath QueenCrown() {
    // A rounded diadem of five arches.
    QPainterPath p;
    // The curves reach only about half way to their control points: the middle arch has its
    // control at y -11 but peaks at -5.5. The pearls in PaintOrnament are placed against those
    // real peaks.
    p.moveTo(-13, 8);
    p.lineTo(-14, -1);
    p.quadTo(-11, -6, -8.5, 1);
    p.quadTo(-6.5, -8, -3.5, 0);
    p.quadTo(0, -11, 3.5, 0);
    p.quadTo(6.5, -8, 8.5, 1);
    p.quadTo(11, -6, 14, -1);
    p.lineTo(13, 8);
    p.closeSubpath();
    return p;
}

QPainterPath JackCap() {
    // A soft cap with a brim.
    QPainterPath p;
    p.moveTo(-14, 8);
    p.cubicTo(-15, -4, -6, -7, 2, -6);
    p.cubicTo(10, -5, 15, 0, 14, 8);
    p.closeSubpath();
    return p;
}

// Starts inside the cap's outline, so it has to be painted before the cap, which then hides the
// root.
QPainterPath JackFeather() {
    QPainterPath p;
    p.moveTo(4, -5);
    p.cubicTo(8, -13, 14, -14, 19, -13);
    p.cubicTo(15, -10, 11, -6, 6, -3);
    p.closeSubpath();
    return p;
}

// Draws around the local origin, so the caller can place and turn the whole figure. Rank 12 is the
// king and 11 the queen; anything else is drawn as the jack.
void PaintOrnament(QPainter& painter, int rank, int suit, QPointF at) {
    const QColor ink = InkOf(suit);
    painter.save();
    painter.translate(at);
    QPen outline(ink, 1.0);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setPen(outline);

    // The gradient is set in the same local coordinates as the crowns, y -10 to 8, so it moves and
    // turns with the figure.
    QLinearGradient gold(0, -10, 0, 8);
    gold.setColorAt(0, QColor(0xf5, 0xd0, 0x55));
    gold.setColorAt(1, kGold);

    if (rank == 12) {
        painter.setBrush(gold);
        painter.drawPath(KingCrown());
        painter.setBrush(ink);
        for (const QPointF tip : {QPointF(-15, -6), QPointF(0, -10), QPointF(15, -6)})
            painter.drawEllipse(tip, 1.8, 1.8);
        painter.setPen(Qt::NoPen);
        painter.drawRect(QRectF(-13.5, 3.5, 27, 2.5));
        painter.setBrush(kPaper);
        // Sits in the middle of the ink band, which runs from y 3.5 to 6.
        painter.drawEllipse(QPointF(0, 4.75), 1.4, 1.4);
    } else if (rank == 11) {
        painter.setBrush(gold);
        painter.drawPath(QueenCrown());
        painter.setBrush(kPaper);
        for (const QPointF pearl : {QPointF(-11, -3), QPointF(-5, -4.5), QPointF(0, -7), QPointF(5, -4.5),
                                    QPointF(11, -3)})
            painter.drawEllipse(pearl, 1.4, 1.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        for (const double x : {-7.0, 0.0, 7.0}) painter.drawEllipse(QPointF(x, 4.5), 1.6, 1.6);
    } else {
        painter.setBrush(gold);
        painter.drawPath(JackFeather());
        painter.setBrush(ink);
        painter.drawPath(JackCap());
        painter.setPen(Qt::NoPen);
        painter.setBrush(gold);
        painter.drawRect(QRectF(-14, 4, 28, 2.5));
    }
    painter.restore();
}

void PaintCourt(QPainter& painter, int rank, int suit) {
    const QColor ink = InkOf(suit);
    // Symmetric about the card's centre, so it fits both turned halves; its left edge at 16.5
    // leaves the corner index, centred on x = 9, outside.
    const QRectF frame(16.5, 7.5, 47.0, 108.0);

    painter.setPen(QPen(ink, 1.0));
    painter.setBrush(WashOf(suit));
    painter.drawRect(frame);
    painter.setPen(QPen(kGold, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(2, 2, -2, -2));

    // Mirrored halves: the ornament stands at the top and, turned, at the
    // bottom, so the card reads the same from both sides of the table.
    for (int half = 0; half < 2; ++half) {
        painter.save();
        if (half == 1) {
            painter.translate(kCentre);
            painter.rotate(180);
            painter.translate(-kCentre);
        }
        // The crown or cap stands at y 29 in the first pass and, through the half turn, at 123 -
        // 29 = 94 in the second.
        PaintOrnament(painter, rank, suit, QPointF(kCentre.x(), 29.0));
        FillSuit(painter, suit, QPointF(23.5, 15.0), 7.5);
        painter.restore();
    }

    // Gold rules between the ornaments and the letter.
    painter.setPen(QPen(kGoldDark, 1.0));
    // Both lines lie 20 units from the centre at y 61.5.
    for (const double y : {41.5, 81.5}) painter.drawLine(QPointF(22, y), QPointF(58, y));

    // The letter, drawn as an outline so it gets a gold rim.
    const QString letter = RankText(rank);
    const QFont font = Font("Liberation Serif", 34, true);
    QPainterPath text;
    text.addText(0, 0, font, letter);
    const QRectF bounds = text.boundingRect();
    // Centres the drawn shape itself, not the font's advance and line height, which include blank
    // space around the glyph and would leave the letter off the middle.
    text.translate(kCentre.x() - bounds.center().x(), kCentre.y() - bounds.center().y());
    QPen rim(kGold, 1.2);
    rim.setJoinStyle(Qt::RoundJoin);
    painter.setPen(rim);
    painter.setBrush(ink);
    painter.drawPath(text);
}

// The pale ring goes first. With a radius of 25 it clears the suit, which reaches about 18 units
// up and down from the centre.
void PaintAce(QPainter& painter, int suit) {
    painter.setPen(QPen(IsRedSuit(suit) ? QColor(0xe8, 0xb0, 0xb0) : QColor(0xb8, 0xb8, 0xc0), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(kCentre, 25.0, 25.0);
    FillSuit(painter, suit, kCentre, 36.0);
}

}  // namespace

QPainterPath SuitPath(int suit) {
    QPainterPath p;
    // The club is built from overlapping circles; under the default odd-even rule the places where
    // two of them overlap would become holes.
    p.setFillRule(Qt::WindingFill);
    switch (static_cast<Suit>(suit)) {
        case Suit::Hearts:
            p.moveTo(0, 0.5);
            p.cubicTo(-0.12, 0.32, -0.5, 0.08, -0.5, -0.18);
            p.cubicTo(-0.5, -0.44, -0.2, -0.56, 0, -0.3);
            p.cubicTo(0.2, -0.56, 0.5, -0.44, 0.5, -0.18);
            p.cubicTo(0.5, 0.08, 0.12, 0.32, 0, 0.5);
            break;
        case Suit::Diamonds:
            // The control points lie inside the straight edges, which gives the diamond slightly
            // hollow sides.
            p.moveTo(0, -0.5);
            p.quadTo(0.16, -0.2, 0.38, 0);
            p.quadTo(0.16, 0.2, 0, 0.5);
            p.quadTo(-0.16, 0.2, -0.38, 0);
            p.quadTo(-0.16, -0.2, 0, -0.5);
            break;
        case Suit::Spades:
            p.moveTo(0, -0.5);
            p.cubicTo(0.12, -0.3, 0.5, -0.1, 0.5, 0.14);
            p.cubicTo(0.5, 0.36, 0.2, 0.42, 0.05, 0.24);
            p.quadTo(0.08, 0.42, 0.2, 0.5);
            p.lineTo(-0.2, 0.5);
            p.quadTo(-0.08, 0.42, -0.05, 0.24);
            p.cubicTo(-0.2, 0.42, -0.5, 0.36, -0.5, 0.14);
            p.cubicTo(-0.5, -0.1, -0.12, -0.3, 0, -0.5);
            break;
        case Suit::Clubs:
            p.addEllipse(QPointF(0, -0.25), 0.22, 0.22);
            p.addEllipse(QPointF(-0.25, 0.1), 0.22, 0.22);
            p.addEllipse(QPointF(0.25, 0.1), 0.22, 0.22);
            // Fills the gap left between the three lobes.
            p.addEllipse(QPointF(0, 0.02), 0.12, 0.12);
            p.moveTo(-0.05, 0.1);
            p.quadTo(-0.04, 0.4, -0.2, 0.5);
            p.lineTo(0.2, 0.5);
            p.quadTo(0.04, 0.4, 0.05, 0.1);
            p.closeSubpath();
            break;
    }
    return p;
}

void PaintFace(QPainter& painter, TCardCode code) {
    const int rank = CardRank(code);
    const int suit = CardSuit(code);
    // These hints stay set on the caller's painter, as do the last pen and brush; RenderIcon wraps
    // each card in a save and restore.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintBlank(painter);

    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        if (corner == 1) {
            painter.translate(kCentre);
            painter.rotate(180);
            painter.translate(-kCentre);
        }
        PaintIndex(painter, rank, suit);
        painter.restore();
    }

    // The ace has the highest rank, 13, so it must be tested before the court cards or it would be
    // drawn as one of them.
    if (rank == kRankAce)
        PaintAce(painter, suit);
    else if (rank >= kRankJack)
        PaintCourt(painter, rank, suit);
    else
        PaintPips(painter, rank + 1, suit);
}

void PaintBack(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBlank(painter);

    const QRectF field(4.0, 4.0, kCardWidth - 8.0, kCardHeight - 8.0);
    QPainterPath fieldPath;
    fieldPath.addRoundedRect(field, 3.0, 3.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kNavy);
    painter.drawPath(fieldPath);

    painter.save();
    // The lattice lines run far past the field and rely on this clip; the restore after the loops
    // lifts it again for the rule and the medallion.
    painter.setClipPath(fieldPath);
    // A lattice of two line families crossing at right angles; the red set
    // lies over a lighter navy set shifted by half a mesh.
    constexpr double kMesh = 8.0;
    // A line drops the full 123 units while moving 123 sideways, so those that cross the card
    // start between x -123 and 80. Going from -203 to 203 covers that range for both directions
    // and both shifts.
    const double reach = kCardWidth + kCardHeight;
    for (const auto& [colour, width, shift] :
         std::array{std::tuple{kNavyLight, 1.0, kMesh / 2}, std::tuple{kBackRed, 1.3, 0.0}}) {
        painter.setPen(QPen(colour, width));
        for (double d = -reach; d <= reach; d += kMesh) {
            painter.drawLine(QPointF(d + shift, 0), QPointF(d + shift + kCardHeight, kCardHeight));
            painter.drawLine(QPointF(d + shift, kCardHeight), QPointF(d + shift + kCardHeight, 0));
        }
    }
    painter.restore();

    // A white rule inside the field, and a medallion in the middle.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kPaper, 1.0));
    painter.drawRoundedRect(field.adjusted(3, 3, -3, -3), 2.0, 2.0);

    QPolygonF medallion;
    medallion << QPointF(kCentre.x(), kCentre.y() - 20) << QPointF(kCentre.x() + 14, kCentre.y())
              << QPointF(kCentre.x(), kCentre.y() + 20) << QPointF(kCentre.x() - 14, kCentre.y());
    painter.setPen(QPen(kPaper, 1.5));
    painter.setBrush(kNavy);
    painter.drawPolygon(medallion);
    painter.setPen(QPen(kGold, 1.0));
    QPolygonF inner;
    // Shrinks each corner towards the centre: the top one, 20 units above it, ends up 14 above, at
    // y 47.5.
    for (const QPointF& point : medallion) inner << kCentre + (point - kCentre) * 0.7;
    painter.setBrush(kBackRed);
    painter.drawPolygon(inner);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGold);
    painter.drawEllipse(kCentre, 2.5, 2.5);
}

namespace {

QImage Canvas(int width, int height, QImage::Format format, QColor fill, int scale = 1) {
    QImage image(width, height, format);
    image.setDotsPerMeterX(3780 * scale);  // 96 dpi, or as fine as the copy is
    image.setDotsPerMeterY(3780 * scale);
    // A new QImage holds undefined pixels, so it must be filled before painting. What the card
    // leaves bare keeps this fill: grey corners on the card pictures, transparent ones on the
    // icon.
    image.fill(fill);
    return image;
}

// The image grows with the scale while the drawing code keeps its 80 x 123 units: scale 2 gives
// 160 x 246 pixels with freshly drawn shapes, not enlarged ones.
QImage RenderCard(int scale, void (*paint)(QPainter&, TCardCode), TCardCode code) {
    QImage image = Canvas(kCardWidth * scale, kCardHeight * scale, QImage::Format_RGB32, kTable, scale);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter, code);
    return image;
}

}  // namespace

QImage RenderFace(TCardCode code, int scale) { return RenderCard(scale, PaintFace, code); }

QImage RenderBack(int scale) {
    // The back has no card code, so an empty one is passed to fit the shared signature and is
    // ignored.
    return RenderCard(scale, [](QPainter& painter, TCardCode) { PaintBack(painter); }, TCardCode{});
}

QImage RenderIcon(int size) {
    QImage image = Canvas(size, size, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fan is laid out on a square of 128 units, whatever the size asked for.
    painter.scale(size / 128.0, size / 128.0);

    // Jack, queen, king and ace fanned about a point just below the cards.
    constexpr std::array<TCardCode, 4> kFan = {MakeCard(10, 2), MakeCard(11, 1), MakeCard(12, 3),
                                                MakeCard(13, 4)};
    constexpr double kScale = 0.7;
    const QPointF pivot(64, 116);
    for (std::size_t i = 0; i < kFan.size(); ++i) {
        painter.save();
        painter.translate(pivot);
        // The angles are -24, -8, 8 and 24 degrees. Each card is painted over the one before, so
        // the ace ends up on top.
        painter.rotate(-24.0 + 16.0 * static_cast<double>(i));
        // Applied after the turn, so the card swings about the pivot: it is centred sideways on it
        // and its lower edge stays 8 card units, or 5.6 icon units, above it.
        painter.translate(-kCardWidth * kScale / 2, -(kCardHeight + 8) * kScale);
        painter.scale(kScale, kScale);
        PaintFace(painter, kFan[i]);
        painter.restore();
    }
    return image;
}

}  // namespace zolvena::art
