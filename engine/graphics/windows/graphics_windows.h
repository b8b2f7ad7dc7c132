// The engine's own graphics windows (class "GrWindow"): as many as memory
// holds, each showing one graphic and collecting clicked points, and the
// commands they send on the global root.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/platform/window_layer.h"

namespace ril {

inline constexpr int new_graphics_window_size = 400;

// A clicked point as fractions of the client area, y growing upwards.
struct graphic_point {
    float x = 0;
    float y = 0;
};

struct graphics_window_slot {
    RilWindow *window = nullptr;  // null when free
    uint64_t serial = 0;          // the window's: a later window may have its address
    std::string name;
    std::string type = "net";  // the view word sent with "setimg"
    std::string macro = "select";
    std::vector<graphic_point> points;
};

// Where a window's client area lies (relative to its parent's, or the
// screen's) and how large it is.
struct window_place {
    int x = 0;
    int y = 0;
    int width = new_graphics_window_size;
    int height = new_graphics_window_size;
};

// Bodies of the window exports (the caller holds the "C" locale).
// A window opened for the name is made at the place (null: the default); one
// already open is moved there, and stays as it was when null.
int show_graphic_window(const char *name, const window_place *place);
int draw_graphic_in_window(RilWindow *window, const char *name, int x, int y, int w, int h);
int draw_graphics_window(const char *name);
int redraw_graphics_window(const char *name);
int set_graphics_macro(const char *name, const char *macro);
int set_graphics_type(const char *name, const char *view);
int set_graphics_window_place(const char *name, int x, int y, int w, int h);
int set_graphics_window_parent(const char *name, RilWindow *parent);
int connect_graphics_window(const char *name, const char *title);
int clear_graphics_coordinates(const char *name);
intptr_t graphics_window_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam);

// The first free slot (a new one when none is free) takes the window and
// name; -2002 when no memory is left for a slot.
int register_graphics_window(RilWindow *window, const std::string &name);
// 0 and the name, or -1 for a window not in the table.
int get_graphics_window_name(const RilWindow *window, std::string *name);
RilWindow *find_graphics_window(const std::string &name);
int find_graphics_window_slot(const RilWindow *window);
// Frees the slot and its points; -2000 for a window not in the table.
int release_graphics_window(const RilWindow *window);

graphic_point window_to_graphic_point(int px, int py, int width, int height);
pixel_point graphic_to_window_point(graphic_point point, int width, int height);
// Appends the point clicked at (px, py) and draws the points; -1 for an
// unregistered window.
int add_clicked_point(RilWindow *window, int px, int py);
void draw_clicked_points(RilWindow *window);
// Runs a line of the windows' own on the global root without its echo: the
// user sees what a macro prints, not the lines that ran it. Its reply goes
// to *reply when given. -130 without a global root.
int run_window_line(const std::string &line, ret_buffer **reply);
// The "runevent" line of the window's points and event macro; empty when
// the window is unregistered or has no macro.
std::string graphics_event_line(const RilWindow *window);
// Runs the window's event macro on its points through "runevent", then
// forgets them and redraws; -1 (points kept) when unregistered or with no
// macro; -1 (points forgotten, nothing run) when no macro or command file
// has the macro's name.
int send_graphics_event(RilWindow *window);

// Test accessor: the slot as it stands.
const graphics_window_slot &graphics_window_at(int slot);

}  // namespace ril
