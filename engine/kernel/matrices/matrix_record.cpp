// Matrix records: nested storage, the delete function, element access over
// both layouts, and conversion between the layouts.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// malloc that never answers null for a size of 0, so null always means failure.
void *alloc_block(size_t bytes)
{
    return malloc(bytes > 0 ? bytes : 1);
}

// A count of 0 still gets one element, so a zero dimension yields a real block and null keeps
// meaning failure. The zero fill matters to alloc_level, whose cleanup relies on unfilled pointers
// being null.
void *alloc_zeroed(size_t count, size_t size)
{
    return calloc(count > 0 ? count : 1, size);
}

// Builds one dimension per call: the last one is a zeroed row of 4-byte values, each earlier one
// an array of pointers to the blocks of the next. Dimensions must already be checked as
// non-negative, since they are cast to size_t here.
int alloc_level(const int32_t *dims, int ndims, void **out)
{
    const size_t count = static_cast<size_t>(dims[0]);
    if (ndims == 1) {
        *out = alloc_zeroed(count, 4);
        return *out ? 0 : ERR_NO_MEMORY;
    }
    void **pointers = static_cast<void **>(alloc_zeroed(count, sizeof(void *)));
    if (!pointers)
        return ERR_NO_MEMORY;
    for (size_t i = 0; i < count; i++) {
        if (alloc_level(dims + 1, ndims - 1, &pointers[i]) != 0) {
            // Slots from i on are still null, so the free walks the whole array and releases just
            // the subtrees that were built.
            free_matrix_values(pointers, dims, ndims);
            return ERR_NO_MEMORY;
        }
    }
    *out = pointers;
    return 0;
}

// Bytes the nested layout takes: every level's pointer arrays and the value
// rows, each block counted at least at the allocator's smallest chunk. A
// zero dimension holds no values but still makes every block above it, so
// "80 6 444442 0 2" asks for 213 million blocks.
double nested_bytes(const int32_t *dims, int ndims)
{
    constexpr double smallest_block = 16;
    // Counted in double, so huge dimensions cannot wrap round. With 8-byte pointers, 2 x 3 gives 1
    // * (16 + 2 * 8) = 32 for the pointer array, then 2 * (16 + 3 * 4) = 56 for the rows, 88 in
    // all.
    double blocks = 1, bytes = 0;
    for (int k = 0; k < ndims; k++) {
        const double item = k + 1 < ndims ? sizeof(void *) : 4;
        bytes += blocks * (smallest_block + static_cast<double>(dims[k]) * item);
        blocks *= static_cast<double>(dims[k]);
    }
    return bytes;
}

// The dimensions are copied, so the new record can be freed apart from its source. Layout and
// values are left zero for the caller to set.
int new_record(int32_t value_type, const int32_t *dims, int ndims, matrix_record **out)
{
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    if (!m)
        return ERR_NO_MEMORY;
    m->dims = static_cast<int32_t *>(alloc_block(sizeof(int32_t) * ndims));
    if (!m->dims) {
        free(m);
        return ERR_NO_MEMORY;
    }
    memcpy(m->dims, dims, sizeof(int32_t) * ndims);
    m->value_type = value_type;
    m->ndims = ndims;
    *out = m;
    return 0;
}

}  // namespace

// Steps the index like an odometer, last position fastest: with dims {2, 3}, {0, 2} becomes {1,
// 0}, and {1, 2} wraps to {0, 0} and returns false. A count of 0 returns false at once. Zero
// dimensions are not detected, so callers rule them out before using the first index.
bool next_matrix_index(int32_t *index, const int32_t *dims, int count)
{
    for (int k = count - 1; k >= 0; k--) {
        if (++index[k] < dims[k])
            return true;
        index[k] = 0;
    }
    return false;
}

int alloc_matrix_values(int value_type, const int32_t *dims, int ndims, void **values)
{
    *values = nullptr;
    if (value_type != MATRIX_INT && value_type != MATRIX_FLOAT)
        return ERR_UNKNOWN_TYPE;
    if (ndims < 1 || !dims)
        return ERR_BAD_PARAMETERS;
    for (int k = 0; k < ndims; k++)
        if (dims[k] < 0)
            return ERR_BAD_PARAMETERS;
    // The whole size is judged before the first allocation, so an oversized request leaves nothing
    // to undo.
    if (!request_fits(nested_bytes(dims, ndims), 1))
        return ERR_NO_MEMORY;
    return alloc_level(dims, ndims, values);
}

// Children go before the array that points to them. The dims must be those the values were
// allocated with, as they alone tell how many pointers each level holds.
void free_matrix_values(void *values, const int32_t *dims, int ndims)
{
    if (!values)
        return;
    if (ndims > 1 && dims) {
        void **pointers = static_cast<void **>(values);
        for (int32_t i = 0; i < dims[0]; i++)
            free_matrix_values(pointers[i], dims + 1, ndims - 1);
    }
    free(values);
}

// One pointer array over a single contiguous block of values: with 3 columns, rows[2] points at
// values + 6.
float **alloc_float_row_block(int32_t row_count, int32_t columns, bool zeroed)
{
    const size_t count = row_count > 0 ? static_cast<size_t>(row_count) : 0;
    const size_t width = columns > 0 ? static_cast<size_t>(columns) : 0;
    // Dividing instead of multiplying keeps the check itself from overflowing.
    if (width > 0 && count > SIZE_MAX / sizeof(float) / width)
        return nullptr;
    float **rows = static_cast<float **>(malloc((count > 0 ? count : 1) * sizeof(float *)));
    if (!rows)
        return nullptr;
    if (count == 0)
        return rows;
    const size_t bytes = count * width * sizeof(float);
    float *values = static_cast<float *>(alloc_sized_block(bytes));
    if (!values) {
        free(rows);
        return nullptr;
    }
    if (zeroed)
        memset(values, 0, bytes);
    for (size_t i = 0; i < count; i++)
        rows[i] = values + i * width;
    return rows;
}

void free_float_row_block(float **rows, int32_t row_count)
{
    if (!rows)
        return;
    // rows[0] is the start of the shared values block. With no rows it was never set, so it must
    // not be read.
    if (row_count > 0)
        large_block_free(rows[0]);
    free(rows);
}

// The layout selects the matching release, and dims is freed after the values because two of the
// branches still read it.
int free_matrix_record(void *record)
{
    matrix_record *m = static_cast<matrix_record *>(record);
    if (!m)
        return 0;
    if (m->layout == MATRIX_FLAT)
        large_block_free(m->values);  // a large output block is kept for the word run again
    else if (m->layout == MATRIX_ROW_BLOCK)
        free_float_row_block(static_cast<float **>(m->values), m->dims[0]);
    else
        free_matrix_values(m->values, m->dims, m->ndims);
    free(m->dims);
    free(m);
    return 0;
}

int64_t matrix_value_count(const matrix_record *m)
{
    int64_t count = 1;
    for (int k = 0; k < m->ndims; k++)
        count *= m->dims[k];
    return count;
}

// Flat values lie column by column: with 2 rows, index {1, 2} is at 2 * 2 + 1 = 5. The other
// layouts share the pointer walk. The index is not range-checked.
void *matrix_element(const matrix_record *m, const int32_t *index)
{
    if (m->layout == MATRIX_FLAT)
        return static_cast<float *>(m->values) + static_cast<size_t>(index[1]) * m->dims[0] + index[0];
    void *level = m->values;
    for (int k = 0; k + 1 < m->ndims; k++)
        level = static_cast<void **>(level)[index[k]];
    // Ints and floats are both 4 bytes wide, so one pointer type finds the address of either.
    return static_cast<int32_t *>(level) + index[m->ndims - 1];
}

int matrix_to_flat(const matrix_record *m, matrix_record **out)
{
    *out = nullptr;
    if (m->ndims != 2 || m->value_type != MATRIX_FLOAT)
        return ERR_DATA_TYPES;
    matrix_record *flat;
    int rc = new_record(MATRIX_FLOAT, m->dims, 2, &flat);
    if (rc != 0)
        return rc;
    flat->layout = MATRIX_FLAT;
    const int32_t rows = m->dims[0], columns = m->dims[1];
    float *values = static_cast<float *>(alloc_zeroed(static_cast<size_t>(rows) * columns, sizeof(float)));
    if (!values) {
        free_matrix_record(flat);
        return ERR_NO_MEMORY;
    }
    flat->values = values;
    for (int32_t r = 0; r < rows; r++)
        for (int32_t c = 0; c < columns; c++) {
            const int32_t index[2] = {r, c};
            values[static_cast<size_t>(c) * rows + r] = *static_cast<const float *>(matrix_element(m, index));
        }
    *out = flat;
    return 0;
}

int matrix_to_nested(const matrix_record *m, matrix_record **out)
{
    *out = nullptr;
    matrix_record *nested;
    int rc = new_record(m->value_type, m->dims, m->ndims, &nested);
    if (rc != 0)
        return rc;
    nested->layout = MATRIX_NESTED;
    if ((rc = alloc_matrix_values(m->value_type, m->dims, m->ndims, &nested->values)) != 0) {
        free_matrix_record(nested);
        return rc;
    }
    // The loop copies before it tests, so a matrix with a zero dimension must skip it.
    if (matrix_value_count(m) > 0) {
        std::vector<int32_t> index(m->ndims, 0);
        do
            memcpy(matrix_element(nested, index.data()), matrix_element(m, index.data()), 4);
        while (next_matrix_index(index.data(), m->dims, m->ndims));
    }
    *out = nested;
    return 0;
}

}  // namespace ril
