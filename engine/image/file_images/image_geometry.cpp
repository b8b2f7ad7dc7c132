// The geometry of an image: cropping a rectangle, and the size as a frame.
#include "image/core/image_entries.h"
#include "image/file_images/image_operations.h"
#include "image/file_images/pixels.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// The last column (or row) of a run of `length` from `first`, clipped to `size`.
int64_t clipped_last(int64_t first, int64_t length, int64_t size)
{
    return first + length < size ? first + length - 1 : size - 1;
}

int insert_int_item(root_handle root, const char *frame, const char *name, int32_t value)
{
    void *data;
    int rc = alloc_typed_vector(TYPE_INT, 1, &data);
    if (rc != 0)
        return rc;
    static_cast<int32_t *>(data)[0] = value;
    return insert_field(root, frame, name, TYPE_INT, USAGE_FIELD, 1, data);
}

}  // namespace

int crop_image(root_handle root, const char *in, const char *out, int32_t x0, int32_t y0, int32_t w, int32_t h)
{
    image_record *source;
    int rc = fetch_image(root, in, &source);
    if (rc != 0)
        return rc;
    if (x0 < 0 || x0 >= source->width || y0 < 0 || y0 >= source->height || w <= 0 || h <= 0)
        return ERR_OUT_OF_RANGE;
    const int64_t width = clipped_last(x0, w, source->width) - x0 + 1;
    const int64_t height = clipped_last(y0, h, source->height) - y0 + 1;

    image_record *target;
    if ((rc = make_derived_image(source, out, static_cast<int32_t>(width), static_cast<int32_t>(height), &target)) != 0)
        return rc;
    const pixel_writer writer(target);
    for (int64_t y = 0; y < height; y++)
        for (int64_t x = 0; x < width; x++)
            writer.put(x, y, get_pixel(x + x0, y + y0, source));
    return enter_image(root, out, target);
}

int image_size_frame(root_handle root, const char *in, const char *out)
{
    name_entry *entry;
    int rc = find_entry(root, in, &entry);
    if (rc != 0)
        return rc;
    if (entry->type != TYPE_STRUCT || entry->usage != USAGE_IMAGE || !entry->data)
        return ERR_DATA_TYPES;
    const image_record *image = static_cast<const image_record *>(entry->data);
    const int32_t width = image->width, height = image->height;
    if ((rc = create_data_frame(root, out)) != 0)
        return rc;
    if ((rc = insert_int_item(root, out, "width", width)) != 0 ||
        (rc = insert_int_item(root, out, "height", height)) != 0)
        remove_entry(root, out);  // a field name too long for the frame's path: no half-made frame stays
    return rc;
}

}  // namespace ril
