// Matrix entries (usage USAGE_MATRIX): n-dimensional arrays of int32 or
// float values, the "matrix" and "print" operations and the matrix text
// file "ril_matrix".
//
// Two storage layouts, told apart by the record's private layout tag:
//  - nested (what everything but the matrix algebra makes): for one
//    dimension a contiguous array of d0 values; for more an array of d0
//    pointers to the storage of the sub-matrices d1 .. dn-1, the innermost
//    level a contiguous array of dn-1 values. Value (i, j) of a 2-D matrix
//    is ((float **)values)[i][j].
//  - row block: nested as read (value (i, j) is ((float **)values)[i][j]),
//    two dimensions, float values, but every row's values lie in one
//    block, row after row (alloc_float_row_block): the spectra and other
//    large matrices that words make, so a call costs one allocation, not
//    one per row.
//  - flat (the matrix algebra's): two dimensions, float values, one block of
//    d0 x d1 values in column order, element (r, c) at c * d0 + r.
// Code that needs one layout converts with matrix_to_nested/matrix_to_flat
// (or refuses with -209); readers of either use matrix_element. Readers of
// row pointers test `layout != MATRIX_FLAT`.
//
// Every block (record, dims, each level of values) comes from the C heap and
// is owned by the record; free_matrix_record, the delete function of every
// matrix entry, releases it according to the layout.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "ril.h"

namespace ril {

constexpr int32_t MATRIX_INT = 1;    // value type: int32
constexpr int32_t MATRIX_FLOAT = 2;  // value type: 32-bit float

constexpr int32_t MATRIX_NESTED = 0;
constexpr int32_t MATRIX_FLAT = 1;
constexpr int32_t MATRIX_ROW_BLOCK = 2;

// Most dimensions a matrix file may declare.
constexpr int MATRIX_MAX_DIMS = 32;

struct matrix_record {
    int32_t value_type;  // MATRIX_INT or MATRIX_FLOAT
    int32_t ndims;       // n >= 1
    int32_t *dims;       // owned: d0 .. dn-1
    void *values;        // owned: nested or flat storage
    int32_t layout;      // private: MATRIX_NESTED, MATRIX_FLAT or MATRIX_ROW_BLOCK, set by the creators
};

// Makes a nested matrix entry at `path` that takes over `values` and `dims`
// (no copy). Missing parent frames are made as data frames. 0; -120 value
// type not 1 or 2; -100 path taken; -2; codes of the name space. On
// failure the caller keeps (and frees) values and dims.
int create_matrix_entry(root_handle root, const char *path, void *values, int32_t *dims,
                        int ndims, int value_type);

// Makes a flat 2-D float matrix entry of rows x columns that takes over
// `values` (column order); the dimension array is made here. Codes and
// ownership as create_matrix_entry.
int create_flat_matrix_entry(root_handle root, const char *path, float *values, int32_t rows,
                             int32_t columns);

// Row pointers to row_count rows of `columns` floats whose values lie in one
// block, row after row (a large one advised for huge pages); zeroed or not
// set. Null when memory runs out (nothing left allocated).
float **alloc_float_row_block(int32_t row_count, int32_t columns, bool zeroed);
// Frees rows made by alloc_float_row_block (null allowed).
void free_float_row_block(float **rows, int32_t row_count);

// Makes frame.member a 2-D float matrix of row_count x columns (layout row
// block) from rows made by alloc_float_row_block, which it takes over.
// Codes as create_matrix_entry.
int create_float_matrix_member(root_handle root, const char *frame, const char *member,
                               float **rows, int32_t columns, int32_t row_count);
// The same at a path (parents made as data frames).
int create_float_row_block_entry(root_handle root, const char *path, float **rows, int32_t columns,
                                 int32_t row_count);

// Inserts a finished record at `path` (parents made as data frames). 0 or
// the name-space code; on failure the caller keeps the record.
int insert_matrix_record(root_handle root, const char *path, matrix_record *record);

// The delete function of matrix entries: frees the values by layout, the
// dimension array and the record. 0.
int free_matrix_record(void *record);

// Zeroed nested storage for value type 1 or 2 and the given dimensions.
// 0; -120 bad value type; -2 (nothing left allocated).
int alloc_matrix_values(int value_type, const int32_t *dims, int ndims, void **values);

// Frees nested storage of the given dimensions (null allowed).
void free_matrix_values(void *values, const int32_t *dims, int ndims);

// Number of values (product of the dimensions).
int64_t matrix_value_count(const matrix_record *m);

// The 4-byte element at `index` (ndims indexes, each within its dimension),
// of type int32_t or float by the value type; either layout.
void *matrix_element(const matrix_record *m, const int32_t *index);

// A new caller-owned flat copy of a 2-D float matrix of either layout.
// 0; -209 when the matrix is not 2-D float; -2.
int matrix_to_flat(const matrix_record *m, matrix_record **out);

// A new caller-owned nested copy of a matrix of either layout. 0; -2.
int matrix_to_nested(const matrix_record *m, matrix_record **out);

// Copies the values of a 1-D or 2-D matrix of either layout and value type
// into out as floats (ints converted): element (r, c) goes to
// out[r * row_step + c * column_step]; a 1-D matrix is one column (c = 0).
// For readers that want a dense block in their own order. 0; -209 for
// other dimension counts.
int matrix_copy_floats(const matrix_record *m, float *out, size_t row_step, size_t column_step);

// print: a field (usage 101, int or float) or a matrix written into the
// reply as text lines. 0; lookup code; -120; -209; -2.
int print_matrix(root_handle root, const char *path, ret_buffer **reply);

// savem: writes the matrix entry `name` to `file`. 0; lookup code; -306.
int save_matrix_file(root_handle root, const char *file, const char *name);

// loadm: reads a matrix file into a new nested matrix entry `name`. 0; -1
// unreadable or malformed file; -2; codes of create_matrix_entry. A failure
// leaves no entry.
int load_matrix_file(root_handle root, const char *file, const char *name);

// matrix: reads its name and bracketed list through the token cursor (on the
// command word) and makes a float matrix. 0; -3 bad list; codes of
// create_matrix_entry.
int read_matrix_line(root_handle root);

}  // namespace ril
