// The rotator: one window at most, its state, the "viewp" it sends and the
// compass it draws.
#include "graphics/windows/rotator_window.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "graphics/windows/graphics_windows.h"
#include "kernel/interpreter/ret_buffer.h"
#include "ril.h"

namespace ril {

namespace {

// Holds the state of the one rotator, null while none is open. Button presses change the angles,
// distance or step here; the display functions read them back into the controls and the compass,
// and a changed view goes out as a "viewp" line. Lines run through run_window_line may close the
// rotator, so code that needs the state after such a call has to test this pointer again.
std::unique_ptr<rotator_state> rotator;

struct control_row {
    const char *class_name;
    const char *text;
    int x, y, width, height;
    int id;
};

// Positions are relative to the rotator window. The ids tie the table to the rest: rotator_proc
// switches on the button ids, and update_rotator_display overwrites the "0" texts by the value
// ids.
const control_row rotator_controls[] = {
    {"Rotator", "", 5, 5, 150, 150, rotator_compass},
    {"Button", "+XY", 5, 170, 50, 20, rotator_xy_up},
    {"Button", "-XY", 55, 170, 50, 20, rotator_xy_down},
    {"Static", "0", 105, 170, 50, 20, rotator_xy_value},
    {"Button", "+YZ", 5, 190, 50, 20, rotator_yz_up},
    {"Button", "-YZ", 55, 190, 50, 20, rotator_yz_down},
    {"Static", "0", 105, 190, 50, 20, rotator_yz_value},
    {"Button", "+Dist", 5, 210, 50, 20, rotator_distance_up},
    {"Button", "-Dist", 55, 210, 50, 20, rotator_distance_down},
    {"Static", "0", 105, 210, 50, 20, rotator_distance_value},
    {"Button", "+", 5, 230, 50, 20, rotator_step_up},
    {"Button", "-", 55, 230, 50, 20, rotator_step_down},
    {"Static", "0", 105, 230, 50, 20, rotator_step_value},
    {"Button", "Refresh", 5, 250, 150, 20, rotator_refresh},
};

void reset_rotator_values(rotator_state &state)
{
    state.xy = 0;
    state.yz = 0;
    state.distance = 100;
    state.step = 1;
}

// The state is published in the global only after the window and every control exist. Messages
// that arrive during creation therefore find no rotator and do nothing with it, and a failure
// leaves the pointer null, so the next show tries again.
int create_rotator_window()
{
    paint_batch batch;  // the window shows once, with all its controls
    auto state = std::make_unique<rotator_state>();
    RilWindow *window = create_window("Rotator", "Rotator:", true, 0, 0, 200, 300, nullptr, 0);
    if (!window)
        return -1;
    for (const control_row &row : rotator_controls) {
        if (!create_window(row.class_name, row.text, true, row.x, row.y, row.width, row.height, window, row.id)) {
            destroy_window(window);
            return -1;
        }
    }
    state->window = window;
    rotator = std::move(state);
    return 0;
}

// Runs one of the rotator's own lines, quietly, and reads its reply whole.
int run_with_reply(const std::string &line, std::string *text)
{
    ret_buffer *reply = nullptr;
    const int rc = run_window_line(line, &reply);
    // Formatted items take more room than their binary form; grow until the
    // whole reply fits.
    std::vector<char> out(256);
    // The size bound ends the loop when formatting keeps failing for a reason other than room. For
    // a reply of 10 bytes the bound is 896: the buffer grows from 256 to 512 to 1024, is tried
    // once more, and the loop stops.
    while (format_ret_buffer(reply, out.data(), static_cast<int>(out.size()), 1) != 0 &&
           out.size() < 64u * static_cast<size_t>(ret_buffer_size(reply)) + 256u)
        out.resize(out.size() * 2);
    ret_buffer_free(&reply);
    *text = out.data();
    return rc;
}

// The reply's reals come back a hair off the whole degrees sent (40 reads
// 39.999999): rounded, not cut, so the next press starts from 40.
int nearest_integer(const std::string &word)
{
    const double value = std::strtod(word.c_str(), nullptr);
    // NaN compares false with both limits below and would reach lround, so it is turned into 0
    // first.
    if (std::isnan(value))
        return 0;
    // Values beyond the int range are clamped before the cast, which could not represent them.
    return value >= INT_MAX ? INT_MAX : value <= INT_MIN ? INT_MIN : static_cast<int>(std::lround(value));
}

// Accepts an option cut short, so "-x" counts as "-xy". The empty word is refused because
// comparing zero characters would match every option.
bool is_prefix_of(const std::string &word, const char *option)
{
    return !word.empty() && word.size() <= std::strlen(option) && std::strncmp(word.c_str(), option, word.size()) == 0;
}

// The -xy, -yz and -dz values of a "getg ... viewp" reply; false when any
// is missing.
bool read_viewpoint(const std::string &reply, rotator_state &state)
{
    std::istringstream words(reply);
    std::string word;
    std::string value;
    int taken = 0;
    int xy = 0;
    int yz = 0;
    int distance = 0;
    // Unknown words are skipped singly, while a known option consumes the next word as its value,
    // so a negative number is never tested as an option. "-xy 40 -yz 39.999999 -dz 100" gives 40,
    // 40 and 100.
    while (words >> word) {
        int *target = is_prefix_of(word, "-xy")   ? &xy
                      : is_prefix_of(word, "-yz") ? &yz
                      : is_prefix_of(word, "-dz") ? &distance
                                                  : nullptr;
        if (!target || !(words >> value))
            continue;
        *target = nearest_integer(value);
        taken++;
    }
    // The state is written only past this test, so a short reply leaves it untouched for
    // attach_rotator to reset.
    if (taken < 3)
        return false;
    state.xy = xy;
    state.yz = yz;
    state.distance = distance;
    return true;
}

RilWindow *rotator_child(int id) { return rotator ? get_dlg_item(rotator->window, id) : nullptr; }

}  // namespace

const rotator_state *current_rotator() { return rotator.get(); }

void free_rotator() { rotator.reset(); }

int show_rotator_window()
{
    if (!rotator && create_rotator_window() != 0)
        return -1;
    // Passes a copy, because attach_rotator assigns the name and runs a line that may free the
    // state holding it.
    attach_rotator(std::string(rotator->name));
    return 0;
}

// Points the rotator at another graphic and loads its current viewpoint, or the defaults when none
// can be read. After a successful read the step keeps its value, since read_viewpoint sets only
// the angles and distance.
int attach_rotator(const std::string &name)
{
    if (!rotator)
        return 0;
    set_window_text(rotator->window, "Rotate:" + name);
    rotator->name = name;
    // Without a graphic there is nothing to ask: "getg" would look up a
    // structure named "viewp".
    std::string reply;
    // The order of these tests matters: the line runs first, then the pointer is tested again, and
    // only then is the state dereferenced.
    if (name.empty() || run_with_reply("getg " + name + " viewp", &reply) < 0 || !rotator ||
        !read_viewpoint(reply, *rotator)) {
        if (rotator)
            reset_rotator_values(*rotator);
    }
    update_rotator_display();
    return 0;
}

// Copies the state into the value texts and invalidates the compass, whose next paint uses the new
// angles.
void update_rotator_display()
{
    if (!rotator)
        return;
    const int values[][2] = {{rotator_xy_value, rotator->xy},
                             {rotator_yz_value, rotator->yz},
                             {rotator_distance_value, rotator->distance},
                             {rotator_step_value, rotator->step}};
    for (const auto &v : values)
        set_window_text(rotator_child(v[0]), std::to_string(v[1]));
    invalidate(rotator_child(rotator_compass), true);
}

int send_rotator_viewpoint()
{
    if (!rotator || rotator->name.empty())
        return 0;
    // The name is copied because the line run below may free the rotator. Drawing comes after
    // "viewp", so that the "setimg" it runs follows the new view.
    const std::string name = rotator->name;
    const std::string line = "viewp " + name + " -xy " + std::to_string(rotator->xy) + " -yz " +
                             std::to_string(rotator->yz) + " -dz " + std::to_string(rotator->distance);
    run_window_line(line, nullptr);
    draw_graphics_window(name.c_str());
    return 0;
}

// Turns the point by xy about the z axis, then tilts it by yz, and drops the depth. With xy 90 and
// yz 0, the axis (50, 0, 0) gives turned_x 0 and l -50, so the result is (0, -50).
pixel_point rotate_compass_axis(int x, int y, int z, int xy, int yz)
{
    const double a = xy * M_PI / 180.0;
    const double b = yz * M_PI / 180.0;
    const int turned_x = cut_to_pixel(std::cos(a) * x + std::sin(a) * y);
    const int l = cut_to_pixel(std::cos(a) * y - std::sin(a) * x);
    const int turned_y = cut_to_pixel(std::cos(b) * l - std::sin(b) * z);
    return {turned_x, turned_y};
}

void draw_rotator_compass()
{
    RilWindow *compass = rotator_child(rotator_compass);
    // A compass that was found also proves that the rotator exists, so the angles can be read
    // below without another test.
    if (!compass)
        return;
    int w = 0;
    int h = 0;
    client_size(compass, &w, &h);
    RilDC *dc = get_dc(compass);
    if (!dc)
        return;
    fill_rect(dc, 0, 0, w, h, {255, 255, 255});
    const int cx = w / 2;
    const int cy = h - h / 2;
    const struct {
        int x, y, z;
        const char *label;
    } axes[] = {{50, 0, 0, "x"}, {0, 50, 0, "y"}, {0, 0, 50, "z"}};
    for (const auto &axis : axes) {
        const pixel_point p = rotate_compass_axis(axis.x, axis.y, axis.z, rotator->xy, rotator->yz);
        // Rotated y grows upwards but window y grows downwards, hence the subtraction from cy.
        text_line(dc, cx + p.x, cy - p.y, axis.label, 0, 0, -1, -1);
        move_to(dc, cx, cy);
        line_to(dc, cx + p.x, cy - p.y);
    }
    release_dc(compass, dc);
}

intptr_t rotator_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case RIL_MSG_SIZE:
        update_rotator_display();
        return default_window_proc(window, message, wparam, lparam);
    case RIL_MSG_PAINT: {
        RilDC *dc = begin_paint(window);
        // The frame and the compass control share the class "Rotator"; whichever is painted, the
        // drawing looks up the compass by its id.
        draw_rotator_compass();
        end_paint(window, dc);
        return 0;
    }
    case RIL_MSG_CLOSE:
        // The state goes first, so messages sent while the window is being destroyed find no
        // rotator.
        free_rotator();
        destroy_window(window);
        return 1;
    case RIL_MSG_LBUTTONDOWN:
    case RIL_MSG_RBUTTONDOWN:
        return 1;
    case RIL_MSG_COMMAND:
        break;
    default:
        return default_window_proc(window, message, wparam, lparam);
    }
    if (!rotator)
        return default_window_proc(window, message, wparam, lparam);
    // The low 16 bits of wparam carry the id of the control.
    switch (static_cast<int>(wparam & 0xFFFFu)) {
    case rotator_xy_up: rotator->xy += rotator->step; break;
    case rotator_xy_down: rotator->xy -= rotator->step; break;
    case rotator_yz_up: rotator->yz += rotator->step; break;
    case rotator_yz_down: rotator->yz -= rotator->step; break;
    // Distance moves by a fixed 5, whatever the step is; the step applies to the angles only.
    case rotator_distance_up: rotator->distance += 5; break;
    case rotator_distance_down: rotator->distance -= 5; break;
    // Changing the step leaves the viewpoint as it is, so these cases return without sending
    // "viewp".
    case rotator_step_up:
        rotator->step += 1;
        update_rotator_display();
        return 0;
    case rotator_step_down:
        rotator->step -= 1;
        update_rotator_display();
        return 0;
    case rotator_refresh: return 1;
    default: return default_window_proc(window, message, wparam, lparam);
    }
    // Reached only by the angle and distance buttons. With step 1, "+XY" at 40 shows 41 and then
    // sends "-xy 41".
    update_rotator_display();
    send_rotator_viewpoint();
    return 0;
}

}  // namespace ril
