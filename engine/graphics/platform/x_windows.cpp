// X windows for the layer's top-level windows. What a window shows is always
// its client surface: every release of a device context copies the surface,
// with the children drawn into the same X window on top, to the X window
// through a Cairo surface over it.
#include "graphics/platform/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <vector>

#include "graphics/platform/window_layer.h"
#include "graphics/platform/x_display.h"

namespace ril {

namespace {

constexpr long window_events =
    ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask;

// X ids use 29 bits; anything larger passed as a handle names no X window.
constexpr uintptr_t largest_x_id = 0x1FFFFFFF;

int batch_depth = 0;
std::vector<RilWindow *> noted;  // windows to show when the batch ends

// X windows are at least 1 by 1.
unsigned x_extent(int pixels) { return pixels > 0 ? static_cast<unsigned>(pixels) : 1u; }

bool is_layer_x_window(unsigned long id)
{
    const auto windows = all_windows();
    return std::any_of(windows.begin(), windows.end(), [&](RilWindow *w) { return w->x_window == id; });
}

// The window whose X window shows this one (itself or the nearest ancestor
// with one) and where this one lies in it; null when none has one.
RilWindow *x_host(RilWindow *window, int *dx, int *dy)
{
    *dx = 0;
    *dy = 0;
    for (RilWindow *w = window; w; w = w->parent) {
        if (w->x_window)
            return w;
        *dx += w->x;
        *dy += w->y;
    }
    return nullptr;
}

// The visible children drawn into the same X window, and theirs, each over
// its parent, later ones over earlier ones.
void draw_children(cairo_t *cr, const RilWindow *parent, int ox, int oy)
{
    for (RilWindow *child : child_windows(parent)) {
        if (child->x_window || !child->visible)
            continue;
        const int cx = ox + child->x;
        const int cy = oy + child->y;
        cairo_save(cr);
        cairo_rectangle(cr, cx, cy, child->width, child->height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, child->surface, cx, cy);
        cairo_paint(cr);
        draw_children(cr, child, cx, cy);
        cairo_restore(cr);
    }
}

bool has_drawn_children(const RilWindow *window)
{
    for (RilWindow *child : child_windows(window))
        if (!child->x_window && child->visible)
            return true;
    return false;
}

void present_now(const x_connection &x, RilWindow *host)
{
    if (!host->x_surface || !host->surface || x_lost())
        return;
    cairo_t *cr = cairo_create(host->x_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (has_drawn_children(host)) {
        // Composed off screen first, so that the children never flicker.
        cairo_surface_t *frame = cairo_surface_create_similar_image(
            host->surface, CAIRO_FORMAT_ARGB32, std::max(host->width, 1), std::max(host->height, 1));
        cairo_t *fc = cairo_create(frame);
        cairo_set_source_surface(fc, host->surface, 0, 0);
        cairo_paint(fc);
        draw_children(fc, host, 0, 0);
        cairo_destroy(fc);
        cairo_set_source_surface(cr, frame, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(frame);
    } else {
        cairo_set_source_surface(cr, host->surface, 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(host->x_surface);
    XFlush(x.display);
}

void set_title_properties(const x_connection &x, const RilWindow *window)
{
    const std::string &text = window->text;
    XStoreName(x.display, window->x_window, text.c_str());
    XChangeProperty(x.display, window->x_window, x.net_wm_name, x.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
}

// The X window class is the layer's class ("GrWindow", "Rotator"), so that
// window managers and tools tell the engine's windows apart.
void set_window_class(const x_connection &x, Window id, const std::string &class_name)
{
    std::string name = "ril";
    std::string klass = class_name;
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = klass.data();
    XSetClassHint(x.display, id, &hint);
}

void ask_for_place(const x_connection &x, const RilWindow *window)
{
    XSizeHints *hints = XAllocSizeHints();
    if (!hints)
        return;
    hints->flags = USPosition | USSize;
    hints->x = window->x;
    hints->y = window->y;
    hints->width = static_cast<int>(x_extent(window->width));
    hints->height = static_cast<int>(x_extent(window->height));
    XSetWMNormalHints(x.display, window->x_window, hints);
    XFree(hints);
}

// A title as the window's properties hold it: the UTF-8 one, else WM_NAME.
bool read_title(const x_connection &x, Window id, std::string *title)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(x.display, id, x.net_wm_name, 0, 4096, False, x.utf8_string, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == x.utf8_string && format == 8) {
        title->assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
        return true;
    }
    if (data)
        XFree(data);
    char *name = nullptr;
    if (XFetchName(x.display, id, &name) && name) {
        *title = name;
        XFree(name);
        return true;
    }
    return false;
}

// Top-level windows are children of the root, or, under a window manager,
// inside the frame it made for them.
Window find_titled(const x_connection &x, Window parent, const std::string &title, int depth)
{
    Window root = 0;
    Window above = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x.display, parent, &root, &above, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = count; i-- > 0 && !found;) {
        const Window id = children[i];
        if (is_layer_x_window(id))
            continue;
        std::string name;
        if (read_title(x, id, &name)) {
            if (name == title)
                found = id;
        } else if (depth > 1) {
            found = find_titled(x, id, title, depth - 1);
        }
    }
    if (children)
        XFree(children);
    return found;
}

}  // namespace

bool on_display() { return x_open() != nullptr; }

int x_connection_fd()
{
    const x_connection *x = x_open();
    return x ? ConnectionNumber(x->display) : -1;
}

void x_create(RilWindow *window)
{
    const x_connection *x = x_open();
    if (!x || window->x_window)
        return;
    Display *d = x->display;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(d, screen);
    attributes.event_mask = window_events;
    attributes.bit_gravity = NorthWestGravity;
    const Window id = XCreateWindow(d, RootWindow(d, screen), window->x, window->y, x_extent(window->width),
                                    x_extent(window->height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixel | CWEventMask | CWBitGravity, &attributes);
    if (!id)
        return;
    window->x_window = id;
    ask_for_place(*x, window);
    set_window_class(*x, id, window->class_name);
    Atom protocols[] = {x->wm_delete_window};
    XSetWMProtocols(d, id, protocols, 1);
    set_title_properties(*x, window);
    window->x_surface = cairo_xlib_surface_create(d, id, DefaultVisual(d, screen), static_cast<int>(x_extent(window->width)),
                                                  static_cast<int>(x_extent(window->height)));
    if (window->visible)
        XMapWindow(d, id);
    XFlush(d);
}

void x_destroy(RilWindow *window)
{
    x_forget_window(window);
    noted.erase(std::remove(noted.begin(), noted.end(), window), noted.end());
    x_drop_surface(window->x_surface);
    window->x_surface = nullptr;
    const x_connection *x = x_open();
    if (!x) {
        window->x_window = 0;
        return;
    }
    if (window->x_window) {
        XDestroyWindow(x->display, window->x_window);
        XFlush(x->display);
    }
    window->x_window = 0;
}

void x_set_title(RilWindow *window)
{
    const x_connection *x = x_open();
    if (!x || !window->x_window)
        return;
    set_title_properties(*x, window);
    XFlush(x->display);
}

void x_place(RilWindow *window)
{
    const x_connection *x = x_open();
    if (!x)
        return;
    if (!window->x_window) {
        x_present(window);
        return;
    }
    XMoveResizeWindow(x->display, window->x_window, window->x, window->y, x_extent(window->width),
                      x_extent(window->height));
    if (window->x_surface)
        cairo_xlib_surface_set_size(window->x_surface, static_cast<int>(x_extent(window->width)),
                                    static_cast<int>(x_extent(window->height)));
    XFlush(x->display);
}

void x_reparent(RilWindow *window)
{
    const x_connection *x = x_open();
    if (!x)
        return;
    if (!window->x_window) {
        if (!window->parent && !window->foreign_parent)
            x_create(window);
        else
            x_present(window);
        return;
    }
    Window target = DefaultRootWindow(x->display);
    int dx = 0;
    int dy = 0;
    if (window->foreign_parent) {
        target = window->foreign_parent;
    } else if (window->parent) {
        if (RilWindow *host = x_host(window->parent, &dx, &dy))
            target = host->x_window;
    }
    XReparentWindow(x->display, window->x_window, target, dx + window->x, dy + window->y);
    XFlush(x->display);
}

void x_set_cross_cursor(RilWindow *window)
{
    x_connection *x = x_open();
    if (!x || !window->x_window || window->cross_cursor)
        return;
    if (!x->cross)
        x->cross = XCreateFontCursor(x->display, XC_crosshair);
    XDefineCursor(x->display, window->x_window, x->cross);
    XFlush(x->display);
    window->cross_cursor = true;
}

bool x_foreign_window_exists(uintptr_t id)
{
    const x_connection *x = x_open();
    if (!x || id == 0 || id > largest_x_id || is_layer_x_window(id))
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(x->display, static_cast<Window>(id), &attributes) != 0;
}

uintptr_t x_find_top_level(const std::string &title)
{
    const x_connection *x = x_open();
    if (!x)
        return 0;
    return find_titled(*x, DefaultRootWindow(x->display), title, 2);
}

void x_present(RilWindow *window)
{
    const x_connection *x = x_open();
    if (!x)
        return;
    int dx = 0;
    int dy = 0;
    RilWindow *host = x_host(window, &dx, &dy);
    if (!host)
        return;
    if (batch_depth > 0) {
        if (std::find(noted.begin(), noted.end(), host) == noted.end())
            noted.push_back(host);
        return;
    }
    present_now(*x, host);
}

void x_begin_batch() { batch_depth++; }

void x_end_batch()
{
    if (batch_depth == 0 || --batch_depth > 0)
        return;
    std::vector<RilWindow *> due;
    due.swap(noted);
    const x_connection *x = x_open();
    if (!x)
        return;
    for (RilWindow *window : due)
        if (is_window(window) && window->x_window)
            present_now(*x, window);
}

void x_reset_display()
{
    batch_depth = 0;
    noted.clear();
    x_close();
}

}  // namespace ril
