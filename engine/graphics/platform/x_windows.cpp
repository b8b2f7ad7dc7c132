// X windows for the layer's top-level windows. What a window shows is always
// its client surface: every release of a device context copies the surface,
// with the children drawn into the same X window on top, to the X window.
#include "graphics/platform/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "graphics/platform/window_layer.h"
#include "graphics/platform/x_display.h"

namespace ril {

namespace {

// Selected in x_create for each X window made there. The server reports an event of these kinds to
// the connection only when its bit is in this mask, so handling a new kind of event starts with
// adding it here.
constexpr long window_events =
    ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask;

// X ids use 29 bits; anything larger passed as a handle names no X window.
constexpr uintptr_t largest_x_id = 0x1FFFFFFF;

// Raised by x_begin_batch and lowered by x_end_batch, so batches can nest. While it is above zero,
// x_present notes the host and copies nothing.
int batch_depth = 0;
// Each host stands here once, in the order first noted. The pointers are not owned: x_destroy
// takes a window out before it goes away.
std::vector<RilWindow *> noted;  // windows to show when the batch ends

// X windows are at least 1 by 1.
unsigned x_extent(int pixels) { return pixels > 0 ? static_cast<unsigned>(pixels) : 1u; }

// The reverse of RilWindow::x_window. Only set_x_window changes it; a second writer could let the
// two disagree.
std::unordered_map<unsigned long, RilWindow *> &windows_by_x_window()
{
    // A local static is built at its first use, so a call made during static initialisation finds
    // it ready.
    static std::unordered_map<unsigned long, RilWindow *> index;
    return index;
}

bool is_layer_x_window(unsigned long id) { return window_of_x_window(id) != nullptr; }

// The window whose X window shows this one (itself or the nearest ancestor
// with one) and where this one lies in it; null when none has one.
RilWindow *x_host(RilWindow *window, int *dx, int *dy)
{
    *dx = 0;
    *dy = 0;
    // The offset grows only while the walk passes windows without an X window, so the host's own
    // place is not part of it. A label at (5, 7) in a panel at (10, 20) that is drawn into its
    // parent's X window lies at (15, 27) there.
    for (RilWindow *w = window; w; w = w->parent) {
        if (w->x_window)
            return w;
        *dx += w->x;
        *dy += w->y;
    }
    // The offsets then hold the summed places of the whole chain, which x_reparent uses as a place
    // on the screen.
    return nullptr;
}

// The visible children drawn into the same X window, and theirs, each over
// its parent, later ones over earlier ones.
void draw_children(cairo_t *cr, const RilWindow *parent, int ox, int oy)
{
    for (RilWindow *child : child_windows(parent)) {
        // The server shows a child with an X window of its own. Skipping a hidden child also skips
        // everything below it, whatever the visible flags there say.
        if (child->x_window || !child->visible)
            continue;
        const int cx = ox + child->x;
        const int cy = oy + child->y;
        // The clip is cut with the one already in force, so a grandchild cannot paint outside its
        // parent. The restore gives the next sibling the parent's clip back.
        cairo_save(cr);
        cairo_rectangle(cr, cx, cy, child->width, child->height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, child->surface, cx, cy);
        cairo_paint(cr);
        draw_children(cr, child, cx, cy);
        cairo_restore(cr);
    }
}

// Direct children are enough: draw_children reaches a grandchild only through a child that it
// draws.
bool has_drawn_children(const RilWindow *window)
{
    for (RilWindow *child : child_windows(window))
        if (!child->x_window && child->visible)
            return true;
    return false;
}

// The shift and width of a colour's bits in a pixel of the visual.
struct colour_bits {
    int shift = 0;
    int width = 0;
};

// Counts the zeros below the mask, then the ones in it: 0xF800 gives shift 11 and width 5. An
// empty mask leaves both at 0, and the test for it keeps the first loop from running for ever.
colour_bits bits_of(unsigned long mask)
{
    colour_bits bits;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        bits.shift++;
    }
    while (mask & 1) {
        mask >>= 1;
        bits.width++;
    }
    return bits;
}

// Maps 0..255 to the full range of the visual's bits, rounded to the nearest step. With shift 11
// and width 5, 128 becomes (128 * 31 + 127) / 255 = 16, then 16 << 11 = 0x8000; 255 becomes 31,
// the largest value.
unsigned long scaled(unsigned value, colour_bits bits)
{
    if (bits.width == 0)
        return 0;
    const unsigned long top = (1ul << bits.width) - 1;
    return ((value * top + 127) / 255) << bits.shift;
}

bool host_is_little_endian()
{
    const uint32_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// The surface's pixels in the visual's own layout, one pixel at a time: for
// displays whose pixels are not 32-bit 0xRRGGBB. A display of a colour
// palette gets black and white.
void convert_pixels(Display *d, XImage *image, Visual *visual, const unsigned char *data, int stride)
{
    const bool true_colour = visual->c_class == TrueColor || visual->c_class == DirectColor;
    const unsigned long white = WhitePixel(d, DefaultScreen(d));
    const unsigned long black = BlackPixel(d, DefaultScreen(d));
    const colour_bits red = bits_of(visual->red_mask);
    const colour_bits green = bits_of(visual->green_mask);
    const colour_bits blue = bits_of(visual->blue_mask);
    for (int y = 0; y < image->height; y++) {
        // Rows are a surface stride apart, not an image width, since data may point into the
        // middle of a wider surface. The product is taken in size_t so that it cannot overflow an
        // int.
        const auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < image->width; x++) {
            const unsigned r = (row[x] >> 16) & 0xFFu;
            const unsigned g = (row[x] >> 8) & 0xFFu;
            const unsigned b = row[x] & 0xFFu;
            unsigned long pixel = 0;
            // Without colour masks to fill, the mean of the components decides: (200, 100, 84)
            // sums to 384 and turns white, (127, 128, 128) sums to 383 and turns black.
            if (true_colour)
                pixel = scaled(r, red) | scaled(g, green) | scaled(b, blue);
            else
                pixel = r + g + b >= 3 * 128 ? white : black;
            // XPutPixel follows the image's own depth and byte order, so the same loop serves
            // pixels of 16, 24 or 32 bits.
            XPutPixel(image, x, y, pixel);
        }
    }
}

bool exceeds_screen(const x_connection &x, int width, int height)
{
    const int screen = DefaultScreen(x.display);
    return width > DisplayWidth(x.display, screen) || height > DisplayHeight(x.display, screen);
}

// x_shown_part on the open connection.
bool shown_part(const x_connection &x, const RilWindow *window, client_part *part)
{
    // The size is compared first, so a window that fits costs no round trip to the server. On
    // false, part keeps what the caller put there; present_now relies on that.
    if (!window->x_window || !exceeds_screen(x, window->width, window->height))
        return false;
    Display *d = x.display;
    const int screen = DefaultScreen(d);
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(d, window->x_window, RootWindow(d, screen), 0, 0, &root_x, &root_y, &child))
        return false;
    // Sums of 16-bit places and 15-bit sizes: no overflow.
    const int left = std::clamp(-root_x, 0, window->width);
    const int top = std::clamp(-root_y, 0, window->height);
    // On a screen 1920 wide, a window 3000 wide at -500 has left = 500 and right = 1920 + 500 =
    // 2420, so 1920 pixels show. The lower bound of left keeps the width from going negative: at
    // 2000, right would be -80 and becomes 0, an empty part.
    const int right = std::clamp(DisplayWidth(d, screen) - root_x, left, window->width);
    const int bottom = std::clamp(DisplayHeight(d, screen) - root_y, top, window->height);
    *part = {left, top, right - left, bottom - top};
    return true;
}

// Copies a part of an image surface to the X window, at (at_x, at_y), with
// plain requests. Nothing here waits for the server: Xlib answers at once
// on a connection that went away, where a Cairo surface over the window
// would wait for ever for the server to catch up.
void put_surface(const x_connection &x, Window id, cairo_surface_t *surface, client_part part, int at_x, int at_y)
{
    // Cairo may still hold back drawing; the bytes may be read directly only after a flush.
    cairo_surface_flush(surface);
    Display *d = x.display;
    const int screen = DefaultScreen(d);
    Visual *visual = DefaultVisual(d, screen);
    const auto depth = static_cast<unsigned>(DefaultDepth(d, screen));
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    if (!data || part.width <= 0 || part.height <= 0)
        return;
    // The part's first pixel, at 4 bytes a pixel: with a stride of 4000, a part at (10, 2) starts
    // at 2 * 4000 + 10 * 4 = 8040.
    unsigned char *first = data + static_cast<size_t>(part.y) * static_cast<size_t>(stride) + static_cast<size_t>(part.x) * 4;
    // Created without data and with 0 bytes per line, so Xlib works out the row length from the
    // width, the pixel size and the 32-bit padding. The conversion below allocates by that length.
    XImage *image = XCreateImage(d, visual, depth, ZPixmap, 0, nullptr, static_cast<unsigned>(part.width),
                                 static_cast<unsigned>(part.height), 32, 0);
    if (!image)
        return;
    // All four must hold before the surface's bytes can go out as they are; a visual with red and
    // blue exchanged, for one, needs convert_pixels.
    const bool same_layout = image->bits_per_pixel == 32 && visual->red_mask == 0xFF0000 &&
                             visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
    if (same_layout) {
        // The surface's own bytes; Xlib swaps them for a server of the other
        // byte order.
        image->data = reinterpret_cast<char *>(first);
        // The rows still lie in the surface, so its stride replaces the length computed for the
        // part's width, which may be shorter.
        image->bytes_per_line = stride;
        image->byte_order = host_is_little_endian() ? LSBFirst : MSBFirst;
    } else {
        // From malloc, because XDestroyImage frees the image's data along with the image.
        image->data = static_cast<char *>(std::malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(part.height)));
        if (!image->data) {
            XDestroyImage(image);
            return;
        }
        convert_pixels(d, image, visual, first, stride);
    }
    GC gc = DefaultGC(d, screen);
    // The source corner is (0, 0) because the image already begins at the part's first pixel. Xlib
    // has taken the pixels when the call returns, so the data can be detached or freed right
    // after.
    XPutImage(d, id, gc, image, 0, 0, at_x, at_y, static_cast<unsigned>(part.width), static_cast<unsigned>(part.height));
    if (same_layout)
        image->data = nullptr;  // the surface's, not the image's to free
    XDestroyImage(image);
}

// Expects a window with an X window of its own, as x_host finds it; a child's change is shown by
// presenting its host.
void present_now(const x_connection &x, RilWindow *host)
{
    if (!host->x_window || !host->surface || x_lost())
        return;
    // The whole client area unless shown_part narrows it. Its result needs no check, since it
    // writes the part only when it returns true.
    client_part part{0, 0, std::max(host->width, 1), std::max(host->height, 1)};
    shown_part(x, host, &part);
    // With nothing to lay over it, the surface goes straight to the X window, without a second
    // buffer.
    if (!has_drawn_children(host)) {
        put_surface(x, host->x_window, host->surface, part, part.x, part.y);
    } else if (part.width > 0 && part.height > 0) {
        // Composed off screen first, so that the children never flicker.
        cairo_surface_t *frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.width, part.height);
        cairo_t *fc = cairo_create(frame);
        // Moves the part's corner to the frame's (0, 0), so that the host and its children are
        // drawn in client coordinates: with part.x = 500, client column 620 lands in frame column
        // 120.
        cairo_translate(fc, -part.x, -part.y);
        // SOURCE replaces the frame's transparent pixels with the host's own, alpha included. The
        // children need OVER, so that their transparent pixels let the host show through.
        cairo_set_operator(fc, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(fc, host->surface, 0, 0);
        cairo_paint(fc);
        cairo_set_operator(fc, CAIRO_OPERATOR_OVER);
        draw_children(fc, host, 0, 0);
        cairo_destroy(fc);
        // A frame that could not be allocated is dropped, and the X window keeps what it showed.
        if (cairo_surface_status(frame) == CAIRO_STATUS_SUCCESS)
            put_surface(x, host->x_window, frame, {0, 0, part.width, part.height}, part.x, part.y);
        cairo_surface_destroy(frame);
    }
    // The requests only wait in Xlib's buffer until something flushes it.
    XFlush(x.display);
}

// Writes both properties that read_title knows. WM_NAME ends at the first null byte of the text,
// while the UTF-8 property takes its full size.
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
    // The hint's fields are pointers to writable characters, hence the copies. They need to live
    // only until XSetClassHint returns, which by then has packed them into the property.
    std::string name = "ril";
    std::string klass = class_name;
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = klass.data();
    XSetClassHint(x.display, id, &hint);
}

// The flags mark the place and size as the user's choice, which a window manager tends to respect
// instead of placing the window itself. The hints must be set before the window is mapped to count
// for its first place.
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
    // The length counts units of 4 bytes, so up to 4096 * 4 = 16384 bytes are read. A missing
    // property, or one of another type, succeeds too, hence the tests of data, type and format.
    if (XGetWindowProperty(x.display, id, x.net_wm_name, 0, 4096, False, x.utf8_string, &type, &format, &count,
                           &after, &data) == Success &&
        data && type == x.utf8_string && format == 8) {
        title->assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
        return true;
    }
    // A property of another type or format can still come with allocated memory, which has to be
    // freed before the other name is tried.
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
    // XQueryTree lists children from bottom to top, so counting down finds the uppermost match
    // first.
    for (unsigned i = count; i-- > 0 && !found;) {
        const Window id = children[i];
        // The layer's own windows are passed over with everything inside them.
        if (is_layer_x_window(id))
            continue;
        std::string name;
        // A window with a title is judged by it and not searched further. Only one without a
        // title, as a frame may be, is entered, and only while depth allows.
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

bool on_display()
{
    // Declared before x_open, so that it is in force while the connection opens and until the
    // function returns.
    const x_quiet_pipe quiet;
    return x_open() != nullptr;
}

bool larger_than_screen(int width, int height)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    return x && exceeds_screen(*x, width, height);
}

bool x_shown_part(const RilWindow *window, client_part *part)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    return x && shown_part(*x, window, part);
}

// The old id must still be in the window on entry, as it is the key of the entry to drop. An id of
// 0 only removes, so the index never holds 0.
void set_x_window(RilWindow *window, unsigned long id)
{
    auto &index = windows_by_x_window();
    if (window->x_window)
        index.erase(window->x_window);
    window->x_window = id;
    if (id)
        index[id] = window;
}

RilWindow *window_of_x_window(unsigned long id)
{
    if (id == 0)
        return nullptr;
    const auto &index = windows_by_x_window();
    const auto found = index.find(id);
    return found == index.end() ? nullptr : found->second;
}

int x_connection_fd()
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    return x ? ConnectionNumber(x->display) : -1;
}

void x_create(RilWindow *window)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    // A window that already has an X window keeps it; a second would leave the first without an
    // owner.
    if (!x || window->x_window)
        return;
    Display *d = x->display;
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(d, screen);
    attributes.event_mask = window_events;
    // Keeps the old contents at the top left when the size changes, instead of letting the server
    // clear the window until the next copy.
    attributes.bit_gravity = NorthWestGravity;
    // A width or height of 0 is an error to the server, which is why both pass through x_extent.
    const Window id = XCreateWindow(d, RootWindow(d, screen), window->x, window->y, x_extent(window->width),
                                    x_extent(window->height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixel | CWEventMask | CWBitGravity, &attributes);
    if (!id)
        return;
    // Has to come before the helpers below: ask_for_place and set_title_properties take the id
    // from the window.
    set_x_window(window, id);
    ask_for_place(*x, window);
    set_window_class(*x, id, window->class_name);
    // With this protocol announced, the window manager sends a message when the user closes the
    // window, instead of cutting the connection.
    Atom protocols[] = {x->wm_delete_window};
    XSetWMProtocols(d, id, protocols, 1);
    set_title_properties(*x, window);
    // Mapped last, since the window manager reads hints, class and title when the window is
    // mapped.
    if (window->visible)
        XMapWindow(d, id);
    XFlush(d);
}

void x_destroy(RilWindow *window)
{
    const x_quiet_pipe quiet;
    x_forget_window(window);
    // Done even without a connection: otherwise the end of a batch could meet a pointer to a
    // window that is gone.
    noted.erase(std::remove(noted.begin(), noted.end(), window), noted.end());
    const x_connection *x = x_open();
    if (x && window->x_window) {
        XDestroyWindow(x->display, window->x_window);
        XFlush(x->display);
    }
    // After XDestroyWindow, which still needs the id. It runs headless too, so that no entry in
    // the index outlives the window.
    set_x_window(window, 0);
}

void x_set_title(RilWindow *window)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    if (!x || !window->x_window)
        return;
    set_title_properties(*x, window);
    XFlush(x->display);
}

void x_place(RilWindow *window)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    if (!x)
        return;
    // A window drawn into its host has nothing to move on the server; composing the host again
    // shows it at its new place.
    if (!window->x_window) {
        x_present(window);
        return;
    }
    XMoveResizeWindow(x->display, window->x_window, window->x, window->y, x_extent(window->width),
                      x_extent(window->height));
    XFlush(x->display);
}

void x_reparent(RilWindow *window)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    if (!x)
        return;
    if (!window->x_window) {
        // A window that has lost its last parent becomes a top-level one and needs its own X
        // window. Any other is shown through its host, if there is one.
        if (!window->parent && !window->foreign_parent)
            x_create(window);
        else
            x_present(window);
        return;
    }
    Window target = DefaultRootWindow(x->display);
    int dx = 0;
    int dy = 0;
    // A parent from another program takes precedence over one in the layer, and the window's place
    // is then relative to it alone.
    if (window->foreign_parent) {
        target = window->foreign_parent;
    } else if (window->parent) {
        // The new X parent may be an ancestor further up, so the places of the windows between are
        // added. Without a host the target stays the root, and the offset is the sum of all the
        // ancestors' places.
        if (RilWindow *host = x_host(window->parent, &dx, &dy))
            target = host->x_window;
    }
    XReparentWindow(x->display, window->x_window, target, dx + window->x, dy + window->y);
    XFlush(x->display);
}

void x_set_cross_cursor(RilWindow *window)
{
    const x_quiet_pipe quiet;
    x_connection *x = x_open();
    if (!x || !window->x_window || window->cross_cursor)
        return;
    // The cursor is made once for each connection and shared by its windows.
    if (!x->cross)
        x->cross = XCreateFontCursor(x->display, XC_crosshair);
    XDefineCursor(x->display, window->x_window, x->cross);
    XFlush(x->display);
    window->cross_cursor = true;
}

bool x_foreign_window_exists(uintptr_t id)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    // Values that cannot be an X id are refused before the cast and never reach the server.
    if (!x || id == 0 || id > largest_x_id || is_layer_x_window(id))
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(x->display, static_cast<Window>(id), &attributes) != 0;
}

uintptr_t x_find_top_level(const std::string &title)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    if (!x)
        return 0;
    // Two levels: the root's children, and what lies directly inside those without a title.
    return find_titled(*x, DefaultRootWindow(x->display), title, 2);
}

void x_present(RilWindow *window)
{
    const x_quiet_pipe quiet;
    const x_connection *x = x_open();
    if (!x)
        return;
    int dx = 0;
    int dy = 0;
    RilWindow *host = x_host(window, &dx, &dy);
    if (!host)
        return;
    // The host is noted, not the window, so ten changed buttons in one top-level window cost a
    // single copy at the end of the batch.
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
    // An end without a begin is ignored, and an inner end only lowers the count: from 2 to 1
    // returns here, from 1 to 0 goes on to show the windows.
    if (batch_depth == 0 || --batch_depth > 0)
        return;
    const x_quiet_pipe quiet;
    std::vector<RilWindow *> due;
    // The list is emptied before the connection is asked for, so nothing noted carries over into
    // the next batch even when there is no display.
    due.swap(noted);
    const x_connection *x = x_open();
    if (!x)
        return;
    // A window may have lost its X window since it was noted. is_window is asked first, before the
    // pointer is followed.
    for (RilWindow *window : due)
        if (is_window(window) && window->x_window)
            present_now(*x, window);
}

void x_reset_display()
{
    // An unfinished batch would otherwise hold back every x_present on the next connection.
    batch_depth = 0;
    noted.clear();
    const x_quiet_pipe quiet;
    x_close();
}

}  // namespace ril
