#include "statistics_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>
#include <QWidget>
#include <map>

#include "statistics_module.h"
#include "window_style.h"

namespace zolvena::ui {

namespace {

struct Loaded {
    StatisticsFactory factory = nullptr;
    QString error;  // for the player: why there is no window
};

// A module that loaded stays loaded: its windows' code lives in it. One that
// did not is tried again next time, the file may have come back.
Loaded Load(const QString& folder) {
    static std::map<QString, StatisticsFactory> loaded;
    if (const auto found = loaded.find(folder); found != loaded.end()) return {found->second, {}};

    const QString path = QDir(folder).filePath(QString::fromLatin1(kStatisticsModuleName));
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const QString file = QString::fromLatin1(kStatisticsModuleName) + QStringLiteral(".so");
    if (!library.load())
        return {nullptr, QStringLiteral("не загрузился модуль ") + file + QStringLiteral(" из папки программы (") +
                             library.errorString() + QStringLiteral(")")};
    auto factory = reinterpret_cast<StatisticsFactory>(library.resolve(kStatisticsFactoryName));
    if (!factory)
        return {nullptr, QStringLiteral("модуль ") + file + QStringLiteral(" не от этой версии игры (") +
                             library.errorString() + QStringLiteral(")")};
    loaded.emplace(folder, factory);
    return {factory, {}};
}

QWidget* Unavailable(QWidget* parent, const QString& why) {
    auto* window = new QWidget(parent, Qt::Window);
    window->setObjectName(QStringLiteral("StatisticsWindow"));
    window->setWindowTitle(QStringLiteral("Статистика"));
    window->setFont(StyleFont(kSansSerif, 13));
    auto* layout = new QVBoxLayout(window);
    auto* notice = new QLabel(QStringLiteral("Статистику показать нельзя: ") + why + QLatin1Char('.'), window);
    notice->setObjectName(QStringLiteral("noticeLabel"));
    notice->setWordWrap(true);
    notice->setTextFormat(Qt::PlainText);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(notice);
    layout->addStretch(1);
    window->resize(560, 160);
    return window;
}

}  // namespace

QWidget* MakeStatisticsWindow(QWidget* parent, const history::HistoryStore& store, const std::string& playerName,
                              const QString& moduleFolder) {
    const Loaded module = Load(moduleFolder.isEmpty() ? QCoreApplication::applicationDirPath() : moduleFolder);
    QWidget* window = nullptr;
    if (module.factory) {
        window = module.factory(kStatisticsModuleVersion, parent, &store, playerName.c_str());
        if (!window) window = Unavailable(parent, QStringLiteral("модуль ") + QString::fromLatin1(kStatisticsModuleName) +
                                                QStringLiteral(".so не от этой версии игры или не смог открыть окно"));
    } else {
        window = Unavailable(parent, module.error);
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

}  // namespace zolvena::ui
