// Binary morphology on byte maps: the element's origin, erosion by an
// element holding background, mirrored edges, growing inside a mask (the
// rounds' set, its bound, its cost), thinning and the objects it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "image/morphology/morphology.h"
#include "image/morphology/region_growth.h"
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

// The growth as its rounds define it: each round dilates the whole set and
// cuts it to the mask, until a round changes nothing or the bound is met.
bool grow_by_rounds(binary_map &x, const binary_map &mask, const structuring_element &b)
{
    binary_map y = x;
    std::fill(y.bits.begin(), y.bits.end(), uint8_t{1});
    const size_t bound = x.width * x.height + 2;
    for (size_t round = 0; x.bits != y.bits; round++) {
        if (round == bound)
            return false;
        y = dilate_map(x, b);
        for (size_t i = 0; i < y.bits.size(); i++)
            y.bits[i] = static_cast<uint8_t>(y.bits[i] & mask.bits[i]);
        std::swap(x.bits, y.bits);
    }
    return true;
}

// The growth that visits only the pixels a round can change gives the
// rounds' set, for elements with and without their origin, origins beyond
// the element, elements wider than the image (reads mirrored at the edges)
// and seeds outside the mask.
TEST(Morphology, GrowInsideGivesTheRoundsSet)
{
    std::mt19937 rng(11);
    auto random_map = [&rng](size_t w, size_t h, unsigned one_in) {
        binary_map m;
        m.width = w;
        m.height = h;
        m.bits.resize(w * h);
        for (uint8_t &v : m.bits)
            v = rng() % one_in == 0 ? 1 : 0;
        return m;
    };
    int swinging = 0;
    for (int trial = 0; trial < 400; trial++) {
        const size_t w = 1 + rng() % 9, h = 1 + rng() % 7, bw = 1 + rng() % 4, bh = 1 + rng() % 3;
        const binary_map mask = random_map(w, h, trial % 3 == 0 ? 1 : 2);
        const binary_map seed = random_map(w, h, 9);
        const binary_map element = random_map(bw, bh, 2);
        im_ptr b(im_create(1, 1, static_cast<int32_t>(bw), static_cast<int32_t>(bh), 0, 0, 0));
        write_binary(element, b.get());
        b->x_offset = static_cast<int32_t>(rng() % (bw + 2)) - 1;
        b->y_offset = static_cast<int32_t>(rng() % (bh + 2)) - 1;
        const structuring_element e = read_element(b.get());
        binary_map fast = seed, rounds = seed;
        const bool converged = grow_by_rounds(rounds, mask, e);
        swinging += !converged;
        EXPECT_EQ(converged, grow_inside(fast, mask, e)) << trial;
        if (converged) {
            EXPECT_EQ(rounds.bits, fast.bits) << trial;
        }
    }
    EXPECT_GT(swinging, 0);  // the trials met sets that never settle
}

// Filling a corridor that winds through the whole image: growing one ring a
// round took a round per pixel of the path, each over the whole image.
TEST(Morphology, GrowInsideAlongAWindingPathTakesNoRoundPerPixel)
{
    const size_t side = 301;
    binary_map mask;
    mask.width = mask.height = side;
    mask.bits.assign(side * side, 0);
    for (size_t y = 0; y < side; y += 2) {
        for (size_t x = 0; x < side; x++)
            mask.bits[y * side + x] = 1;
        if (y + 1 < side)
            mask.bits[(y + 1) * side + ((y / 2) % 2 ? 0 : side - 1)] = 1;
    }
    binary_map x = mask;
    std::fill(x.bits.begin(), x.bits.end(), uint8_t{0});
    x.bits[0] = 1;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(grow_inside(x, mask, element_of({".#.", "###", ".#."}, 1, 1)));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(mask.bits, x.bits);
    EXPECT_LT(seconds, 5.0);  // milliseconds; the rounds took minutes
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

// The 8-connected objects of a map.
size_t objects_in(const binary_map &m)
{
    std::vector<uint8_t> seen(m.bits.size(), 0);
    std::vector<size_t> stack;
    size_t count = 0;
    const int64_t w = static_cast<int64_t>(m.width), h = static_cast<int64_t>(m.height);
    for (size_t i = 0; i < m.bits.size(); i++) {
        if (!m.bits[i] || seen[i])
            continue;
        count++;
        seen[i] = 1;
        stack.assign(1, i);
        while (!stack.empty()) {
            const int64_t at = static_cast<int64_t>(stack.back());
            stack.pop_back();
            for (int64_t ny = at / w - 1; ny <= at / w + 1; ny++)
                for (int64_t nx = at % w - 1; nx <= at % w + 1; nx++) {
                    const size_t k = static_cast<size_t>(ny * w + nx);
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && m.bits[k] && !seen[k]) {
                        seen[k] = 1;
                        stack.push_back(k);
                    }
                }
        }
    }
    return count;
}

// No object vanishes: a 2 x 2 square (which both sub-passes' rules clear at
// once), every rectangle up to 5 x 9 and random small shapes whose thinning
// passes through such a square each keep their objects, and keep them apart.
TEST(Morphology, ThinningKeepsEveryObject)
{
    binary_map square = map_of({"....", ".##.", ".##.", "...."});
    thin_map(square);
    EXPECT_EQ(rows_of(square), (std::vector<std::string>{"....", ".#..", "....", "...."}));
    for (size_t w = 1; w <= 5; w++)
        for (size_t h = 1; h <= 9; h++) {
            binary_map m;
            m.width = w + 2;
            m.height = h + 2;
            m.bits.assign(m.width * m.height, 0);
            for (size_t y = 1; y <= h; y++)
                for (size_t x = 1; x <= w; x++)
                    m.bits[y * m.width + x] = 1;
            thin_map(m);
            EXPECT_EQ(1u, objects_in(m)) << w << " x " << h;
        }
    std::mt19937 rng(5);
    for (int trial = 0; trial < 2000; trial++) {
        binary_map m;
        m.width = 3 + rng() % 5;
        m.height = 3 + rng() % 5;
        m.bits.resize(m.width * m.height);
        for (uint8_t &v : m.bits)
            v = rng() % 3 ? 1 : 0;
        const size_t before = objects_in(m);
        const binary_map source = m;
        thin_map(m);
        EXPECT_EQ(before, objects_in(m)) << trial;
        for (size_t i = 0; i < m.bits.size(); i++)
            EXPECT_LE(m.bits[i], source.bits[i]);
    }
}

}  // namespace
}  // namespace ril
