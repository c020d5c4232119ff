// Not a benchmark: the statistics window over a generated history, saved as a
// picture to look at. statistics_preview OUT.png [ROWS] [newer|empty|nomodule|ledger]
// ("newer": a history kept by a newer version; "empty": no hands yet;
// "nomodule": the window the game shows when its plugin is missing; "ledger":
// changes of money outside the hands, a restart and what a start found). The
// window is made as the game makes it, from the build's plugin.
// It runs offscreen on a screen of 1920 x 1080; QT_SCALE_FACTOR=2 makes that a 2x one.

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>


#include "generated_history.h"
#include "history/history_store.h"
#include "temp_folder.h"
#include "ui/application.h"
#include "ui/statistics_opener.h"
#include "ui/window_odds.h"

namespace {

// The program's one odds service, for the returns under best play.
zolvena::advice::OddsService& Odds() {
    static zolvena::ui::WindowOdds odds;
    return odds.Service();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [ROWS] [nomodule|newer|empty|damaged|locked]\n", argv[0]);
        return 2;
    }
    zolvena::testing::TempFolder folder;
    // An offscreen screen of a desktop's size, 1920 x 1080 in logical pixels.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const double scale = qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1.0 : qgetenv("QT_SCALE_FACTOR").toDouble();
        const std::string screen = folder.File("screen.json");
        std::FILE* file = std::fopen(screen.c_str(), "w");
        if (file == nullptr) return 1;
        std::fprintf(file, R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %d, "height": %d}]})",
                     static_cast<int>(1920 * scale), static_cast<int>(1080 * scale));
        std::fclose(file);
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str());
    }
    zolvena::ui::Application app(argc, argv);
    const int rows = argc > 2 ? std::atoi(argv[2]) : 400;
    const std::string kind = argc > 3 ? argv[3] : "";
    const std::string player = "Вася";
    if (kind == "newer") {
        sqlite3* db = nullptr;
        sqlite3_open(folder.File(zolvena::history::kHistoryFileName).c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 5", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    if (kind == "damaged") {  // set aside at the opening: the window says so
        std::FILE* damaged = std::fopen(folder.File(zolvena::history::kHistoryFileName).c_str(), "w");
        if (damaged == nullptr) return 1;
        for (int i = 0; i < 4096; ++i) std::fputc('x', damaged);
        std::fclose(damaged);
    }
    zolvena::history::HistoryStore store(folder.WithSlash());
    if (kind.empty() || kind == "nomodule" || kind == "damaged" || kind == "locked" || kind == "ledger") {
        zolvena::testing::HistoryGenerator generator(player, 20240301);
        for (int i = 0; i < rows; ++i) store.Append(generator.Next());
    }
    if (kind == "ledger") {
        const auto hands = store.ReadHands(player);
        const std::int64_t last = hands && !hands->empty() ? hands->back().moneyAfter : 5000;
        store.PutEntry({player, std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
                        zolvena::history::EntryCause::Restart, 5000 - last, 5000, 0});
        store.Reconcile({{player, 5600}});  // users.pin has more than the history knows of
    }
    sqlite3* holder = nullptr;  // open to the end, as another program holding the file would be
    if (kind == "locked") {  // another program holds the file: the last rows wait
        sqlite3_open(store.Path().c_str(), &holder);
        sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        zolvena::testing::HistoryGenerator later(player, 20240302);
        for (int i = 0; i < 3; ++i) store.Append(later.Next());
    }
    const QString pluginFolder = kind == "nomodule" ? QString::fromStdString(folder.Path().string())
                                                    : QStringLiteral(ZOLVENA_APP_DIR);
    const std::unique_ptr<QWidget> made(zolvena::ui::MakeStatisticsWindow(nullptr, store, Odds(), player, pluginFolder));
    QWidget& window = *made;
    window.show();
    // The returns under best play come from another thread.
    QElapsedTimer waited;
    waited.start();
    QLabel* best = window.findChild<QLabel*>(QStringLiteral("poker.bestReturn"));
    while (best && best->text() == QStringLiteral("считается…") && waited.elapsed() < 10'000) app.processEvents();
    app.processEvents();
    const QPixmap picture = window.grab();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) return 1;
    std::printf("%s: %dx%d\n", argv[1], picture.width(), picture.height());
    sqlite3_close(holder);
    return 0;
}
