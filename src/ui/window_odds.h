#pragma once
// The odds service of the window: its answers come back through the event
// loop, as queued calls on an object of its own.

#include <QObject>
#include <memory>

#include "advice/odds_service.h"

namespace zolvena::ui {

class WindowOdds {
public:
    // `engines`: the exact ones, but for a test that plants others.
    explicit WindowOdds(int threads = advice::OddsService::DefaultThreads(),
                        advice::OddsEngines engines = advice::OddsEngines::Exact())
        : context_(std::make_unique<QObject>()),
          service_([context = context_.get()](advice::OddsService::Task task) {
              QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
          }, threads, std::move(engines)) {}

    advice::OddsService& Service() { return service_; }

private:
    std::unique_ptr<QObject> context_;  // outlives the service's threads, which post to it
    advice::OddsService service_;
};

}  // namespace zolvena::ui
