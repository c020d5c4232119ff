#pragma once
// Drawing of the card faces, the back and the program icon. Everything is
// drawn in card units (80 x 123, the size of a card box on the table), so the
// same code paints the bitmaps at their own size and the icon at any scale.

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "core/cards.h"

namespace zolvena::art {

inline constexpr int kCardWidth = 80;
inline constexpr int kCardHeight = 123;

// Which suit number is which picture: bridge order, so the numbers ascend
// clubs, diamonds, hearts, spades.
enum class Suit { Clubs = 1, Diamonds = 2, Hearts = 3, Spades = 4 };

constexpr bool IsRedSuit(int suit) {
    return suit == static_cast<int>(Suit::Diamonds) || suit == static_cast<int>(Suit::Hearts);
}

// The suit's outline, one unit high, centred on the origin.
QPainterPath SuitPath(int suit);

// Paint into a painter whose coordinates are card units.
void PaintFace(QPainter& painter, TCardCode code);
void PaintBack(QPainter& painter);

// A card at its own size times `scale`, opaque (the table's bitmaps have no
// alpha). The finer copies are the same drawing through a scaled painter.
QImage RenderFace(TCardCode code, int scale = 1);
QImage RenderBack(int scale = 1);

// A fan of cards on a transparent square.
QImage RenderIcon(int size);

}  // namespace zolvena::art
