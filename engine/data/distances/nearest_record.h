// Missing values filled from other records: from the nearest record that is
// complete enough ("msd"), or from a centre record chosen by the record's
// class ("msdbycen"). Both take the code as text (the words default it to
// "-9999.0") and print their progress through msg_printf_long.
#pragma once

#include "ril.h"

namespace ril {

// The default -md text of both words.
constexpr const char *msd_default_code = "-9999.0";
// The distance frame msd scales to mean 0 and deviation 1.
constexpr const char *equdata_frame = "_equdata";

// The records of frame (int and float fields) into the new data frame
// output: complete ones as they are, those with fewer than `limit` missing
// fields completed from their nearest record (measured on the distance
// frame, or on frame itself when distance_frame is null), the rest dropped.
// cldata (may be null) receives the classes "preserved" and "discarded".
// N = 0 answers 0 with nothing made. -210, -203, -450 (output left empty).
int fill_from_nearest_records(root_handle root, const char *frame, const char *distance_frame,
                              const char *output, const char *cldata, const char *md, int limit,
                              int verbose, int statistics);

}  // namespace ril
