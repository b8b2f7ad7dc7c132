// The covariance of a matrix's columns, computed on one half and mirrored.
#pragma once

#include "numeric/float_matrix.h"

namespace ril {

// covariance (cols x cols) := sum over rows of d[j] * d[k] / (rows - 1), d
// the row less the column means: means and sums in double, two passes, so
// that fields far from zero lose nothing to their size; computed on one
// half and mirrored. Data whose products overflow a float are summed again
// in double: an element is inf (or -inf) only where the double covariance
// is beyond the float range. 0, or 1 when its work vectors cannot be
// allocated. One
// row divides by zero (non-finite values, no error); callers refuse it
// first.
int symmetric_covariance(const float_matrix &matrix, float_matrix &covariance, int rows, int cols);

}  // namespace ril
