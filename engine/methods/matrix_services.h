// Matrix algebra of the analysis methods that other subsystems call: the
// inverse, product and difference of matrix entries, and the kernels behind
// them on plain row-major arrays (element (i, j) at i * columns + j), which
// the normal-model imputation runs in-process.
//
// The entry operations read matrices of either storage layout the one way
// matrix_shape says, int values converted to float, and make nested float
// matrices whose missing parent frames get usage 99. Each answers -100 first
// when the target exists; nothing is created when an operation fails.
//
// The matrix and statistics words read their operands in column order and
// make flat column-order entries (element (r, c) at c * rows + r); their
// readers, creators and the column-order product are here too.
#pragma once

#include <stdint.h>

#include <memory>
#include <vector>

#include "kernel/platform/block_size.h"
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

// The shape every reader here takes a record as: a 2-D matrix as it stands,
// a 1-D matrix of d0 values as a d0 x 1 column. 0; -1302 for more than two
// dimensions.
int matrix_shape(const matrix_record *m, int32_t *rows, int32_t *columns);

// Copies a matrix record of either layout into out (ints converted to
// float), shaped as matrix_shape says. 0; -1302; -2.
int read_dense_matrix(const matrix_record *m, dense_matrix &out);

// ---- Column-order matrices -------------------------------------------------

struct column_matrix {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<float> values;  // column order: (r, c) at c * rows + r
};

// read_dense_matrix in column order. 0; -1302; -2.
int read_column_matrix(const matrix_record *m, column_matrix &out);

// The matrix entry at path (a structure of usage 150) in column order. 0;
// -104; -118 for another kind of entry; -1302; -2.
int lookup_column_matrix(root_handle root, const char *path, column_matrix &out);

// A block an entry can own (malloc'd, freed by the entry).
using float_block = std::unique_ptr<float[], free_deleter>;

// count zeroed floats; null when memory runs out.
float_block new_float_block(int64_t count);

// Makes a flat column-order float matrix of rows x columns at path that
// takes over values; the missing parent frames are made with usage 99.
// 0; -100 when the path is taken (nothing made); -2; name-space codes. On
// failure values stay with the caller.
int create_column_matrix_entry(root_handle root, const char *path, float_block &values,
                               int32_t rows, int32_t columns);

// Inserts one number as a float field of length 1 at path; the missing
// parent frames are made as data frames. 0; -100; -2; name-space codes.
int insert_single_float(root_handle root, const char *path, float value);
// The same for a copy of count values.
int insert_float_values(root_handle root, const char *path, const float *values, int count);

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

// c := a (rows x inner) x b (inner x columns), products summed in float,
// each element in k order.
void multiply_matrices(const float *a, const float *b, int rows, int inner, int columns, float *c);

// The same product on column-order arrays: a column-order block is the
// row-major transpose, so this is multiply_matrices of b^T and a^T (the same
// products in the same order, bit for bit).
void multiply_columns(const float *a, const float *b, int rows, int inner, int columns, float *c);

// c := a - b over count values, each difference taken in double.
void subtract_matrices(const float *a, const float *b, int64_t count, float *c);

}  // namespace ril
