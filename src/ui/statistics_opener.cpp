/*
 * Turns a player's stored history into the texts, bars and money points of the statistics window,
 * and opens that window from its plugin. ReadHistory gathers what the store has into a
 * HistoryReading, and StatisticsOf shapes the reading into plugin data without going back to the
 * store. The best-return row alone is filled in separately: it starts as a placeholder, and
 * ShowBestReturns replaces it at once or when the odds service answers. If the plugin does not
 * load or makes no window, MakeStatisticsWindow builds a plain window that says why.
 */
#include "statistics_opener.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <map>
#include <string_view>
#include <utility>

#include "core/number_text.h"
#include "history/hand_record.h"
#include "history/history_store.h"
#include "plugin_loader.h"
#include "poker/evaluate.h"
#include "window_style.h"

namespace zolvena::ui {

namespace {

using history::Game;

// The stored instant is in UTC and the text in the computer's own zone, so the day can differ:
// 22:30 UTC is already the next day at UTC+3. The format is read as Latin-1.
std::string LocalTime(std::chrono::sys_seconds time, const char* format) {
    return QDateTime::fromSecsSinceEpoch(time.time_since_epoch().count())
        .toLocalTime()
        .toString(QString::fromLatin1(format))
        .toStdString();
}

// The store's reasons end without a full stop.
std::string Sentence(std::string text) {
    // An empty text stays empty instead of becoming a lone full stop.
    if (!text.empty() && !text.ends_with('.') && !text.ends_with('!')) text += '.';
    return text;
}

// Collects the sentences that apply, in a fixed order, and joins them with spaces. The result is
// empty when the store has no notice, history is kept, nothing waits to be written and the player
// has results to show.
std::string Notice(const HistoryReading& reading) {
    const history::HistoryStatus& status = reading.status;
    std::vector<std::string> notices;
    if (!status.notice.empty()) notices.push_back(status.notice);
    if (!status.keeping) notices.push_back(Sentence(status.reason.empty() ? "История не ведётся" : status.reason));
    if (reading.rowsWaiting > 0)
        notices.push_back("Ещё не записаны: " +
                          CountWithNoun(reading.rowsWaiting, "раздача или игра", "раздачи или игры", "раздач или игр") +
                          " — они будут записаны, как только файл истории их примет, и пропадут, если выйти из игры раньше.");
    // A history that cannot be written may still be read.
    if (!reading.figures) {
        // With keeping off, the reason was already given above, so the failed reading is named
        // only when keeping is on.
        if (status.keeping) notices.push_back("Историю прочитать не удалось.");
        notices.push_back("Статистика берётся из истории раздач, так что показать пока нечего.");
    } else if (reading.figures->money.empty()) {
        // StatisticsOf leaves the figures out on this same condition, so the sentence explains
        // their absence; the two tests must stay alike.
        notices.push_back("У игрока «" + reading.player + "» ещё нет сыгранных раздач и игр.");
    } else if (!status.keeping) {
        notices.push_back("Ниже — то, что было записано раньше.");
    }
    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : " ") + notice;
    return text;
}

// The results in the order the bars stand, from the bottom up: poker's
// combinations as its pay table climbs, Black Jack's outcomes from the worst.
struct ResultName {
    // Both members are views: the text they point at must outlive the list.
    std::string_view result;  // as the history keeps it
    std::string_view shown;
};

std::vector<ResultName> FixedResults(Game game) {
    if (game == Game::Poker) {
        std::vector<ResultName> names;
        // Poker's combinations are shown under the very names they are stored by, so one name
        // fills both members.
        for (const std::string_view name : kCombinationNames) names.push_back({name, name});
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
std::vector<plugins::ResultBar> ResultBars(Game game, const std::map<std::string, std::int64_t>& counts) {
    std::vector<plugins::ResultBar> bars;
    const std::vector<ResultName> fixed = FixedResults(game);
    // Hands cut short, staked and never settled, at the bottom, once there are any.
    if (const auto cutShort = counts.find(std::string(history::kCutShort)); cutShort != counts.end())
        bars.push_back({"Прервана", cutShort->second});
    // A result that never happened still gets a bar of 0, so the fixed bars keep their order and
    // number whatever the player's history holds.
    for (const ResultName& name : fixed) {
        const auto found = counts.find(std::string(name.result));
        bars.push_back({std::string(name.shown), found == counts.end() ? 0 : found->second});
    }
    // The cut-short result counts as known because its bar is already in; otherwise it would
    // appear twice. Unknown results follow in the map's order, sorted by name.
    for (const auto& [result, count] : counts) {
        // An init-capture: clang before 16 cannot capture a structured binding.
        const bool known =
            result == history::kCutShort ||
            std::any_of(fixed.begin(), fixed.end(), [&result = result](const ResultName& n) { return n.result == result; });
        if (!known) bars.push_back({result, count});
    }
    return bars;
}

// A figure of one game as the window writes it.
std::string FigureText(std::string_view row, Game game, const history::GameStatistics& of) {
    // The order of the tests matters. The count of hands and the best return come before the test
    // for no hands played, so they have a text even then, while the other rows show a dash.
    if (row == "played")
        return game == Game::Poker ? CountWithNoun(of.played, "раздача", "раздачи", "раздач")
                                   : CountWithNoun(of.played, "игра", "игры", "игр");
    if (row == kBestReturnRow) return "считается…";  // until the odds service has counted it
    if (of.played == 0) return "—";
    if (row == "staked") return DollarsText(of.staked);
    if (row == "paid") return DollarsText(of.paid);
    if (row == "actualReturn") {
        const std::optional<double> actual = of.ActualReturn();
        return actual ? PercentText(*actual, 2) : "—";
    }
    if (row == "biggestWin") return of.biggestWin > 0 ? DollarsText(of.biggestWin) : "выигрышей не было";
    if (row == "winningRun") return CountText(of.longestWinningRun);
    if (row == "losingRun") return CountText(of.longestLosingRun);
    // Whatever key gets this far is one of the last two rows, mistakes or luck; a new row needs
    // its own test above, or it would be written as luck.
    const bool mistakes = row == "mistakes";
    const std::int64_t known = mistakes ? of.rowsWithMistakes : of.rowsWithLuck;
    // No assessed hands is not the same as a cost of zero, so it gets words instead of an amount.
    if (known == 0) return "неизвестно: оценки решений не записаны";
    std::string text = mistakes ? CentsText(of.mistakes) : CentsText(of.luck, PlusSign::WhenPositive);
    // Tells how much of the play the sum covers: with 40 assessed hands out of 50 the text ends in
    // "(по 40 из 50)".
    if (known < of.played) text += " (по " + CountText(known) + " из " + CountText(of.played) + ")";
    return text;
}

plugins::Figures FiguresOf(const history::HistoryStatistics& figures) {
    plugins::Figures shown;
    shown.games = {
        {kPokerColumn, "Покер", "Покер: комбинации после замены", ResultBars(Game::Poker, figures.poker.results)},
        {kBlackJackColumn, "Black Jack", "Black Jack: чем кончались игры",
         ResultBars(Game::BlackJack, figures.blackJack.results)},
    };
    struct Row {
        const char* key;
        const char* caption;
    };
    // The key chooses the text in FigureText and goes along with the row; ShowBestReturns later
    // finds its row by kBestReturnRow, so that key must be the same in both places.
    static constexpr Row kRows[] = {
        {"played", "Сыграно"},
        {"staked", "Поставлено"},
        {"paid", "Выплачено"},
        {"actualReturn", "Отдача на деле"},
        {kBestReturnRow, "Отдача при лучшей игре"},
        {"biggestWin", "Самый крупный выигрыш"},
        {"winningRun", "Самая длинная серия выигрышей"},
        {"losingRun", "Самая длинная серия проигрышей"},
        {"mistakes", "Цена ошибок"},
        {"luck", "Везение"},
    };
    // Each row's texts stand in the order of shown.games, poker first and Black Jack second.
    // ShowBestReturns relies on the same order.
    for (const Row& row : kRows)
        shown.rows.push_back({row.key, row.caption,
                              {FigureText(row.key, Game::Poker, figures.poker),
                               FigureText(row.key, Game::BlackJack, figures.blackJack)}});
    shown.note =
        "Отдача — сколько выплачено на каждый поставленный доллар. «На деле» — по сыгранным раздачам и играм; "
        "«при лучшей игре» — точная отдача игры, когда каждое решение лучшее: в покере лучшие карты оставлены "
        "в каждой из 2 598 960 раздач, в Black Jack это 1 плюс ожидаемый результат доллара ставки, когда "
        "каждое решение принято по настоящим картам.\n"
        "Цена ошибок — сколько в среднем стоили решения хуже лучших; везение — сколько карты дали сверх "
        "того, что обещали принятые решения.";

    plugins::MoneyChartData& money = shown.money;
    money.title = "Деньги после каждой раздачи и игры";
    // Starts from the count of rows and is raised to the highest place among the points, so no
    // point lies beyond it: 100 rows with a point at place 103 give 103.
    money.places = figures.Rows();
    money.points.reserve(figures.money.size());
    for (const history::MoneyPoint& point : figures.money) {
        money.points.push_back({point.place, point.moneyAfter});
        money.places = std::max(money.places, point.place);
    }
    // front() and back() need at least one point. They are taken as the first and last day played,
    // which holds while the points come in playing order; a single day is written once, not as a
    // span.
    if (!figures.money.empty()) {
        const std::string first = LocalTime(figures.money.front().playedAt, "dd.MM.yyyy");
        const std::string last = LocalTime(figures.money.back().playedAt, "dd.MM.yyyy");
        money.placesTitle = "по порядку, " + (first == last ? first : "с " + first + " по " + last);
    }
    return shown;
}

QWidget* Unavailable(QWidget* parent, const QString& why) {
    // Qt::Window makes it a window of its own even with a parent, which still owns it.
    auto* window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("StatisticsWindow"));
    window->setWindowTitle(QStringLiteral("Статистика"));
    window->setFont(StyleFont(kSansSerif, 13));
    auto* layout = new QVBoxLayout(window);
    // The full stop is added here, so a reason must come without one, as the plugin loader's do.
    auto* notice = new QLabel(QStringLiteral("Статистику показать нельзя: ") + why + QLatin1Char('.'), window);
    notice->setObjectName(QStringLiteral("noticeLabel"));
    notice->setWordWrap(true);
    // The reason can hold paths and library messages; as plain text, nothing in them is taken for
    // markup.
    notice->setTextFormat(Qt::PlainText);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(notice);
    layout->addStretch(1);
    window->resize(560, 160);
    return window;
}

// Black Jack's figure is the expected gain on a dollar staked, so 1 is added to make it a return
// like poker's: -0.004 becomes 0.996. A missing count stays missing and is later shown as not
// computed.
std::optional<BestReturns> BestReturnsOf(const std::optional<advice::GameFigures>& figures) {
    if (!figures) return std::nullopt;
    return BestReturns{figures->poker.bestReturn.ToDouble(), 1 + figures->blackJack.compositionDependent};
}

// Asks the odds service for the whole games once the window is on the
// screen: the count takes the service's threads for a few tenths of a second.
// A child of the window, so an answer for a window closed meanwhile is dropped.
class BestReturnsFeed final : public QObject {
public:
    // The window is kept as a bare reference, good only while it lives; having its widget as
    // parent deletes this object along with it.
    BestReturnsFeed(plugins::StatisticsWindowInterface& window, advice::OddsService& odds)
        : QObject(window.Widget()), window_(window), odds_(odds) {
        window.Widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed before asking, so later paints do not ask again.
            watched->removeEventFilter(this);
            odds_.Games([this](const std::optional<advice::GameFigures>& figures) {
                ShowBestReturns(window_, BestReturnsOf(figures));
            });
        }
        // The event is only watched: returning false lets the window paint as usual.
        return false;
    }

private:
    plugins::StatisticsWindowInterface& window_;
    advice::OddsClient odds_;
};

void FeedBestReturns(plugins::StatisticsWindowInterface& window, advice::OddsService& odds) {
    const advice::OddsClient asking(odds);
    // A count already finished is put in right away, with no need to wait for a paint.
    if (asking.GamesCounted()) {
        ShowBestReturns(window, BestReturnsOf(asking.CountedGames()));
        return;
    }
    // Nobody keeps this pointer: the window's widget, its parent, deletes it.
    new BestReturnsFeed(window, odds);
}

}  // namespace

// Russian needs three forms of the noun: 21 раздача, 22 раздачи, 25 раздач. CountFormOf chooses by
// the number, and whatever is neither One nor Few takes the last form.
std::string CountWithNoun(std::int64_t n, const char* one, const char* few, const char* many) {
    const CountForm form = CountFormOf(n);
    return CountText(n) + kNoBreakSpace + (form == CountForm::One ? one : form == CountForm::Few ? few : many);
}

void ShowBestReturns(plugins::StatisticsWindowInterface& window, const std::optional<BestReturns>& returns) {
    // Two texts go in either way, poker's first, so the placeholder disappears from both columns
    // even when the count failed.
    window.SetFigureTexts(kBestReturnRow, returns ? std::vector<std::string>{PercentText(returns->poker, 2),
                                                                             PercentText(returns->blackJack, 2)}
                                                  : std::vector<std::string>{"не вычислена", "не вычислена"});
}

plugins::MoneyEntry MoneyEntryOf(const history::LedgerEntry& entry) {
    std::string what;
    // There is no default: a cause added to the enum needs a case here, or its entry would have an
    // empty description.
    switch (entry.cause) {
        case history::EntryCause::Restart: what = "Начать заново"; break;
        case history::EntryCause::Unrecorded: what = "Не записано в историю"; break;
        case history::EntryCause::LostRows:
            what = "Потеряно при выходе (раздачи и игры: " + CountText(entry.rows) + ")";
            break;
        case history::EntryCause::Voided: what = "Ставка не дошла до users.pin, раздача снята"; break;
    }
    // The plus sign is asked for because an entry can add money as well as take it.
    return {LocalTime(entry.playedAt, "dd.MM.yyyy HH:mm"), std::move(what), DollarsText(entry.amount, PlusSign::WhenPositive)};
}

// The only step here that queries the store; the calls are separate, each with its own outcome.
// Figures that cannot be read stay unset, which Notice tells apart from a player with no hands
// yet.
HistoryReading ReadHistory(const history::HistoryStore& store, const std::string& playerName) {
    HistoryReading reading;
    reading.player = playerName;
    reading.status = store.Status();
    reading.rowsWaiting = static_cast<std::int64_t>(store.Unwritten());
    reading.figures = store.Statistics(playerName);
    // Entries that cannot be read leave the list empty, the same as having none.
    if (std::optional<std::vector<history::LedgerEntry>> entries = store.ReadEntries(playerName))
        reading.entries = std::move(*entries);
    return reading;
}

plugins::StatisticsData StatisticsOf(const HistoryReading& reading) {
    plugins::StatisticsData data;
    data.player = reading.player;
    data.notice = Notice(reading);
    // The figures are passed on only when there is something played to draw; the entries below go
    // in regardless.
    if (reading.figures && !reading.figures->money.empty()) data.figures = FiguresOf(*reading.figures);
    data.entries.reserve(reading.entries.size());
    for (const history::LedgerEntry& entry : reading.entries) data.entries.push_back(MoneyEntryOf(entry));
    return data;
}

plugins::StatisticsData ReadStatistics(const history::HistoryStore& store, const std::string& playerName) {
    return StatisticsOf(ReadHistory(store, playerName));
}

QWidget* MakeStatisticsWindow(QWidget* parent, const history::HistoryStore& store, advice::OddsService& odds,
                              const std::string& playerName, const QString& moduleFolder) {
    // An empty folder stands for the program's own.
    const auto loaded = LoadPlugin<plugins::StatisticsWindowFactory>(
        moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder, plugins::kStatisticsPluginFile);
    QWidget* window = nullptr;
    // The plugin is loaded first, and the history is read only once there is a plugin to show it.
    if (!loaded.plugin) {
        window = Unavailable(parent, loaded.why);
    } else if (plugins::StatisticsWindowInterface* made = loaded.plugin->MakeWindow(parent, ReadStatistics(store, playerName))) {
        window = made->Widget();
        // A window without figures has no best-return row to fill, so the odds service is not
        // asked.
        if (made->ShowsFigures()) FeedBestReturns(*made, odds);
    } else {
        window = Unavailable(parent, QStringLiteral("модуль ") + QString::fromLatin1(plugins::kStatisticsPluginFile) +
                                         QStringLiteral(" не смог открыть окно"));
    }
    // Closing deletes the window with its shortcut and any waiting BestReturnsFeed, so the caller
    // must not use the pointer after that. The window is returned without being shown here.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes it, as it closes the dialogs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    return window;
}

}  // namespace zolvena::ui
