#include "plugin_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>

namespace zolvena::ui {

LoadedObject LoadPluginObject(const QString& folder, const char* file, const char* iid) {
    const QString name = QString::fromLatin1(file);
    const QString path = QDir(folder).filePath(name);
    if (!QFileInfo::exists(path))
        return {nullptr, QStringLiteral("не загрузился модуль ") + name + QStringLiteral(" из папки программы (его там нет)")};
    QPluginLoader loader(path);
    // Its code lives on in the windows and players it made.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    const auto notLoaded = [&] {
        return LoadedObject{nullptr, QStringLiteral("не загрузился модуль ") + name +
                                         QStringLiteral(" из папки программы (") + loader.errorString() +
                                         QStringLiteral(")")};
    };
    // Read from the file without loading it: a plugin of another interface or
    // version runs none of its code here.
    const QString found = loader.metaData().value(QStringLiteral("IID")).toString();
    if (found.isEmpty()) {
        loader.load();  // fails, and says why: no file, not a library, not a plugin
        return notLoaded();
    }
    if (found != QLatin1String(iid))
        return {nullptr, QStringLiteral("модуль ") + name + QStringLiteral(" не от этой версии игры (в нём ") + found +
                             QStringLiteral(", а нужен ") + QLatin1String(iid) + QStringLiteral(")")};
    QObject* instance = loader.instance();
    if (!instance) return notLoaded();
    return {instance, {}};
}

}  // namespace zolvena::ui
