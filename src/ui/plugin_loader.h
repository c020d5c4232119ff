#pragma once
// The one way the program loads its plugins (src/plugins): by file name from
// the program folder, checked to be of the interface and version the program
// was built with before any of its code runs. A plugin that loaded stays
// loaded for the program's life; one that did not is tried afresh next time,
// the file may have come back.

#include <QObject>
#include <QString>

namespace zolvena::ui {

struct LoadedObject {
    QObject* instance = nullptr;  // the plugin's one root object, Qt's to keep
    QString why;                  // when there is none: for the player, in Russian
};

// The root object of `file` in `folder` when the plugin's IID is `iid`.
LoadedObject LoadPluginObject(const QString& folder, const char* file, const char* iid);

template <class Interface>
struct LoadedPlugin {
    Interface* plugin = nullptr;
    QString why;  // when there is none
};

template <class Interface>
LoadedPlugin<Interface> LoadPlugin(const QString& folder, const char* file) {
    const char* iid = qobject_interface_iid<Interface*>();
    LoadedObject loaded = LoadPluginObject(folder, file, iid);
    if (!loaded.instance) return {nullptr, loaded.why};
    if (auto* plugin = qobject_cast<Interface*>(loaded.instance)) return {plugin, {}};
    return {nullptr, QStringLiteral("модуль ") + QString::fromLatin1(file) +
                         QStringLiteral(" не от этой версии игры (в нём нет ") + QString::fromLatin1(iid) +
                         QStringLiteral(")")};
}

}  // namespace zolvena::ui
