// Matrix algebra on plain row-major float arrays (element (i, j) at
// i * columns + j): Crout's decomposition, the refined inverse, products and
// differences. The matrix words and the normal-model imputation run them.
#pragma once

#include <stdint.h>

namespace ril {

// Singularity is judged at the matrix's own scale: a pivot is none when its
// magnitude is at most 1e-6 times the largest magnitude of the matrix's
// elements, so that a matrix and the same matrix in other units are judged
// alike.
//
// Crout's decomposition without pivoting of the n x n matrix a: l lower
// triangular, u unit upper triangular (either may be null), *determinant the
// product of l's diagonal, 0 when a pivot before the last is none. Works in
// double with the inner sums and the determinant in float. 0 or -2.
int crout_decompose(const float *a, float *l, float *u, int n, float *determinant);

// inverse := a^-1 for the n x n matrix a: -1303 when a pivot of Crout's
// decomposition (the last too) is none, then Gaussian elimination with
// complete pivoting in double (a pivot that is none: -1304), then refinement X := X + X (I - A X) in double until
// the Frobenius norm of I - A X is at most 1e-6 (more than 100 passes:
// -1305); X is rounded to float once at the end. 0, -1303, -1304, -1305, -2.
// (The analysis methods' invert_matrix, float_matrix.h, neither pivots nor
// refines: a different result, hence a different name.)
int refined_inverse(const float *a, int n, float *inverse);

// c := a (rows x inner) x b (inner x columns), products summed in float,
// each element in k order.
void multiply_matrices(const float *a, const float *b, int rows, int inner, int columns, float *c);

// The same product with b and c given row by row (b_rows[k] holds row k of
// b, c_rows[i] receives row i of c): c_rows[i][j] := the sum over k < inner,
// in k order from 0, of a[i * inner + k] * b_rows[k][j], multiply and add
// rounded apart. The rows may be separate blocks, as a data frame's fields
// are. Runs in the widest vector registers the machine has
// (kernel/platform/simd_path.h), with the same result to the bit on every path.
void multiply_matrix_rows(const float *a, int rows, int inner, const float *const *b_rows, int columns,
                          float *const *c_rows);

// The same product on column-order arrays: a column-order block is the
// row-major transpose, so this is multiply_matrices of b^T and a^T (the same
// products in the same order, bit for bit).
void multiply_columns(const float *a, const float *b, int rows, int inner, int columns, float *c);

// c := a - b over count values, each difference taken in double.
void subtract_matrices(const float *a, const float *b, int64_t count, float *c);

}  // namespace ril
