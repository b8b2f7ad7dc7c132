// The connection of the engine's windows to the X display: opened on first
// use, with error handlers that keep a broken or vanished display from
// ending the process. Only the layer's X files include this header.
#pragma once

#include <X11/Xlib.h>
#include <signal.h>
#include <xcb/xcb.h>

namespace ril {

// Requests go through Xlib; events are read through XCB (x_events.cpp), a
// block at a time: Xlib's own queue takes in, at each read, everything the
// server has sent, and keeps the memory of its longest queue for good.
struct x_connection {
    Display *display = nullptr;
    xcb_connection_t *xcb = nullptr;  // the same connection
    // An event taken from XCB to see whether one waits, not yet handled.
    xcb_generic_event_t *read_ahead = nullptr;
    Atom wm_protocols = 0;
    Atom wm_delete_window = 0;
    Atom net_wm_name = 0;
    Atom utf8_string = 0;
    Cursor cross = 0;  // made on first use
};

// The open connection, or null when headless. A connection whose display
// went away is closed here, and its windows become headless, before null is
// answered; the layer never connects again after that.
x_connection *x_open();
// Whether the display went away during the last calls (the connection is
// closed at the next x_open outside a hold).
bool x_lost();
// The display went away (as the connection's own handler would say).
void x_mark_lost();
// Writing to a connection the server has closed raises SIGPIPE, which ends
// a host that does not ignore it. While one lives, the signal is held back
// on this thread, and one raised by the connection meanwhile is taken away
// before the thread's own mask comes back: the loss is seen as Xlib's
// I/O error instead. Every call path that talks to the display makes one
// before x_open.
class x_quiet_pipe {
public:
    x_quiet_pipe();
    ~x_quiet_pipe();
    x_quiet_pipe(const x_quiet_pipe &) = delete;
    x_quiet_pipe &operator=(const x_quiet_pipe &) = delete;

private:
    sigset_t earlier_mask_;
    bool pending_before_ = false;
};
// While one lives, x_open keeps a lost connection open (answering null), so
// that a caller holding the connection across messages never sees it closed
// under it.
struct x_hold {
    x_hold();
    ~x_hold();
    x_hold(const x_hold &) = delete;
    x_hold &operator=(const x_hold &) = delete;
};
// Closes the connection and forgets it was tried.
void x_close();

}  // namespace ril
