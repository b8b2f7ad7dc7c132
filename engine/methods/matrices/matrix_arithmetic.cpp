// m+m, trans and mxnum: element-wise work on column-order matrices, in
// double where values are combined, stored as float.
#include "kernel/namespace/namespace.h"
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"

namespace ril {

// Builds a new matrix entry from one or two existing ones by addition, transposition or scaling.
// Each function follows the same order: test the target name, look up the operands, allocate the
// result block, fill it, and create the entry last. Any failure on the way returns its code at
// once, so no target entry is requested until all its values are computed.
int matrix_add(root_handle root, const char *left, const char *right, const char *target)
{
    int rc = check_name_free(root, target);
    if (rc != 0)
        return rc;
    column_matrix a, b;
    if ((rc = lookup_column_matrix(root, left, a)) != 0 || (rc = lookup_column_matrix(root, right, b)) != 0)
        return rc;
    if (a.rows != b.rows || a.columns != b.columns)
        return ERR_MATRIX_DIMENSIONS;
    float_block sum = new_float_block(static_cast<int64_t>(a.values.size()));
    if (!sum)
        return ERR_NO_MEMORY;
    // Equal shapes in the same column order put matching cells at the same k, so one flat loop is
    // enough.
    for (size_t k = 0; k < a.values.size(); k++)
        sum[k] = static_cast<float>(static_cast<double>(a.values[k]) + static_cast<double>(b.values[k]));
    return create_column_matrix_entry(root, target, sum, a.rows, a.columns);
}

// Writes into a separate block because cells change position: in a matrix of 2 rows and 3 columns,
// A(0, 1) moves from index 1 * 2 + 0 = 2 to index 0 * 3 + 1 = 1.
int matrix_transpose(root_handle root, const char *source, const char *target)
{
    int rc = check_name_free(root, target);
    if (rc != 0)
        return rc;
    column_matrix a;
    if ((rc = lookup_column_matrix(root, source, a)) != 0)
        return rc;
    float_block t = new_float_block(static_cast<int64_t>(a.values.size()));
    if (!t)
        return ERR_NO_MEMORY;
    // A(r, c) at c * rows + r goes to T(c, r) at r * columns + c.
    for (int32_t c = 0; c < a.columns; c++)
        for (int32_t r = 0; r < a.rows; r++)
            t[static_cast<size_t>(r) * a.columns + c] = a.values[static_cast<size_t>(c) * a.rows + r];
    // Rows and columns are passed swapped, matching the order in which t was filled.
    return create_column_matrix_entry(root, target, t, a.columns, a.rows);
}

int matrix_scale(root_handle root, const char *source, float factor, const char *target)
{
    int rc = check_name_free(root, target);
    if (rc != 0)
        return rc;
    column_matrix a;
    if ((rc = lookup_column_matrix(root, source, a)) != 0)
        return rc;
    float_block scaled = new_float_block(static_cast<int64_t>(a.values.size()));
    if (!scaled)
        return ERR_NO_MEMORY;
    for (size_t k = 0; k < a.values.size(); k++)
        scaled[k] = static_cast<float>(static_cast<double>(a.values[k]) * static_cast<double>(factor));
    return create_column_matrix_entry(root, target, scaled, a.rows, a.columns);
}

}  // namespace ril
