// The graphics windows: a table of slots that grows with the windows open
// at once, the picture painted over each window's client area, and the
// clicked points sent to "runevent".
#include "graphics/windows/graphics_windows.h"

#include <cstdio>
#include <deque>
#include <new>
#include <unordered_map>

#include "graphics/windows/graphic_painter.h"
#include "graphics/windows/rotator_window.h"
#include "kernel/executor/command_files.h"
#include "kernel/executor/executor.h"
#include "kernel/host/host.h"
#include "kernel/interpreter/ret_buffer.h"
#include "ril.h"

namespace ril {

namespace {

// The slots in a deque: a slot stays where it is while later ones are
// added, so a slot found before a command runs is still valid if the
// command opened windows. Every event and export finds its slot at once,
// by window or by name, however many windows are open.
struct slot_table {
    std::deque<graphics_window_slot> slots;
    std::unordered_map<const RilWindow *, size_t> by_window;
    std::unordered_map<std::string, size_t> by_name;
};

slot_table &table()
{
    static slot_table t;
    return t;
}

void free_slot(size_t at)
{
    slot_table &t = table();
    graphics_window_slot &slot = t.slots[at];
    const auto by_window = t.by_window.find(slot.window);
    if (by_window != t.by_window.end() && by_window->second == at)
        t.by_window.erase(by_window);
    const auto by_name = t.by_name.find(slot.name);
    if (by_name != t.by_name.end() && by_name->second == at)
        t.by_name.erase(by_name);
    slot = graphics_window_slot{};
}

// The slot at that place while its window lives. A window destroyed with
// its parent never got its CLOSE: its slot is free again rather than naming
// a window that is gone, or a new one made at the same address.
graphics_window_slot *live_slot(size_t at)
{
    graphics_window_slot &slot = table().slots[at];
    if (!slot.window)
        return nullptr;
    if (!is_window(slot.window) || slot.window->serial != slot.serial) {
        free_slot(at);
        return nullptr;
    }
    return &slot;
}

graphics_window_slot *slot_of_window(const RilWindow *window)
{
    const int at = find_graphics_window_slot(window);
    return at < 0 ? nullptr : &table().slots[static_cast<size_t>(at)];
}

graphics_window_slot *slot_of_name(const char *name)
{
    if (!name)
        return nullptr;
    return slot_of_window(find_graphics_window(name));
}

void paint_window_picture(RilWindow *window, const std::string &name)
{
    int w = 0;
    int h = 0;
    client_size(window, &w, &h);
    RilDC *dc = get_dc(window);
    if (!dc)
        return;
    // The window's background first: a name that no longer names a picture
    // (removed, or never registered) leaves the window white, not stale.
    fill_graphic_background(dc, 0, 0, w, h);
    paint_graphic(dc, &global_np, name.c_str(), 0, 0, w, h);
    release_dc(window, dc);
}

void paint_picture_and_points(const graphics_window_slot &slot)
{
    paint_window_picture(slot.window, slot.name);
    draw_clicked_points(slot.window);
}

std::string window_graphic_name(const RilWindow *window)
{
    std::string name;
    get_graphics_window_name(window, &name);
    return name;
}

}  // namespace

int run_window_line(const std::string &line, ret_buffer **reply)
{
    if (!global_np)
        return ERR_NO_ROOT;
    ret_buffer *own = nullptr;
    const int rc = run_command(&global_np, line.c_str(), reply ? reply : &own, nullptr, 0, 0);
    ret_buffer_free(&own);
    return rc;
}

void reset_graphics_windows()
{
    slot_table &t = table();
    t.slots.clear();
    t.by_window.clear();
    t.by_name.clear();
}

int register_graphics_window(RilWindow *window, const std::string &name)
{
    slot_table &t = table();
    size_t at = 0;
    while (at < t.slots.size() && live_slot(at))
        at++;
    try {
        if (at == t.slots.size())
            t.slots.emplace_back();
        graphics_window_slot &slot = t.slots[at];
        slot.window = window;
        slot.serial = window->serial;
        slot.name = name;
        t.by_window[window] = at;
        t.by_name[name] = at;
    } catch (const std::bad_alloc &) {
        if (at < t.slots.size())
            free_slot(at);
        return window_table_full;
    }
    return 0;
}

int get_graphics_window_name(const RilWindow *window, std::string *name)
{
    const graphics_window_slot *slot = slot_of_window(window);
    if (!slot)
        return -1;
    *name = slot->name;
    return 0;
}

RilWindow *find_graphics_window(const std::string &name)
{
    const slot_table &t = table();
    const auto found = t.by_name.find(name);
    if (found == t.by_name.end())
        return nullptr;
    const graphics_window_slot *slot = live_slot(found->second);
    return slot ? slot->window : nullptr;
}

int find_graphics_window_slot(const RilWindow *window)
{
    const slot_table &t = table();
    const auto found = t.by_window.find(window);
    if (!window || found == t.by_window.end() || !live_slot(found->second))
        return -1;
    return static_cast<int>(found->second);
}

int release_graphics_window(const RilWindow *window)
{
    const int at = find_graphics_window_slot(window);
    if (at < 0)
        return window_unknown;
    free_slot(static_cast<size_t>(at));
    return 0;
}

const graphics_window_slot &graphics_window_at(int slot) { return table().slots.at(static_cast<size_t>(slot)); }

graphic_point window_to_graphic_point(int px, int py, int width, int height)
{
    graphic_point p;
    p.x = static_cast<float>(px) / static_cast<float>(width);
    p.y = 1.0f - static_cast<float>(py) / static_cast<float>(height);
    return p;
}

pixel_point graphic_to_window_point(graphic_point point, int width, int height)
{
    return {cut_to_pixel(static_cast<double>(width) * point.x),
            cut_to_pixel(height - static_cast<double>(height) * point.y)};
}

void draw_clicked_points(RilWindow *window)
{
    const graphics_window_slot *slot = slot_of_window(window);
    if (!slot || slot->points.empty())
        return;
    int w = 0;
    int h = 0;
    client_size(window, &w, &h);
    RilDC *dc = get_dc(window);
    if (!dc)
        return;
    // The context's own pen: black, one pixel.
    const pixel_point first = graphic_to_window_point(slot->points.front(), w, h);
    move_to(dc, first.x, first.y);
    for (size_t i = 1; i < slot->points.size(); i++) {
        const pixel_point p = graphic_to_window_point(slot->points[i], w, h);
        line_to(dc, p.x, p.y);
    }
    release_dc(window, dc);
}

int add_clicked_point(RilWindow *window, int px, int py)
{
    graphics_window_slot *slot = slot_of_window(window);
    if (!slot)
        return -1;
    int w = 0;
    int h = 0;
    client_size(window, &w, &h);
    slot->points.push_back(window_to_graphic_point(px, py, w, h));
    draw_clicked_points(window);
    return 0;
}

std::string graphics_event_line(const RilWindow *window)
{
    const graphics_window_slot *slot = slot_of_window(window);
    if (!slot || slot->macro.empty())
        return "";
    std::string pairs;
    for (const graphic_point &p : slot->points) {
        char pair[128];
        std::snprintf(pair, sizeof pair, " %f %f", static_cast<double>(p.x), static_cast<double>(p.y));
        if (pairs.size() + std::string(pair).size() + slot->macro.size() >= 1024)
            break;
        pairs += pair;
    }
    // A click on nothing is a normal click, not an error to report.
    return "runevent " + slot->name + " -maymiss -emac " + slot->macro + "; " + pairs;
}

int send_graphics_event(RilWindow *window)
{
    graphics_window_slot *slot = slot_of_window(window);
    if (!slot || slot->macro.empty())
        return -1;
    const std::string name = slot->name;
    // A window shown without an event macro of the user's keeps the default
    // name: with no macro or command file of that name the click runs and
    // prints nothing; its points go and the picture is painted again.
    const std::string macro_word = slot->macro.substr(0, slot->macro.find_first_of(" \t"));
    if (!script_exists(&global_np, macro_word.c_str())) {
        slot->points.clear();
        redraw_graphics_window(name.c_str());
        return -1;
    }
    run_window_line(graphics_event_line(window), nullptr);
    // The macro may have closed the window: find the slot again.
    if (graphics_window_slot *still = slot_of_name(name.c_str()))
        still->points.clear();
    draw_graphics_window(name.c_str());
    return 0;
}

int draw_graphic_in_window(RilWindow *window, const char *name, int x, int y, int w, int h)
{
    RilDC *dc = get_dc(window);
    if (!dc)
        return -2;
    const int r = paint_graphic(dc, &global_np, name, x, y, w, h);
    release_dc(window, dc);
    return r;
}

int show_graphic_window(const char *name, const window_place *place)
{
    if (!name)
        return -1;
    if (place && !window_place_fits(place->x, place->y, place->width, place->height))
        return -1;
    // A name that names no picture opens no window: the host gets the
    // lookup's code rather than a white window that seems to work. A window
    // already open for it is painted (white) and answers the code too.
    name_entry *entry = nullptr;
    const int found = find_picture_entry(&global_np, name, &entry);
    RilWindow *window = find_graphics_window(name);
    int opened = 0;
    if (!window) {
        if (found != 0)
            return found;
        // Made where it is to stand, so that it never shows (and uncovers
        // other windows) anywhere else first. Of a class that exists, it
        // fails only for want of its surface.
        const window_place at = place ? *place : window_place{};
        window = create_window("GrWindow", name, true, at.x, at.y, at.width, at.height, nullptr, 0);
        if (!window)
            return window_class_exists("GrWindow") ? ERR_NO_MEMORY : -1;
        // A window the table cannot hold would answer nothing and open again
        // at each show: it goes at once.
        if (register_graphics_window(window, name) != 0) {
            destroy_window(window);
            return -1;
        }
        set_cross_cursor(window);
        opened = 1;
    } else if (place && !move_window(window, place->x, place->y, place->width, place->height, false)) {
        return ERR_NO_MEMORY;  // the place fits: no surface of that size could be made
    }
    paint_window_picture(window, name);
    return found != 0 ? found : opened;
}

int draw_graphics_window(const char *name)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot)
        return -1;
    // The window is painted whatever "setimg" answered (white for a picture
    // that is gone), and "setimg" prints its error as before. The host gets
    // the lookup's code for a name that is no picture; for another failure
    // the line's own answer (ERR_REPORTED: its error was printed).
    name_entry *entry = nullptr;
    const int found = find_picture_entry(&global_np, slot->name.c_str(), &entry);
    const int built = run_window_line("setimg " + slot->name + " -t " + slot->type, nullptr);
    // The command may have run a macro that closed the window.
    if ((slot = slot_of_name(name)) != nullptr)
        paint_picture_and_points(*slot);
    if (found != 0)
        return found;
    return built < 0 ? built : 0;
}

int redraw_graphics_window(const char *name)
{
    if (const graphics_window_slot *slot = slot_of_name(name))
        paint_picture_and_points(*slot);
    return 0;
}

int set_graphics_macro(const char *name, const char *macro)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot)
        return -1;
    slot->macro = macro ? macro : "";
    return 0;
}

int set_graphics_type(const char *name, const char *view)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot)
        return -1;
    slot->type = view ? view : "";
    return 0;
}

int set_graphics_window_place(const char *name, int x, int y, int w, int h)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot || !move_window(slot->window, x, y, w, h, true))
        return -1;
    return 0;
}

int set_graphics_window_parent(const char *name, RilWindow *parent)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot)
        return -1;
    // A handle that is no window of the engine's may be the id of an X
    // window of the host's.
    if (!parent || is_window(parent))
        set_parent(slot->window, parent);
    else
        set_foreign_parent(slot->window, reinterpret_cast<uintptr_t>(parent));
    return 0;
}

int connect_graphics_window(const char *name, const char *title)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot || !title)
        return -1;
    if (RilWindow *parent = find_top_level_window(title)) {
        set_parent(slot->window, parent);
        return 0;
    }
    const uintptr_t foreign = find_foreign_top_level(title);
    if (!foreign || !set_foreign_parent(slot->window, foreign))
        return -1;
    return 0;
}

int clear_graphics_coordinates(const char *name)
{
    graphics_window_slot *slot = slot_of_name(name);
    if (!slot)
        return -1;
    slot->points.clear();
    redraw_graphics_window(name);
    return 0;
}

intptr_t graphics_window_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case RIL_MSG_ACTIVATE:
        if (wparam)
            attach_rotator(window_graphic_name(window));
        return default_window_proc(window, message, wparam, lparam);
    case RIL_MSG_PAINT: {
        // The clicked points' line is part of the picture until cleared: a
        // resize or an exposure draws it again.
        RilDC *dc = begin_paint(window);
        paint_window_picture(window, window_graphic_name(window));
        draw_clicked_points(window);
        end_paint(window, dc);
        return 0;
    }
    case RIL_MSG_CLOSE:
        attach_rotator("");
        release_graphics_window(window);
        destroy_window(window);
        return 1;
    case RIL_MSG_LBUTTONDOWN:
        add_clicked_point(window, mouse_x(lparam), mouse_y(lparam));
        return 0;
    case RIL_MSG_RBUTTONDOWN:
        add_clicked_point(window, mouse_x(lparam), mouse_y(lparam));
        send_graphics_event(window);
        return 0;
    case RIL_MSG_MOUSEMOVE:
        set_cross_cursor(window);
        return default_window_proc(window, message, wparam, lparam);
    default:
        return default_window_proc(window, message, wparam, lparam);
    }
}

}  // namespace ril
