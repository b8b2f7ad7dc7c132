// Matrix algebra of the analysis methods on name-space entries: the inverse,
// product and difference of matrix entries (their kernels on plain arrays are
// numeric/matrix_algebra.h, their dense copies kernel/matrices/dense_matrix.h).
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

#include "kernel/matrices/dense_matrix.h"
#include "kernel/platform/block_size.h"
#include "ril.h"
#include "numeric/matrix_algebra.h"

namespace ril {

// ---- Name-space operations -------------------------------------------------

// target := source^-1. 0, -100, lookup codes (-104, -118), -1302 (not square
// or not 2-D), -1303, -1304, -1305, -2.
int matrix_inverse(root_handle root, const char *source, const char *target);
// target := left x right. 0, -100, lookup codes, -1302 (left columns differ
// from right rows, or not 2-D), -2.
int matrix_multiply(root_handle root, const char *left, const char *right, const char *target);
// target := left - right. 0, -100, lookup codes, -1302 (shapes differ), -2.
int matrix_subtract(root_handle root, const char *left, const char *right, const char *target);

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

// The matrix entry at path in column order, read in place where it can be:
// *values points at a flat float matrix's own block (valid while the entry
// stands), or at a copy made in out.values for other entries; out.rows and
// out.columns are set either way. Codes as lookup_column_matrix.
int view_column_matrix(root_handle root, const char *path, column_matrix &out, const float **values);

// A block an entry can own (malloc'd, freed by the entry).
using float_block = std::unique_ptr<float[], free_deleter>;

// count zeroed floats; null when memory runs out.
float_block new_float_block(int64_t count);
// count floats not set, for an output written in full: a large one is one
// of the kept large blocks (kernel/platform/large_blocks.h), mapped already
// when a word runs again. Null when memory runs out.
float_block new_output_block(int64_t count);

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

}  // namespace ril
