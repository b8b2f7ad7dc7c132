// imvoronoi: Voronoi edges and vertices, or Delaunay triangle edges, of the
// sites in a frame's float fields "x" and "y"; a row of the toolbox's table.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

int cmd_imvoronoi(const module_call &call, const command_args &a);

}  // namespace ril
