// One record against many: the distances record_distance and
// record_distance_missing give, for a whole set of records at once.
//
// The set is held field by field (all values of field 0, then of field 1,
// ...), so that the inner loop runs over records with independent sums: each
// sum still takes its terms in field order with the same 32-bit float
// operations, which keeps every result bit for bit equal to the single-record
// routine, while the loop over records runs in vector registers. Distance
// tables, single linkage and the nearest-record search spend their time here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

// Field values of a set of records as floats (ints converted), field by field.
struct record_columns {
    int fields = 0;
    int count = 0;
    std::vector<float> values;  // fields * count

    const float *field(int k) const { return values.data() + static_cast<size_t>(k) * count; }
};

// The records `records[0..count-1]` (or 0..count-1 when records is null) of
// n fields. -450 for a field that is neither int nor float, -2.
int gather_columns(name_entry *const *fields, int n, const int32_t *records, int count,
                   record_columns &out);

// Record i of n int or float fields as floats into x. -450 for another type.
int record_as_floats(name_entry *const *fields, int n, int i, float *x);

// out[c]: the Euclidean distance between x (cols.fields values) and record c.
void distances_to_columns(const float *x, const record_columns &cols, float *out);

// out[c]: record_distance_missing of x (the record that may miss values)
// against record c: -1 when a value is missing in both, machine_max when x
// misses every value, else the sum over x's present values scaled up to all
// fields.
void missing_distances_to_columns(const float *x, const record_columns &cols, float code,
                                  float *out);

}  // namespace ril
