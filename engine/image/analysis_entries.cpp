// Input and output entries of the image analysis commands.
#include "image/analysis_entries.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {

// Carries data between the root namespace and the image analysis commands. An input image is
// looked up and handed out as a pointer to its record, while an output image is built from a
// source's size and kind, given rows of matching pixel size, and then inserted. Numeric results
// either go in as the caller's own vector or are copied into a fresh typed vector first. Failures
// come back as nonzero result codes, and counts above INT_MAX are refused before any cast to int.
int find_input_image(root_handle root, const char *path, image_record **out)
{
    int type = TYPE_STRUCT, usage = USAGE_IMAGE;
    void *data = nullptr;
    *out = nullptr;
    int rc = get_entry_data(root, path, &type, &usage, nullptr, &data);
    if (rc != 0)
        return rc;
    *out = static_cast<image_record *>(data);
    return 0;
}

namespace {

// Gives every row of a new record the source's bytes per pixel (create_image_record
// makes rows for its kind's own size).
int resize_rows(image_record &record, int32_t bytes_per_pixel)
{
    const int32_t own = record.bytes_per_pixel;
    if (bytes_per_pixel == own)
        return 0;
    const size_t row_bytes =
        static_cast<size_t>(record.width) * static_cast<size_t>(bytes_per_pixel > 0 ? bytes_per_pixel : 0);
    for (int32_t y = 0; y < record.height; y++) {
        // At least one byte is requested, because calloc may answer null for a size of zero and
        // that would be taken for lack of memory.
        unsigned char *row = static_cast<unsigned char *>(calloc(row_bytes > 0 ? row_bytes : 1, 1));
        if (!row)
            return ERR_NO_MEMORY;
        // The old row goes only once its replacement exists, so a failure halfway leaves valid
        // pointers in the rows and the caller can still free the whole record.
        free(record.rows[y]);
        record.rows[y] = row;
    }
    return 0;
}

}  // namespace

int insert_output_image(root_handle root, const char *path, const image_record &source, image_record **made)
{
    if (made)
        *made = nullptr;
    image_record *record = nullptr;
    int rc = create_image_record(path, source.width, source.height, source.kind, &record);
    if (rc != 0)
        return rc;
    rc = resize_rows(*record, source.bytes_per_pixel);
    if (rc == 0) {
        record->bits_per_pixel = source.bits_per_pixel;
        record->bytes_per_pixel = source.bytes_per_pixel;
        rc = insert_struct(root, path, USAGE_IMAGE, record, free_image_record);
    }
    if (rc != 0) {
        // A failed resize or insert leaves the record with this function, so it is freed here and
        // *made stays null.
        free_image_record(record);
        return rc;
    }
    if (made)
        *made = record;
    return 0;
}

int new_float_vector(uint64_t count, float **out)
{
    *out = nullptr;
    if (count > static_cast<uint64_t>(INT_MAX))
        return ERR_NO_MEMORY;
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_FLOAT, static_cast<int>(count), &data);
    if (rc == 0)
        *out = static_cast<float *>(data);
    return rc;
}

int insert_float_vector(root_handle root, const char *path, float *values, uint64_t count)
{
    if (count > static_cast<uint64_t>(INT_MAX))
        return ERR_NO_MEMORY;
    return insert_entry(root, path, TYPE_FLOAT, USAGE_FIELD, static_cast<int>(count), values);
}

namespace {

int insert_copy(root_handle root, const char *frame, const char *name, int type, const void *values, size_t count,
                size_t item_size)
{
    if (count > static_cast<size_t>(INT_MAX))
        return ERR_NO_MEMORY;
    void *data = nullptr;
    int rc = alloc_typed_vector(type, static_cast<int>(count), &data);
    if (rc != 0)
        return rc;
    // values may be null when count is 0, as insert_feature_columns passes it for no blobs, and
    // memcpy must not get a null pointer even for zero bytes.
    if (count > 0)
        memcpy(data, values, count * item_size);
    return insert_field(root, frame, name, type, USAGE_FIELD, static_cast<int>(count), data);
}

}  // namespace

int insert_float_field(root_handle root, const char *frame, const char *name, const float *values, size_t count)
{
    return insert_copy(root, frame, name, TYPE_FLOAT, values, count, sizeof(float));
}

int insert_int_field(root_handle root, const char *frame, const char *name, const int32_t *values, size_t count)
{
    return insert_copy(root, frame, name, TYPE_INT, values, count, sizeof(int32_t));
}

}  // namespace ril
