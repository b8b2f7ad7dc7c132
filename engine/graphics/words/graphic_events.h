// Click events on a rendered graphic structure: the objects under a point or
// inside a polygon, each handed to an event macro.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// "runevent name -emac macro args; x y [x y ...]": reads the rest of the
// line from the token cursor. One point is hit-tested as a point, two or
// more as the corners of a polygon; for each object found (j = 1 .. n) the
// line "runcmd <macro text> <name> <id> <j> <n>" runs, with a reply of its
// own and no echo, while the runs answer 0. The hit test's code when it
// fails, else the last run's; -3 for a missing name, macro or point.
int run_graphic_event(root_handle root);

// The line of one event run.
void format_event_line(const std::string &macro, const std::string &name, int32_t id, int32_t j, int32_t n,
                       std::string &line);

}  // namespace ril
