/*
 * Sits as an event filter on a window until an expose finds it showing, then queues the callback
 * and disposes of itself.
 */
#include "after_first_expose.h"

#include <QEvent>
#include <QWindow>

namespace zolvena::ui {

AfterFirstExpose::AfterFirstExpose(QWindow& window, QObject& context, std::function<void()> then)
    : QObject(&window), context_(&context), then_(std::move(then)) {
    window.installEventFilter(this);
}

bool AfterFirstExpose::eventFilter(QObject* watched, QEvent* event) {
    // Expose events also arrive when a window becomes hidden, hence the isExposed() test.
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        if (context_) QMetaObject::invokeMethod(context_, then_, Qt::QueuedConnection);
        deleteLater();
    }
    return false;
}

}  // namespace zolvena::ui
