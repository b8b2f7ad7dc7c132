// How the image analysis commands meet the name space: their output images
// and the float and integer vectors they leave behind. Input images are
// fetched with fetch_image (image/image_entries.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "ril.h"

namespace ril {

// A new image at `path` shaped like `source`: its kind, size and bytes per
// pixel, 8 bits per byte, no palette, zeroed rows of width * bytes per
// pixel, the path as file name. *made (when given) receives it. 0, or insert_struct's code with
// nothing kept; -2.
int insert_output_image(root_handle root, const char *path, const image_record &source, image_record **made);

// A zeroed float vector of `count` items on the scratch list. -2 when count
// exceeds what an entry can hold, before anything is allocated.
int new_float_vector(uint64_t count, float **out);

// Inserts a vector from new_float_vector at `path` (type float, usage USAGE_FIELD).
int insert_float_vector(root_handle root, const char *path, float *values, uint64_t count);

// A field of `frame` holding a copy of the values (insert_field, usage USAGE_FIELD).
int insert_float_field(root_handle root, const char *frame, const char *name, const float *values, size_t count);
int insert_int_field(root_handle root, const char *frame, const char *name, const int32_t *values, size_t count);

}  // namespace ril
