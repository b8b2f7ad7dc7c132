// Qt reads the X connection on a thread of its own: a round trip returns
// once the server's events are in the connection's queue, not once that
// thread has passed them on, so input the server took before an event
// ended can still reach the windows after it. A client message the
// application sends to a window of its own comes after every event the
// server sent it before, so once the message is read that input has been
// passed on.
#include "forms/window_system_sync.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// How long a mark may take before the sync gives up waiting for it; a
// round trip takes well under a millisecond.
constexpr int kMarkWaitMs = 2000;

class MarkFilter : public QAbstractNativeEventFilter {
public:
    MarkFilter(xcb_atom_t Type, uint32_t Serial) : FType(Type), FSerial(Serial)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~MarkFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    MarkFilter(const MarkFilter &) = delete;
    MarkFilter &operator=(const MarkFilter &) = delete;

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *) override
    {
        if (EventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(Message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *message = static_cast<const xcb_client_message_event_t *>(Message);
        if (message->type != FType)
            return false;
        if (message->data.data32[0] == FSerial)
            FSeen = true;
        // Marks of an earlier sync that gave up are ours too.
        return true;
    }

    bool Seen() const { return FSeen; }

private:
    xcb_atom_t FType;
    uint32_t FSerial;
    bool FSeen = false;
};

xcb_atom_t markType(xcb_connection_t *Connection)
{
    static xcb_connection_t *known = nullptr;
    static xcb_atom_t type = XCB_ATOM_NONE;
    if (Connection != known) {
        static const char name[] = "_RIL_INPUT_MARK";
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(Connection, 0, sizeof name - 1, name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(Connection, cookie, nullptr);
        type = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        known = Connection;
    }
    return type;
}

// A window of the application's own on the server, to send the mark to.
xcb_window_t ownWindow()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->handle())
            return static_cast<xcb_window_t>(window->winId());
    return XCB_WINDOW_NONE;
}

void sendMark(xcb_connection_t *Connection, xcb_window_t Window, xcb_atom_t Type, uint32_t Serial)
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = Window;
    message.type = Type;
    message.data.data32[0] = Serial;
    // No event mask: the message goes to the window's creator, this
    // application.
    xcb_send_event(Connection, 0, Window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(Connection);
}

void awaitMark(xcb_connection_t *Connection, xcb_window_t Window)
{
    const xcb_atom_t type = markType(Connection);
    if (type == XCB_ATOM_NONE)
        return;
    static uint32_t serial = 0;
    const MarkFilter filter(type, ++serial);
    sendMark(Connection, Window, type, serial);
    // The timer wakes the wait should the mark never come (a connection
    // that broke).
    QTimer wake;
    wake.start(50);
    const QDeadlineTimer deadline(kMarkWaitMs);
    while (!filter.Seen() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

void SyncWindowSystemInput()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        const xcb_window_t window = ownWindow();
        if (window != XCB_WINDOW_NONE)
            awaitMark(x11->connection(), window);
    }
    // The input read before the mark may wait in Qt's own queue still.
    QGuiApplication::sync();
}
