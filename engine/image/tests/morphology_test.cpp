// Binary morphology on byte maps: the element's origin, erosion by an
// element holding background, mirrored edges, growing inside a mask and its
// bound, thinning.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "image/morphology/morphology.h"
#include "image/tests/binary_image_fixture.h"

namespace ril {
namespace {

std::vector<std::string> rows_of(const binary_map &m)
{
    std::vector<std::string> rows(m.height, std::string(m.width, '.'));
    for (size_t y = 0; y < m.height; y++)
        for (size_t x = 0; x < m.width; x++)
            if (m.bits[y * m.width + x])
                rows[y][x] = '#';
    return rows;
}

binary_map map_of(const std::vector<std::string> &rows)
{
    im_ptr im = binary_image(rows);
    return read_binary(im.get());
}

// The element as a word reads it after -x xo -y yo: the rows as drawn, the
// origin at (xo, yo).
structuring_element element_of(const std::vector<std::string> &rows, int32_t xo, int32_t yo)
{
    im_ptr b = binary_image(rows);
    b->x_offset = xo;
    b->y_offset = yo;
    return read_element(b.get(), xo, yo);
}

// The rule itself, one pixel read at a time, as the reference for the fast path.
binary_map naive(const im_image *s, const im_image *b, bool dilate)
{
    binary_map out;
    out.width = static_cast<size_t>(s->width);
    out.height = static_cast<size_t>(s->height);
    out.bits.assign(out.width * out.height, 0);
    for (int32_t y = 0; y < s->height; y++) {
        for (int32_t x = 0; x < s->width; x++) {
            bool any = false, all = true;
            for (int32_t by = 0; by < b->height; by++) {
                for (int32_t bx = 0; bx < b->width; bx++) {
                    const bool hit = im_object_value(im_get_pixel(b, bx, by)) &&
                                     im_object_value(im_get_pixel(s, x + bx - b->x_offset, y + by - b->y_offset));
                    any = any || hit;
                    all = all && hit;
                }
            }
            out.bits[static_cast<size_t>(y) * out.width + static_cast<size_t>(x)] = (dilate ? any : all) ? 1 : 0;
        }
    }
    return out;
}

const std::vector<std::string> square3 = {"###", "###", "###"};

TEST(Morphology, DilationOriginCentresOrCornersTheElement)
{
    const std::vector<std::string> dot = {".....", ".....", "..#..", ".....", "....."};
    im_ptr s = binary_image(dot);
    EXPECT_EQ(rows_of(dilate_image(s.get(), element_of(square3, 1, 1))),
              (std::vector<std::string>{".....", ".###.", ".###.", ".###.", "....."}));
    // Origin 0: the square lies up and to the left, its corner at the pixel.
    EXPECT_EQ(rows_of(dilate_image(s.get(), element_of(square3, 0, 0))),
              (std::vector<std::string>{"###..", "###..", "###..", ".....", "....."}));
}

TEST(Morphology, ShiftedOriginMovesOverTheElementNotTheElementItself)
{
    // A cross is not symmetric under a shift of its own pixels: read
    // through the shifted view it would lose its shape.
    const std::vector<std::string> cross = {".#.", "###", ".#."};
    im_ptr dot = binary_image({".....", ".....", "..#..", ".....", "....."});
    EXPECT_EQ(rows_of(dilate_image(dot.get(), element_of(cross, 1, 1))),
              (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));
    // Erosion cannot show the origin with a cross: its background corners
    // make every erosion by it all background.
    im_ptr plus = binary_image(cross);
    EXPECT_EQ(erode_image(plus.get(), element_of(cross, 1, 1)).bits, std::vector<uint8_t>(9, 0));
    // Offsets the element already had before the word still apply to its
    // pixels; only the added part is the origin's.
    im_ptr b = binary_image({"#..", "...", "..."});
    b->x_offset = 2;  // a view of its own: offset and mirror
    b->x_mirror = ~0;
    const structuring_element before = read_element(b.get());
    b->x_offset += 1;
    b->y_offset += 1;
    const structuring_element shifted = read_element(b.get(), 1, 1);
    EXPECT_EQ(shifted.object_x, before.object_x);
    EXPECT_EQ(shifted.object_y, before.object_y);
    EXPECT_EQ(shifted.x_origin, 3);
    EXPECT_EQ(shifted.y_origin, 1);
}

TEST(Morphology, ErosionByAnElementHoldingBackgroundIsAllBackground)
{
    const std::vector<std::string> full = {"#####", "#####", "#####", "#####"};
    im_ptr s = binary_image(full);
    for (const std::vector<std::string> &b : {std::vector<std::string>{"###", "#.#", "###"},
                                              std::vector<std::string>{"..", "##"}, std::vector<std::string>{"."}}) {
        const binary_map m = erode_image(s.get(), element_of(b, 0, 0));
        EXPECT_EQ(m.bits, std::vector<uint8_t>(20, 0)) << b[0];
    }
    // An all-object element keeps an all-object image whole up to its edges:
    // outside reads mirror the image instead of seeing a fixed border.
    EXPECT_EQ(erode_image(s.get(), element_of(square3, 1, 1)).bits, std::vector<uint8_t>(20, 1));
}

TEST(Morphology, MirroredEdgeReadsInErosion)
{
    // Column 1 is background; x = -1 reads it, so column 0 erodes too.
    im_ptr s = binary_image({"#.###", "#.###"});
    EXPECT_EQ(rows_of(erode_image(s.get(), element_of({"###"}, 1, 0))),
              (std::vector<std::string>{"...##", "...##"}));
}

TEST(Morphology, FastPathMatchesPixelReadsUnderViewsAndOffsets)
{
    std::mt19937 rng(7);
    im_ptr s(im_create(1, 1, 13, 9, 0, 0, 0));
    im_ptr b(im_create(1, 1, 4, 3, 0, 0, 0));
    for (int32_t y = 0; y < 9; y++)
        for (int32_t x = 0; x < 13; x++)
            im_put_pixel(s.get(), x, y, rng() % 3 ? ~0u : 0u);
    for (int32_t y = 0; y < 3; y++)
        for (int32_t x = 0; x < 4; x++)
            im_put_pixel(b.get(), x, y, rng() % 4 ? 0u : ~0u);
    im_put_pixel(b.get(), 0, 0, ~0u);  // at least one background pixel
    const int32_t cases[][4] = {{0, 0, 0, 0}, {2, 1, 0, 0}, {-3, 5, 0, 0}, {0, 0, 1, 0}, {1, -2, 0, 1}};
    for (const auto &c : cases) {
        s->x_offset = c[0];
        s->y_offset = c[1];
        s->x_mirror = c[2];
        s->y_mirror = c[3];
        for (int32_t xo : {0, 1, 3, 7}) {
            b->x_offset = xo;
            b->y_offset = xo / 2;
            const structuring_element e = read_element(b.get());
            EXPECT_EQ(dilate_image(s.get(), e).bits, naive(s.get(), b.get(), true).bits) << c[0] << " " << xo;
            b->x_offset = 0;  // an all-object element shows erosion's reads
            b->y_offset = 0;
        }
    }
    // The map forms equal the image forms on a zero-view image.
    s->x_offset = s->y_offset = s->x_mirror = s->y_mirror = 0;
    const binary_map sm = read_binary(s.get());
    for (int32_t xo : {0, 1, 2, 5}) {
        const structuring_element e = element_of(square3, xo, 1);
        EXPECT_EQ(dilate_map(sm, e).bits, dilate_image(s.get(), e).bits);
        EXPECT_EQ(erode_map(sm, e).bits, erode_image(s.get(), e).bits);
        im_ptr b3 = binary_image(square3);
        b3->x_offset = xo;
        b3->y_offset = 1;
        EXPECT_EQ(erode_image(s.get(), e).bits, naive(s.get(), b3.get(), false).bits);
    }
}

TEST(Morphology, GrowInsideFillsAClosedOutlineAndStops)
{
    const std::vector<std::string> outline = {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#",
                                              "#######"};
    binary_map mask = map_of(outline);
    for (uint8_t &v : mask.bits)
        v = static_cast<uint8_t>(!v);  // the inside of the outline
    binary_map x = map_of({".......", ".#.....", ".......", ".......", ".......", ".......", "......."});
    ASSERT_TRUE(grow_inside(x, mask, element_of(square3, 1, 1)));
    EXPECT_EQ(rows_of(x), (std::vector<std::string>{".......", ".#####.", ".#...#.", ".#...#.", ".#...#.",
                                                    ".#####.", "......."}));
}

TEST(Morphology, GrowInsideWithoutTheOriginIsBounded)
{
    // The element's one object pixel lies left of the origin: the set shifts
    // right each round and, mirrored at the edges, swings between columns
    // {0, 2} and {1, 3} for ever.
    binary_map mask = map_of({"####", "####"});
    binary_map x = map_of({"#...", "...."});
    EXPECT_FALSE(grow_inside(x, mask, element_of({"#.."}, 1, 0)));
    // With the origin held, the same seed converges.
    binary_map y = map_of({"#...", "...."});
    EXPECT_TRUE(grow_inside(y, mask, element_of({"##"}, 1, 0)));
    EXPECT_EQ(rows_of(y), (std::vector<std::string>{"####", "...."}));
}

TEST(Morphology, ThinningLeavesLinesAndSinglePixels)
{
    binary_map dot = map_of({"...", ".#.", "..."});
    thin_map(dot);
    EXPECT_EQ(rows_of(dot), (std::vector<std::string>{"...", ".#.", "..."}));

    binary_map block = map_of({"..........", ".########.", ".########.", ".########.", ".########.", ".........."});
    thin_map(block);
    size_t left = 0;
    for (size_t y = 0; y < block.height; y++) {
        size_t in_row = 0;
        for (size_t x = 0; x < block.width; x++)
            in_row += block.bits[y * block.width + x];
        left += in_row;
    }
    EXPECT_GT(left, 0u);
    // Thin: no 2 x 2 square of object pixels remains.
    for (size_t y = 0; y + 1 < block.height; y++)
        for (size_t x = 0; x + 1 < block.width; x++)
            EXPECT_FALSE(block.bits[y * 10 + x] && block.bits[y * 10 + x + 1] && block.bits[(y + 1) * 10 + x] &&
                         block.bits[(y + 1) * 10 + x + 1]);
}

}  // namespace
}  // namespace ril
