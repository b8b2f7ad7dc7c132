// The time-warp words of the toolbox: timewarp and timewarp2 align two
// series or curves and write the path's pairs, move codes and statistics;
// timewarpcorrelation samples a stored path's deviation from the diagonal;
// timewarplines draws two series and their path as segment frames.
//
// Series are float fields of usage USAGE_FIELD; a pairs frame holds the int
// fields "a" and "b". Look-up codes (-104, -118), creation and insertion
// codes are answered unchanged and outputs made before a failure stay. A
// series of fewer than 2 values, or two series that are together constant,
// answer -3; pairs fields of different lengths -203 and pair indexes outside
// the series -1200, both before anything is made.
#pragma once

#include <stdint.h>

#include "kernel/interpreter/command_words.h"

namespace ril {

int cmd_timewarp(const module_call &call, const command_args &a);
int cmd_timewarp2(const module_call &call, const command_args &a);
int cmd_timewarpcorrelation(const module_call &call, const command_args &a);
int cmd_timewarplines(const module_call &call, const command_args &a);

// A float field's values and count; -3 for an empty field.
struct warp_series {
    const float *values = nullptr;
    int32_t count = 0;
};
int read_warp_series(root_handle root, const char *path, warp_series &out);

// The "a" and "b" fields of a pairs frame, checked against series of
// lengths n and m: -203 for fields of different lengths, -1200 for an index
// outside its series.
struct warp_pairs {
    const int32_t *a = nullptr, *b = nullptr;
    int32_t count = 0;
};
int read_warp_pairs(root_handle root, const char *frame, int32_t n, int32_t m, warp_pairs &out);

}  // namespace ril
