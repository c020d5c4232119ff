/*
 * Shows a ranked list of players in a fixed dialog with a disabled table and a close button. The
 * constructor sets up the table and how it is painted; Fill then sets the column widths and puts
 * in one row per player, the name in the second column and the money in the third. CellDelegate
 * draws the cells in colours of the active palette group, so the disabled table does not look
 * greyed.
 */
#include "tform3.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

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
    // The base paint is not called, so no selection or focus is drawn. The cells share one
    // painter: save and restore keep this cell's clip and pen from the next.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        painter->setClipRect(option.rect);
        painter->setPen(option.palette.color(QPalette::Active, QPalette::WindowText));
        painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
        // A filled logical pixel, not a pen: at a pixel ratio of 2 a pen's line
        // straddles the cell's edge and stops short of the next cell.
        const QRect& cell = option.rect;
        // A cell at y 32 and 16 high gets its line at y 47, its own last row.
        painter->fillRect(cell.x(), cell.y() + cell.height() - 1, cell.width(), 1,
                          option.palette.color(QPalette::Active, QPalette::Mid));
        painter->restore();
    }
};

}  // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    StyleDialog(*this, "Form3", QStringLiteral("10 богачей"), QSize(204, 258));

    StringGrid1 = new QTableWidget(static_cast<int>(kTopTenRows), 3, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(16, 16, 193, 193);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setDefaultSectionSize(16);
    StringGrid1->horizontalHeader()->setMinimumSectionSize(0);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(64);
    StringGrid1->setShowGrid(false);
    StringGrid1->setFrameShape(QFrame::NoFrame);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setItemDelegate(new CellDelegate(StringGrid1));
    QPalette palette = StringGrid1->palette();
    // Set for all groups, since a disabled table takes its background from the disabled one.
    palette.setColor(QPalette::All, QPalette::Base, palette.color(QPalette::Active, QPalette::Button));
    StringGrid1->setPalette(palette);
    StringGrid1->setEnabled(false);

    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(62, 224, 81, 25);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, Guarded(this, [this] { Button1Click(); }));
}

// Players past the last row are left out.
void TForm3::Fill(const std::vector<PlayerEntry>& ranked) {
    // No width hides the first column; 0 + 104 + 64 then takes 168 of the table's 193 pixels.
    StringGrid1->setColumnWidth(0, 0);
    StringGrid1->setColumnWidth(1, 104);
    int row = 0;
    for (const auto& player : ranked) {
        if (row >= StringGrid1->rowCount()) break;
        // The table owns its items and deletes the one it replaces.
        StringGrid1->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(player.name)));
        StringGrid1->setItem(row, 2, new QTableWidgetItem(QStringLiteral("   $") + QString::number(player.money)));
        ++row;
    }
}

}  // namespace zolvena::ui
