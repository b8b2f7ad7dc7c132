// Second-order statistics of data frames with missing values: the covariance
// over pairwise-present records ("fldcovm") and the EM iterations of the
// field means ("emnd").
//
// Values are taken as floats: ints converted, floats as they are, a string
// item as 0 (always present, as field_mean counts it). A numeric value is
// missing when a code is given and |v - code| < 1e-10.
#pragma once

#include <cstdint>
#include <vector>

#include "data/frames/missing_value.h"
#include "ril.h"

namespace ril {

// Whether item i of a numeric field is missing under `code`.
bool field_value_missing(const missing_code &code, const name_entry *field, int32_t i);

// The n x n covariance (row-major) over `records` records: for fields a and
// b the mean over the records where both are present of the product of the
// deviations from means[a] and means[b]; 0 where no record has both.
// Accumulated in double.
void pairwise_covariance(name_entry *const *fields, int n, int32_t records, const double *means,
                         const missing_code &code, std::vector<double> &out);

// One expectation step over `records` records with y = x where present and
// the current mean where missing: new_means[j] = mean of y_j;
// moments[a][b] = mean of y_a y_b plus covariance[a][b] where both values are
// present (with a code only), and centred[a][b] the same about the new
// means (moments less new_means[a] * new_means[b]). Summed in double as
// deviations from the current means, so far means lose nothing to
// cancellation.
void em_moments_step(name_entry *const *fields, int n, int32_t records, const float *means,
                     const float *covariance, float *new_means, float *moments, float *centred,
                     const missing_code &code);
// Maximisation: means := new_means, covariance := centred (the moments less
// new_means[a] * new_means[b], taken before the moments were rounded).
void em_covariance_step(int n, const float *new_means, const float *centred, float *means, float *covariance);

}  // namespace ril
