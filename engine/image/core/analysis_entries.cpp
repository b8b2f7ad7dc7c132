// Input and output entries of the image analysis commands.
#include "image/core/analysis_entries.h"

#include <limits.h>
#include <string.h>

#include "image/core/image_entries.h"
#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {

// The analysis words leave no palette on what they make, even from an
// indexed source: their output bytes are labels and levels, not colours,
// and take the whole byte (an edge is 255 whatever bits the source had).
int insert_output_image(root_handle root, const char *path, const image_record &source, image_record **made)
{
    if (made)
        *made = nullptr;
    image_record shape = source;
    shape.palette = nullptr;
    shape.bits_per_pixel = 8 * (source.bytes_per_pixel > 0 ? source.bytes_per_pixel : 1);
    image_record *record = nullptr;
    int rc = make_derived_image(&shape, path, source.width, source.height, &record);
    if (rc == 0)
        rc = enter_image(root, path, record);
    if (rc == 0 && made)
        *made = record;
    return rc;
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
