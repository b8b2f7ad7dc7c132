// equrec: every record rescaled across its fields.
#pragma once

#include "ril.h"

namespace ril {

// The mean of record r over the n fields (numeric fields; others read 0).
void record_mean_across_fields(name_entry *const *fields, int n, int record, double *mean);

// The sum over all records and fields of (x - record mean)^2, divided by
// N * n - 1 (N the first field's length); 0 when N * n <= 1.
void pooled_record_variance(name_entry *const *fields, int n, double *variance);

// A new data frame of float copies of the frame's fields (strings 0.0), each
// record mapped linearly onto low .. high (a constant record to 0); with
// global set each value becomes (x - record mean) / sqrt(pooled variance)
// instead (0 when that variance is 0). -210 for a frame without fields, -203
// for one without records.
int cmd_equrec(root_handle root, const char *frame, const char *output, float low, float high,
               int global);

}  // namespace ril
