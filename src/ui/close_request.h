#pragma once
// Qt drops the window manager's close request for a window that a modal
// dialog blocks. The player who closes the table while a question, the About
// box or the player dialog is open still expects the program to end, so this
// filter sees the request first, closes the dialogs and then the window.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <cstdint>

class QWidget;

namespace zolvena::ui {

class CloseRequestFilter final : public QAbstractNativeEventFilter {
public:
    explicit CloseRequestFilter(QWidget* window);
    ~CloseRequestFilter() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
    std::uint32_t protocolsAtom_ = 0;
    std::uint32_t deleteWindowAtom_ = 0;
};

}  // namespace zolvena::ui
