#pragma once
// Each game's return under best play, from the odds engine, for the
// statistics window. Working it out takes a few tenths of a second, so it is
// done once per process, off the GUI thread, while the first window that asks
// is already on the screen.

#include <QObject>
#include <optional>
#include <thread>

#include "plugins/statistics_plugin.h"

namespace zolvena::ui {

using plugins::BestReturns;

class BestReturnSource : public QObject {
    Q_OBJECT
public:
    // The one source of the process, owned by the application.
    static BestReturnSource& Instance();
    ~BestReturnSource() override;

    // Starts the work the first time; Ready or Failed follows once.
    void Request();
    const std::optional<BestReturns>& Known() const { return known_; }
    bool HasFailed() const { return failed_; }

Q_SIGNALS:
    void Ready();
    void Failed();

private:
    explicit BestReturnSource(QObject* parent);

    std::thread worker_;
    std::optional<BestReturns> known_;
    bool failed_ = false;
};

}  // namespace zolvena::ui
