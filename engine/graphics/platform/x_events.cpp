// The display's events as the layer's messages. They are read only when the
// host asks (handle_window_events), on its own thread and never while a
// command runs, so a repaint never meets a half-changed name space and a
// click's command runs as any other command would.
#include <X11/Xlib.h>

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

void on_button_press(RilWindow *window, const XButtonEvent &event)
{
    if (event.button != Button1 && event.button != Button3)
        return;
    activate(window);
    if (!is_window(window))
        return;
    int x = event.x;
    int y = event.y;
    RilWindow *target = window_at(window, &x, &y);
    if (target->class_name == "Button") {
        if (event.button == Button1) {
            press_button(target, true);
            held_button = target;
        }
        return;
    }
    send_message(target, event.button == Button1 ? RIL_MSG_LBUTTONDOWN : RIL_MSG_RBUTTONDOWN, 0,
                 mouse_position(x, y));
}

// A button clicks when the mouse is let go over it, as buttons do.
void on_button_release(const XButtonEvent &event)
{
    if (event.button != Button1 || !held_button)
        return;
    RilWindow *button = held_button;
    held_button = nullptr;
    if (!is_window(button))
        return;
    press_button(button, false);
    int dx = 0;
    int dy = 0;
    offset_in_host(button, &dx, &dy);
    if (event.x >= dx && event.x < dx + button->width && event.y >= dy && event.y < dy + button->height)
        click_button(button);
}

void on_motion(const x_connection &x, RilWindow *window, XMotionEvent event)
{
    // Only the latest position matters.
    XEvent later;
    while (XCheckTypedWindowEvent(x.display, event.window, MotionNotify, &later))
        event = later.xmotion;
    int px = event.x;
    int py = event.y;
    RilWindow *target = window_at(window, &px, &py);
    send_message(target, RIL_MSG_MOUSEMOVE, 0, mouse_position(px, py));
}

void on_configure(RilWindow *window, const XConfigureEvent &event)
{
    if (event.window != window->x_window || (event.width == window->width && event.height == window->height))
        return;
    resize_client(window, event.width, event.height);
}

// Another program destroyed the X window (a host window it was a child of
// went away): the window closes as if the user had closed it.
void on_destroyed(RilWindow *window, const XDestroyWindowEvent &event)
{
    if (event.window != window->x_window)
        return;
    x_forget_window(window);
    set_x_window(window, 0);
    send_message(window, RIL_MSG_CLOSE, 0, 0);
}

bool is_real_focus_change(const XFocusChangeEvent &event)
{
    return (event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed) && event.detail != NotifyPointer &&
           event.detail != NotifyInferior;
}

void dispatch(const x_connection &x, XEvent &event)
{
    RilWindow *window = window_of_x_window(event.xany.window);
    if (!window)
        return;
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0)
            paint_tree(window);
        break;
    case ConfigureNotify: on_configure(window, event.xconfigure); break;
    case ButtonPress: on_button_press(window, event.xbutton); break;
    case ButtonRelease: on_button_release(event.xbutton); break;
    case MotionNotify: on_motion(x, window, event.xmotion); break;
    case FocusIn:
        if (is_real_focus_change(event.xfocus))
            activate(window);
        break;
    case FocusOut:
        if (is_real_focus_change(event.xfocus))
            deactivate(window);
        break;
    case ClientMessage:
        if (event.xclient.message_type == x.wm_protocols &&
            static_cast<Atom>(event.xclient.data.l[0]) == x.wm_delete_window)
            send_message(window, RIL_MSG_CLOSE, 0, 0);
        break;
    case DestroyNotify: on_destroyed(window, event.xdestroywindow); break;
    default: break;
    }
}

// Whether this call should take another event: a host that never stops
// sending events still gets its call back.
bool takes_more(const x_connection &x, int handled)
{
    return handled < most_events_per_call && !x_lost() && XPending(x.display) > 0;
}

}  // namespace

int x_handle_events()
{
    if (handling || command_nesting_depth() > 0)
        return 0;
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();  // null too once the server closed the connection
    if (!x)
        return 0;
    handling = true;
    int handled = 0;
    {
        x_hold hold;
        // Presenting the batch flushes, and a flush also reads what the
        // server sent meanwhile: a click that came then would wait in Xlib's
        // queue, unseen on the descriptor the host waits on, until something
        // else woke the host. So the call ends only when a check after the
        // last present finds nothing waiting.
        do {
            x_begin_batch();
            while (takes_more(*x, handled)) {
                XEvent event;
                XNextEvent(x->display, &event);
                dispatch(*x, event);
                handled++;
            }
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
