// zolvena-statistics.so: the plugin that makes the statistics window.

#include <QObject>
#include <exception>

#include "plugins/statistics_plugin.h"
#include "statistics_window.h"

namespace zolvena::plugins {

class StatisticsPlugin final : public QObject, public StatisticsWindowFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZOLVENA_STATISTICS_IID)
    Q_INTERFACES(zolvena::plugins::StatisticsWindowFactory)
public:
    StatisticsWindowInterface* MakeWindow(QWidget* parent, const StatisticsData& data) override {
        // The game says the window could not be made rather than end on it.
        try {
            return new StatisticsWindow(parent, data);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
};

}  // namespace zolvena::plugins

#include "statistics_module.moc"
