/*
 * Copies a matrix entry into one dense float block, turns short arrays of floats or ints into
 * namespace fields, and parses a leading integer. The four field functions are thin fronts for
 * enter_field, which allocates a typed vector, copies the values in and inserts it as an entry or
 * as a frame member. The values are copied, so the caller keeps its own array.
 */
#include "image/file_images/feature_fields.h"

#include <string.h>

#include "image/file_images/spectrum_frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

int read_dense_matrix(root_handle root, const char *path, dense_matrix &m)
{
    int rc = matrix_2d_size(root, path, &m.columns, &m.rows);
    if (rc != 0)
        return rc;
    name_entry *entry = nullptr;
    if ((rc = find_entry(root, path, &entry)) != 0)
        return rc;
    // The cast relies on matrix_2d_size having accepted the path above.
    const matrix_record *record = static_cast<const matrix_record *>(entry->data);
    m.values.assign(static_cast<size_t>(m.rows) * static_cast<size_t>(m.columns), 0.0f);
    if (!m.values.empty())
        matrix_copy_floats(record, m.values.data(), static_cast<size_t>(m.columns), 1);
    return 0;
}

namespace {

// frame null: an entry at path; else the member path of the data frame.
int enter_field(root_handle root, const char *frame, const char *path, int type, const void *values, int32_t count)
{
    void *data = nullptr;
    int rc = alloc_typed_vector(type, count, &data);
    if (rc != 0)
        return rc;
    if (count > 0)
        memcpy(data, values, static_cast<size_t>(count) * 4);
    rc = frame ? insert_field(root, frame, path, type, USAGE_FIELD, count, data)
               : insert_entry(root, path, type, USAGE_FIELD, count, data);
    // The vector passes to the namespace only when the insertion succeeds; a refused one is still
    // owned here.
    if (rc != 0)
        free_typed_vector(type, count, data);
    return rc;
}

}  // namespace

int enter_float_field(root_handle root, const char *path, const float *values, int32_t count)
{
    return enter_field(root, nullptr, path, TYPE_FLOAT, values, count);
}

int enter_int_field(root_handle root, const char *path, const int32_t *values, int32_t count)
{
    return enter_field(root, nullptr, path, TYPE_INT, values, count);
}

int insert_float_member(root_handle root, const char *frame, const char *name, const float *values, int32_t count)
{
    return enter_field(root, frame, name, TYPE_FLOAT, values, count);
}

int insert_int_member(root_handle root, const char *frame, const char *name, const int32_t *values, int32_t count)
{
    return enter_field(root, frame, name, TYPE_INT, values, count);
}

int64_t leading_integer(const char *text)
{
    const char *p = text ? text : "";
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint64_t value = 0;
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    for (; *p >= '0' && *p <= '9'; p++) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Tests before multiplying, so nothing wraps. For a positive text, 922337203685477580
        // followed by 7 just fits, while a following 8 gives the limit; once there, further digits
        // leave it there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    // 2^63 has no positive int64_t to negate, so it is answered directly.
    if (negative)
        return value == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(value);
    return static_cast<int64_t>(value);
}

}  // namespace ril
