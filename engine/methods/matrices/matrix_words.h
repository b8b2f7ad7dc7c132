// The work of the matrix and statistics words on name-space paths: the
// conversions between data frames and matrices, the element-wise algebra,
// the LU, singular value and pseudo-inverse words, and the statistics words
// (principal components, factorial plans, the t distribution and regression
// bands). Operands are matrix
// entries of either layout (read by lookup_column_matrix: ints converted, a
// 1-D matrix as a column, more dimensions -1302; -104 missing, -118 no
// matrix); results are flat column-order float matrices whose missing parent
// frames get usage 99. A failing word creates nothing, except that lu keeps
// its determinant when making L or U fails.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// data2mat: one column per field, one row per record, ints converted.
// -104, -118, -209 (a member that is no int or float field), -203 (a field
// shorter than the first, or no records), -210 (no fields), then the
// creation's codes (-100 when target is taken).
int data_to_matrix(root_handle root, const char *frame, const char *target);

// mat2data: a data frame of float fields "field_0", "field_1", ... holding
// the columns. -100 when frame is taken (first); the lookup codes.
int matrix_to_data(root_handle root, const char *source, const char *frame);

// m+m: left + right, each element summed in double. -100 (first), lookup
// codes, -1302 when the shapes differ.
int matrix_add(root_handle root, const char *left, const char *right, const char *target);

// trans: the b x a transpose of an a x b matrix. -100 (first), lookup codes.
int matrix_transpose(root_handle root, const char *source, const char *target);

// mxnum: every element times factor, in double. -100 (first), lookup codes.
int matrix_scale(root_handle root, const char *source, float factor, const char *target);

// lu: Crout's decomposition of a square matrix: the determinant as a float
// field of length 1 at determinant (parents as data frames), then L at
// lower, then U at upper. -100 when any of the three is taken (first);
// lookup codes; -1302 not square or empty; -1303 determinant 0.
int lu_command(root_handle root, const char *source, const char *lower, const char *upper,
               const char *determinant);

// svd: U (m x n), W (n x n), V (n x n) at u, w and v, in this order. -100
// when any of the three is taken (first); lookup codes; -1302 for an empty
// matrix; -1301.
int svd_command(root_handle root, const char *source, const char *u, const char *w, const char *v);

// pinv: the n x m pseudo-inverse of an m x n matrix. -100 (first); lookup
// codes; -1302 for an empty matrix; -1301.
int pinv_command(root_handle root, const char *source, const char *target);

// plan: a two-level factorial plan of int fields "field_0" .. at frame, +1
// and -1 per run; full: 2^factors runs, else the fractional plan on the
// fewest base factors b with b + b(b-1)/2 >= factors, the further columns
// products of base pairs (0,1), (0,2), .., (1,2), ... -3 when the runs would
// exceed 2^30 (decided first); the frame's creation codes (-100); -2 after
// the creation leaves the empty frame; insert_field's codes.
int plan_command(root_handle root, int32_t factors, bool full, const char *frame);

// principal: the eigenvalues and vectors of the covariance of data (or of
// the n x n frame cov) by the singular value decomposition, as the frame
// eigen ("value", "vec_1" .. "vec_n"; record i: eigenvalue i, then vector
// i), and the uncentred scores as the frame scores ("f_1" .. "f_n"). -100
// when either output exists (first, nothing made); open_data_frame's codes
// for data and cov; -210 data without fields; -209 a field neither int nor
// float; -203 cov without n fields or with one shorter than n; -1301; -2;
// insert_field's codes.
int principal_command(root_handle root, const char *data, const char *cov, const char *scores,
                      const char *eigen);

// t_func / t_inv: t_cdf(deg, x) or t_quantile(deg, p), deg truncated toward
// zero, as a float field of length 1 at target (parents as data frames). -3
// for deg of 2^31 or more or below 1 after truncation, and for a p without a
// quantile (t_quantile_defined); the insertion's codes (-100).
int t_func_command(root_handle root, float deg, float x, const char *target);
int t_inv_command(root_handle root, float deg, float p, const char *target);

// conf_bands: least squares of y on the frame x with an intercept; at the
// q records of x0 the frame bands of float fields "regression", "low_conf",
// "up_conf", "low_pred", "up_pred", then the k + 1 coefficients at
// coefficients (parents as data frames). -100 when either output exists
// (first); lookup codes; -209 and -203 for fields of the wrong type or
// length, -203 for n <= k + 1; -3 for a level whose quantile is not defined;
// -1301; -2; the first failing insertion's code.
int conf_bands_command(root_handle root, const char *y, const char *x, const char *x0, float level,
                       const char *coefficients, const char *bands);

}  // namespace ril
