// impointfieldstat: the point-pattern statistics of point_statistics.h as
// float fields of a data frame, one record per radius.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// impointfieldstat -i im -d frame [-dout frame] [-fout path] [-pnts 100] [-radd 1]
//   [-px 0] [-py 0] [-m mark] [-test 1] [-mask 1] [-asize 0.5] [-bsize 0.25]
//   [-r] [-K] [-L] [-g] [-Lx] [-gx] [-k] [-z] [-ref]
int cmd_impointfieldstat(const module_call &call, const command_args &a);

}  // namespace ril
