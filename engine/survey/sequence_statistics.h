// The map-free words of the sequence module (chain slot 13, som/sequences):
// statistics over data with missing values, and the time. Each handler
// answers 0 or an error code; outputs are entries of the name space.
#pragma once

#include "ril.h"

namespace ril {

// ---- Statistics with missing values -----------------------------------------

// Covariance matrix of the fields of `data` over pairwise-present records
// into the new frame `dout` (n float fields of n values, named like the
// inputs). `md` is the missing-data code as text, or null.
int cmd_fldcovm(root_handle root, const char *data, const char *dout, const char *md);
// EM iterations of the field means from the means in the field `mean_field`
// and the covariance frame `covariance`; prints one line per iteration and
// leaves the final means in `mean_field`. -209, -203.
int cmd_emnd(root_handle root, const char *data, const char *mean_field, const char *covariance,
             const char *md);

// ---- Time -------------------------------------------------------------------

// The local date and time as one string "Mon Mar 03 09:05:07 2003\n" at the
// path `fout`.
int cmd_time(root_handle root, const char *fout);

}  // namespace ril
