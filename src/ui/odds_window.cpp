/*
 * Builds a dialog with two tabs, video poker and Black Jack, each a scrolling page of figures and
 * tables. The constructor creates the widgets, leaves the tabs disabled and asks the odds service
 * for the figures, with one callback for the result and one for progress. Figures that arrive are
 * stored in figures_, which makes Ready() true, and then Show writes them into the widgets,
 * enables the tabs and has the window sized again. FitToScreen keeps the present size before that
 * point and asks for the whole content after it.
 */
#include "odds_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "core/number_text.h"
#include "odds/poker_classify.h"
#include "odds/poker_strategy.h"
#include "ui/advice_text.h"
#include "ui/after_first_expose.h"
#include "ui/beside_table.h"
#include "ui/window_style.h"

namespace zolvena::ui {

namespace {

// Of the progress bar: the poker deals counted, Black Jack beside them; full once both are.
constexpr int kAllDone = 100;

// Gives the fraction as its two whole numbers with a slash between, so a rounded percentage can
// stand beside the value it was rounded from.
QString Exact(const odds::PokerFraction& f) {
    return QString::fromStdString(odds::ToDecimalString(f.Numerator()) + "/" + odds::ToDecimalString(f.Denominator()));
}

// The label starts empty and Show gives it its text. Plain text keeps Qt from reading the content
// as markup, and the mouse can select it, so a long fraction can be copied.
QLabel* Figure(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// With both scroll bars off, anything beyond the table's edge would be out of reach, so whoever
// fills the table has to finish with FitToContents.
QTableWidget* MakeTable(QWidget* parent, const char* name) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setDefaultSectionSize(16);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// Every row and column in sight, no scrolling.
void FitToContents(QTableWidget* table) {
    // The headers are asked for their size hints because they may not have been laid out yet. The
    // frame counts twice, once for each side. For pokerFinals the columns add 3 * 130 = 390 pixels
    // to the row header and the frame. Labels, column widths and row heights must therefore be
    // final before this runs.
    int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth();
    for (int c = 0; c < table->columnCount(); ++c) width += table->columnWidth(c);
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int r = 0; r < table->rowCount(); ++r) height += table->rowHeight(r);
    table->setFixedSize(width, height);
}

// A page that scrolls when the screen is too small for it, and otherwise
// asks for all of it: the window is as large as its largest page, never
// larger than the screen.
class PageArea final : public QScrollArea {
public:
    explicit PageArea(QWidget* page) {
        setFrameShape(QFrame::NoFrame);
        // The page stretches with the area when there is room to spare; without this it would stay
        // at its own size in a corner.
        setWidgetResizable(true);
        setWidget(page);
    }
    // QScrollArea's own hint is capped at a multiple of the font height, which would open the
    // window too small for a large page. The constructor has set the widget, so it is there to
    // ask.
    QSize sizeHint() const override { return widget()->sizeHint(); }
};

// What each letter of the charts says, beside them, in the chart's colours.
QWidget* MakeLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("chartLegend"));
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Буквы таблиц:"), legend), 0, 0, 1, 2);
    static constexpr std::pair<char, const char*> kLetters[] = {
        {'S', "хватит"}, {'H', "ещё карту"}, {'D', "удвоить"}, {'R', "сдаться"}, {'-', "так не бывает"}};
    // Row 0 holds the heading. The five letters take rows 1 to 5, which leaves row at 6 for the
    // note on the axes and puts the stretch on row 7, below everything.
    int row = 1;
    for (const auto& [letter, words] : kLetters) {
        auto* swatch = new QLabel(QString(QLatin1Char(letter)), legend);
        swatch->setObjectName(QStringLiteral("legend") + QLatin1Char(letter));
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setFixedSize(24, 16);
        // A plain label does not paint its background, so without this the swatch colour would not
        // show. The text is set to black because the swatch colours are fixed and a light text
        // colour from the desktop's theme would be hard to read on them.
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, ChartColour(letter));
        palette.setColor(QPalette::WindowText, Qt::black);
        swatch->setPalette(palette);
        grid->addWidget(swatch, row, 0);
        auto* said = new QLabel(QStringLiteral("— ") + QString::fromUtf8(words), legend);
        said->setObjectName(QStringLiteral("legendText") + QLatin1Char(letter));
        grid->addWidget(said, row, 1);
        ++row;
    }
    auto* axes = new QLabel(QStringLiteral("Столбцы — карта крупье,\nстроки — твои очки."), legend);
    grid->addWidget(axes, row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    return legend;
}

// Fills one table from the lines the strategy has for the given phase. Both Black Jack tables get
// the same strategy and differ only in phase. A second call would replace the cells, since setItem
// deletes the item it displaces.
void FillChart(QTableWidget* table, const odds::TotalsStrategy& chart, odds::Phase phase) {
    using odds::kChartUps;
    const std::vector<odds::ChartLine> rows = odds::ChartLines(chart, phase);
    table->setColumnCount(static_cast<int>(kChartUps.size()));
    table->setRowCount(static_cast<int>(rows.size()));
    QStringList columns;
    // The dealer's ace is held as 1 and shown as "A"; the other cards show their number. The order
    // of kChartUps is the order of the columns, here and in the cells below.
    for (const int up : kChartUps) columns << (up == 1 ? QStringLiteral("A") : QString::number(up));
    table->setHorizontalHeaderLabels(columns);
    QStringList labels;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        labels << (rows[r].soft ? QStringLiteral("мягкие %1") : QStringLiteral("жёсткие %1")).arg(rows[r].total);
        for (std::size_t c = 0; c < kChartUps.size(); ++c) {
            const int up = kChartUps[c];
            // Reached is asked first, so Get is called only for a position that play can come to.
            // The others get '-', which ChartColour paints white.
            const char letter = chart.Reached(phase, rows[r].soft, rows[r].total, up)
                                    ? odds::ActionLetter(chart.Get(phase, rows[r].soft, rows[r].total, up))
                                    : '-';
            auto* item = new QTableWidgetItem(QString(QLatin1Char(letter)));
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(ChartColour(letter));
            table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    // The row labels go in before the table is measured, because the width of the row header
    // depends on the longest of them.
    table->setVerticalHeaderLabels(labels);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setDefaultSectionSize(24);
    for (int c = 0; c < table->columnCount(); ++c) table->setColumnWidth(c, 24);
    FitToContents(table);
}

// The lines of the chart and what each holds, known from the start; how
// often each plays comes with the figures.
void FillStrategyChart(QTableWidget* table) {
    // Runs in the constructor, before there are figures. Show later relies on the rows being in
    // the order of the chart's lines.
    const odds::PokerChart chart = odds::PokerStrategyChart();
    table->setColumnCount(2);
    table->setRowCount(static_cast<int>(chart.size()));
    table->setHorizontalHeaderLabels({QStringLiteral("Что оставить"), QStringLiteral("Доля раздач")});
    QStringList numbers;
    for (std::size_t line = 0; line < chart.size(); ++line) {
        numbers << QString::number(line + 1);
        auto* name = new QTableWidgetItem(QString::fromStdString(odds::PokerPatternName(chart[line])));
        table->setItem(static_cast<int>(line), 0, name);
        // The cell is created empty so that Show can take it with item(row, 1) and set its text
        // directly; without it that call would return null.
        auto* share = new QTableWidgetItem;
        share->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(static_cast<int>(line), 1, share);
    }
    table->setVerticalHeaderLabels(numbers);
    table->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The names are already in place, so column 0 can be measured from them, with 12 pixels added
    // to spare. Column 1 is still empty and gets a fixed width that has to hold the percentages to
    // come.
    table->resizeColumnToContents(0);
    table->setColumnWidth(0, table->columnWidth(0) + 12);
    table->setColumnWidth(1, 100);
    FitToContents(table);
}

}  // namespace

// Used for the chart cells and for the legend, so the two match. Any letter without a case of its
// own, '-' among them, gives white.
QColor ChartColour(char letter) {
    switch (letter) {
        case 'S': return {0xF4, 0xA6, 0xA6};
        case 'H': return {0xA8, 0xE0, 0xA0};
        case 'D': return {0x9C, 0xC8, 0xF0};
        case 'R': return {0xD8, 0xD8, 0xD8};
    }
    return {0xFF, 0xFF, 0xFF};
}

OddsWindow::OddsWindow(QWidget* parent, advice::OddsService& odds) : QDialog(parent), odds_(odds) {
    setObjectName(QStringLiteral("oddsWindow"));
    setWindowTitle(QStringLiteral("Шансы игры"));
    // CustomizeWindowHint turns off the default title bar hints, so only the title, the system
    // menu and the close button are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    auto* layout = new QVBoxLayout(this);
    progressText = new QLabel(QStringLiteral("Считаю точные шансы обеих игр…"), this);
    progressText->setObjectName(QStringLiteral("progressText"));
    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, kAllDone);
    progress->setValue(0);
    layout->addWidget(progressText);
    layout->addWidget(progress);

    tabs = new QTabWidget(this);
    // Ctrl+Tab and Ctrl+PgDn to the next page, with Shift or PgUp back, from
    // wherever the focus is in the window; Left and Right on the tabs.
    const auto step = [this](int by) { tabs->setCurrentIndex((tabs->currentIndex() + by + tabs->count()) % tabs->count()); };
    // The step adds the number of tabs before taking the remainder, so that going back from the
    // first page does not give a negative index: with two tabs, (0 - 1 + 2) % 2 = 1. Shift with
    // Tab reaches Qt as Key_Backtab, hence that key in the third sequence.
    for (const auto& [sequence, by] :
         {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1}, std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
          std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
          std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto* shortcut = new QShortcut(sequence, this);
        // Both step and by are copied into the handler, which lives on after the loop and the
        // constructor have ended.
        connect(shortcut, &QShortcut::activated, this, [step, by = by] { step(by); });
    }
    tabs->setObjectName(QStringLiteral("tabs"));
    layout->addWidget(tabs, 1);

    // ---- poker
    auto* poker = new QWidget(tabs);
    auto* pokerLayout = new QVBoxLayout(poker);
    auto* pokerFigures = new QGridLayout;
    pokerFigures->addWidget(new QLabel(QStringLiteral("Отдача при лучшей игре:"), poker), 0, 0);
    pokerBestReturn = Figure(poker, "pokerBestReturn");
    pokerFigures->addWidget(pokerBestReturn, 0, 1);
    pokerFigures->addWidget(new QLabel(QStringLiteral("Отдача при игре по таблице стратегии:"), poker), 1, 0);
    pokerChartReturn = Figure(poker, "pokerChartReturn");
    pokerFigures->addWidget(pokerChartReturn, 1, 1);
    pokerFigures->addWidget(new QLabel(QStringLiteral("Потеря по таблице против лучшей игры:"), poker), 2, 0);
    pokerChartLoss = Figure(poker, "pokerChartLoss");
    pokerFigures->addWidget(pokerChartLoss, 2, 1);
    pokerFigures->addWidget(new QLabel(QStringLiteral("Отдача, если не менять карт:"), poker), 3, 0);
    pokerStandReturn = Figure(poker, "pokerStandReturn");
    pokerFigures->addWidget(pokerStandReturn, 3, 1);
    pokerFigures->setColumnStretch(1, 1);
    pokerLayout->addLayout(pokerFigures);
    auto* pokerTables = new QGridLayout;
    pokerTables->addWidget(new QLabel(QStringLiteral("Вероятность каждой комбинации в конце руки:"), poker), 0, 0,
                           Qt::AlignBottom | Qt::AlignLeft);
    pokerFinals = MakeTable(poker, "pokerFinals");
    pokerFinals->setColumnCount(3);
    pokerFinals->setHorizontalHeaderLabels(
        {QStringLiteral("Выплата"), QStringLiteral("При лучшей игре"), QStringLiteral("Без обмена")});
    pokerTables->addWidget(pokerFinals, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* chartHeading = new QLabel(
        QStringLiteral("Таблица стратегии: оставь карты первой строки,\nкоторая есть в раздаче"), poker);
    pokerTables->addWidget(chartHeading, 0, 1, Qt::AlignBottom | Qt::AlignLeft);
    pokerChart = MakeTable(poker, "pokerChart");
    FillStrategyChart(pokerChart);
    pokerTables->addWidget(pokerChart, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    pokerTables->setHorizontalSpacing(16);
    // Column 2 is empty and takes the spare width, so the two tables stay together at the left
    // when the window is widened.
    pokerTables->setColumnStretch(2, 1);
    pokerLayout->addLayout(pokerTables);
    pokerLayout->addStretch(1);
    // Each tab has to be a QScrollArea with a page that has a layout: Show casts every tab to that
    // type without a check.
    tabs->addTab(new PageArea(poker), QStringLiteral("Видеопокер"));

    // ---- Black Jack
    auto* blackJack = new QWidget(tabs);
    auto* blackJackLayout = new QVBoxLayout(blackJack);
    auto* blackJackFigures = new QGridLayout;
    const QString perBet = QStringLiteral("Средний итог на ставку");
    blackJackFigures->addWidget(new QLabel(perBet + QStringLiteral(", лучшая игра по картам:"), blackJack), 0, 0);
    blackJackBest = Figure(blackJack, "blackJackBest");
    blackJackFigures->addWidget(blackJackBest, 0, 1);
    blackJackFigures->addWidget(new QLabel(perBet + QStringLiteral(", лучшая таблица по суммам:"), blackJack), 1, 0);
    blackJackChart = Figure(blackJack, "blackJackChart");
    blackJackFigures->addWidget(blackJackChart, 1, 1);
    blackJackFigures->addWidget(new QLabel(perBet + QStringLiteral(", брать до 17:"), blackJack), 2, 0);
    blackJackHitBelow17 = Figure(blackJack, "blackJackHitBelow17");
    blackJackFigures->addWidget(blackJackHitBelow17, 2, 1);
    blackJackFigures->setColumnStretch(1, 1);
    blackJackLayout->addLayout(blackJackFigures);
    auto* charts = new QGridLayout;
    charts->addWidget(new QLabel(QStringLiteral("Первое решение (две карты)"), blackJack), 0, 0);
    charts->addWidget(new QLabel(QStringLiteral("Дальше, после «Ещё карту»"), blackJack), 0, 1);
    firstChart = MakeTable(blackJack, "firstChart");
    laterChart = MakeTable(blackJack, "laterChart");
    charts->addWidget(firstChart, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    charts->addWidget(laterChart, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    charts->addWidget(MakeLegend(blackJack), 1, 2, Qt::AlignTop | Qt::AlignLeft);
    charts->setColumnStretch(3, 1);
    blackJackLayout->addLayout(charts);
    blackJackLayout->addStretch(1);
    tabs->addTab(new PageArea(blackJack), QStringLiteral("Black Jack"));
    // The pages hold no figures yet, so they stay disabled until Show. If the calculation fails
    // they remain so.
    tabs->setEnabled(false);

    // A starting size for the time when only the progress is of interest. FitToScreen keeps it
    // while Ready() is false, and cuts it down only where there is less room.
    resize(600, 300);
    FitToScreen();

    // Comes last because both callbacks use the widgets made above. Without figures only the text
    // changes: figures_ stays empty, Ready() stays false and the bar stops where it was.
    odds_.Games(
        [this](const std::optional<advice::GameFigures>& figures) {
            if (!figures) {
                progressText->setText(QStringLiteral("Шансы не удалось сосчитать"));
                return;
            }
            // Stored before Show is called, because Show ends in FitToScreen, which asks Ready()
            // whether to size the window for its whole content.
            figures_ = figures;
            Show(*figures_);
        },
        [this](double share) {
            // The bar never goes back and stops short of full until Show sets it to 100. A share
            // of 0.4 after the bar has reached 60 leaves it at 60, and a share of 1.0 gives
            // min(99, 100) = 99.
            progress->setValue(std::max(progress->value(), std::min(kAllDone - 1, static_cast<int>(share * kAllDone))));
        });
}

OddsWindow::~OddsWindow() = default;

// Expects figures_ to be set already. The tables are filled first, then the tabs enabled, then the
// layouts brought up to date, and the window is sized last from the result.
void OddsWindow::Show(const advice::GameFigures& figures) {
    progress->setValue(kAllDone);
    progressText->setText(QStringLiteral("Точные шансы, как играет этот стол"));

    const odds::PokerGameResult& poker = figures.poker;
    pokerBestReturn->setText(PercentageText(poker.bestReturn.ToDouble(), 4) + QStringLiteral(" = ") + Exact(poker.bestReturn));
    pokerStandReturn->setText(PercentageText(poker.standReturn.ToDouble(), 4) + QStringLiteral(" = ") +
                              Exact(poker.standReturn));
    pokerFinals->setRowCount(odds::kPokerCombinationCount);
    QStringList names;
    for (int row = 0; row < odds::kPokerCombinationCount; ++row) {
        // The rows run against the numbering of the combinations: row 0 takes the highest index
        // and the last row takes 0. The multipliers and probabilities below must be looked up with
        // c, not with row.
        const int c = odds::kPokerCombinationCount - 1 - row;  // Royal Flush first
        const auto name = odds::CombinationName(static_cast<odds::PokerCombination>(c));
        names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        const int multiplier = odds::kPokerMultipliers[static_cast<std::size_t>(c)];
        // A combination that pays nothing shows a dash instead of "x0". The three texts stand in
        // the order of the column headings.
        const QString cells[] = {multiplier == 0 ? QStringLiteral("—") : QStringLiteral("x%1").arg(multiplier),
                                 PercentageText(poker.bestFinals[static_cast<std::size_t>(c)].ToDouble(), 5),
                                 PercentageText(poker.standFinals[static_cast<std::size_t>(c)].ToDouble(), 5)};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only the two probability columns have an exact fraction behind them, which goes into
            // the tooltip; column 0 is the multiplier.
            if (column > 0) {
                const auto& exact = column == 1 ? poker.bestFinals : poker.standFinals;
                item->setToolTip(Exact(exact[static_cast<std::size_t>(c)]));
            }
            pokerFinals->setItem(row, column, item);
        }
    }
    pokerFinals->setVerticalHeaderLabels(names);
    for (int column = 0; column < 3; ++column) pokerFinals->setColumnWidth(column, 130);
    FitToContents(pokerFinals);

    const odds::PokerChartResult& chart = figures.pokerChart;
    pokerChartReturn->setText(PercentageText(chart.chartReturn.ToDouble(), 4) + QStringLiteral(" = ") +
                              Exact(chart.chartReturn));
    // Five places: the loss is some hundredths of a per cent.
    pokerChartLoss->setText(PercentageText(chart.loss.ToDouble(), 5) + QStringLiteral(" = ") + Exact(chart.loss));
    // Bounded by both the rows made in the constructor and the counts delivered, so a difference
    // in length leaves cells empty and does not read past either end.
    for (int row = 0; row < pokerChart->rowCount() && row < static_cast<int>(chart.lineDeals.size()); ++row) {
        const std::uint64_t deals = chart.lineDeals[static_cast<std::size_t>(row)];
        QTableWidgetItem* share = pokerChart->item(row, 1);
        // Both counts are turned into double before dividing, since whole number division would
        // make any share below one 0: 1 of 4 deals has to give 0.25.
        share->setText(PercentageText(static_cast<double>(deals) / static_cast<double>(chart.deals), 4));
        share->setToolTip(QString::fromStdString(CountText(static_cast<std::int64_t>(deals)) + " из " +
                                                 CountText(static_cast<std::int64_t>(chart.deals)) + " раздач"));
    }

    const odds::GameOdds& game = figures.blackJack;
    blackJackBest->setText(PercentageText(game.compositionDependent, 4));
    blackJackChart->setText(PercentageText(game.totalDependent, 4));
    blackJackHitBelow17->setText(PercentageText(game.hitBelow17, 4));
    FillChart(firstChart, game.chart, odds::Phase::First);
    FillChart(laterChart, game.chart, odds::Phase::Later);
    // Must come before the focus is set, because a disabled widget does not accept it.
    tabs->setEnabled(true);
    tabs->tabBar()->setFocus();  // Right goes to the next page from the start
    // The pages grew behind their scroll areas, which tell no layout of it.
    for (int page = 0; page < tabs->count(); ++page) {
        // Works from the inside out: activate() makes the page's layout take in the new table
        // sizes at once, and updateGeometry() reports the area's changed hint upwards. The tabs
        // and the window's own layout follow, so that sizeHint() in FitToScreen is already the new
        // one.
        auto* area = static_cast<QScrollArea*>(tabs->widget(page));
        area->widget()->layout()->activate();
        area->updateGeometry();
    }
    tabs->updateGeometry();
    layout()->invalidate();
    FitToScreen();
}

// Runs from the constructor, from Show and after the window is first exposed. Before the window is
// visible it only sets the size; afterwards it also sees to the position.
void OddsWindow::FitToScreen() {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr) return;
    const QRect available = shownOn->availableGeometry();
    // Its title bar and edges, known once a window manager has framed it.
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    // The room is for the content alone, so the frame comes off. With 1920 x 1040 available and a
    // frame of 8 left, right and below and 31 above, 1904 x 1001 remain.
    QSize room = available.size().shrunkBy(frame);
    if (beside_ != nullptr)
        room.setWidth(std::min(room.width(), WidthBesideTable(*beside_, kNarrowestBeside) - frame.left() - frame.right()));
    // Every page in full once there are figures, with room for a scroll bar
    // across whichever way the screen is too small.
    QSize wanted = Ready() ? sizeHint() : size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // A page that is too wide gets a scroll bar along the bottom, which costs height, and the
    // second test sees the height already raised. With 1000 x 700 wanted, room for 800 x 900 and a
    // bar of 16, the height becomes 716 and the window 800 x 716.
    if (wanted.width() > room.width()) wanted.rheight() += bar;
    if (wanted.height() > room.height()) wanted.rwidth() += bar;
    // PlaceBeside is given the size and the table together, so the clamping to the screen below is
    // left out in this case.
    if (beside_ != nullptr && isVisible()) {
        PlaceBeside(*this, *beside_, wanted.boundedTo(room), kNarrowestBeside);
        return;
    }
    resize(wanted.boundedTo(room));
    if (!isVisible()) return;  // placed as it is shown
    // Read after the resize, because the position depends on the new outer size. On a screen from
    // 0 to 1919, a window 700 wide at 1500 moves to 1919 + 1 - 700 = 1220. The inner std::max
    // keeps the upper limit from falling below the lower one, which std::clamp does not allow; a
    // window that is too large then starts at the left or top edge.
    const QRect outer = frameGeometry();
    const QPoint onScreen(
        std::clamp(outer.left(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())),
        std::clamp(outer.top(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
    if (onScreen != outer.topLeft()) move(onScreen);
}

// The constructor's fit ran without a native window and so counted no frame. Each time the window
// is shown, another fit is arranged for when the real margins can be had.
bool OddsWindow::event(QEvent* event) {
    // A window manager frames it, and may place it, only as it maps it.
    if (event->type() == QEvent::Show && windowHandle() != nullptr)
        new AfterFirstExpose(*windowHandle(), *this, [this] { FitToScreen(); });
    return QDialog::event(event);
}

}  // namespace zolvena::ui
