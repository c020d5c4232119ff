#include "hints_setting.h"

#include <QSettings>

namespace zolvena::ui {

namespace {

const QString kKey = QStringLiteral("advisor/hints");

// The user's own scope: $XDG_CONFIG_HOME/Zolvena/Zolvena.conf.
QSettings Settings() { return QSettings(QStringLiteral("Zolvena"), QStringLiteral("Zolvena")); }

}  // namespace

bool HintsTicked() { return Settings().value(kKey, false).toBool(); }

void SaveHintsTicked(bool ticked) { Settings().setValue(kKey, ticked); }

}  // namespace zolvena::ui
