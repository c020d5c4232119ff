#include "statistics_window.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace zolvena::plugins {

namespace {

constexpr QSize kPreferredSize{1120, 780};
// The other sizes are set relative to this one: axis labels one pixel smaller, chart titles one
// larger, the player's name five larger.
constexpr int kFontPixels = 13;
// The table's face, which the program maps to a font with Cyrillic.
const QString kSansSerif = QStringLiteral("MS Sans Serif");
// Beyond this many hands the money line is drawn thin and without
// antialiasing: a band of up and downs more than a line.
constexpr qsizetype kSmoothPointsLimit = 20'000;

QFont StyleFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The length goes along because a string_view need not end in a null byte.
QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The bars of the games' charts, in the games' order.
const std::array kBarColours{QColor(0x2E, 0x7D, 0x32), QColor(0x8E, 0x24, 0x2A)};

// The least of 1, 2, 5 times a power of ten that cuts `span` into at most `most` steps.
double NiceStep(double span, int most) {
    // For a span of 1000 and `most` 6 the raw step is 166.7, so the power is 100: steps of 100
    // would make 10, steps of 200 make 5, and 200 is returned. For 3500 even 500 makes 7 steps, so
    // the last line gives 1000. The lower limit of 1 keeps the steps whole on short spans: 3 would
    // otherwise get 0.5. Raising the span to 1 keeps the logarithm away from zero.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(span, 1.0) / most)));
    for (const double m : {1.0, 2.0, 5.0})
        if (span / (m * power) <= most) return std::max(1.0, m * power);
    return std::max(1.0, 10 * power);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QChartView* MakeChartView(QWidget* parent, QChart* chart, const QString& name) {
    chart->setParent(nullptr);  // the view takes it
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    QFont title = chart->titleFont();
    title.setPixelSize(kFontPixels + 1);
    title.setBold(true);
    chart->setTitleFont(title);
    // Qt Charts writes the axes' and bars' numbers itself: in the Russian forms,
    // as the figures beside them ("$6 000", not "$6000"). Localized, a label
    // format is read only with a precision: "%.0d", as "%d" shows nothing.
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    chart->setLocalizeNumbers(true);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setAccessibleName(chart->title());  // a reader is told what it shows
    view->setMinimumSize(320, 220);
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

QFont AxisFont() {
    QFont font(kSansSerif);
    font.setPixelSize(kFontPixels - 1);
    return font;
}

}  // namespace

StatisticsWindow::StatisticsWindow(QWidget* parent, const StatisticsData& shown) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Статистика"));
    setFont(StyleFont(kSansSerif, kFontPixels));

    auto* layout = new QVBoxLayout(this);
    QLabel* player = MakeLabel(this, QStringLiteral("Игрок: ") + Utf8(shown.player), QStringLiteral("playerLabel"));
    player->setFont(StyleFont(kSansSerif, kFontPixels + 5, true));
    player->setTextFormat(Qt::PlainText);
    layout->addWidget(player);

    notice_ = MakeLabel(this, QString(), QStringLiteral("noticeLabel"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setFont(StyleFont(kSansSerif, kFontPixels + 1));
    notice_->hide();
    layout->addWidget(notice_);

    // Without a point of money there is no line to draw: nothing but the notice.
    if (shown.figures && !shown.figures->money.points.empty()) {
        ShowFigures(*shown.figures, shown.entries);
        // Where the screen is too small for the charts at their least, the
        // figures scroll rather than have the charts cut their names short.
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("contentScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content_);
        layout->addWidget(scroll, 1);
    }
    if (!shown.notice.empty()) {
        notice_->setText(Utf8(shown.notice));
        notice_->show();
    }
    // A player whose money changed only outside hands still sees how.
    if (!content_ && !shown.entries.empty()) layout->addWidget(MakeEntries(this, shown.entries));
    if (!content_) layout->addStretch(1);

    QSize size = kPreferredSize;
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 64));  // the frame and title bar
    if (content_) resize(size);
    else resize(std::min(size.width(), 640), heightForWidth(640) > 0 ? std::max(heightForWidth(640), 120) : 140);
}

// Date, cause and amount, a line each, in the history's order; beyond a few
// lines they scroll, so that a long list never crowds the figures out, and
// open on the newest.
QWidget* StatisticsWindow::MakeEntries(QWidget* parent, const std::vector<MoneyEntry>& entries) {
    constexpr int kLinesShown = 4;  // as many as leave a laptop's window without scrolling
    entries_ = new QWidget(parent);
    entries_->setObjectName(QStringLiteral("entries"));
    auto* layout = new QVBoxLayout(entries_);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(4);
    QLabel* heading = MakeLabel(entries_, QStringLiteral("Изменения денег вне раздач"), QStringLiteral("entriesHeading"));
    heading->setFont(StyleFont(kSansSerif, kFontPixels, true));
    layout->addWidget(heading);

    auto* lines = new QWidget;
    auto* grid = new QGridLayout(lines);
    grid->setContentsMargins(0, 0, 4, 0);  // the amounts clear of a scroll bar
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(3);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MoneyEntry& entry = entries[i];
        const QString key = QStringLiteral("entry%1.").arg(i);
        const int line = static_cast<int>(i);
        QLabel* date = MakeLabel(lines, Utf8(entry.date), key + QStringLiteral("date"));
        QLabel* what = MakeLabel(lines, Utf8(entry.what), key + QStringLiteral("what"));
        what->setTextFormat(Qt::PlainText);
        QLabel* amount = MakeLabel(lines, Utf8(entry.amount), key + QStringLiteral("amount"));
        for (QLabel* label : {date, what, amount}) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(date, line, 0);
        grid->addWidget(what, line, 1);
        grid->addWidget(amount, line, 2, Qt::AlignRight);
    }
    grid->setColumnStretch(1, 1);

    auto* scroll = new QScrollArea(entries_);
    scroll->setObjectName(QStringLiteral("entriesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(lines);
    const int lineHeight = QFontMetrics(entries_->font()).height() + grid->verticalSpacing();
    const int shown = std::min<int>(static_cast<int>(entries.size()), kLinesShown);
    scroll->setFixedHeight(shown * lineHeight + 2);
    scroll->setMinimumWidth(lines->sizeHint().width() +
                            (static_cast<int>(entries.size()) > kLinesShown ? scroll->verticalScrollBar()->sizeHint().width() : 0));
    // Opened on the newest, what the last start may just have written; once laid out, the player scrolls.
    QScrollBar* bar = scroll->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int most) { bar->setValue(most); },
                     Qt::SingleShotConnection);
    layout->addWidget(scroll);
    return entries_;
}

QLabel* StatisticsWindow::Figure(std::string_view game, std::string_view row) const {
    return findChild<QLabel*>(Utf8(game) + QLatin1Char('.') + Utf8(row));
}

QChartView* StatisticsWindow::ResultsChart(std::string_view game) const {
    return findChild<QChartView*>(Utf8(game) + QStringLiteral("ResultsChart"));
}

void StatisticsWindow::ShowFigures(const Figures& figures, const std::vector<MoneyEntry>& entries) {
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    auto* grid = new QGridLayout(content_);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* table = new QWidget(content_);
    auto* cells = new QGridLayout(table);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(18);
    cells->setVerticalSpacing(5);
    const QFont bold = StyleFont(kSansSerif, kFontPixels, true);
    const int columns = static_cast<int>(figures.games.size());
    for (int column = 0; column < columns; ++column) {
        const GameColumn& game = figures.games[static_cast<std::size_t>(column)];
        gameKeys_.push_back(Utf8(game.key));
        QLabel* heading = MakeLabel(table, Utf8(game.heading));
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(bold);
        cells->addWidget(heading, 0, column + 1, Qt::AlignRight);
    }

    int row = 1;
    for (const FigureRow& line : figures.rows) {
        QLabel* caption = MakeLabel(table, Utf8(line.caption));
        caption->setTextFormat(Qt::PlainText);
        cells->addWidget(caption, row, 0);
        for (int column = 0; column < columns; ++column) {
            const auto at = static_cast<std::size_t>(column);
            QLabel* value = MakeLabel(table, at < line.texts.size() ? Utf8(line.texts[at]) : QString(),
                                      gameKeys_[at] + QLatin1Char('.') + Utf8(line.key));
            value->setTextFormat(Qt::PlainText);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            cells->addWidget(value, row, column + 1, Qt::AlignRight);
        }
        ++row;
    }
    QLabel* note = MakeLabel(table, Utf8(figures.note), QStringLiteral("noteLabel"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(StyleFont(kSansSerif, kFontPixels - 1));
    note->setForegroundRole(QPalette::PlaceholderText);
    cells->addWidget(note, row, 0, 1, columns + 1);
    if (!entries.empty()) cells->addWidget(MakeEntries(table, entries), ++row, 0, 1, columns + 1);
    cells->setRowStretch(row + 1, 1);
    table->setFixedWidth(std::max(table->sizeHint().width(), 430));

    moneyChart_ = MakeMoneyChart(figures.money);
    grid->addWidget(table, 0, 0);
    grid->addWidget(moneyChart_, 0, 1);
    auto* bottom = new QHBoxLayout;
    for (std::size_t column = 0; column < figures.games.size(); ++column)
        bottom->addWidget(MakeResultsChart(figures.games[column], column), 1);
    grid->addLayout(bottom, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
}

void StatisticsWindow::SetFigureTexts(const std::string& key, const std::vector<std::string>& texts) {
    for (std::size_t column = 0; column < gameKeys_.size() && column < texts.size(); ++column) {
        QLabel* label = findChild<QLabel*>(gameKeys_[column] + QLatin1Char('.') + Utf8(key));
        if (label) label->setText(Utf8(texts[column]));
    }
}

namespace {

// The line over `columns` pixel columns: of each column the lowest and the
// highest point, in their order, and the first and the last point of all;
// every point where that is no fewer. No column (yet): every point.
QList<QPointF> MoneyLine(const std::vector<MoneyPoint>& money, std::int64_t rows, int columns) {
    // `money` must be ordered by place: the points of one pixel column are gathered as a single
    // run, and the front and back are taken as the ends of the line.
    QList<QPointF> points;
    const auto point = [](const MoneyPoint& p) { return QPointF(static_cast<double>(p.place), static_cast<double>(p.moneyAfter)); };
    // Thinning gives at most 2 × columns + 2 points, so a list no longer than that is passed on
    // whole. Past this test there are at least five points, and the first and the last are
    // different ones.
    if (columns <= 0 || money.size() <= 2 * static_cast<std::size_t>(columns) + 2) {
        points.reserve(static_cast<qsizetype>(money.size()));
        for (const MoneyPoint& p : money) points.append(point(p));
        return points;
    }
    // The axis runs from place 1 to `rows`.
    const double perColumn = static_cast<double>(std::max<std::int64_t>(1, rows - 1)) / columns;
    const auto columnOf = [&](const MoneyPoint& p) {
        // With 10,001 rows and 500 columns a column covers 20 places: place 41 falls in column 2,
        // and place 10,001 comes out as 500, which the clamp brings back to 499.
        return std::clamp(static_cast<int>(static_cast<double>(p.place - 1) / perColumn), 0, columns - 1);
    };
    points.reserve(2 * columns + 2);
    points.append(point(money.front()));
    std::size_t i = 1;
    const std::size_t end = money.size() - 1;  // the last point goes on its own
    while (i < end) {
        // The column is that of money[i] itself, so the inner loop consumes at least one point and
        // the outer loop always moves on.
        const int column = columnOf(money[i]);
        std::size_t low = i, high = i;
        for (; i < end && columnOf(money[i]) == column; ++i) {
            if (money[i].moneyAfter < money[low].moneyAfter) low = i;
            if (money[i].moneyAfter > money[high].moneyAfter) high = i;
        }
        // The two extremes go in by place, not low before high, so that the line runs from left to
        // right and keeps the direction of each swing. Where all amounts in the column are equal,
        // low and high stay the same point and it is added once.
        points.append(point(money[std::min(low, high)]));
        if (low != high) points.append(point(money[std::max(low, high)]));
    }
    points.append(point(money.back()));
    return points;
}

}  // namespace

void StatisticsWindow::DrawMoney(int columns) {
    if (columns == moneyColumns_) return;
    moneyColumns_ = columns;
    moneySeries_->replace(MoneyLine(money_, moneyPlaces_, columns));
}

QChartView* StatisticsWindow::MakeMoneyChart(const MoneyChartData& given) {
    money_ = given.points;
    const std::vector<MoneyPoint>& money = money_;
    const std::int64_t rows = std::max(given.places, money.back().place);
    moneyPlaces_ = rows;
    std::int64_t low = money.front().moneyAfter, high = low;
    for (const MoneyPoint& point : money) {
        low = std::min(low, point.moneyAfter);
        high = std::max(high, point.moneyAfter);
    }
    auto* series = new QLineSeries;
    moneySeries_ = series;
    series->setName(QStringLiteral("Деньги"));
    series->replace(MoneyLine(money, rows, 0));
    QPen pen(QColor(0x1F, 0x5F, 0xA8));
    pen.setWidthF(rows <= kSmoothPointsLimit ? 1.5 : 1.0);
    series->setPen(pen);

    auto* chart = new QChart;
    chart->setTitle(Utf8(given.title));
    chart->addSeries(series);
    auto* x = new QValueAxis;
    x->setLabelFormat(QStringLiteral("%.0d"));
    x->setRange(1, std::max<double>(2, static_cast<double>(rows)));
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(NiceStep(static_cast<double>(rows), 6));
    x->setTitleText(Utf8(given.placesTitle));
    auto* y = new QValueAxis;
    const double pad = std::max<double>(10, static_cast<double>(high - low) * 0.05);
    // The money never goes below nothing: neither does the axis, so its labels need no minus.
    y->setRange(std::max(0.0, static_cast<double>(low) - pad), static_cast<double>(high) + pad);
    y->applyNiceNumbers();
    if (y->min() < 0 && low >= 0) y->setMin(0);
    y->setLabelFormat(QStringLiteral("$%.0d"));
    for (QValueAxis* axis : {x, y}) {
        axis->setLabelsFont(AxisFont());
        axis->setTitleFont(AxisFont());
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);

    QChartView* view = MakeChartView(this, chart, QStringLiteral("moneyChart"));
    view->setRenderHint(QPainter::Antialiasing, rows <= kSmoothPointsLimit);
    // A few points for each pixel column of the plot, whatever its size.
    connect(chart, &QChart::plotAreaChanged, this, [this, view](const QRectF& area) {
        DrawMoney(static_cast<int>(std::ceil(area.width() * view->devicePixelRatioF())));
    });
    return view;
}

QChartView* StatisticsWindow::MakeResultsChart(const GameColumn& game, std::size_t column) {
    auto* set = new QBarSet(QStringLiteral("Сколько раз"));
    set->setColor(kBarColours[column % kBarColours.size()]);
    set->setLabelColor(QColor(0x20, 0x20, 0x20));
    set->setLabelFont(AxisFont());
    QStringList categories;
    std::int64_t most = 0;
    for (const ResultBar& bar : game.results) {
        categories << Utf8(bar.caption);
        set->append(static_cast<double>(bar.count));
        most = std::max(most, bar.count);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(12);  // whole counts, never in exponent form

    auto* chart = new QChart;
    chart->setTitle(Utf8(game.resultsTitle));
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    names->setLabelsFont(AxisFont());
    names->setGridLineVisible(false);
    auto* counts = new QValueAxis;
    // Room right of the longest bar for its count.
    counts->setRange(0, std::max<double>(5, static_cast<double>(most) * 1.18));
    counts->applyNiceNumbers();
    counts->setLabelFormat(QStringLiteral("%.0d"));
    counts->setLabelsFont(AxisFont());
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(counts, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(counts);
    QChartView* view = MakeChartView(this, chart, Utf8(game.key) + QStringLiteral("ResultsChart"));
    // Qt Charts cuts a name to "..." once its row is lower than the name with
    // some ten pixels about it: room for every row, and for the title and the
    // counts' axis.
    const int axisLine = QFontMetrics(AxisFont()).height();
    view->setMinimumHeight(static_cast<int>(categories.size()) * (axisLine + 10) + QFontMetrics(chart->titleFont()).height() +
                           axisLine + 40);
    return view;
}

}  // namespace zolvena::plugins
