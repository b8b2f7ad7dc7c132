// Binary im images drawn as rows of text, for the morphology and blob tests.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "image/core/im_image.h"

namespace ril {

struct im_deleter {
    void operator()(im_image *im) const { im_free(im); }
};
using im_ptr = std::unique_ptr<im_image, im_deleter>;

// '#' is an object pixel (a clear bit), '.' background (a set bit).
inline im_ptr binary_image(const std::vector<std::string> &rows)
{
    const int32_t h = static_cast<int32_t>(rows.size());
    const int32_t w = h ? static_cast<int32_t>(rows[0].size()) : 0;
    im_ptr im(im_create(1, 1, w, h, 0, 0, 0));
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            im_put_pixel(im.get(), x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0u : ~0u);
    return im;
}

}  // namespace ril
