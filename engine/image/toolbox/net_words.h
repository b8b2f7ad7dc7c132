// The net words of the toolbox: a vertex frame with float fields "x", "y"
// and an edge frame with int fields "v1", "v2", as imvoronoi writes them.
// imnetangleslenghts adds each edge's direction and length; imbuildnet turns
// the edges into segments of the unit square.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// One end of a segment in the unit square's coordinates.
struct net_point {
    float x;
    float y;
};

// Moves `moving` along the line through `fixed` onto the square's first
// violated side, at most twice; an end that rounding leaves a hair outside
// is then put on the square. false when it is still outside (the line
// misses the square, or the edge has no direction).
bool clip_to_unit_square(net_point fixed, net_point &moving);

int cmd_imnetangleslenghts(const module_call &call, const command_args &a);
int cmd_imbuildnet(const module_call &call, const command_args &a);

}  // namespace ril
