#include "statistics_window.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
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
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "poker/evaluate.h"
#include "statistics_format.h"

namespace zolvena::plugins {

namespace {

using history::Game;

constexpr QSize kPreferredSize{1120, 780};
constexpr int kFontPixels = 13;
// The table's face, which the program maps to a font with Cyrillic.
const QString kSansSerif = QStringLiteral("MS Sans Serif");
// Beyond this many hands the money line is drawn thin and without
// antialiasing: a band of up and downs more than a line.
constexpr qsizetype kSmoothPointsLimit = 20'000;

// The store's reasons end without a full stop.
QString Sentence(QString text) {
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!'))) text += QLatin1Char('.');
    return text;
}

QFont StyleFont(const QString& family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

const GameFigures& Of(const PlayerFigures& figures, Game game) {
    return game == Game::Poker ? figures.poker : figures.blackJack;
}

// Paid per dollar staked; nothing before anything was staked.
std::optional<double> ActualReturn(const GameFigures& figures) {
    if (figures.staked == 0) return std::nullopt;
    return static_cast<double>(figures.paid) / static_cast<double>(figures.staked);
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

const char* GameKey(Game game) { return game == Game::Poker ? "poker" : "blackJack"; }

// The results in the order the bars stand, from the bottom up: poker's
// combinations as its pay table climbs, Black Jack's outcomes from the worst.
struct ResultName {
    std::string_view result;
    const char* shown;
};

std::vector<ResultName> FixedResults(Game game) {
    if (game == Game::Poker) {
        std::vector<ResultName> names;
        for (const std::string_view name : kCombinationNames) names.push_back({name, nullptr});
        return names;
    }
    using namespace history;
    return {
        {kDealerBlackJack, "Black Jack у крупье"}, {kBust, "Перебор"},
        {kLoss, "Проигрыш по очкам"},              {kSurrender, "Отказ от игры"},
        {kPush, "Ничья"},                          {kDealerBust, "Перебор у крупье"},
        {kWin, "Выигрыш по очкам"},                {kPlayerBlackJack, "Твой Black Jack"},
    };
}

// Every fixed result, none counted included; one the game does not know
// (written by a newer version) goes on top, under its own name.
std::vector<std::pair<QString, std::int64_t>> OrderedResults(Game game, const std::map<std::string, std::int64_t>& counts) {
    std::vector<std::pair<QString, std::int64_t>> ordered;
    const std::vector<ResultName> fixed = FixedResults(game);
    for (const ResultName& name : fixed) {
        const auto found = counts.find(std::string(name.result));
        ordered.emplace_back(name.shown ? QString::fromUtf8(name.shown) : Utf8(name.result),
                             found == counts.end() ? 0 : found->second);
    }
    // Hands cut short, staked and never settled, at the bottom, once there are any.
    const auto cutShort = counts.find(std::string(history::kCutShort));
    if (cutShort != counts.end()) ordered.emplace(ordered.begin(), QStringLiteral("Прервана"), cutShort->second);
    for (const auto& [result, count] : counts) {
        // An init-capture: clang before 16 cannot capture a structured binding.
        const bool known =
            result == history::kCutShort ||
            std::any_of(fixed.begin(), fixed.end(), [&result = result](const ResultName& n) { return n.result == result; });
        if (!known) ordered.emplace_back(QString::fromStdString(result), count);
    }
    return ordered;
}

// The least of 1, 2, 5 times a power of ten that cuts `span` into at most `most` steps.
double NiceStep(double span, int most) {
    const double power = std::pow(10.0, std::floor(std::log10(std::max(span, 1.0) / most)));
    for (const double m : {1.0, 2.0, 5.0})
        if (span / (m * power) <= most) return std::max(1.0, m * power);
    return std::max(1.0, 10 * power);
}

QString LocalDate(std::chrono::sys_seconds time) {
    return QDateTime::fromSecsSinceEpoch(time.time_since_epoch().count()).toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

QString LocalDateTime(std::chrono::sys_seconds time) {
    return QDateTime::fromSecsSinceEpoch(time.time_since_epoch().count()).toLocalTime().toString(
        QStringLiteral("dd.MM.yyyy HH:mm"));
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QChartView* MakeChartView(QWidget* parent, QChart* chart, const char* name) {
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
    view->setObjectName(QString::fromLatin1(name));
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

StatisticsWindow::StatisticsWindow(QWidget* parent, const StatisticsData& data) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Статистика"));
    setFont(StyleFont(kSansSerif, kFontPixels));

    auto* layout = new QVBoxLayout(this);
    const QString name = QString::fromStdString(data.player);
    QLabel* player = MakeLabel(this, QStringLiteral("Игрок: ") + name, QStringLiteral("playerLabel"));
    player->setFont(StyleFont(kSansSerif, kFontPixels + 5, true));
    player->setTextFormat(Qt::PlainText);
    layout->addWidget(player);

    notice_ = MakeLabel(this, QString(), QStringLiteral("noticeLabel"));
    notice_->setWordWrap(true);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setFont(StyleFont(kSansSerif, kFontPixels + 1));
    notice_->hide();
    layout->addWidget(notice_);

    QStringList notices;
    if (!data.historyNotice.empty()) notices << QString::fromStdString(data.historyNotice);
    if (!data.historyKept)
        notices << Sentence(data.historyReason.empty() ? QStringLiteral("История не ведётся")
                                                       : QString::fromStdString(data.historyReason));
    if (data.rowsWaiting > 0)
        notices << QStringLiteral("Ещё не записаны: %1 — они будут записаны, как только файл истории их примет, "
                                  "и пропадут, если выйти из игры раньше.")
                       .arg(FormatCount(data.rowsWaiting, "раздача или игра", "раздачи или игры", "раздач или игр"));
    // A history that cannot be written may still be read.
    const std::optional<PlayerFigures>& figures = data.figures;
    if (!figures) {
        if (data.historyKept) notices << QStringLiteral("Историю прочитать не удалось.");
        notices << QStringLiteral("Статистика берётся из истории раздач, так что показать пока нечего.");
    } else if (figures->money.empty()) {
        notices << QStringLiteral("У игрока «") + name + QStringLiteral("» ещё нет сыгранных раздач и игр.");
    } else {
        if (!data.historyKept) notices << QStringLiteral("Ниже — то, что было записано раньше.");
        ShowFigures(*figures, data.entries);
        // Where the screen is too small for the charts at their least, the
        // figures scroll rather than have the charts cut their names short.
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("contentScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(content_);
        layout->addWidget(scroll, 1);
    }
    if (!notices.isEmpty()) {
        notice_->setText(notices.join(QLatin1Char(' ')));
        notice_->show();
    }
    // A player whose money changed only outside hands still sees how.
    if (!content_ && !data.entries.empty()) layout->addWidget(MakeEntries(this, data.entries));
    if (!content_) layout->addStretch(1);

    QSize size = kPreferredSize;
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 64));  // the frame and title bar
    if (content_) resize(size);
    else resize(std::min(size.width(), 640), heightForWidth(640) > 0 ? std::max(heightForWidth(640), 120) : 140);
}

// Date, cause and amount, a line each, in the history's order; beyond a few
// lines they scroll, so that a long list never crowds the figures out.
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
        QLabel* date = MakeLabel(lines, LocalDateTime(entry.playedAt), key + QStringLiteral("date"));
        QLabel* what = MakeLabel(lines, Utf8(entry.what), key + QStringLiteral("what"));
        what->setTextFormat(Qt::PlainText);
        QLabel* amount = MakeLabel(lines, FormatDollars(entry.amount, true), key + QStringLiteral("amount"));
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
    layout->addWidget(scroll);
    return entries_;
}

QLabel* StatisticsWindow::Figure(Game game, const char* figure) const {
    return findChild<QLabel*>(QString::fromLatin1(GameKey(game)) + QLatin1Char('.') + QString::fromLatin1(figure));
}

QChartView* StatisticsWindow::ResultsChart(Game game) const { return resultsCharts_[game == Game::Poker ? 0 : 1]; }

void StatisticsWindow::ShowFigures(const PlayerFigures& figures, const std::vector<MoneyEntry>& entries) {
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
    for (const Game game : {Game::Poker, Game::BlackJack}) {
        QLabel* heading = MakeLabel(table, game == Game::Poker ? QStringLiteral("Покер") : QStringLiteral("Black Jack"));
        heading->setFont(bold);
        cells->addWidget(heading, 0, game == Game::Poker ? 1 : 2, Qt::AlignRight);
    }

    struct Row {
        const char* key;
        const char* title;
    };
    static constexpr Row kRows[] = {
        {"played", "Сыграно"},
        {"staked", "Поставлено"},
        {"paid", "Выплачено"},
        {"actualReturn", "Отдача на деле"},
        {"bestReturn", "Отдача при лучшей игре"},
        {"biggestWin", "Самый крупный выигрыш"},
        {"winningRun", "Самая длинная серия выигрышей"},
        {"losingRun", "Самая длинная серия проигрышей"},
        {"mistakes", "Цена ошибок"},
        {"luck", "Везение"},
    };
    int row = 1;
    for (const Row& line : kRows) {
        cells->addWidget(MakeLabel(table, QString::fromUtf8(line.title)), row, 0);
        for (const Game game : {Game::Poker, Game::BlackJack}) {
            const GameFigures& of = Of(figures, game);
            const bool none = of.played == 0;
            const std::string_view key = line.key;
            QString text = QStringLiteral("—");
            if (key == "played") {
                text = game == Game::Poker ? FormatCount(of.played, "раздача", "раздачи", "раздач")
                                           : FormatCount(of.played, "игра", "игры", "игр");
            } else if (key == "bestReturn") {
                text = QStringLiteral("считается…");
            } else if (none) {
            } else if (key == "staked") {
                text = FormatDollars(of.staked);
            } else if (key == "paid") {
                text = FormatDollars(of.paid);
            } else if (key == "actualReturn") {
                if (const auto actual = ActualReturn(of)) text = FormatPercent(*actual);
            } else if (key == "biggestWin") {
                text = of.biggestWin > 0 ? FormatDollars(of.biggestWin) : QStringLiteral("выигрышей не было");
            } else if (key == "winningRun") {
                text = FormatNumber(of.longestWinningRun);
            } else if (key == "losingRun") {
                text = FormatNumber(of.longestLosingRun);
            } else {
                const bool mistakes = key == "mistakes";
                const std::int64_t known = mistakes ? of.rowsWithMistakes : of.rowsWithLuck;
                if (known == 0) {
                    text = QStringLiteral("неизвестно: оценки решений не записаны");
                } else {
                    text = mistakes ? FormatCents(of.mistakes) : FormatCents(of.luck, true);
                    if (known < of.played)
                        text += QStringLiteral(" (по ") + FormatNumber(known) + QStringLiteral(" из ") + FormatNumber(of.played) +
                                QStringLiteral(")");
                }
            }
            QLabel* value = MakeLabel(table, text, QString::fromLatin1(GameKey(game)) + QLatin1Char('.') + QString::fromLatin1(line.key));
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            cells->addWidget(value, row, game == Game::Poker ? 1 : 2, Qt::AlignRight);
        }
        ++row;
    }
    QLabel* note = MakeLabel(
        table,
        QStringLiteral(
            "Отдача — сколько выплачено на каждый поставленный доллар. «На деле» — по сыгранным раздачам и играм; "
            "«при лучшей игре» — точная отдача игры, когда каждое решение лучшее: в покере лучшие карты оставлены "
            "в каждой из 2 598 960 раздач, в Black Jack это 1 плюс ожидаемый результат доллара ставки, когда "
            "каждое решение принято по настоящим картам.\n"
            "Цена ошибок — сколько в среднем стоили решения хуже лучших; везение — сколько карты дали сверх "
            "того, что обещали принятые решения."),
        QStringLiteral("noteLabel"));
    note->setWordWrap(true);
    note->setFont(StyleFont(kSansSerif, kFontPixels - 1));
    note->setForegroundRole(QPalette::PlaceholderText);
    cells->addWidget(note, row, 0, 1, 3);
    if (!entries.empty()) cells->addWidget(MakeEntries(table, entries), ++row, 0, 1, 3);
    cells->setRowStretch(row + 1, 1);
    table->setFixedWidth(std::max(table->sizeHint().width(), 430));

    moneyChart_ = MakeMoneyChart(figures);
    resultsCharts_[0] = MakeResultsChart(Game::Poker, figures.poker);
    resultsCharts_[1] = MakeResultsChart(Game::BlackJack, figures.blackJack);
    grid->addWidget(table, 0, 0);
    grid->addWidget(moneyChart_, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(resultsCharts_[0], 1);
    bottom->addWidget(resultsCharts_[1], 1);
    grid->addLayout(bottom, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
}

void StatisticsWindow::SetBestReturns(const std::optional<BestReturns>& returns) {
    for (const Game game : {Game::Poker, Game::BlackJack}) {
        QLabel* label = Figure(game, "bestReturn");
        if (!label) continue;
        if (returns)
            label->setText(FormatPercent(game == Game::Poker ? returns->poker : returns->blackJack));
        else
            label->setText(QStringLiteral("не вычислена"));
    }
}

namespace {

// The line over `columns` pixel columns: of each column the lowest and the
// highest point, in their order, and the first and the last point of all;
// every point where that is no fewer. No column (yet): every point.
QList<QPointF> MoneyLine(const std::vector<MoneyPoint>& money, std::int64_t rows, int columns) {
    QList<QPointF> points;
    const auto point = [](const MoneyPoint& p) { return QPointF(static_cast<double>(p.place), static_cast<double>(p.moneyAfter)); };
    if (columns <= 0 || money.size() <= 2 * static_cast<std::size_t>(columns) + 2) {
        points.reserve(static_cast<qsizetype>(money.size()));
        for (const MoneyPoint& p : money) points.append(point(p));
        return points;
    }
    // The axis runs from place 1 to `rows`.
    const double perColumn = static_cast<double>(std::max<std::int64_t>(1, rows - 1)) / columns;
    const auto columnOf = [&](const MoneyPoint& p) {
        return std::clamp(static_cast<int>(static_cast<double>(p.place - 1) / perColumn), 0, columns - 1);
    };
    points.reserve(2 * columns + 2);
    points.append(point(money.front()));
    std::size_t i = 1;
    const std::size_t end = money.size() - 1;  // the last point goes on its own
    while (i < end) {
        const int column = columnOf(money[i]);
        std::size_t low = i, high = i;
        for (; i < end && columnOf(money[i]) == column; ++i) {
            if (money[i].moneyAfter < money[low].moneyAfter) low = i;
            if (money[i].moneyAfter > money[high].moneyAfter) high = i;
        }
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
    moneySeries_->replace(MoneyLine(money_, moneyRows_, columns));
}

QChartView* StatisticsWindow::MakeMoneyChart(const PlayerFigures& figures) {
    money_ = figures.money;
    const std::vector<MoneyPoint>& money = money_;
    const std::int64_t rows = std::max<std::int64_t>(figures.poker.played + figures.blackJack.played, money.back().place);
    moneyRows_ = rows;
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
    chart->setTitle(QStringLiteral("Деньги после каждой раздачи и игры"));
    chart->addSeries(series);
    auto* x = new QValueAxis;
    x->setLabelFormat(QStringLiteral("%.0d"));
    x->setRange(1, std::max<double>(2, static_cast<double>(rows)));
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0);
    x->setTickInterval(NiceStep(static_cast<double>(rows), 6));
    const QString first = LocalDate(money.front().playedAt), last = LocalDate(money.back().playedAt);
    x->setTitleText(QStringLiteral("по порядку, ") +
                    (first == last ? first : QStringLiteral("с ") + first + QStringLiteral(" по ") + last));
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

    QChartView* view = MakeChartView(this, chart, "moneyChart");
    view->setRenderHint(QPainter::Antialiasing, rows <= kSmoothPointsLimit);
    // A few points for each pixel column of the plot, whatever its size.
    connect(chart, &QChart::plotAreaChanged, this, [this, view](const QRectF& area) {
        DrawMoney(static_cast<int>(std::ceil(area.width() * view->devicePixelRatioF())));
    });
    return view;
}

QChartView* StatisticsWindow::MakeResultsChart(Game game, const GameFigures& figures) {
    auto* set = new QBarSet(QStringLiteral("Сколько раз"));
    set->setColor(game == Game::Poker ? QColor(0x2E, 0x7D, 0x32) : QColor(0x8E, 0x24, 0x2A));
    set->setLabelColor(QColor(0x20, 0x20, 0x20));
    set->setLabelFont(AxisFont());
    QStringList categories;
    std::int64_t most = 0;
    for (const auto& [name, count] : OrderedResults(game, figures.results)) {
        categories << name;
        set->append(static_cast<double>(count));
        most = std::max(most, count);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setBarWidth(0.7);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsPrecision(12);  // whole counts, never in exponent form

    auto* chart = new QChart;
    chart->setTitle(game == Game::Poker ? QStringLiteral("Покер: комбинации после замены")
                                        : QStringLiteral("Black Jack: чем кончались игры"));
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
    QChartView* view = MakeChartView(this, chart, game == Game::Poker ? "pokerResultsChart" : "blackJackResultsChart");
    // Qt Charts cuts a name to "..." once its row is lower than the name with
    // some ten pixels about it: room for every row, and for the title and the
    // counts' axis.
    const int axisLine = QFontMetrics(AxisFont()).height();
    view->setMinimumHeight(static_cast<int>(categories.size()) * (axisLine + 10) + QFontMetrics(chart->titleFont()).height() +
                           axisLine + 40);
    return view;
}

}  // namespace zolvena::plugins
