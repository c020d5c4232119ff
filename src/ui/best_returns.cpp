#include "best_returns.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <thread>

#include "odds/blackjack_game.h"
#include "odds/poker_game.h"

namespace zolvena::ui {

namespace {
constexpr int kCountingNice = 10;
}  // namespace

BestReturnSource& BestReturnSource::Instance() {
    static QPointer<BestReturnSource> instance;
    if (instance.isNull()) instance = new BestReturnSource(QCoreApplication::instance());
    return *instance;
}

BestReturnSource::BestReturnSource(QObject* parent) : QObject(parent) {}

// The application may end while the odds are still being counted.
BestReturnSource::~BestReturnSource() {
    if (worker_.joinable()) worker_.join();
}

void BestReturnSource::Request() {
    if (worker_.joinable() || known_ || failed_) return;
    worker_ = std::thread([this] {
        // The threads started from here inherit this: the window, still being
        // drawn and then used, comes first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kCountingNice);
        // Black Jack's pass is single-threaded: it runs beside poker's.
        std::optional<double> blackJack;
        std::optional<double> poker;
        try {
            std::thread dealer([&blackJack] {
                try {
                    blackJack = 1 + odds::AnalyseGame().compositionDependent;
                } catch (const std::exception&) {
                }
            });
            try {
                // A core left to the window, which is still being drawn.
                const int threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()) - 1);
                // A table of its own rather than the shared one, so its memory goes back once counted.
                const odds::PokerDrawTable table(odds::PokerDeck::Full(), threads);
                poker = odds::PlayWholePokerGame(table, threads).bestReturn.ToDouble();
            } catch (const std::exception&) {
            }
            dealer.join();
        } catch (const std::exception&) {  // no thread to be had
        }
        std::optional<BestReturns> figures;
        if (poker && blackJack) figures = BestReturns{*poker, *blackJack};
        QMetaObject::invokeMethod(
            this,
            [this, figures] {
                if (figures) {
                    known_ = figures;
                    Q_EMIT Ready();
                } else {
                    failed_ = true;
                    Q_EMIT Failed();
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace zolvena::ui
