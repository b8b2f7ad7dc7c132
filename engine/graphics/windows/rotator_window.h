// The rotator (class "Rotator"): buttons that turn the viewpoint of the
// graphic shown in the active graphics window, and a compass of its axes.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/platform/window_layer.h"

namespace ril {

struct rotator_state {
    RilWindow *window = nullptr;
    std::string name;  // the attached graphic, empty when none
    int xy = 0;        // degrees
    int yz = 0;
    int distance = 100;  // per cent, the -dz of "viewp"
    int step = 5;        // degrees per press
};

// Control ids of the rotator's children.
enum rotator_control : int {
    rotator_compass = 1099,
    rotator_xy_up = 1100,
    rotator_xy_down = 1101,
    rotator_yz_up = 1102,
    rotator_yz_down = 1103,
    rotator_xy_value = 1104,
    rotator_yz_value = 1105,
    rotator_distance_up = 1106,
    rotator_distance_down = 1107,
    rotator_distance_value = 1108,
    rotator_refresh = 1110,
    rotator_step_up = 1112,
    rotator_step_down = 1113,
    rotator_step_value = 1114,
};

// Opens the rotator when there is none (-1 when it cannot be made) and
// attaches it again to its graphic; 0.
int show_rotator_window();
// Attaches the rotator to a graphic and reads its viewpoint ("getg"); the
// empty name detaches it without sending anything. 0.
int attach_rotator(const std::string &name);
intptr_t rotator_proc(RilWindow *window, unsigned message, uintptr_t wparam, intptr_t lparam);
void update_rotator_display();
int send_rotator_viewpoint();
void free_rotator();
// An axis (x, y, z) turned by a = xy and b = yz degrees, in compass pixels.
pixel_point rotate_compass_axis(int x, int y, int z, int xy, int yz);
void draw_rotator_compass();

// Test accessor: the state, or null when no rotator is open.
const rotator_state *current_rotator();

}  // namespace ril
