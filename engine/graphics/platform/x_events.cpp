// The display's events as the layer's messages. They are read only when the
// host asks (handle_window_events), on its own thread and never while a
// command runs, so a repaint never meets a half-changed name space and a
// click's command runs as any other command would.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "graphics/platform/window_layer.h"
#include "graphics/platform/x_display.h"
#include "graphics/platform/x_windows.h"
#include "kernel/executor/executor.h"

namespace ril {

namespace {

constexpr int most_events_per_call = 1000;

bool handling = false;
RilWindow *active = nullptr;       // the top-level window last activated
RilWindow *held_button = nullptr;  // a "Button" pressed and not yet released

// The deepest visible child drawn into the window's X window at (x, y),
// later children over earlier ones; the point becomes relative to it.
RilWindow *window_at(RilWindow *window, int *x, int *y)
{
    for (;;) {
        RilWindow *hit = nullptr;
        for (RilWindow *child : child_windows(window))
            if (!child->x_window && child->visible && *x >= child->x && *x < child->x + child->width &&
                *y >= child->y && *y < child->y + child->height)
                hit = child;
        if (!hit)
            return window;
        *x -= hit->x;
        *y -= hit->y;
        window = hit;
    }
}

// Where a child lies in the window whose X window shows it.
void offset_in_host(const RilWindow *window, int *dx, int *dy)
{
    *dx = 0;
    *dy = 0;
    for (const RilWindow *w = window; w && !w->x_window; w = w->parent) {
        *dx += w->x;
        *dy += w->y;
    }
}

// Only top-level windows of the layer are activated, as a window manager
// would: by focus, or, without one, by a click.
void activate(RilWindow *window)
{
    if (window->parent || window->foreign_parent || window == active)
        return;
    RilWindow *previous = active;
    active = window;
    if (previous && is_window(previous))
        send_message(previous, RIL_MSG_ACTIVATE, 0, 0);
    if (is_window(window))
        send_message(window, RIL_MSG_ACTIVATE, 1, 0);
}

void deactivate(RilWindow *window)
{
    if (window != active)
        return;
    active = nullptr;
    send_message(window, RIL_MSG_ACTIVATE, 0, 0);
}

// An uncovered window paints itself and every child drawn into it.
void paint_tree(RilWindow *window)
{
    send_message(window, RIL_MSG_PAINT, 0, 0);
    for (RilWindow *child : child_windows(window))
        if (is_window(child) && !child->x_window && child->visible)
            paint_tree(child);
    if (is_window(window))
        x_present(window);
}

// Windows uncovered since they were last painted, in the order they were
// first uncovered, each once: however many exposures a window gets while
// events wait (a window dragged to and fro over it, another program's
// flood), it paints once when they have been read.
struct exposed_window {
    RilWindow *window;
    uint64_t serial;  // a later window may have the address of a destroyed one
};
std::vector<exposed_window> exposed;
std::unordered_set<uint64_t> exposed_serials;
std::chrono::steady_clock::time_point first_exposed;

// Repaints wait while more events are waiting, but no longer than this: a
// flood that never ends still lets the windows show their pictures.
constexpr std::chrono::milliseconds longest_repaint_wait{200};

void note_exposed(RilWindow *window)
{
    if (exposed.empty())
        first_exposed = std::chrono::steady_clock::now();
    if (exposed_serials.insert(window->serial).second)
        exposed.push_back({window, window->serial});
}

// The last size the display gave each window since it was last painted, by
// serial: a window resized again and again while events wait (dragged by
// its corner, another program's flood) takes only its last size, when it
// paints.
struct client_size_wanted {
    int width;
    int height;
};
std::unordered_map<uint64_t, client_size_wanted> waiting_sizes;

// The client size the window will have once its waiting size is taken.
client_size_wanted coming_size(const RilWindow *window)
{
    const auto found = waiting_sizes.find(window->serial);
    return found == waiting_sizes.end() ? client_size_wanted{window->width, window->height} : found->second;
}

// The window takes its last waiting size (a new white surface and SIZE);
// false when none waits or it is the size the window has. Its paint is
// still to come.
bool take_waiting_size(RilWindow *window)
{
    const auto found = waiting_sizes.find(window->serial);
    if (found == waiting_sizes.end())
        return false;
    const client_size_wanted size = found->second;
    waiting_sizes.erase(found);
    if (size.width == window->width && size.height == window->height)
        return false;
    resize_client(window, size.width, size.height);
    return true;
}

void paint_exposed()
{
    std::vector<exposed_window> due;
    due.swap(exposed);
    exposed_serials.clear();
    for (const exposed_window &e : due) {
        if (!is_window(e.window) || e.window->serial != e.serial)
            continue;
        take_waiting_size(e.window);
        if (is_window(e.window))
            paint_tree(e.window);
    }
    waiting_sizes.clear();  // those of windows that went away meanwhile
}

// The next event: the one read ahead, else one XCB has queued, else one
// read from the connection (a block at most); null when none waits. A
// connection that failed is marked lost.
xcb_generic_event_t *take_event(x_connection &x)
{
    xcb_generic_event_t *event = x.read_ahead;
    x.read_ahead = nullptr;
    if (!event && !x_lost()) {
        event = xcb_poll_for_event(x.xcb);
        if (!event && xcb_connection_has_error(x.xcb))
            x_mark_lost();
    }
    return event;
}

bool event_waiting(x_connection &x)
{
    if (!x.read_ahead)
        x.read_ahead = take_event(x);
    return x.read_ahead != nullptr;
}

struct event_deleter {
    void operator()(xcb_generic_event_t *event) const { std::free(event); }
};
using owned_event = std::unique_ptr<xcb_generic_event_t, event_deleter>;

// The kind of event (without the bit of one another client sent).
int kind_of(const xcb_generic_event_t &event) { return event.response_type & 0x7f; }

// The event as the record of its kind.
template <typename T>
const T &as(const xcb_generic_event_t &event)
{
    return *reinterpret_cast<const T *>(&event);
}

// The X window an event is about, for the kinds the windows handle; 0 for
// any other (the errors of requests nobody waits for among them).
xcb_window_t window_of_event(const xcb_generic_event_t &event)
{
    switch (kind_of(event)) {
    case XCB_EXPOSE: return as<xcb_expose_event_t>(event).window;
    case XCB_CONFIGURE_NOTIFY: return as<xcb_configure_notify_event_t>(event).event;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: return as<xcb_button_press_event_t>(event).event;
    case XCB_MOTION_NOTIFY: return as<xcb_motion_notify_event_t>(event).event;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: return as<xcb_focus_in_event_t>(event).event;
    case XCB_CLIENT_MESSAGE: return as<xcb_client_message_event_t>(event).window;
    case XCB_DESTROY_NOTIFY: return as<xcb_destroy_notify_event_t>(event).event;
    default: return 0;
    }
}

void on_button_press(RilWindow *window, const xcb_button_press_event_t &event)
{
    if (event.detail != XCB_BUTTON_INDEX_1 && event.detail != XCB_BUTTON_INDEX_3)
        return;
    // The click is read against the picture the window has on the screen,
    // at the size it has there.
    if (take_waiting_size(window))
        paint_tree(window);
    activate(window);
    if (!is_window(window))
        return;
    int x = event.event_x;
    int y = event.event_y;
    RilWindow *target = window_at(window, &x, &y);
    if (target->class_name == "Button") {
        if (event.detail == XCB_BUTTON_INDEX_1) {
            press_button(target, true);
            held_button = target;
        }
        return;
    }
    send_message(target, event.detail == XCB_BUTTON_INDEX_1 ? RIL_MSG_LBUTTONDOWN : RIL_MSG_RBUTTONDOWN, 0,
                 mouse_position(x, y));
}

// A button clicks when the mouse is let go over it, as buttons do.
void on_button_release(const xcb_button_release_event_t &event)
{
    if (event.detail != XCB_BUTTON_INDEX_1 || !held_button)
        return;
    RilWindow *button = held_button;
    held_button = nullptr;
    if (!is_window(button))
        return;
    press_button(button, false);
    int dx = 0;
    int dy = 0;
    offset_in_host(button, &dx, &dy);
    if (event.event_x >= dx && event.event_x < dx + button->width && event.event_y >= dy &&
        event.event_y < dy + button->height)
        click_button(button);
}

void on_motion(x_connection &x, RilWindow *window, xcb_motion_notify_event_t event)
{
    // Only the latest position matters: the moves queued right behind this
    // one go with it.
    while (xcb_generic_event_t *later = xcb_poll_for_queued_event(x.xcb)) {
        if (kind_of(*later) != XCB_MOTION_NOTIFY || as<xcb_motion_notify_event_t>(*later).event != event.event) {
            x.read_ahead = later;
            break;
        }
        event = as<xcb_motion_notify_event_t>(*later);
        std::free(later);
    }
    int px = event.event_x;
    int py = event.event_y;
    RilWindow *target = window_at(window, &px, &py);
    send_message(target, RIL_MSG_MOUSEMOVE, 0, mouse_position(px, py));
}

// A new size is taken from the server's own events only: any program may
// send one claiming any size (20000 by 20000 would be a surface of 1.6
// GB), and a window manager's sent ones only say where the window stands.
// The size waits, with the window's exposures, for its paint.
void on_configure(RilWindow *window, const xcb_configure_notify_event_t &event, bool sent)
{
    if (sent || event.window != window->x_window)
        return;
    const client_size_wanted coming = coming_size(window);
    if (event.width == coming.width && event.height == coming.height)
        return;
    waiting_sizes[window->serial] = {event.width, event.height};
    note_exposed(window);
}

// Another program destroyed the X window (a host window it was a child of
// went away): the window closes as if the user had closed it.
void on_destroyed(RilWindow *window, const xcb_destroy_notify_event_t &event)
{
    if (event.window != window->x_window)
        return;
    x_forget_window(window);
    set_x_window(window, 0);
    send_message(window, RIL_MSG_CLOSE, 0, 0);
}

bool is_real_focus_change(const xcb_focus_in_event_t &event)
{
    return (event.mode == XCB_NOTIFY_MODE_NORMAL || event.mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
           event.detail != XCB_NOTIFY_DETAIL_POINTER && event.detail != XCB_NOTIFY_DETAIL_INFERIOR;
}

bool is_close_request(const x_connection &x, const xcb_client_message_event_t &event)
{
    return event.type == x.wm_protocols && event.format == 32 && event.data.data32[0] == x.wm_delete_window;
}

void dispatch(x_connection &x, const xcb_generic_event_t &event)
{
    RilWindow *window = window_of_x_window(window_of_event(event));
    if (!window)
        return;
    switch (kind_of(event)) {
    case XCB_EXPOSE: note_exposed(window); break;
    case XCB_CONFIGURE_NOTIFY:
        on_configure(window, as<xcb_configure_notify_event_t>(event), event.response_type & 0x80);
        break;
    case XCB_BUTTON_PRESS: on_button_press(window, as<xcb_button_press_event_t>(event)); break;
    case XCB_BUTTON_RELEASE: on_button_release(as<xcb_button_release_event_t>(event)); break;
    case XCB_MOTION_NOTIFY: on_motion(x, window, as<xcb_motion_notify_event_t>(event)); break;
    case XCB_FOCUS_IN:
        if (is_real_focus_change(as<xcb_focus_in_event_t>(event)))
            activate(window);
        break;
    case XCB_FOCUS_OUT:
        if (is_real_focus_change(as<xcb_focus_out_event_t>(event)))
            deactivate(window);
        break;
    case XCB_CLIENT_MESSAGE:
        if (is_close_request(x, as<xcb_client_message_event_t>(event)))
            send_message(window, RIL_MSG_CLOSE, 0, 0);
        break;
    case XCB_DESTROY_NOTIFY: on_destroyed(window, as<xcb_destroy_notify_event_t>(event)); break;
    default: break;
    }
}

// Whether this call should take another event: a host that never stops
// sending events still gets its call back.
bool takes_more(x_connection &x, int handled)
{
    return handled < most_events_per_call && event_waiting(x);
}

// The uncovered windows paint once no event waits, or once they have
// waited long.
bool repaints_due(x_connection &x)
{
    if (exposed.empty())
        return false;
    return std::chrono::steady_clock::now() - first_exposed >= longest_repaint_wait || !event_waiting(x);
}

}  // namespace

int x_handle_events()
{
    if (handling || command_nesting_depth() > 0)
        return 0;
    const x_quiet_pipe quiet;
    x_connection *x = x_open();  // null too once the server closed the connection
    if (!x)
        return 0;
    handling = true;
    int handled = 0;
    {
        x_hold hold;
        // Presenting the batch flushes, and a flush also reads what the
        // server sent meanwhile: a click that came then would wait in XCB's
        // queue, unseen on the descriptor the host waits on, until something
        // else woke the host. So the call ends only when a check after the
        // last present finds nothing waiting.
        do {
            x_begin_batch();
            while (takes_more(*x, handled)) {
                const owned_event event(take_event(*x));
                dispatch(*x, *event);
                handled++;
            }
            if (repaints_due(*x))
                paint_exposed();
            x_end_batch();
        } while (takes_more(*x, handled));
    }
    handling = false;
    x_open();  // lets a display that went away go now
    return handled;
}

void x_forget_window(RilWindow *window)
{
    if (active == window)
        active = nullptr;
    if (held_button == window)
        held_button = nullptr;
}

}  // namespace ril
