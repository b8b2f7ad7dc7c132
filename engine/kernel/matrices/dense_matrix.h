// Dense float copies of matrix entries: a 1-D or 2-D matrix of either layout
// and value type read into one block of floats (ints converted), and a
// nested float matrix entry made from such a block.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

struct matrix_record;

// A 2-D float matrix read row after row: element (i, j) at i * columns + j.
struct dense_matrix {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<float> values;  // row-major

    float at(int32_t i, int32_t j) const
    {
        return values[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)];
    }
};

// The shape every reader here takes a record as: a 2-D matrix as it stands,
// a 1-D matrix of d0 values as a d0 x 1 column. 0; -1302 for more than two
// dimensions.
int matrix_shape(const matrix_record *m, int32_t *rows, int32_t *columns);

// Copies m, shaped as matrix_shape says, into values (resized to rows x
// columns) in row order or in column order ((r, c) at c * rows + r). 0;
// -1302; -2.
int read_matrix_values(const matrix_record *m, bool row_major, int32_t *rows, int32_t *columns,
                       std::vector<float> &values);

// read_matrix_values in row order into out. 0; -1302; -2.
int read_dense_matrix(const matrix_record *m, dense_matrix &out);

// Makes a nested float matrix entry at path from m; the missing parent frames
// are made with parent_usage. 0, -2, codes of the name space (-100 ...).
int create_dense_matrix_entry(root_handle root, const char *path, const dense_matrix &m,
                              int parent_usage);

}  // namespace ril
