// The graph words of the image analysis module: a vertex frame (x, y and a
// grey value or label, found by position) and an edge frame (begin and end
// vertex index). gr2fr rasterises the edges, cutarcs keeps the edges within
// one label, arclength gives the distribution of edge lengths.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

int cmd_gr2fr(const module_call &call, const command_args &a);
int cmd_cutarcs(const module_call &call, const command_args &a);
int cmd_arclength(const module_call &call, const command_args &a);

}  // namespace ril
