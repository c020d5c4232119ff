#include "statistics_opener.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "best_returns.h"
#include "history/history_store.h"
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

// Counting takes all cores but one for a few tenths of a second: not before
// the window is on the screen.
class CountOnceShown final : public QObject {
public:
    explicit CountOnceShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(&BestReturnSource::Instance(), &BestReturnSource::Request, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

void FeedBestReturns(plugins::StatisticsWindowInterface& window) {
    BestReturnSource& source = BestReturnSource::Instance();
    if (source.Known() || source.HasFailed()) {
        window.SetBestReturns(source.Known());
        return;
    }
    // The window's own connections: gone with it.
    QWidget* widget = window.Widget();
    const auto show = [made = &window, &source] { made->SetBestReturns(source.Known()); };
    QObject::connect(&source, &BestReturnSource::Ready, widget, show);
    QObject::connect(&source, &BestReturnSource::Failed, widget, show);
    new CountOnceShown(widget);
}

}  // namespace

plugins::StatisticsData ReadStatistics(const history::HistoryStore& store, const std::string& playerName) {
    plugins::StatisticsData data;
    data.player = playerName;
    const history::HistoryStatus& status = store.Status();
    data.historyKept = status.keeping;
    data.historyReason = status.reason;
    if (std::optional<history::HistoryStatistics> figures = store.Statistics(playerName)) {
        plugins::PlayerFigures& to = data.figures.emplace();
        to.poker = Figures(figures->poker);
        to.blackJack = Figures(figures->blackJack);
        to.money.reserve(figures->money.size());
        for (const history::MoneyPoint& point : figures->money) to.money.push_back({point.playedAt, point.moneyAfter});
    }
    return data;
}

QWidget* MakeStatisticsWindow(QWidget* parent, const history::HistoryStore& store, const std::string& playerName,
                              const QString& moduleFolder) {
    const auto loaded = LoadPlugin<plugins::StatisticsWindowFactory>(
        moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder, plugins::kStatisticsPluginFile);
    QWidget* window = nullptr;
    if (!loaded.plugin) {
        window = Unavailable(parent, loaded.why);
    } else if (plugins::StatisticsWindowInterface* made = loaded.plugin->MakeWindow(parent, ReadStatistics(store, playerName))) {
        window = made->Widget();
        if (made->ShowsBestReturns()) FeedBestReturns(*made);
    } else {
        window = Unavailable(parent, QStringLiteral("модуль ") + QString::fromLatin1(plugins::kStatisticsPluginFile) +
                                         QStringLiteral(" не смог открыть окно"));
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

}  // namespace zolvena::ui
