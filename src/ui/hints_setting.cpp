/*
 * Reads and writes the two on/off ticks, each under its own string key; each call opens its own
 * QSettings, so no value is cached here.
 */
#include "hints_setting.h"

#include <QSettings>

namespace zolvena::ui {

namespace {

QString Key(AdvisorTick tick) {
    switch (tick) {
        case AdvisorTick::Hints: return QStringLiteral("advisor/hints");
        case AdvisorTick::Training: return QStringLiteral("advisor/training");
    }
    return {};
}

// The user's own scope: $XDG_CONFIG_HOME/Zolvena/Zolvena.conf.
QSettings Settings() { return QSettings(QStringLiteral("Zolvena"), QStringLiteral("Zolvena")); }

}  // namespace

// A key that was never written reads as false.
bool IsTicked(AdvisorTick tick) { return Settings().value(Key(tick), false).toBool(); }

void SaveTicked(AdvisorTick tick, bool ticked) { Settings().setValue(Key(tick), ticked); }

}  // namespace zolvena::ui
