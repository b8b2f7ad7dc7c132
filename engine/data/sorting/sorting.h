// Record comparison, the one quicksort scheme and field reordering.
//
// All four sorts run the same scheme: the middle element of (low, high) is
// taken once as the pivot; i climbs while its element orders before the pivot
// and j falls while its element orders after it; unequal i < j swap and step
// on, i == j steps i; this repeats while j > i; then (low, j) is sorted before
// (i, high). The scheme is not stable: equal keys end up in the order it
// leaves, which sort -desc, the joins, the percentiles and map training rely
// on, so no other sort may replace it. The ranges are kept on an explicit
// stack, never on the native one, so crafted keys cannot overflow it.
//
// The sorts answer 0, or -2 when the range stack cannot grow (the vector is
// then partly sorted). Ranges with low or high below 0 are left as they are.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// Compares record ra of field list a with record rb of list b over n fields in
// order, stopping at the first difference: ints by value, floats by value,
// strings bytewise as unsigned characters (a null string reads as ""); fields
// of other types are passed over. The type of a's field decides. -1, 0 or 1.
int compare_records(name_entry *const *a, name_entry *const *b, int n, int ra, int rb);

// Sorts records[low..high] by the records they name (compare_records of the
// list against itself); direction 1 ascending, -1 descending.
int sort_records(name_entry *const *fields, int n, int32_t *records, int low, int high,
                 int direction);

// Ascending sort of ints.
int sort_ints(int32_t *values, int low, int high);

// Ascending sort of values; every swap swaps the same entries of companion.
int sort_int_pairs(int32_t *values, int32_t *companion, int low, int high);

// Ascending sort of floats; every swap swaps the same entries of items.
int sort_floats_with_items(float *values, int32_t *items, int low, int high);

// Gives every int, float and string field of the list a new vector whose item
// k is the old item records[k] (strings are moved, not copied); fields of
// other types stay as they are. Every record number must lie in 0..count-1.
// 0; -203 when such a field does not hold exactly count items (nothing is
// changed then); -2 when memory runs out (fields done so far stay reordered).
int reorder_fields(name_entry *const *fields, int n, const int32_t *records, int count);

}  // namespace ril
