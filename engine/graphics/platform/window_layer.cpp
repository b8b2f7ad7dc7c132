// The window layer: a table of windows, each with a client surface that
// outlives its paints, and messages delivered by direct calls. On a display
// the X side (x_windows.h) follows every change.
#include "graphics/platform/window_layer.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "graphics/platform/mapped_surface.h"
#include "graphics/platform/window_controls.h"
#include "graphics/platform/x_windows.h"

RilWindow::~RilWindow()
{
    // The pointer is null when the window never got a surface. An open context holds its own
    // reference, so the pixels last until that is deleted too.
    if (surface)
        cairo_surface_destroy(surface);
}

namespace ril {

namespace {

std::map<std::string, RilWindowProc> &window_classes()
{
    // A local static is made on first use, so classes can be registered even while other globals
    // are still being initialised.
    static std::map<std::string, RilWindowProc> classes;
    return classes;
}

// The windows in creation order, and the same by handle: every event and
// every export asks whether a handle names a window.
std::vector<std::unique_ptr<RilWindow>> &window_table()
{
    // Handles are the addresses of the windows. Growing the vector moves only the owning pointers,
    // so handles stay valid.
    static std::vector<std::unique_ptr<RilWindow>> table;
    return table;
}

std::unordered_set<const RilWindow *> &live_windows()
{
    // A lookup here compares addresses without reading through them, so a handle to a destroyed
    // window can still be asked about.
    static std::unordered_set<const RilWindow *> live;
    return live;
}

// Serials start at 1 and are not handed out twice, whereas the address of a destroyed window may
// come back for a new one.
uint64_t last_serial = 0;

// A white client surface (at least 1 by 1, so a context can always be made).
// One larger than the screen is left as made, its memory not yet touched:
// it is drawn only where its window is shown (get_dc), which alone it keeps
// in memory, and its class paints it as soon as it is made (the graphics
// windows do).
cairo_surface_t *make_client_surface(int width, int height)
{
    if (larger_than_screen(width, height))
        return create_mapped_surface(width, height);
    // A window of width or height 0 gets a pixel here, though its own fields stay 0. A surface in
    // error is returned as it is, because drawing on it does nothing; callers check the status.
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

void register_built_in_classes()
{
    // emplace leaves an existing entry alone, so this can run before each use without undoing a
    // class registered under a built-in name.
    auto &classes = window_classes();
    classes.emplace("Button", button_proc);
    classes.emplace("Static", static_proc);
}

intptr_t size_lparam(int width, int height)
{
    // The width goes in the low 16 bits and the height in the high 16: 640 by 480 gives
    // 0x01E00280. Masking keeps a negative value from spilling into the other half.
    return static_cast<intptr_t>((static_cast<uint32_t>(width) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(height) & 0xFFFFu) << 16));
}

// A new white client surface of that size; false (the old one kept) when
// Cairo cannot make it.
bool replace_surface(RilWindow *window, int width, int height)
{
    // An unchanged size keeps the surface and the picture on it.
    if (width == window->width && height == window->height)
        return true;
    cairo_surface_t *surface = make_client_surface(width, height);
    // The new surface is checked before the old one is let go, so a failure leaves the window as
    // it was. Surface, width and height change together.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_destroy(window->surface);
    window->surface = surface;
    window->width = width;
    window->height = height;
    return true;
}

}  // namespace

void register_window_class(const std::string &name, RilWindowProc proc)
{
    register_built_in_classes();
    // An existing name is overwritten, but windows already made keep the procedure they copied in
    // create_window.
    window_classes()[name] = proc;
}

bool window_class_exists(const std::string &name)
{
    register_built_in_classes();
    return window_classes().count(name) != 0;
}

RilWindow *create_window(const std::string &class_name, const std::string &text, bool visible, int x, int y,
                         int width, int height, RilWindow *parent, int id)
{
    register_built_in_classes();
    auto found = window_classes().find(class_name);
    // An unknown class or a parent that is no longer a window makes no window.
    if (found == window_classes().end() || (parent && !is_window(parent)))
        return nullptr;
    auto window = std::make_unique<RilWindow>();
    window->class_name = class_name;
    window->proc = found->second;
    window->text = text;
    window->parent = parent;
    window->id = id;
    window->x = x;
    window->y = y;
    window->width = std::max(width, 0);
    window->height = std::max(height, 0);
    window->visible = visible;
    window->surface = make_client_surface(window->width, window->height);
    if (cairo_surface_status(window->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    window->serial = ++last_serial;
    RilWindow *made = window.get();
    window_table().push_back(std::move(window));
    // The window must be in the live set before the steps below, since painting goes through
    // get_dc, which refuses unknown handles.
    live_windows().insert(made);
    // Only a window without a parent is passed to x_create.
    if (!parent)
        x_create(made);
    // A control is painted at once because its new surface is blank. Other classes are sent no
    // paint message from here.
    if (is_control(made))
        paint_control(made);
    return made;
}

bool is_window(const RilWindow *window) { return window && live_windows().count(window) != 0; }

void destroy_window(RilWindow *window)
{
    if (!is_window(window))
        return;
    auto &table = window_table();
    // Children go first. The search starts again after each one because the recursive call erases
    // entries and makes iterators into the table invalid.
    for (;;) {
        auto child = std::find_if(table.begin(), table.end(), [&](const auto &w) { return w->parent == window; });
        if (child == table.end())
            break;
        destroy_window(child->get());
    }
    auto at = std::find_if(table.begin(), table.end(), [&](const auto &w) { return w.get() == window; });
    if (at == table.end())
        return;
    // The X side is told while the window still exists; then the handle stops being valid, and
    // last the erase frees the memory.
    x_destroy(window);
    live_windows().erase(window);
    table.erase(at);
}

void set_window_text(RilWindow *window, const std::string &text)
{
    if (!is_window(window))
        return;
    window->text = text;
    x_set_title(window);
    // A control draws its text itself, so it is repainted; for other classes only the title
    // follows.
    if (is_control(window))
        paint_control(window);
}

// A handle that names no window gives the same empty string as a window without text.
std::string window_text(const RilWindow *window) { return is_window(window) ? window->text : std::string(); }

RilWindow *get_dlg_item(const RilWindow *parent, int id)
{
    if (!is_window(parent))
        return nullptr;
    // Only direct children are searched, in creation order, so the oldest wins when two share an
    // id.
    for (const auto &w : window_table())
        if (w->parent == parent && w->id == id)
            return w.get();
    return nullptr;
}

bool window_place_fits(int x, int y, int width, int height)
{
    const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
    return within(x, smallest_window_place, largest_window_place) &&
           within(y, smallest_window_place, largest_window_place) && within(width, 0, largest_window_extent) &&
           within(height, 0, largest_window_extent);
}

bool move_window(RilWindow *window, int x, int y, int width, int height, bool repaint)
{
    // A negative size is refused here, while resize_client raises it to 0.
    if (!is_window(window) || !window_place_fits(x, y, width, height))
        return false;
    // The surface comes first, so that when it cannot be made the position is unchanged too.
    if (!replace_surface(window, width, height))
        return false;
    window->x = x;
    window->y = y;
    x_place(window);
    // The size message is sent even when the window only moved. Its handler may destroy the
    // window, hence the second is_window test before painting.
    send_message(window, RIL_MSG_SIZE, 0, size_lparam(window->width, window->height));
    if (repaint && is_window(window))
        send_message(window, RIL_MSG_PAINT, 0, 0);
    return true;
}

void resize_client(RilWindow *window, int width, int height)
{
    // Unlike move_window this leaves the position alone, makes no x_place call and sends no paint
    // message.
    if (!is_window(window) || !replace_surface(window, std::max(width, 0), std::max(height, 0)))
        return;
    send_message(window, RIL_MSG_SIZE, 0, size_lparam(window->width, window->height));
}

void set_parent(RilWindow *window, RilWindow *parent)
{
    // A null parent is allowed and makes the window top-level; a window cannot be its own parent.
    if (!is_window(window) || (parent && !is_window(parent)) || parent == window)
        return;
    window->parent = parent;
    // A window has a parent in this layer or a foreign one, not both, so setting either clears the
    // other.
    window->foreign_parent = 0;
    x_reparent(window);
}

bool set_foreign_parent(RilWindow *window, uintptr_t x_window)
{
    if (!is_window(window) || !x_foreign_window_exists(x_window))
        return false;
    window->parent = nullptr;
    window->foreign_parent = x_window;
    x_reparent(window);
    return true;
}

RilWindow *find_top_level_window(const std::string &title)
{
    // The title must match exactly. Windows placed in a foreign parent do not count as top-level.
    for (const auto &w : window_table())
        if (!w->parent && !w->foreign_parent && w->text == title)
            return w.get();
    return nullptr;
}

uintptr_t find_foreign_top_level(const std::string &title) { return x_find_top_level(title); }

std::vector<RilWindow *> child_windows(const RilWindow *parent)
{
    std::vector<RilWindow *> out;
    // Top-level windows have a null parent, so without the second test a null argument would list
    // them all.
    for (const auto &w : window_table())
        if (w->parent == parent && parent)
            out.push_back(w.get());
    return out;
}

void set_cross_cursor(RilWindow *window)
{
    if (is_window(window))
        x_set_cross_cursor(window);
}

void client_size(const RilWindow *window, int *width, int *height)
{
    // Both results are written even for an unknown handle, as 0, so the two pointers must not be
    // null.
    const bool known = is_window(window);
    *width = known ? window->width : 0;
    *height = known ? window->height : 0;
}

RilDC *get_dc(RilWindow *window)
{
    if (!is_window(window))
        return nullptr;
    // Each call makes a new context with the default pen, brush and font; nothing carries over
    // from the last one. It has to be handed back through release_dc.
    RilDC *dc = create_dc(window->surface);
    // A window larger than the screen draws only what the screen can show,
    // and keeps no more in memory; the rest is drawn when an exposure shows
    // it.
    client_part part;
    if (dc && x_shown_part(window, &part)) {
        // Pages are given back before drawing, and the clip covers the same part, so drawing does
        // not touch the pages just released. Painters still use coordinates of the whole window.
        keep_only_part(window->surface, part);
        cairo_rectangle(dc->cr, part.x, part.y, part.width, part.height);
        cairo_clip(dc->cr);
    }
    return dc;
}

void release_dc(RilWindow *window, RilDC *dc)
{
    // Deleting the context flushes the surface, so it comes before the surface is shown. It works
    // even if the window was destroyed meanwhile, which the next test allows for.
    delete_dc(dc);
    if (dc && is_window(window))
        x_present(window);
}

RilDC *begin_paint(RilWindow *window) { return get_dc(window); }

void end_paint(RilWindow *window, RilDC *dc) { release_dc(window, dc); }

void invalidate(RilWindow *window, bool erase)
{
    if (!is_window(window))
        return;
    if (erase) {
        RilDC *dc = get_dc(window);
        if (dc)
            fill_rect(dc, 0, 0, window->width, window->height, {255, 255, 255});
        release_dc(window, dc);
    }
    // The message is delivered before this returns, not queued, so a paint handler that
    // invalidates its own window would call itself again.
    send_message(window, RIL_MSG_PAINT, 0, 0);
}

intptr_t send_message(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    if (!is_window(window) || !window->proc)
        return 0;
    // The procedure may destroy the window, so callers that go on using it must ask is_window
    // again. An unknown handle answers 0, as a handler may.
    return window->proc(window, message, wparam, lparam);
}

intptr_t default_window_proc(RilWindow *window, unsigned message, uintptr_t, intptr_t)
{
    if (message == RIL_MSG_PAINT) {
        // Nothing is drawn, but releasing the context shows the surface as it stands.
        end_paint(window, begin_paint(window));
    } else if (message == RIL_MSG_CLOSE) {
        // The children are destroyed as well, and the handle is no longer valid when the call
        // returns.
        destroy_window(window);
    }
    return 0;
}

intptr_t mouse_position(int x, int y) { return size_lparam(x, y); }

// Going through int16_t brings the sign back: -5 is packed as 0xFFFB and read as -5. Positions
// outside -32768 to 32767 wrap, so 40000 comes back as -25536.
int mouse_x(intptr_t lparam) { return static_cast<int16_t>(static_cast<uint32_t>(lparam) & 0xFFFFu); }

int mouse_y(intptr_t lparam) { return static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFFu); }

int handle_window_events() { return x_handle_events(); }

int window_event_fd() { return x_connection_fd(); }

paint_batch::paint_batch() { x_begin_batch(); }
// Ending the batch in the destructor pairs it with its beginning on early returns too.
paint_batch::~paint_batch() { x_end_batch(); }

void press_button(RilWindow *button, bool down)
{
    // A state that does not change causes no repaint. Pressing sends no command; that is left to
    // click_button.
    if (!is_window(button) || button->class_name != "Button" || button->pressed == down)
        return;
    button->pressed = down;
    send_message(button, RIL_MSG_PAINT, 0, 0);
}

void click_button(RilWindow *button)
{
    if (!is_window(button) || button->class_name != "Button")
        return;
    // The parent receives the button's id in wparam. A button without a parent does nothing, as
    // send_message ignores null.
    send_message(button->parent, RIL_MSG_COMMAND, static_cast<uintptr_t>(button->id), 0);
}

// No reference is added for the caller: the surface may be gone once the window is resized or
// destroyed.
cairo_surface_t *window_surface(const RilWindow *window) { return is_window(window) ? window->surface : nullptr; }

std::vector<RilWindow *> all_windows()
{
    // The list is a copy, so windows can be destroyed while walking it, but destroying one takes
    // its children along, and their entries then need an is_window test.
    std::vector<RilWindow *> out;
    for (const auto &w : window_table())
        out.push_back(w.get());
    return out;
}

void destroy_all_windows()
{
    // The X side lets go of each window while all of them still exist; only then are the handles
    // and the memory dropped. No messages are sent, and the registered classes stay.
    for (RilWindow *window : all_windows())
        x_destroy(window);
    live_windows().clear();
    window_table().clear();
}

}  // namespace ril
