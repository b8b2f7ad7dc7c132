// Whole-frame transformations before analysis: scaling of fields by range or
// by mean and deviation, scaling of records to unit length or to shares of
// their sum and normal noise; the words grpms (memberships of records in
// groups), loccode and lcode2bin (location codes of tree-map neurons and
// their bit fields) do their work in their handlers' files.
//
// Common rules:
//   - Targets are new data frames (-100 when one exists); result fields are
//     float fields named as their source fields, in member order.
//   - md is the -md text or null. The equalisations test a value by the
//     1e-10 rule and write missing values back as the code; the record
//     scalings test by 1e-6 and divide missing values too.
//   - String fields of the sources read as 0.0.
//   - Work entries ("_prestat", "_pretmp1") are removed before they are made
//     and on every way out after that.
#pragma once

#include "ril.h"

namespace ril {

// Name of the statistics frame the equalisations make when none is given.
constexpr const char *prestat_frame = "_prestat";
// Name of prepro's intermediate frame between equalisation and normalising.
constexpr const char *pretmp_frame = "_pretmp1";

// Each field scaled to 0..1 by its minimum and maximum (0 for a constant
// field), or onto low..high with a four-field statistics frame. stats names
// a data frame of one record per source field (min, max[, low, high]); null
// makes "_prestat" from the source. -203 for a source without fields or a
// statistics frame that is too small or too short; -209 for a string field
// in it; lookup and creation codes.
int equalise_by_range(root_handle root, const char *source, const char *target, const char *stats,
                      const char *md);

// Each field scaled to (v - mean) / deviation (the mean itself for a field of
// deviation 0); with a four-field statistics frame then times the fourth
// field (when not 0) plus the third. Codes as equalise_by_range.
int equalise_by_deviation(root_handle root, const char *source, const char *target,
                          const char *stats, const char *md);

// Every record divided by the square root of the sum of squares of its
// present values (a value is present when it differs from the code by more
// than 1e-6); a record of length 0 stays. -1 when the target has no fields.
int normalise_records(root_handle root, const char *source, const char *target, const char *md);

// Every record divided by the sum of its values (when not 0). -209 for a
// field that is neither int nor float, -1 when the target has no fields.
int sums_to_probabilities(root_handle root, const char *source, const char *target);

// Every value plus 0.01 * percent * variance * normal_random(), drawn field
// by field, record by record. -210 for a source without fields; -450 for a
// field that is neither int nor float (target made and left empty).
int add_normal_noise(root_handle root, const char *source, const char *target, float percent);

// grpms scaling modes.
constexpr int GRPMS_NO_SCALING = 0;
constexpr int GRPMS_SCALE = 1;   // by the largest record sum
constexpr int GRPMS_SCALE1 = 2;  // each record to sum 1
constexpr int GRPMS_LIMIT1 = 3;  // records above sum 1 down to 1

}  // namespace ril
