// The one entry of zolvena-statistics.so.

#include <QtGlobal>
#include <exception>
#include <type_traits>

#include "statistics_module.h"
#include "statistics_window.h"

extern "C" Q_DECL_EXPORT QWidget* zolvena_statistics_window(int version, QWidget* parent,
                                                            const zolvena::history::HistoryStore* store,
                                                            const char* playerUtf8) {
    // Checked against the pointer type the game casts the symbol to.
    static_assert(std::is_same_v<decltype(&zolvena_statistics_window), zolvena::ui::StatisticsFactory>);
    if (version != zolvena::ui::kStatisticsModuleVersion || store == nullptr || playerUtf8 == nullptr) return nullptr;
    // An exception must not unwind into the game through a C function.
    try {
        return new zolvena::ui::StatisticsWindow(parent, *store, playerUtf8);
    } catch (const std::exception&) {
        return nullptr;
    }
}
