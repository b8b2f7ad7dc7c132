// The number of 4-connected regions of the pixels at or below a grey level,
// and grayhst, which counts them for every level of an image.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

// The working rows of one labelling, sized once for an image and reused for
// every level: the labels of the row above and of the current row, and the
// equivalence table (one entry per possible provisional label, plus one).
struct component_tables {
    std::vector<int32_t> above;
    std::vector<int32_t> current;
    std::vector<int32_t> parent;  // 0: a root; above 0: the label it was merged into
    component_tables(int32_t width, int32_t height);
};

// The regions formed by the pixels among the first `width` bytes of each row
// whose byte is at or below level: one raster pass that gives provisional
// labels and merges those that touch.
int64_t count_components(unsigned char *const *rows, int32_t width, int32_t height, int32_t level,
                         component_tables &tables);

// grayhst: 256 floats, bin g the region count at level g for g < 255 and
// bin 255 = 1. 0; the look-up's code; -100; -2.
int grey_region_histogram(root_handle root, const char *in, const char *out);

}  // namespace ril
