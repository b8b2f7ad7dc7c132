// The numerics behind the normal-model words of the missing-data module:
// the Kolmogorov-Smirnov distance (ksdist), the least-squares fit (linreg),
// the Cholesky factor (chol, imputenorm) and normal draws (gennorm,
// imputenorm).
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

struct dense_matrix;

// "Error: matrix is not positive definite": printed, then answered as
// already reported.
constexpr int ERR_NOT_POSITIVE_DEFINITE = ERR_REPORTED;

// ---- Distribution distance ---------------------------------------------------

// The two-sample Kolmogorov-Smirnov distance: each sample's values weigh
// w_i / (sum of its weights), or 1 / n without weights; a value and its
// weight stay together when the samples are sorted. Values closer than the
// tolerance times the largest magnitude of the values count as equal.
// -1.0 for an empty sample or no memory, -3.0 when a weight sum is below
// the tolerance.
double ks_statistic(const float *values1, const float *values2, int n1, int n2,
                    const float *weights1, const float *weights2, double tolerance);

// ---- Linear regression ---------------------------------------------------------

// residual[r] = target[r] - sum over k of x_rk c_k (ints converted, other
// field types 0), the sum taken in order of k, in double.
void regression_residuals(const float *target, name_entry *const *fields, int n, int records,
                          const double *coefficients, double *residual);
// (1/R) x sum of the squared residuals.
double regression_cost(const double *residual, int records);
// -(2/R) x sum over r of x_rk x residual[r].
double regression_gradient(name_entry *const *fields, const double *residual, int records, int k);

// ---- Normal model ------------------------------------------------------------

// (sum of twelve next_random() / 32768) - 6.
double normal_deviate();

// A Cholesky pivot (a diagonal element of the factor) is none at or below
// this share of the square root of the matrix's largest diagonal element.
constexpr double cholesky_pivot_share = 1e-5;

// l := the lower Cholesky factor of the d x d row-major matrix a (zeros
// above the diagonal). 0; -10000 after printing the not-positive-definite
// message; -10001 with a detail line for a pivot before the last that is
// none; -2.
int cholesky_factor(const float *a, int d, float *l);

// For each of count vectors, d deviates z, then out[j][v] = mean_j + sum over
// k of L_jk z_k; out holds d arrays of count values. 0 or -2.
int draw_normal_vectors(const float *mean, int d, int count, const float *factor, float **out);

// A matrix of a normal-model word: the lookup's code when nothing has the
// path, -209 when the entry is not a matrix structure (usage 150), -1302
// when it is not two-dimensional; -2.
int lookup_model_matrix(root_handle root, const char *path, dense_matrix &out);

}  // namespace ril
