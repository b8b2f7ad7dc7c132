// Statistics of single fields: minimum, maximum, sum, mean, variance and
// deviation with an optional missing-data code and sampling weights, and
// percentiles. The map code, the graphics, the preprocessing and the class
// statistics call the per-field routines directly; the field words of the
// data module (fldmin ... cmpquar) store one result per member of a frame.
//
// Common rules of the per-field routines:
//   - md is the -md text or null; a numeric item is missing when it differs
//     from the code by less than 1e-10; without a code nothing is missing.
//   - Ints read as their float value; sums accumulate in double and the
//     result is stored as a 32-bit float.
//   - weights, when not null, hold at least field->count values: item i is
//     weighted by weights[i].
//   - Fields of a type other than int, float and string add nothing.
//   - Each routine answers 0.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// The smallest and the largest value that is not missing (a NaN is none),
// each found from the first such value; a string field of items gives 0
// for both. False, both left as they were, when the field holds no value.
bool field_extremes(const name_entry *field, const char *md, double *min, double *max);
// Smallest value, as field_extremes; 1e12 for a field without a value.
int field_min(const name_entry *field, float *out, const char *md);
// Largest value, as field_extremes; -1e12 for a field without a value.
int field_max(const name_entry *field, float *out, const char *md);
// Sum of the values that are not missing (times their weights).
int field_sum(const name_entry *field, float *out, const char *md, const float *weights);
// Without weights: the sum over the count of the values that are not missing
// plus the count of string items (strings add 0); 0 for a count of 0. With
// weights: the weighted sum over the weight sum, 0 when that is within 1e-10 of 0.
int field_mean(const name_entry *field, float *out, const char *md, const float *weights);
// field_mean without weights, before it is rounded to a float.
double field_mean_value(const name_entry *field, const char *md);
// Sample variance around field_mean: S / (n - 1); with weights n S / ((n - 1) W),
// 0 when W is within 1e-10 of 0; S itself when fewer than two values count.
int field_variance(const name_entry *field, float *out, const char *md, const float *weights);
// Square root of field_variance.
int field_deviation(const name_entry *field, float *out, const char *md, const float *weights);

// The weight field at path (a float field, usage 101): its values and length.
// Lookup codes.
int get_weight_field(root_handle root, const char *path, const float **weights, int *count);

// One statistic of every member of the frame at source (any usage) as a float
// field of one value per member: at the path result_name, or under that name
// in the data frame target (made when missing). statistic is "min", "max",
// "sum", "avg", "var" or "dev" (else -3); "min" and "max" ignore the weights.
// weight_path names a float field (usage 101) whose length must equal the
// first member's, and for the weighted statistics every member's (-203).
// Lookup codes, -203, insert_field's codes (-100, -203, -211).
int field_statistic(root_handle root, const char *source, const char *result_name,
                    const char *target, const char *statistic, const char *md,
                    const char *weight_path);

// The record at percentile `percent` (clamped to 0..100) of the records of
// the list whose values are not missing (numbers by the 1e-10 test, strings
// by their text against the md text), in ascending order of value. Without
// weights the kept record at position trunc((K - 1) * percent / 100); with
// weights (one per list entry, in list order) the first record whose share
// of the kept weight reaches the percentile, or the last kept record when
// rounding leaves none. *out_record is -1 when nothing is kept or the kept
// weight is within 1e-10 of 0. The list itself is not changed. Answers 0
// (memory exhaustion throws std::bad_alloc, which the executor answers with -2).
int field_percentile_record(const name_entry *field, const int32_t *records, int count,
                            float percent, const char *md, int32_t *out_record,
                            const float *weights);

// ---- The work of the field words --------------------------------------------

// fldstat's statistics, one bit each; the fields are made in this order.
constexpr int FLDSTAT_MIN = 1;
constexpr int FLDSTAT_MAX = 2;
constexpr int FLDSTAT_SUM = 4;
constexpr int FLDSTAT_AVG = 8;
constexpr int FLDSTAT_VAR = 16;
constexpr int FLDSTAT_DEV = 32;
// The statistics that have none for a field without a value: with md, the
// missing code stands in their place.
constexpr int FLDSTAT_CODED = FLDSTAT_AVG | FLDSTAT_VAR | FLDSTAT_DEV;

// One field per statistic bit, named after the statistic, into the data
// frame dout; with md, the FLDSTAT_CODED statistics of a number field
// without a value (every one missing, or none) hold the code. No bit:
// nothing is made, 0.
int fldstat_run(root_handle root, const char *d, const char *dout, const char *md,
                const char *weight_path, int statistics);

// The percentile of every member of d as a float field at the path fout (the
// frames above it made as data frames). weights may be null; weight_count is
// its length (-203 when shorter than a member). -210 for no members, -203 for
// a first member of length 0.
int percentile_fields(root_handle root, const char *d, float percent, const char *fout,
                      const char *md, const float *weights, int weight_count);

// For each member T of d2 and the member R of d1 at the same position, the
// field (named as T) of j / (N - 1) into the new data frame dout, where j is
// the number of values of R smaller than the value of T, at most N - 1: 0
// at or below R's smallest value, 1 at its largest and above it. -210 (d1 has no members), -203 (member
// counts differ, or a reference of fewer than two records), -209 (types
// differ at a position), -100 (dout exists).
int member_percentile_ranks(root_handle root, const char *d1, const char *d2, const char *dout);

}  // namespace ril
