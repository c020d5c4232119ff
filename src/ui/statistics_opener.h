#pragma once
// Opening the statistics window from the game, which does not link Qt Charts:
// the window comes from the module zolvena-statistics.so (statistics_module.h),
// loaded the first time and kept for the program's life.

#include <QString>
#include <string>

class QWidget;

namespace zolvena::history {
class HistoryStore;
}

namespace zolvena::ui {

// The statistics window of `playerName` (UTF-8) over `parent`, not yet shown
// and deleted when closed. The module is looked for in `moduleFolder`, the
// program's folder unless given. Should it be missing or not load, the
// window has the same title and says so in plain words. The store is read
// at once and not kept.
QWidget* MakeStatisticsWindow(QWidget* parent, const history::HistoryStore& store, const std::string& playerName,
                              const QString& moduleFolder = {});

}  // namespace zolvena::ui
