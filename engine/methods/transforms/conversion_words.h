// Command words that move data between the shapes the engine keeps: framed
// matrices, in-place field types, records, images and pixel frames, map
// layers and field ranges; and the family's two switches. Each reads its
// options from the raw line (method_options.h).
#pragma once

#include <stdint.h>

#include <vector>

#include "methods/family/method_family.h"

namespace ril {

// The dimensions after the last word "-dim" of the lower-cased line (at most
// its first 499 blank-separated words): a count n >= 1, then n positive
// integers whose product fits in 32 bits. 0, or -3 (no "-dim", or a count or
// dimension that breaks these rules).
int read_dim_option(const char *line, std::vector<int32_t> &dims);

// Framed matrices: d2m, f2m, shape, m2d.
int cmd_d2m(const method_call &call);
int cmd_f2m(const method_call &call);
int cmd_shape(const method_call &call);
int cmd_m2d(const method_call &call);

// In-place type changes and records: int2float, float2int, rec2f.
int cmd_int2float(const method_call &call);
int cmd_float2int(const method_call &call);
int cmd_rec2f(const method_call &call);
// A float as float2int stores it: truncated toward zero, NaN 0, values beyond
// the 32-bit range the nearest bound.
int32_t float_to_int32(float value);

// The switches of verbose_flag and warnings_flag.
int cmd_verbose(const method_call &call);
int cmd_warnings(const method_call &call);

// Images and pixel frames: i2f, f2i.
int cmd_i2f(const method_call &call);
int cmd_f2i(const method_call &call);

// Map layers and field ranges: psl, ssl, gps.
int cmd_psl(const method_call &call);
int cmd_ssl(const method_call &call);
int cmd_gps(const method_call &call);

}  // namespace ril
