// A toolbox test host with im images drawn from rows of 8-bit levels or
// floats, and their pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>

#include <vector>

#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "testing/field_host.h"

namespace ril {

// Lets a test put small images into the host's name space, run toolbox commands on them and check
// the results as plain rows. The put functions build an image pixel by pixel and register it under
// a name; the readers look a name up again through image() and copy the pixels out. A failed
// ASSERT in a put function ends only that function, so the test itself runs on.
class ImHost : public FieldHost {
protected:
    ImHost() : FieldHost(toolbox_commands, 0) {}

    im_image *image(const char *name)
    {
        im_image *im = nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value; callers must be ready for null.
        EXPECT_EQ(0, im_lookup(sys(), name, &im)) << name;
        return im;
    }

    // An image of pixel type 2 and the depth whose rows hold these levels.
    void put_levels(const char *name, const std::vector<std::vector<uint32_t>> &rows, int32_t depth = 8)
    {
        const int32_t height = static_cast<int32_t>(rows.size());
        // The first row sets the width, so no later row may be shorter; no rows at all give a 0 x
        // 0 image.
        const int32_t width = height ? static_cast<int32_t>(rows[0].size()) : 0;
        im_image *im = im_create(2, depth, width, height, 3, 4, 5);
        ASSERT_TRUE(im);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                im_put_pixel(im, x, y, depth == 32 ? rows[y][x] : rows[y][x] << (32 - depth));
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    // Fills only the real plane; a complex image gets its imaginary values separately, through
    // im_put_imag.
    void put_floats(const char *name, const std::vector<std::vector<float>> &rows, uint32_t type = 3)
    {
        const int32_t height = static_cast<int32_t>(rows.size());
        const int32_t width = height ? static_cast<int32_t>(rows[0].size()) : 0;
        im_image *im = im_create(static_cast<int32_t>(type), 32, width, height, 3, 4, 5);
        ASSERT_TRUE(im);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                im_put_pixel(im, x, y, im_bits_of(rows[y][x]));
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    // The stored levels of a packed image, row by row.
    std::vector<std::vector<uint32_t>> levels(const char *name)
    {
        std::vector<std::vector<uint32_t>> out;
        const im_image *im = image(name);
        if (!im)
            return out;
        for (int32_t y = 0; y < im->height; y++) {
            out.emplace_back();
            for (int32_t x = 0; x < im->width; x++) {
                const uint32_t v = im_get_pixel(im, x, y);
                // The shift also drops the half step that reads add below the level: 90 at depth 8
                // reads as (90 << 24) + (1 << 23) and gives 90 again. Depth 32 would need no
                // shift.
                out.back().push_back(im->depth == 32 ? v : v >> (32 - im->depth));
            }
        }
        return out;
    }

    std::vector<std::vector<float>> floats(const char *name)
    {
        std::vector<std::vector<float>> out;
        const im_image *im = image(name);
        if (!im)
            return out;
        for (int32_t y = 0; y < im->height; y++) {
            out.emplace_back();
            for (int32_t x = 0; x < im->width; x++)
                out.back().push_back(im_float_of(im_get_pixel(im, x, y)));
        }
        return out;
    }

    // The indexes and type a result takes from its source (3, 4, 5 here).
    void expect_like_source(const char *name, uint32_t type, int32_t depth)
    {
        const im_image *im = image(name);
        ASSERT_TRUE(im);
        EXPECT_EQ(type, im->pixel_type) << name;
        EXPECT_EQ(depth, im->depth) << name;
        EXPECT_EQ(3, im->time_index) << name;
        EXPECT_EQ(4, im->colour_index) << name;
        EXPECT_EQ(5, im->layer_index) << name;
    }
};

}  // namespace ril
