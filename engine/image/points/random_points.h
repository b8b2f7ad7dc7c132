// imrandpoints: a pattern of uniformly distributed points, the reference
// for the point-pattern statistics and the densities.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// imrandpoints -dout frame [-pnts 1000] [-w 512] [-h 512]
int cmd_imrandpoints(const module_call &call, const command_args &a);

}  // namespace ril
