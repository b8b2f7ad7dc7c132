// The work of the matrix and statistics words on name-space paths: the
// conversions between data frames and matrices, the element-wise algebra,
// and the LU, singular value and pseudo-inverse words. Operands are matrix
// entries of either layout (read by lookup_column_matrix: ints converted, a
// 1-D matrix as a column, more dimensions -1302; -104 missing, -118 no
// matrix); results are flat column-order float matrices whose missing parent
// frames get usage 99. A failing word creates nothing, except that lu keeps
// its determinant when making L or U fails.
#pragma once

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

}  // namespace ril
