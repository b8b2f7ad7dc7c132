// Volumes for toolbox tests: a frame of im image slices, each filled with
// one level or given row by row.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "ril.h"

namespace ril {

using slice_rows = std::vector<std::vector<uint32_t>>;

// One slice: its layer index and its pixels as levels of `depth` bits.
struct test_slice {
    int32_t layer;
    slice_rows rows;
    int32_t depth = 8;
    uint32_t pixel_type = IM_PACKED;
};

inline slice_rows filled_rows(int32_t width, int32_t height, uint32_t level)
{
    return slice_rows(static_cast<size_t>(height), std::vector<uint32_t>(static_cast<size_t>(width), level));
}

// The frame `name` (made when missing) gets the slices as members
// "<name>_s0", "<name>_s1", ... in the order given.
inline void add_volume(root_handle root, const char *name, const std::vector<test_slice> &slices)
{
    const int made = create_frame_path(root, name, 0);
    ASSERT_TRUE(made == 0 || made == ERR_ENTRY_EXISTS) << made;
    for (size_t k = 0; k < slices.size(); k++) {
        const test_slice &s = slices[k];
        const int32_t height = static_cast<int32_t>(s.rows.size());
        const int32_t width = height ? static_cast<int32_t>(s.rows[0].size()) : 0;
        im_image *im = im_create(static_cast<int32_t>(s.pixel_type), s.depth, width, height, 0, 0, s.layer);
        ASSERT_TRUE(im);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) {
                const uint32_t level = s.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                im_put_pixel(im, x, y, s.depth >= 32 ? level : level << (32 - s.depth));
            }
        const std::string slice = std::string(name) + "_s" + std::to_string(k);
        ASSERT_EQ(0, im_register(root, slice.c_str(), im));
        ASSERT_EQ(0, link_into_frame(root, name, 0, 0, slice.c_str()));
    }
}

}  // namespace ril
