// Statistics of the fields of a data frame per class of a class data: one
// result field per source field, one record per class (class j gives record
// j), inserted into the data frame dout under the field's member name or
// "name_ext". The first failing insert ends a word; fields inserted before it
// stay.
//
// A class member below 0 or at or past the field's length gives -208 before
// it is read. The -md code is matched by equality in clsum, clavg, clvar,
// clmax, cladev and clkey, and by the 1e-10 test in clmin and clquar. A -sw
// weight field (float, usage 101) must hold at least as many items as the
// longest source field (-203).
#pragma once

#include <stdint.h>

#include "data/frames/class_access.h"
#include "data/frames/missing_value.h"
#include "ril.h"

namespace ril {

// What the class statistics share: the source fields, the classes and the code.
struct class_stat_input {
    data_frame data;      // the data frame d, unchecked
    class_data classes;   // members of the class data c
    missing_code code;
};

// The common start: the fields of d (usage 100), the classes of c (usage
// 200), the data frame dout created when no entry has that path, and the
// -md code. Lookup codes (-104, -118), creation codes.
int class_stat_setup(root_handle root, const char *d, const char *c, const char *dout,
                     const char *md, class_stat_input &out);

// clstat's statistics, one bit each; clstat_run makes them in the order
// id, name, hits, sum, avg, min, max, var, adev, med, quar.
constexpr int CLSTAT_SUM = 1;
constexpr int CLSTAT_AVG = 2;
constexpr int CLSTAT_VAR = 4;
constexpr int CLSTAT_MIN = 8;
constexpr int CLSTAT_MAX = 16;
constexpr int CLSTAT_HITS = 64;
constexpr int CLSTAT_ADEV = 128;
constexpr int CLSTAT_QUAR = 256;
constexpr int CLSTAT_MED = 512;
constexpr int CLSTAT_NAME = 1024;
constexpr int CLSTAT_ID = 2048;
constexpr int CLSTAT_ALL = CLSTAT_SUM | CLSTAT_AVG | CLSTAT_VAR | CLSTAT_MIN | CLSTAT_MAX |
                           CLSTAT_HITS | CLSTAT_ADEV | CLSTAT_QUAR | CLSTAT_MED | CLSTAT_NAME |
                           CLSTAT_ID;

// ---- The statistics of the class words (ext, md and sw may be null) --------

int class_min_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md);
int class_max_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md);
int class_sum_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md, const char *sw);
int class_avg_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md, const char *sw);
// Int and float fields only.
int class_var_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md, const char *sw);
// Int and float fields only: mean - half deviation under ext1, mean + half
// deviation under ext2, without weights.
int class_adev_fields(root_handle root, const char *d, const char *c, const char *dout,
                      const char *ext1, const char *ext2, const char *md);
// The first member value not equal to the code, in the field's own type.
int class_key_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *ext, const char *md);
// Int and float fields only: the value at percentile `percent`, in the field's own type.
int class_quantile_fields(root_handle root, const char *d, const char *c, float percent,
                          const char *dout, const char *ext, const char *md, const char *sw);

// The statistics whose bits are set, under their fixed names and extensions;
// the first nonzero code ends the run. No bit: nothing is made, 0.
int clstat_run(root_handle root, const char *d, const char *c, const char *dout, const char *md,
               const char *sw, int statistics);

}  // namespace ril
