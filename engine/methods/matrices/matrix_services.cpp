// Matrix entries as the matrix algebra reads and makes them: the column-order
// reader, the creators of flat results, and the inverse, product and
// difference of entries.
#include <stdlib.h>

#include <new>

#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/large_blocks.h"
#include "methods/matrices/matrix_services.h"

namespace ril {
namespace {

// The record of the matrix entry at path. 0, -104, -118.
int lookup_record(root_handle root, const char *path, const matrix_record **m)
{
    // The usage wanted is handed over by address, and an entry of another kind answers -118. The
    // record pointer is written on failure too, so callers test the code before they use it.
    int usage = USAGE_MATRIX;
    void *record = nullptr;
    int rc = get_struct_data(root, path, &usage, &record);
    *m = static_cast<const matrix_record *>(record);
    return rc;
}

// Fills out with a dense copy of the entry, so the operations below work on their own values and
// not on the entry's block. The reader runs only when the lookup has succeeded.
int lookup_matrix(root_handle root, const char *path, dense_matrix &out)
{
    const matrix_record *m = nullptr;
    int rc = lookup_record(root, path, &m);
    return rc != 0 ? rc : read_dense_matrix(m, out);
}

// The two operands of a binary operation, left first.
int lookup_operands(root_handle root, const char *left, const char *right, dense_matrix &a,
                    dense_matrix &b)
{
    // When both operands are bad, the code of the left one is answered and the right one is not
    // looked up.
    int rc = lookup_matrix(root, left, a);
    if (rc != 0)
        return rc;
    return lookup_matrix(root, right, b);
}

// A zeroed result of the given shape.
dense_matrix result_matrix(int32_t rows, int32_t columns)
{
    // resize sets the new elements to zero and throws std::bad_alloc when memory runs out, which
    // into_free_target turns into -2.
    dense_matrix m;
    m.rows = rows;
    m.columns = columns;
    m.values.resize(static_cast<size_t>(rows) * columns);
    return m;
}

int store_result(root_handle root, const char *target, const dense_matrix &m)
{
    return create_dense_matrix_entry(root, target, m, USAGE_VDATA);
}

// Runs inside into_free_target, which has already found the target free. The entry is made last,
// so a code from refined_inverse leaves no target behind.
int inverse_of(root_handle root, const char *source, const char *target)
{
    dense_matrix a;
    int rc = lookup_matrix(root, source, a);
    if (rc != 0)
        return rc;
    if (a.rows != a.columns || a.rows == 0)
        return ERR_MATRIX_DIMENSIONS;
    dense_matrix x = result_matrix(a.rows, a.rows);
    if ((rc = refined_inverse(a.values.data(), a.rows, x.values.data())) != 0)
        return rc;
    return store_result(root, target, x);
}

int product_of(root_handle root, const char *left, const char *right, const char *target)
{
    dense_matrix a, b;
    int rc = lookup_operands(root, left, right, a, b);
    if (rc != 0)
        return rc;
    // Only the inner dimensions must agree: 2 x 3 times 3 x 4 gives 2 x 4, while 2 x 3 times 2 x 3
    // is refused because 3 is not 2.
    if (a.columns != b.rows)
        return ERR_MATRIX_DIMENSIONS;
    dense_matrix c = result_matrix(a.rows, b.columns);
    multiply_matrices(a.values.data(), b.values.data(), a.rows, a.columns, b.columns, c.values.data());
    return store_result(root, target, c);
}

int difference_of(root_handle root, const char *left, const char *right, const char *target)
{
    dense_matrix a, b;
    int rc = lookup_operands(root, left, right, a, b);
    if (rc != 0)
        return rc;
    // Both dimensions are compared, since the subtraction sees only an element count: 2 x 3 and 3
    // x 2 both hold 6 values and would pass a test on size alone.
    if (a.rows != b.rows || a.columns != b.columns)
        return ERR_MATRIX_DIMENSIONS;
    dense_matrix c = result_matrix(a.rows, a.columns);
    subtract_matrices(a.values.data(), b.values.data(), static_cast<int64_t>(a.values.size()),
                      c.values.data());
    return store_result(root, target, c);
}

// Runs an operation whose target must be free; running out of memory
// answers -2.
template <class Operation>
int into_free_target(root_handle root, const char *target, Operation operation)
{
    // The check precedes the operation, so a taken target is answered before any operand is read.
    // Any nonzero code from it is reported as -100.
    if (check_name_free(root, target) != 0)
        return ERR_ENTRY_EXISTS;
    // The dense operands and results live in vectors that throw; unwinding frees them before the
    // code is returned. Other exceptions pass through.
    try {
        return operation();
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace

int read_column_matrix(const matrix_record *m, column_matrix &out)
{
    // The false selects column order, the layout column_matrix promises.
    return read_matrix_values(m, false, &out.rows, &out.columns, out.values);
}

int lookup_column_matrix(root_handle root, const char *path, column_matrix &out)
{
    const matrix_record *m = nullptr;
    int rc = lookup_record(root, path, &m);
    return rc != 0 ? rc : read_column_matrix(m, out);
}

int view_column_matrix(root_handle root, const char *path, column_matrix &out, const float **values)
{
    const matrix_record *m = nullptr;
    int rc = lookup_record(root, path, &m);
    if (rc != 0)
        return rc;
    // Only a flat two-dimensional float matrix can be used as it stands. Ints need converting and
    // other layouts or dimension counts need reshaping, so they take the copy below. In this
    // branch out.values stays empty, so callers must read through *values.
    if (m->layout == MATRIX_FLAT && m->value_type == MATRIX_FLOAT && m->ndims == 2) {
        out.rows = m->dims[0];
        out.columns = m->dims[1];
        *values = static_cast<const float *>(m->values);
        return 0;
    }
    rc = read_column_matrix(m, out);
    *values = out.values.data();
    // *values is set even when the read failed; it means something only with code 0.
    return rc;
}

float_block new_output_block(int64_t count)
{
    // A negative count would turn into a huge size in the cast to size_t, so it is refused first.
    if (count < 0)
        return nullptr;
    // A count of 0 still asks for one float, so a null result means failure and not an empty
    // block.
    return float_block(static_cast<float *>(alloc_sized_block(static_cast<size_t>(count > 0 ? count : 1) * sizeof(float))));
}

float_block new_float_block(int64_t count)
{
    if (count < 0)
        return nullptr;
    // calloc zeroes the block and takes count and element size separately, so their product is
    // checked for overflow. A count of 0 becomes 1 here too.
    return float_block(static_cast<float *>(calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(float))));
}

// values comes by reference so that ownership moves only at the end: release() before a failed
// creation would leak the block, and leaving it out after a successful one would free memory the
// entry holds.
int create_column_matrix_entry(root_handle root, const char *path, float_block &values,
                               int32_t rows, int32_t columns)
{
    int rc = check_name_free(root, path);
    if (rc != 0)
        return rc;
    if ((rc = create_parent_frames(root, path, USAGE_VDATA)) != 0)
        return rc;
    if ((rc = create_flat_matrix_entry(root, path, values.get(), rows, columns)) != 0)
        return rc;
    values.release();  // the entry owns it now
    return 0;
}

int insert_single_float(root_handle root, const char *path, float value)
{
    // The address of the parameter is enough, because the value is copied before the call returns.
    return insert_float_values(root, path, &value, 1);
}

int insert_float_values(root_handle root, const char *path, const float *values, int count)
{
    int rc = check_name_free(root, path);
    if (rc != 0)
        return rc;
    if ((rc = create_parent_frames(root, path, USAGE_DATA)) != 0)
        return rc;
    float *block = static_cast<float *>(
        scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(float)));
    if (!block)
        return ERR_NO_MEMORY;
    for (int i = 0; i < count; i++)
        block[i] = values[i];
    // The frame argument is null because path is already the full name of the field.
    return insert_field(root, nullptr, path, TYPE_FLOAT, USAGE_FIELD, count, block);
}

int matrix_inverse(root_handle root, const char *source, const char *target)
{
    // Capturing by reference is sound because into_free_target runs the lambda before it returns
    // and does not keep it.
    return into_free_target(root, target, [&] { return inverse_of(root, source, target); });
}

int matrix_multiply(root_handle root, const char *left, const char *right, const char *target)
{
    return into_free_target(root, target, [&] { return product_of(root, left, right, target); });
}

int matrix_subtract(root_handle root, const char *left, const char *right, const char *target)
{
    return into_free_target(root, target,
                            [&] { return difference_of(root, left, right, target); });
}

}  // namespace ril
