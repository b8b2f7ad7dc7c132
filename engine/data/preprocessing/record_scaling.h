// equrec: every record rescaled across its fields.
#pragma once

#include "ril.h"

namespace ril {

// The mean of record r over the n fields (numeric fields; others read 0).
void record_mean_across_fields(name_entry *const *fields, int n, int record, double *mean);

// The sum over all records and fields of (x - record mean)^2, divided by
// N * n - 1 (N the first field's length); 0 when N * n <= 1.
void pooled_record_variance(name_entry *const *fields, int n, double *variance);

}  // namespace ril
