// The display connection of the engine's windows. Xlib's default handlers
// end the process on a protocol error or a lost connection; the engine's
// own are installed instead, and pass on what concerns other connections
// of the process.
#include "graphics/platform/x_display.h"

#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "graphics/platform/window_layer.h"
#include "graphics/platform/x_windows.h"

namespace ril {

namespace {

enum class display_state { untried, open, none };

display_state state = display_state::untried;
x_connection connection;
bool lost = false;
int holds = 0;
XErrorHandler earlier_error_handler = nullptr;
XIOErrorHandler earlier_io_handler = nullptr;

// A request on a window that another program destroyed meanwhile, or a
// window id a host passed that names none: the call concerned has already
// answered its failure.
int on_protocol_error(Display *display, XErrorEvent *error)
{
    if (display == connection.display)
        return 0;
    return earlier_error_handler ? earlier_error_handler(display, error) : 0;
}

int on_connection_lost(Display *display)
{
    if (display == connection.display) {
        lost = true;
        return 0;
    }
    return earlier_io_handler ? earlier_io_handler(display) : 0;
}

// Returning from the exit handler leaves the process running; every later
// call on the connection then does nothing.
void keep_running(Display *, void *) {}

void install_handlers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    earlier_error_handler = XSetErrorHandler(on_protocol_error);
    earlier_io_handler = XSetIOErrorHandler(on_connection_lost);
}

void read_atoms(x_connection &x)
{
    char wm_protocols[] = "WM_PROTOCOLS";
    char wm_delete_window[] = "WM_DELETE_WINDOW";
    char net_wm_name[] = "_NET_WM_NAME";
    char utf8_string[] = "UTF8_STRING";
    char *names[] = {wm_protocols, wm_delete_window, net_wm_name, utf8_string};
    Atom atoms[4] = {};
    XInternAtoms(x.display, names, 4, False, atoms);
    x.wm_protocols = atoms[0];
    x.wm_delete_window = atoms[1];
    x.net_wm_name = atoms[2];
    x.utf8_string = atoms[3];
}

// A server that is starting, or resetting as one does when its last client
// leaves, may close a new connection at once: the open is tried a few
// times, a little longer apart each time (about a second and a half in
// all), before the windows go headless.
Display *open_display(const char *name)
{
    constexpr int tries = 6;
    auto pause = std::chrono::milliseconds(50);
    for (int attempt = 1;; attempt++) {
        if (Display *display = XOpenDisplay(name))
            return display;
        if (attempt == tries)
            return nullptr;
        std::this_thread::sleep_for(pause);
        pause *= 2;
    }
}

// The windows stay, headless, with what their client surfaces hold.
void forget_x_windows()
{
    for (RilWindow *window : all_windows()) {
        x_forget_window(window);
        set_x_window(window, 0);
        window->foreign_parent = 0;
    }
}

// Closing a connection that went away only frees it: every request Xlib
// would still send is dropped, and nothing waits for an answer.
void close_connection()
{
    forget_x_windows();
    std::free(connection.read_ahead);
    if (connection.display)
        XCloseDisplay(connection.display);
    connection = x_connection{};
}

// The server closed the connection (it ended, or cut this client off):
// seen on the socket before Xlib is asked anything more, so that the
// windows go headless before a drawing rather than during it.
bool closed_by_server(Display *display)
{
    pollfd watch{ConnectionNumber(display), POLLRDHUP, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL));
}

}  // namespace

x_connection *x_open()
{
    if (state == display_state::open && !lost && closed_by_server(connection.display))
        lost = true;
    if (state == display_state::open && lost) {
        if (holds > 0)
            return nullptr;
        close_connection();
        state = display_state::none;
    }
    if (state == display_state::open)
        return &connection;
    if (state == display_state::none)
        return nullptr;
    state = display_state::none;
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    install_handlers();
    Display *display = open_display(name);
    if (!display)
        return nullptr;
    XSetIOErrorExitHandler(display, keep_running, nullptr);
    XSetEventQueueOwner(display, XCBOwnsEventQueue);
    connection.display = display;
    connection.xcb = XGetXCBConnection(display);
    read_atoms(connection);
    lost = false;
    state = display_state::open;
    return &connection;
}

bool x_lost() { return lost; }

void x_mark_lost()
{
    if (state == display_state::open)
        lost = true;
}

namespace {

sigset_t pipe_signal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

bool pipe_signal_pending()
{
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

x_quiet_pipe::x_quiet_pipe()
{
    const sigset_t pipe = pipe_signal();
    pthread_sigmask(SIG_BLOCK, &pipe, &earlier_mask_);
    // One the host itself held back before is the host's: left pending.
    pending_before_ = pipe_signal_pending();
}

x_quiet_pipe::~x_quiet_pipe()
{
    if (!pending_before_ && pipe_signal_pending()) {
        const sigset_t pipe = pipe_signal();
        const timespec at_once{0, 0};
        sigtimedwait(&pipe, nullptr, &at_once);
    }
    pthread_sigmask(SIG_SETMASK, &earlier_mask_, nullptr);
}

x_hold::x_hold() { holds++; }
x_hold::~x_hold() { holds--; }

void x_close()
{
    if (state == display_state::open) {
        if (!lost) {
            for (RilWindow *window : all_windows())
                if (window->x_window)
                    XDestroyWindow(connection.display, window->x_window);
        }
        close_connection();
    }
    lost = false;
    state = display_state::untried;
}

}  // namespace ril
