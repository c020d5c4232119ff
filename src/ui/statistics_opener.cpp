#include "statistics_opener.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include "core/number_text.h"
#include "history/history_store.h"
#include "history/ledger_entry.h"
#include "plugin_loader.h"
#include "window_style.h"

namespace zolvena::ui {

namespace {

plugins::GameFigures Figures(const history::GameStatistics& of) {
    return {.played = of.played,
            .staked = of.staked,
            .paid = of.paid,
            .biggestWin = of.biggestWin,
            .longestWinningRun = of.longestWinningRun,
            .longestLosingRun = of.longestLosingRun,
            .mistakes = of.mistakes,
            .rowsWithMistakes = of.rowsWithMistakes,
            .luck = of.luck,
            .rowsWithLuck = of.rowsWithLuck,
            .results = of.results};
}

QWidget* Unavailable(QWidget* parent, const QString& why) {
    auto* window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("StatisticsWindow"));
    window->setWindowTitle(QStringLiteral("Статистика"));
    window->setFont(StyleFont(kSansSerif, 13));
    auto* layout = new QVBoxLayout(window);
    auto* notice = new QLabel(QStringLiteral("Статистику показать нельзя: ") + why + QLatin1Char('.'), window);
    notice->setObjectName(QStringLiteral("noticeLabel"));
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(notice);
    layout->addStretch(1);
    window->resize(560, 160);
    return window;
}

std::optional<plugins::BestReturns> BestReturnsOf(const std::optional<advice::GameFigures>& figures) {
    if (!figures) return std::nullopt;
    return plugins::BestReturns{figures->poker.bestReturn.ToDouble(), 1 + figures->blackJack.compositionDependent};
}

// Asks the odds service for the whole games once the window is on the
// screen: the count takes the service's threads for a few tenths of a second.
// A child of the window, so an answer for a window closed meanwhile is dropped.
class BestReturnsFeed final : public QObject {
public:
    BestReturnsFeed(plugins::StatisticsWindowInterface& window, advice::OddsService& odds)
        : QObject(window.Widget()), window_(window), odds_(odds) {
        window.Widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            odds_.Games([this](const std::optional<advice::GameFigures>& figures) {
                window_.SetBestReturns(BestReturnsOf(figures));
            });
        }
        return false;
    }

private:
    plugins::StatisticsWindowInterface& window_;
    advice::OddsClient odds_;
};

void FeedBestReturns(plugins::StatisticsWindowInterface& window, advice::OddsService& odds) {
    const advice::OddsClient asking(odds);
    if (asking.GamesCounted()) {
        window.SetBestReturns(BestReturnsOf(asking.CountedGames()));
        return;
    }
    new BestReturnsFeed(window, odds);
}

}  // namespace

plugins::MoneyEntry MoneyEntryOf(const history::LedgerEntry& entry) {
    std::string what;
    switch (entry.cause) {
        case history::EntryCause::Restart: what = "Начать заново"; break;
        case history::EntryCause::Unrecorded: what = "Не записано в историю"; break;
        case history::EntryCause::LostRows:
            what = "Потеряно при выходе (раздачи и игры: " + CountText(entry.rows) + ")";
            break;
        case history::EntryCause::Voided: what = "Ставка не дошла до users.pin, раздача снята"; break;
    }
    return {entry.playedAt, std::move(what), entry.amount};
}

plugins::StatisticsData ReadStatistics(const history::HistoryStore& store, const std::string& playerName) {
    plugins::StatisticsData data;
    data.player = playerName;
    const history::HistoryStatus& status = store.Status();
    data.historyKept = status.keeping;
    data.historyReason = status.reason;
    data.historyNotice = status.notice;
    data.rowsWaiting = static_cast<std::int64_t>(store.Unwritten());
    if (std::optional<history::HistoryStatistics> figures = store.Statistics(playerName)) {
        plugins::PlayerFigures& to = data.figures.emplace();
        to.poker = Figures(figures->poker);
        to.blackJack = Figures(figures->blackJack);
        to.money.reserve(figures->money.size());
        for (const history::MoneyPoint& point : figures->money) to.money.push_back({point.playedAt, point.moneyAfter, point.place});
    }
    if (std::optional<std::vector<history::LedgerEntry>> entries = store.ReadEntries(playerName)) {
        data.entries.reserve(entries->size());
        for (const history::LedgerEntry& entry : *entries) data.entries.push_back(MoneyEntryOf(entry));
    }
    return data;
}

QWidget* MakeStatisticsWindow(QWidget* parent, const history::HistoryStore& store, advice::OddsService& odds,
                              const std::string& playerName, const QString& moduleFolder) {
    const auto loaded = LoadPlugin<plugins::StatisticsWindowFactory>(
        moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder, plugins::kStatisticsPluginFile);
    QWidget* window = nullptr;
    if (!loaded.plugin) {
        window = Unavailable(parent, loaded.why);
    } else if (plugins::StatisticsWindowInterface* made = loaded.plugin->MakeWindow(parent, ReadStatistics(store, playerName))) {
        window = made->Widget();
        if (made->ShowsBestReturns()) FeedBestReturns(*made, odds);
    } else {
        window = Unavailable(parent, QStringLiteral("модуль ") + QString::fromLatin1(plugins::kStatisticsPluginFile) +
                                         QStringLiteral(" не смог открыть окно"));
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Escape closes it, as it closes the dialogs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    return window;
}

}  // namespace zolvena::ui
