/*
 * Lists ranked players in a bare, disabled three-column grid above a closing button. The
 * constructor fixes the geometry and hides headers, scroll bars and grid lines; Fill then puts
 * names in column 1 and amounts in column 2 and settles the widths. A delegate paints the cells
 * and asks FittingFont for a size that suits the cell's width at that moment, so the text follows
 * the widths Fill chose.
 */
#include "tform3.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>

#include "core/top_ten.h"
#include "error_box.h"
#include "window_style.h"

namespace zolvena::ui {

namespace {

// Text from 2 px right and below the cell's corner, clipped to the cell, and a
// line under each row: no lines between the columns.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setClipRect(option.rect);
        // The grid is disabled, and its own colour group would give greyed text; naming the Active
        // group keeps it at full strength.
        painter->setPen(option.palette.color(QPalette::Active, QPalette::WindowText));
        const QString text = index.data().toString();
        const QRect inside = option.rect.adjusted(2, 2, 0, 0);
        painter->setFont(FittingFont(option.font, text, inside.width()));
        painter->drawText(inside, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        // A filled logical pixel, not a pen: at a pixel ratio of 2 a pen's line
        // straddles the cell's edge and stops short of the next cell.
        const QRect& cell = option.rect;
        painter->fillRect(cell.x(), cell.y() + cell.height() - 1, cell.width(), 1,
                          option.palette.color(QPalette::Active, QPalette::Mid));
        painter->restore();
    }
};

// The grid's designed widths: the amounts' column shows 64 pixels of them.
constexpr int kNameColumn = 104;
constexpr int kAmountColumn = 64;

}  // namespace

// Goes down one pixel size at a time and stops at 6, even if the text is still too wide there.
// Text too wide at 11 and 10 but not at 9 comes back at 9. A font set in points has a pixelSize of
// -1, so its real size comes from QFontInfo.
QFont FittingFont(const QFont& font, const QString& text, int width) {
    QFont fitting = font;
    for (int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
         pixels > 6 && QFontMetrics(fitting).horizontalAdvance(text) > width; --pixels)
        fitting.setPixelSize(pixels - 1);
    return fitting;
}

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    StyleDialog(*this, "Form3", QStringLiteral("10 богачей"), QSize(204, 258));

    StringGrid1 = new QTableWidget(static_cast<int>(kTopTenRows), 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The headers are never shown; a reader is told the table's and its columns' names.
    StringGrid1->setAccessibleName(QStringLiteral("10 богачей"));
    StringGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Игрок"), QStringLiteral("Деньги")});
    StringGrid1->setGeometry(16, 16, 193, 193);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    // Fill sets column 0 to zero width, which a larger minimum would prevent.
    StringGrid1->horizontalHeader()->setMinimumSectionSize(0);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(64);
    StringGrid1->setShowGrid(false);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setItemDelegate(new CellDelegate(StringGrid1));
    QPalette palette = StringGrid1->palette();
    palette.setColor(QPalette::All, QPalette::Base, palette.color(QPalette::Active, QPalette::Button));
    StringGrid1->setPalette(palette);
    StringGrid1->setEnabled(false);

    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(62, 224, 81, 25);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, Guarded(this, [this] { Button1Click(); }));
}

void TForm3::Fill(const std::vector<PlayerEntry>& ranked) {
    StringGrid1->setColumnWidth(0, 0);
    StringGrid1->setColumnWidth(1, kNameColumn);
    int row = 0;
    int widest = 0;
    const QFontMetrics metrics(StringGrid1->font());
    for (const auto& player : ranked) {
        if (row >= StringGrid1->rowCount()) break;
        const QString amount = QStringLiteral("   $") + QString::number(player.money);
        StringGrid1->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(player.name)));
        StringGrid1->setItem(row, 2, new QTableWidgetItem(amount));
        // The 2 is the delegate's left inset: an amount 63 px wide counts as 65 and no longer fits
        // the 64 px column.
        widest = std::max(widest, metrics.horizontalAdvance(amount) + 2);
        ++row;
    }
    // One amount past 64 px widens the column for all rows: 193 - 104 gives 89 px, of which the
    // inset leaves 87 for text.
    StringGrid1->setColumnWidth(2, widest > kAmountColumn ? StringGrid1->width() - kNameColumn : kAmountColumn);
}

}  // namespace zolvena::ui
