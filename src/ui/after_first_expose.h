#pragma once
// Work that waits for a window's first expose: by then what it shows is
// painted and on the screen, so that work never holds up its first showing.

#include <QObject>
#include <QPointer>
#include <functional>

class QWindow;

namespace zolvena::ui {

// Calls `then` once, queued on `context`, just after `window`'s first expose
// has been handled; never if `context` is gone by then. Owned by `window`.
class AfterFirstExpose final : public QObject {
public:
    AfterFirstExpose(QWindow& window, QObject& context, std::function<void()> then);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> context_;
    std::function<void()> then_;
};

}  // namespace zolvena::ui
