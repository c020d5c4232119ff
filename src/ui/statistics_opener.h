#pragma once
// Opening the statistics window from the game, which does not link Qt Charts:
// the window comes from the plugin zolvena-statistics.so
// (plugins/statistics_plugin.h), loaded the first time and kept for the
// program's life. The program reads the history and counts the returns under
// best play itself, and hands the window everything it shows written out: the
// games' rows and results in the order shown, with their names and the
// player's words for each, the numbers in the style of core/number_text.h.

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "advice/odds_service.h"
#include "history/history_status.h"
#include "history/ledger_entry.h"
#include "history/statistics.h"
#include "plugins/statistics_plugin.h"

class QWidget;

namespace zolvena::history {
class HistoryStore;
}

namespace zolvena::ui {

// The keys the window names its labels and charts by: each game's column, and
// the row the returns under best play are written into once counted.
inline constexpr const char* kPokerColumn = "poker";
inline constexpr const char* kBlackJackColumn = "blackJack";
inline constexpr const char* kBestReturnRow = "bestReturn";

// What the history holds of a player, as read through the store.
struct HistoryReading {
    std::string player;  // UTF-8
    history::HistoryStatus status;
    std::int64_t rowsWaiting = 0;  // hands and games played but not written yet
    std::optional<history::HistoryStatistics> figures;  // nothing when they could not be read
    std::vector<history::LedgerEntry> entries;          // in the history's order; none when none could be read
};

HistoryReading ReadHistory(const history::HistoryStore& store, const std::string& playerName);
// What the window shows of it: the notice (what the history did, or why there
// is nothing to show), the figures of both games, and the changes of money.
plugins::StatisticsData StatisticsOf(const HistoryReading& reading);
// What the window shows of `playerName`, read through the store now.
plugins::StatisticsData ReadStatistics(const history::HistoryStore& store, const std::string& playerName);
// An entry of the ledger as the window lists it, its cause in the player's words.
plugins::MoneyEntry MoneyEntryOf(const history::LedgerEntry& entry);
// A count with its noun in the Russian form the count asks for:
// (21, "раздача", "раздачи", "раздач") → "21 раздача", a no-break space between.
std::string CountWithNoun(std::int64_t n, const char* one, const char* few, const char* many);

// Each game's return under best play, counted by the program.
struct BestReturns {
    double poker = 0;      // paid per dollar staked, every deal held at its best
    double blackJack = 0;  // 1 + the expected result per dollar bet, every decision by the actual cards
};
// Writes the returns into the window's row of them, or that they could not be counted.
void ShowBestReturns(plugins::StatisticsWindowInterface& window, const std::optional<BestReturns>& returns);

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
