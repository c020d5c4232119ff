#pragma once
// Opening the statistics window from the game, which does not link Qt Charts:
// the window comes from the plugin zolvena-statistics.so
// (plugins/statistics_plugin.h), loaded the first time and kept for the
// program's life. The program reads the history and counts the returns under
// best play itself, and hands the window plain data.

#include <QString>
#include <string>

#include "advice/odds_service.h"
#include "plugins/statistics_plugin.h"

class QWidget;

namespace zolvena::history {
class HistoryStore;
struct LedgerEntry;
}

namespace zolvena::ui {

// What the window shows of `playerName` (UTF-8), read through the store now.
plugins::StatisticsData ReadStatistics(const history::HistoryStore& store, const std::string& playerName);
// An entry of the ledger as the window lists it, its cause in the player's words.
plugins::MoneyEntry MoneyEntryOf(const history::LedgerEntry& entry);

// The statistics window of `playerName` over `parent`, not yet shown and
// deleted when closed; the returns under best play fill in once the odds
// service has counted them.
// The plugin is looked for in `moduleFolder`, the program's folder unless
// given. Should it be missing, not load or be of another version, the window
// has the same title and says so in plain words. The store is read at once
// and not kept.
QWidget* MakeStatisticsWindow(QWidget* parent, const history::HistoryStore& store, advice::OddsService& odds,
                              const std::string& playerName, const QString& moduleFolder = {});

}  // namespace zolvena::ui
