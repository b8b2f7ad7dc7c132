// Dense float copies of matrix entries.
#include "kernel/matrices/dense_matrix.h"

#include <stdlib.h>

#include <new>

#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {

// Turns matrix records into dense float blocks and such blocks back into nested entries. Reading
// settles the shape, sizes the vector to it and has matrix_copy_floats fill it by two strides;
// writing fills new nested storage before the name space takes it over.
int matrix_shape(const matrix_record *m, int32_t *rows, int32_t *columns)
{
    if (m->ndims == 1) {
        *rows = m->dims[0];
        *columns = 1;
        return 0;
    }
    if (m->ndims != 2)
        return ERR_MATRIX_DIMENSIONS;
    *rows = m->dims[0];
    *columns = m->dims[1];
    return 0;
}

int read_matrix_values(const matrix_record *m, bool row_major, int32_t *rows, int32_t *columns,
                       std::vector<float> &values)
{
    int32_t r = 0, c = 0;
    int rc = matrix_shape(m, &r, &c);
    if (rc != 0)
        return rc;
    try {
        values.resize(static_cast<size_t>(r) * c);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    *rows = r;
    *columns = c;
    // In a 2 x 3 matrix, element (1, 0) lands at 1 * 3 + 0 * 1 = 3 in row order and at 1 * 1 + 0 *
    // 2 = 1 in column order.
    const size_t row_step = row_major ? static_cast<size_t>(c) : 1;
    const size_t column_step = row_major ? 1 : static_cast<size_t>(r);
    return matrix_copy_floats(m, values.data(), row_step, column_step);
}

int read_dense_matrix(const matrix_record *m, dense_matrix &out)
{
    return read_matrix_values(m, true, &out.rows, &out.columns, out.values);
}

int create_dense_matrix_entry(root_handle root, const char *path, const dense_matrix &m,
                              int parent_usage)
{
    // A taken path is refused before storage is allocated or parent frames are made.
    int rc = check_name_free(root, path);
    if (rc != 0)
        return rc;
    int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    if (!dims)
        return ERR_NO_MEMORY;
    dims[0] = m.rows;
    dims[1] = m.columns;
    void *values = nullptr;
    if ((rc = alloc_matrix_values(MATRIX_FLOAT, dims, 2, &values)) != 0) {
        free(dims);
        return rc;
    }
    float **rows = static_cast<float **>(values);
    for (int32_t i = 0; i < m.rows; i++)
        for (int32_t j = 0; j < m.columns; j++)
            rows[i][j] = m.values[static_cast<size_t>(i) * m.columns + j];
    rc = create_parent_frames(root, path, parent_usage);
    if (rc == 0)
        rc = create_matrix_entry(root, path, values, dims, 2, MATRIX_FLOAT);
    // Ownership passes only on success, so both blocks are still ours here; values go first
    // because free_matrix_values reads dims.
    if (rc != 0) {
        free_matrix_values(values, dims, 2);
        free(dims);
    }
    return rc;
}

}  // namespace ril
