/*
 * Listens to raw X11 events for a close request aimed at one window and acts on it only while a
 * modal dialog is open. The constructor looks up the two atoms that mark such a request and
 * installs the filter; on other platforms it leaves the filter uninstalled. Events that don't
 * match go on to Qt untouched.
 */
#include "close_request.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

namespace zolvena::ui {

namespace {

// Waits for the server's answer. Returns 0, which is no valid atom, when there is none. The reply
// is allocated by xcb and must be freed here.
std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return 0;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

CloseRequestFilter::CloseRequestFilter(QWidget* window) : window_(window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;  // no window manager to hear
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    protocolsAtom_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
    qApp->installNativeEventFilter(this);
}

CloseRequestFilter::~CloseRequestFilter() {
    // qApp is null once the application object is gone, and then there is nothing to be removed
    // from.
    if (qApp != nullptr) qApp->removeNativeEventFilter(this);
}

bool CloseRequestFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The type is checked before the cast below, which holds only for xcb events.
    if (eventType != "xcb_generic_event_t" || window_.isNull() || deleteWindowAtom_ == 0) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as a window manager's is: 161 & 0x7F
    // gives 33, the client message.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (request->type != protocolsAtom_ || request->data.data32[0] != deleteWindowAtom_) return false;
    if (request->window != static_cast<xcb_window_t>(window_->winId())) return false;
    if (QApplication::activeModalWidget() == nullptr) return false;  // Qt delivers it itself

    // The window first, so the handlers that opened the dialogs see it closing
    // and open no more; each dialog's own loop ends as it closes.
    window_->close();
    // Closes the dialogs from the innermost outwards. One that refuses ends the loop, which would
    // otherwise find it again without end.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->close()) break;
    }
    // Handled here, so Qt doesn't process the request as well.
    return true;
}

}  // namespace zolvena::ui
