// Grey image records for the image analysis tests: drawn from text rows,
// filled with noise, or put into the name space.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"
#include "ril.h"

namespace ril {

struct image_deleter {
    void operator()(image_record *image) const { free_image_record(image); }
};
using image_ptr = std::unique_ptr<image_record, image_deleter>;

inline image_ptr grey_image(int32_t width, int32_t height, uint8_t fill = 0, int32_t kind = IMAGE_GREY)
{
    image_record *image = nullptr;
    if (create_image_record("test", width, height, kind, &image) != 0)
        return nullptr;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width * image->bytes_per_pixel; x++)
            image->rows[y][x] = fill;
    return image_ptr(image);
}

// Rows of text: '#' is grey 50 (foreground at the tests' usual threshold
// 100), '.' is 200; a digit d is grey 20 * d.
inline image_ptr drawn_image(const std::vector<std::string> &rows)
{
    const int32_t width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    image_ptr image = grey_image(width, static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++) {
            const char c = rows[y][x];
            image->rows[y][x] = static_cast<unsigned char>(c == '#' ? 50 : c == '.' ? 200 : 20 * (c - '0'));
        }
    return image;
}

// Uniform noise from a fixed linear congruential sequence.
inline image_ptr noise_image(int32_t width, int32_t height, uint32_t seed)
{
    image_ptr image = grey_image(width, height);
    uint32_t state = seed;
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++) {
            state = state * 1103515245u + 12345u;
            image->rows[y][x] = static_cast<unsigned char>(state >> 24);
        }
    return image;
}

// Hands the image to the name space at `path`. 0 or insert_struct's code.
inline int register_image(root_handle root, const char *path, image_ptr image)
{
    int rc = insert_struct(root, path, USAGE_IMAGE, image.get(), free_image_record);
    if (rc == 0)
        image.release();
    return rc;
}

}  // namespace ril
