// Data made or extended without statistics: records appended from one data
// frame to another (attchdat), an arithmetic int sequence (serie), uniform
// and normal random fields (gen); fnoise's handler replicates records with
// evenly spaced offsets on one field. Random values come from next_random,
// so a run after "srand" repeats.
#pragma once

#include "ril.h"

namespace ril {

// Appends the source's records behind the target's, field by field in member
// order whatever the names (a missing target becomes a copy of the source).
// -203 for another field count, a target without fields, fields of unequal
// length, or a target field that another data frame shares with fields that
// would not grow; -209 for a pair of different types; -119 for a member that
// is no vector. Nothing changes unless every test passes.
int append_frame_records(root_handle root, const char *target, const char *source);

// An int field at field_path holding start + i * step for i = 0 .. length-1;
// with a frame, its record count is the length. The frames above the field
// are made as data frames. -203 for a frame without fields, -3 for a value
// outside the int32 range (nothing is made then).
int create_sequence_field(root_handle root, const char *frame, int length, const char *field_path,
                          int start, int step);

// A new data frame with float fields F0, F1, ... of `records` values each:
// a + r / 32768 * (b - a), or for the normal form sqrt(b) * (sum of twelve
// r / 32768 - 6) + a, r drawn from next_random field by field. -100 when the
// frame exists; fields <= 0 leaves it without fields.
int create_uniform_fields(root_handle root, double a, double b, const char *frame, int records,
                          int fields);
int create_normal_fields(root_handle root, double mean, double variance, const char *frame,
                         int records, int fields);

}  // namespace ril
