// The engine's own headless window layer: window classes, windows with a
// text, a place and a client surface, and synchronous messages. There is no
// message pump and no thread: every message runs on the caller's thread.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/platform/device_context.h"
#include "graphics/ril_windows.h"

struct RilWindow {
    std::string class_name;
    RilWindowProc proc = nullptr;
    std::string text;
    RilWindow *parent = nullptr;
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;  // the client area; windows have no frame
    int height = 0;
    bool visible = false;
    cairo_surface_t *surface = nullptr;  // client-size, kept between paints

    RilWindow() = default;
    RilWindow(const RilWindow &) = delete;
    RilWindow &operator=(const RilWindow &) = delete;
    ~RilWindow()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace ril {

// Window codes of the layer; never returned by an export or a command.
inline constexpr int window_unknown = -2000;
inline constexpr int window_table_full = -2002;

// Registers (or replaces) a class's window procedure.
void register_window_class(const std::string &name, RilWindowProc proc);
bool window_class_exists(const std::string &name);

// A window of a registered class; null for an unknown class or no memory.
// No message is sent.
RilWindow *create_window(const std::string &class_name, const std::string &text, bool visible, int x, int y,
                         int width, int height, RilWindow *parent, int id);
// Destroys the window and its children; unknown handles are ignored.
void destroy_window(RilWindow *window);
bool is_window(const RilWindow *window);

void set_window_text(RilWindow *window, const std::string &text);
std::string window_text(const RilWindow *window);
// The child with that id, or null.
RilWindow *get_dlg_item(const RilWindow *parent, int id);
// Moves and sizes the window, delivers SIZE, and PAINT when repaint is set.
void move_window(RilWindow *window, int x, int y, int width, int height, bool repaint);
void set_parent(RilWindow *window, RilWindow *parent);
// The top-level window with exactly that title, or null.
RilWindow *find_top_level_window(const std::string &title);
void client_size(const RilWindow *window, int *width, int *height);

// A device context on the window's client surface; release it when done.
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

// ---- Test accessors -------------------------------------------------------
// Clicks a "Button": its parent receives COMMAND with the button's id.
void click_button(RilWindow *button);
cairo_surface_t *window_surface(const RilWindow *window);
// Every live window, in creation order.
std::vector<RilWindow *> all_windows();
// Destroys every window (tests start from an empty screen).
void destroy_all_windows();

}  // namespace ril
