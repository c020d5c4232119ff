#pragma once
// The statistics window is built as a module of its own, zolvena-statistics.so
// in the program folder, so that the game starts without Qt Charts and loads
// it only when the window is first opened. The module has one C function.

class QWidget;

namespace zolvena::history {
class HistoryStore;
}

namespace zolvena::ui {

inline constexpr const char* kStatisticsModuleName = "zolvena-statistics";  // QLibrary adds ".so"
inline constexpr const char* kStatisticsFactoryName = "zolvena_statistics_window";
// Raised whenever the function or anything it is handed changes shape.
inline constexpr int kStatisticsModuleVersion = 1;

// A new StatisticsWindow over `parent`, not shown; nothing when `version`
// is not the module's own. playerUtf8 is the player's name.
using StatisticsFactory = QWidget* (*)(int version, QWidget* parent, const history::HistoryStore* store,
                                       const char* playerUtf8);

}  // namespace zolvena::ui
