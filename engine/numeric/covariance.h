// The covariance of a matrix's columns, computed on one half and mirrored.
#pragma once

#include "numeric/float_matrix.h"

namespace ril {

// covariance (cols x cols) := sum over rows of d[j] * d[k] / (rows - 1), d
// the row less the column means, each term divided before it is added: the
// same values as matrix_covariance bit for bit (each product has the same two
// operands), for half the work. 0, or 1 when its work vectors cannot be
// allocated. One row divides by zero; callers refuse it first.
int symmetric_covariance(const float_matrix &matrix, float_matrix &covariance, int rows, int cols);

}  // namespace ril
