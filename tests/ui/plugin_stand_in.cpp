// Plugins under the name of one of ours that are not this version's: one of
// another program, older ones, and one that claims the statistics interface
// without having it.

#include <QObject>
#include <QtPlugin>

#include "plugins/statistics_plugin.h"

class StandIn : public QObject {
    Q_OBJECT
#if defined(STAND_IN_FOREIGN)
    Q_PLUGIN_METADATA(IID "org.example.TextFilter/1")
#elif defined(STAND_IN_OLDER_STATISTICS)
    Q_PLUGIN_METADATA(IID "org.zolvena.StatisticsWindowFactory/4")
#elif defined(STAND_IN_OLDER_SOUND)
    Q_PLUGIN_METADATA(IID "org.zolvena.SoundPlayerFactory/1")
#elif defined(STAND_IN_CLAIMING_STATISTICS)
    Q_PLUGIN_METADATA(IID ZOLVENA_STATISTICS_IID)
#endif
};

#include "plugin_stand_in.moc"
