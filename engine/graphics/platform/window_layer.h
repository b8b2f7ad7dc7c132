// The engine's own window layer: window classes, windows with a text, a
// place and a client surface, and synchronous messages. Every message runs
// on the caller's thread. Headless, the surfaces are all there is; on a
// display (x_windows.h) each top-level window also has an X window that
// shows its surface and those of its children, and the display's events
// reach the windows only when the host asks (handle_window_events).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/platform/device_context.h"
#include "ril_windows.h"

struct RilWindow {
    std::string class_name;
    RilWindowProc proc = nullptr;
    std::string text;
    RilWindow *parent = nullptr;
    int id = 0;
    // No other window of the process ever had it: a handle kept across a
    // destruction may name a new window at the same address, never one of
    // the same serial.
    uint64_t serial = 0;
    int x = 0;
    int y = 0;
    int width = 0;  // the client area; windows have no frame
    int height = 0;
    bool visible = false;
    bool pressed = false;                // a "Button" held down by the mouse
    cairo_surface_t *surface = nullptr;  // client-size, kept between paints
    // On a display: the window's own X window (0 for a child drawn into its
    // parent's), the X window of another program it was made a child of, and
    // whether it shows a cross cursor.
    unsigned long x_window = 0;
    unsigned long foreign_parent = 0;
    bool cross_cursor = false;

    RilWindow() = default;
    RilWindow(const RilWindow &) = delete;
    RilWindow &operator=(const RilWindow &) = delete;
    ~RilWindow();
};

namespace ril {

// Window codes of the layer; never returned by an export or a command.
inline constexpr int window_unknown = -2000;
inline constexpr int window_table_full = -2002;

// The largest place and size a window can have: what X can hold (16-bit
// places, 15-bit sizes), headless too, so that a host meets the same limits
// with and without a display.
inline constexpr int largest_window_place = RIL_WINDOW_PLACE_MAX;
inline constexpr int smallest_window_place = RIL_WINDOW_PLACE_MIN;
inline constexpr int largest_window_extent = RIL_WINDOW_SIZE_MAX;
// Whether a window can have that place and size (sizes from 0).
bool window_place_fits(int x, int y, int width, int height);

// Registers (or replaces) a class's window procedure.
void register_window_class(const std::string &name, RilWindowProc proc);
bool window_class_exists(const std::string &name);

// A window of a registered class; null for an unknown class or no memory.
// No message is sent. On a display a top-level window gets its X window,
// shown at once when visible.
RilWindow *create_window(const std::string &class_name, const std::string &text, bool visible, int x, int y,
                         int width, int height, RilWindow *parent, int id);
// Destroys the window and its children; unknown handles are ignored.
void destroy_window(RilWindow *window);
// Whether the handle names a live window (at once, however many are open).
bool is_window(const RilWindow *window);

void set_window_text(RilWindow *window, const std::string &text);
std::string window_text(const RilWindow *window);
// The child with that id, or null.
RilWindow *get_dlg_item(const RilWindow *parent, int id);
// Moves and sizes the window, delivers SIZE, and PAINT when repaint is set.
// False, and nothing changes, for an unknown window, a place or size beyond
// the limits above, a negative size, or no memory for a surface that size.
bool move_window(RilWindow *window, int x, int y, int width, int height, bool repaint);
void set_parent(RilWindow *window, RilWindow *parent);
// Makes the window a child of an X window of another program (on a display
// only); false when there is no such X window.
bool set_foreign_parent(RilWindow *window, uintptr_t x_window);
// The top-level window with exactly that title, or null.
RilWindow *find_top_level_window(const std::string &title);
// The X window of another program that is top-level on the display with
// exactly that title; 0 when none or headless.
uintptr_t find_foreign_top_level(const std::string &title);
void client_size(const RilWindow *window, int *width, int *height);

// A new client size the display reported: a new white surface and SIZE;
// the caller paints it.
void resize_client(RilWindow *window, int width, int height);
// The direct children, in creation order.
std::vector<RilWindow *> child_windows(const RilWindow *parent);
// The cross cursor over the window (on a display).
void set_cross_cursor(RilWindow *window);

// A device context on the window's client surface; release it when done:
// on a display, releasing shows what was drawn. Of a window larger than the
// screen it draws only on the part the screen shows (x_shown_part).
RilDC *get_dc(RilWindow *window);
void release_dc(RilWindow *window, RilDC *dc);
RilDC *begin_paint(RilWindow *window);
void end_paint(RilWindow *window, RilDC *dc);
// Paints the window now (a PAINT message); erase clears it to white first.
void invalidate(RilWindow *window, bool erase);

intptr_t send_message(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam);
intptr_t default_window_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam);

// The mouse position of a button or move message.
intptr_t mouse_position(int x, int y);
int mouse_x(intptr_t lparam);
int mouse_y(intptr_t lparam);

// Handles the display's waiting events (paints, sizes, clicks, closes) as
// messages; never waits. The number handled: 0 when headless, while a
// command runs or when called from inside a message.
int handle_window_events();
// The descriptor of the display connection, opening it on first use; -1
// when headless.
int window_event_fd();

// What is drawn while one lives is shown on the display once, when the
// outermost ends.
struct paint_batch {
    paint_batch();
    ~paint_batch();
    paint_batch(const paint_batch &) = delete;
    paint_batch &operator=(const paint_batch &) = delete;
};

// Clicks a "Button": its parent receives COMMAND with the button's id.
void click_button(RilWindow *button);
// Shows a "Button" held down or let go.
void press_button(RilWindow *button, bool down);

// ---- Test accessors -------------------------------------------------------
cairo_surface_t *window_surface(const RilWindow *window);
// Every live window, in creation order.
std::vector<RilWindow *> all_windows();
// Destroys every window (tests start from an empty screen).
void destroy_all_windows();

}  // namespace ril
