/*
 * Converts between nested rows and a matrix entry by way of dense_matrix, whose values lie row
 * after row in one flat array.
 */
#include "testing/matrix_rows.h"

#include <gtest/gtest.h>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/dense_matrix.h"

namespace ril {

int put_matrix_rows(root_handle root, const char *path, const matrix_rows &values)
{
    dense_matrix m;
    m.rows = static_cast<int32_t>(values.size());
    // The first row sets the width, so all rows must be equally long; no rows gives a 0 by 0
    // matrix.
    m.columns = m.rows ? static_cast<int32_t>(values[0].size()) : 0;
    for (const auto &row : values)
        m.values.insert(m.values.end(), row.begin(), row.end());
    return create_dense_matrix_entry(root, path, m, USAGE_DATA);
}

const matrix_record *matrix_record_at(root_handle root, const char *path)
{
    int usage = USAGE_MATRIX;
    void *record = nullptr;
    EXPECT_EQ(0, get_struct_data(root, path, &usage, &record)) << path;
    return static_cast<const matrix_record *>(record);
}

matrix_rows rows_of(const matrix_record *m)
{
    dense_matrix d;
    EXPECT_EQ(0, read_dense_matrix(m, d));
    matrix_rows out(d.rows);
    // With 3 columns, row 1 takes the flat values 3 to 5.
    for (int32_t i = 0; i < d.rows; i++)
        out[i].assign(d.values.begin() + i * d.columns, d.values.begin() + (i + 1) * d.columns);
    return out;
}

}  // namespace ril
