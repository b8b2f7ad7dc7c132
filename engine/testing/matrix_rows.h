// Float matrices as rows of values, for tests that put a matrix entry in a
// name space or read one back.
#pragma once

#include <vector>

#include "kernel/matrices/matrix.h"
#include "ril.h"

namespace ril {

using matrix_rows = std::vector<std::vector<float>>;

// Makes a nested float matrix entry at path (missing parents made as data
// frames); answers create_dense_matrix_entry's code.
int put_matrix_rows(root_handle root, const char *path, const matrix_rows &values);
// The matrix record at path; a missing entry or one that is no matrix fails
// the test and answers null.
const matrix_record *matrix_record_at(root_handle root, const char *path);
// The rows of a matrix (ints read as floats); one that cannot be read fails
// the test and reads as no rows.
matrix_rows rows_of(const matrix_record *m);

}  // namespace ril
