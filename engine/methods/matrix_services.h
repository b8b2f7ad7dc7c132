// Matrix algebra of the analysis methods that other subsystems call: the
// inverse, product and difference of matrix entries, and the kernels behind
// them on plain row-major arrays (element (i, j) at i * columns + j), which
// the normal-model imputation runs in-process.
//
// The entry operations read 2-D matrices of either storage layout, int
// values converted to float, and make nested float matrices whose missing
// parent frames get usage 99. Each answers -100 first when the target
// exists; nothing is created when an operation fails.
#pragma once

#include <stdint.h>

#include <vector>

#include "kernel/ril.h"

namespace ril {

struct matrix_record;

// ---- Name-space operations -------------------------------------------------

// target := source^-1. 0, -100, lookup codes (-104, -118), -1302 (not square
// or not 2-D), -1303, -1304, -1305, -2.
int matrix_inverse(root_handle root, const char *source, const char *target);
// target := left x right. 0, -100, lookup codes, -1302 (left columns differ
// from right rows, or not 2-D), -2.
int matrix_multiply(root_handle root, const char *left, const char *right, const char *target);
// target := left - right. 0, -100, lookup codes, -1302 (shapes differ), -2.
int matrix_subtract(root_handle root, const char *left, const char *right, const char *target);

// ---- Dense matrices --------------------------------------------------------

struct dense_matrix {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<float> values;  // row-major
};

// Copies a matrix record of either layout into out (ints converted to
// float). 0; -1302 when it is not two-dimensional; -2.
int read_dense_matrix(const matrix_record *m, dense_matrix &out);

// Makes a nested float matrix entry at path from m; the missing parent frames
// are made with parent_usage. 0, -2, codes of the name space (-100 ...).
int create_dense_matrix_entry(root_handle root, const char *path, const dense_matrix &m,
                              int parent_usage);

// ---- Kernels on row-major arrays -------------------------------------------

// Crout's decomposition without pivoting of the n x n matrix a: l lower
// triangular, u unit upper triangular (either may be null), *determinant the
// product of l's diagonal, 0 when a pivot before the last falls below 1e-6.
// Works in double with the inner sums and the determinant in float. 0 or -2.
int crout_decompose(const float *a, float *l, float *u, int n, float *determinant);

// inverse := a^-1 for the n x n matrix a: Crout's determinant (|det| < 1e-6:
// -1303), Gaussian elimination with complete pivoting in double (a pivot
// below 1e-6: -1304), then refinement X := X + X (I - A X) in double until
// the Frobenius norm of I - A X is at most 1e-6 (more than 100 passes:
// -1305); X is rounded to float once at the end. 0, -1303, -1304, -1305, -2.
// (The analysis methods' invert_matrix, float_matrix.h, neither pivots nor
// refines: a different result, hence a different name.)
int refined_inverse(const float *a, int n, float *inverse);

// c := a (rows x inner) x b (inner x columns), products summed in float.
void multiply_matrices(const float *a, const float *b, int rows, int inner, int columns, float *c);

// c := a - b over count values, each difference taken in double.
void subtract_matrices(const float *a, const float *b, int64_t count, float *c);

}  // namespace ril
