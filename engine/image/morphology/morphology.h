// Binary morphology over im images: set operations, dilation and erosion by
// a structuring element, thinning to a skeleton (region filling and
// component extraction are in region_growth.h). An object pixel reads
// non-negative (stored bit clear); a background pixel reads negative (all
// ones).
//
// The work runs on byte maps (1 object, 0 background) filled through
// im_get_pixel, so views and mirrored edges apply exactly as pixel reads
// would, while the inner loops touch plain bytes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "image/core/im_image.h"

namespace ril {

// A rectangle of pixels, row-major, 1 for object and 0 for background.
struct binary_map {
    size_t width = 0, height = 0;
    std::vector<uint8_t> bits;
};

// A structuring element as read once: the offsets (bx, by) of its rectangle
// that read object, and whether any reads background. The origin is the
// element's view offsets at the time it is read.
struct structuring_element {
    size_t width = 0, height = 0;
    int64_t x_origin = 0, y_origin = 0;
    std::vector<size_t> object_x, object_y;
    bool holds_background = false;
};

// Whether a pixel value is an object pixel.
inline bool im_object_value(uint32_t v) { return static_cast<int32_t>(v) >= 0; }

// Row y, pixels x0 .. x0 + width - 1, read through the view: 1 for object.
// The part of a plain 1-bit image's row inside the image is read a word at
// a time.
void read_object_row(const im_image *im, int64_t y, int64_t x0, size_t width, uint8_t *out);
// Pixels (x0 + u, y0 + v) of the image, read through its view.
binary_map read_binary_window(const im_image *im, int64_t x0, int64_t y0, size_t width, size_t height);
// The image's own rectangle through its view.
binary_map read_binary(const im_image *im);
// Writes a map of the image's size: 0 for object, all ones for background.
void write_binary(const binary_map &map, im_image *out);

// Reads the element whose offsets have had (dx, dy) added for the run: its
// pixels through the view as it stood before (at (bx - dx, by - dy)), its
// origin at the offsets as they are now. So a shift moves the origin over
// the element instead of moving the element under its origin.
structuring_element read_element(const im_image *b, int64_t dx = 0, int64_t dy = 0);

// Dilation and erosion of an image's pixels by the element: for every (x, y)
// of the image, over every offset (bx, by) of the element's rectangle, the
// image is read at (x + bx - xo, y + by - yo). Erosion by an element that
// holds a background pixel is all background.
binary_map dilate_image(const im_image *s, const structuring_element &b);
binary_map erode_image(const im_image *s, const structuring_element &b);

// The same on a map read as a zero-view image of its size (mirrored edges).
binary_map dilate_map(const binary_map &s, const structuring_element &b);
binary_map erode_map(const binary_map &s, const structuring_element &b);

// Thinning by two alternating sub-passes until an iteration changes nothing;
// outside the map counts as background. A sub-pass never clears the last
// pixel of an 8-connected object, so every object keeps at least one.
void thin_map(binary_map &map);

}  // namespace ril
