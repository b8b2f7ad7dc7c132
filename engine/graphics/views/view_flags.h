// The two engine-wide switches of the net view, set by "gproj" and read by
// the net view's renderer on every build. Both are 1 at load; no structure
// holds them and no new command resets them.
#pragma once

#include <cstdint>

namespace ril {

extern int32_t net_view_rotate;  // rotate and project with the structure's viewpoint
extern int32_t net_view_sort;    // depth-sort the image items

// Both back to 1 (the engine's state reset for tests).
void reset_net_view_flags();

}  // namespace ril
