// impointfieldstat and impointfieldstat3d: the point-pattern statistics of
// point_statistics.h as float fields of a data frame, one record per radius.
#pragma once

#include "image/points/point_statistics.h"
#include "kernel/interpreter/command_words.h"

namespace ril {

// impointfieldstat -i im -d frame [-dout frame] [-fout path] [-pnts 100] [-radd 1]
//   [-px 0] [-py 0] [-m mark] [-test 1] [-mask 1] [-asize 0.5] [-bsize 0.25]
//   [-r] [-K] [-L] [-g] [-Lx] [-gx] [-k] [-z] [-ref]
int cmd_impointfieldstat(const module_call &call, const command_args &a);

// impointfieldstat3d: impointfieldstat's options and -pz, for the points'
// "x", "y" and "z" in the box of the volume -i (volume.h).
constexpr option_spec impointfieldstat3d_options[] = {
    opt_text("-i", required), opt_text("-d", required), opt_text("-dout"),        opt_text("-fout"),
    opt_int("-pnts", 100),    opt_float("-radd", 1),    opt_float("-px", 0),      opt_float("-py", 0),
    opt_float("-pz", 0),      opt_text("-m"),           opt_int("-test", 1),      opt_int("-mask", 1),
    opt_float("-asize", 0.5), opt_float("-bsize", 0.25), opt_flag("-r", pstat_r), opt_flag("-K", pstat_K),
    opt_flag("-L", pstat_L),  opt_flag("-g", pstat_g),  opt_flag("-Lx", pstat_Lx), opt_flag("-gx", pstat_gx),
    opt_flag("-k", pstat_k),  opt_flag("-z", pstat_z),  opt_flag("-ref")};

int cmd_impointfieldstat3d(const module_call &call, const command_args &a);

}  // namespace ril
