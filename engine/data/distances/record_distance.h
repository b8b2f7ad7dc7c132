// Distances between two records, an edit distance between two string items,
// a normal random deviate and a power of two.
//
// A record is addressed by a field list (the member array of a data frame, in
// member order) and a record index into its fields. Two records are compared
// position by position over n fields of two lists that need not belong to one
// frame (a data record against a map neuron's weights, say). Ints read as
// their float value. Sums are 32-bit floats with the terms added in order.
//
// These sit in the innermost loops of distance tables, nearest-record searches
// and map training: no allocation, no name lookup, no printing. The caller
// guarantees that both lists hold n fields and that the records exist.
// -450 is "Type does not match"; after it the out value is no result.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// Sum of x - y over the positions (|x - y| with absolute set: the city-block
// distance); a pair of string items adds 1.0 when the texts differ. -450 when
// a string field meets a field of another type. Fields of other types add nothing.
int record_difference(name_entry *const *a, int i, name_entry *const *b, int j, int n,
                      float *out, int absolute);

// Squared Euclidean distance that leaves out the positions where record i
// (of a) is missing (|x - code| < 1e-10), scaled up by n / (n - skipped).
// *out = -1.0 when a position is missing in both records (no distance),
// machine_max when every position of record i is missing. A value missing
// only in record j counts in full. -450 when the two types at a position differ.
int record_distance_missing(name_entry *const *a, int i, name_entry *const *b, int j, int n,
                            float code, float *out);

// Euclidean distance; -450 when any field is not an int or float field.
int record_distance(name_entry *const *a, int i, name_entry *const *b, int j, int n, float *out);

// Number of differences: ints by value, floats beyond a tolerance of 1e-5,
// strings character by character (each extra character of the longer text
// counts 1). -450 when the two types at a position differ.
int record_hamming(name_entry *const *a, int i, name_entry *const *b, int j, int n, int32_t *out);

// Edit distance (insert, delete, substitute, each 1) between record i of the
// string field at position pos_a of a and record j of the string field at
// position pos_b of b. -450 when either is not a string field, -2 when the
// work rows cannot be allocated. A null string reads as the empty text.
int levenshtein(name_entry *const *a, int pos_a, int i, name_entry *const *b, int pos_b, int j,
                int32_t *out);

// Edit distance of two texts (the work of levenshtein); -2 on allocation failure.
int text_edit_distance(const char *s, const char *t, int32_t *out);

// 1 << (n mod 32).
int power_of_two(int n);

}  // namespace ril
