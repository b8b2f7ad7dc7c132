// The im image: row layout, scaled values, the view and the coordinate
// mapping, construction, conversion, copies, the Fourier transform in place
// and the name-space services.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "image/core/im_image.h"
#include "kernel/namespace/frames.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

struct im_deleter {
    void operator()(im_image *im) const { im_free(im); }
};
using im_ptr = std::unique_ptr<im_image, im_deleter>;

im_ptr make(uint32_t type, int32_t depth, int32_t width, int32_t height)
{
    return im_ptr(im_create(static_cast<int32_t>(type), depth, width, height, 0, 0, 0));
}

// Fills a packed image row-major with levels 0, 1, 2, ... of its depth.
void fill_levels(im_image *im)
{
    uint32_t level = 0;
    for (int32_t y = 0; y < im->height; y++)
        for (int32_t x = 0; x < im->width; x++, level++)
            im_put_pixel(im, x, y, im->depth == 32 ? level : level << (32 - im->depth));
}

uint32_t level_at(const im_image *im, int64_t x, int64_t y)
{
    const uint32_t v = im_get_pixel(im, x, y);
    return im->depth == 32 ? v : v >> (32 - im->depth);
}

TEST(ImImage, RowsAreSizedAndZeroed)
{
    const struct {
        uint32_t type;
        int32_t depth, width;
        size_t row_bytes;
    } cases[] = {
        {IM_BINARY, 1, 33, 33 / 8 + 4}, {IM_PACKED, 4, 9, 9 * 4 / 8 + 4}, {IM_PACKED, 8, 10, 14},
        {IM_PACKED, 16, 3, 10},         {IM_PACKED, 32, 2, 12},           {IM_PACKED, 8, 0, 4},
        {IM_FLOAT, 7, 5, 20},           {IM_COMPLEX, 1, 3, 12},
    };
    for (const auto &c : cases) {
        im_ptr im = make(c.type, c.depth, c.width, 2);
        ASSERT_TRUE(im);
        EXPECT_EQ(c.row_bytes, im->row_bytes) << c.type << "/" << c.depth << " x " << c.width;
        EXPECT_EQ(c.type == IM_COMPLEX, im->imag_rows != nullptr);
        for (int32_t y = 0; y < 2; y++)
            for (size_t b = 0; b < im->row_bytes; b++)
                EXPECT_EQ(0, im->rows[y][b]);
        if (c.type >= IM_FLOAT) {
            EXPECT_EQ(32, im->depth);  // float planes hold 32 bits whatever was asked
        }
    }
    im_ptr other = make(7, 8, 4, 4);
    ASSERT_TRUE(other);
    EXPECT_EQ(nullptr, other->rows);
    EXPECT_EQ(0u, im_get_pixel(other.get(), 1, 1));
    im_put_pixel(other.get(), 1, 1, 5);  // no rows: nothing to write, nothing read

    EXPECT_FALSE(make(IM_PACKED, -1, 4, 4));
    EXPECT_FALSE(make(IM_PACKED, 8, -1, 4));
    EXPECT_FALSE(make(IM_PACKED, 8, 4, -1));
    EXPECT_FALSE(im_create(-1, 8, 4, 4, 0, 0, 0));
}

// Sizes whose rows or planes do not fit in 32 bits, or in memory, give no image.
TEST(ImImage, HugeSizesGiveNoImage)
{
    EXPECT_FALSE(make(IM_PACKED, 32, INT32_MAX, INT32_MAX));
    EXPECT_FALSE(make(IM_PACKED, 32, INT32_MAX, 1));  // a row of 8 GB
    EXPECT_FALSE(make(IM_COMPLEX, 32, 1 << 20, 1 << 20));
}

TEST(ImImage, ScaledValuesAtEveryDepth)
{
    const struct {
        int32_t depth;
        uint32_t level, reads;
    } cases[] = {
        {1, 1, 0xFFFFFFFFu},       {1, 0, 0u},
        {2, 3, 3u << 30 | 0x20000000u}, {4, 5, 5u << 28 | 0x08000000u},
        {8, 90, 90u * (1u << 24) + (1u << 23)}, {16, 0xABCD, (0xABCDu << 16) + 0x8000u},
        {32, 0x12345678u, 0x12345678u},
    };
    for (const auto &c : cases) {
        im_ptr im = make(IM_PACKED, c.depth, 3, 1);
        im_put_pixel(im.get(), 1, 0, c.depth == 32 ? c.level : c.level << (32 - c.depth));
        EXPECT_EQ(c.reads, im_get_pixel(im.get(), 1, 0)) << "depth " << c.depth;
        EXPECT_EQ(c.depth == 1 ? 0u : (c.depth == 32 ? 0u : 1u << (31 - c.depth)), im_get_pixel(im.get(), 0, 0))
            << "neighbour of depth " << c.depth;
    }
    // An 8-bit 90 written into a 4-bit image keeps its top four bits: 5.
    im_ptr eight = make(IM_PACKED, 8, 1, 1), four = make(IM_PACKED, 4, 1, 1);
    im_put_pixel(eight.get(), 0, 0, 90u << 24);
    im_put_pixel(four.get(), 0, 0, im_get_pixel(eight.get(), 0, 0));
    EXPECT_EQ(5, four->rows[0][0] & 0xF);
    // A binary pixel is set by any value with the top bit set.
    im_ptr binary = make(IM_BINARY, 1, 1, 1);
    im_put_pixel(binary.get(), 0, 0, 0x80000000u);
    EXPECT_EQ(0xFFFFFFFFu, im_get_pixel(binary.get(), 0, 0));
}

// Depths 1, 2, 4 pack into little-endian words: fill every pixel with its
// own level and read them all back across the word boundaries.
TEST(ImImage, PackedWordsKeepNeighbours)
{
    for (int32_t depth : {1, 2, 4, 8, 16}) {
        const int32_t width = 70;
        im_ptr im = make(IM_PACKED, depth, width, 2);
        const uint32_t levels = depth >= 16 ? 65536u : 1u << depth;
        for (int32_t x = 0; x < width; x++)
            im_put_pixel(im.get(), x, 1, ((static_cast<uint32_t>(x) * 7u) % levels) << (32 - depth));
        for (int32_t x = 0; x < width; x++) {
            EXPECT_EQ((static_cast<uint32_t>(x) * 7u) % levels, level_at(im.get(), x, 1)) << depth << " @" << x;
            EXPECT_EQ(0u, level_at(im.get(), x, 0));
        }
    }
    // Bit positions: pixel 31 is the top bit of word 0, pixel 32 the low bit of word 1.
    im_ptr one = make(IM_BINARY, 1, 64, 1);
    im_put_pixel(one.get(), 31, 0, 0xFFFFFFFFu);
    im_put_pixel(one.get(), 32, 0, 0xFFFFFFFFu);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0x80, 1, 0, 0, 0}),
              std::vector<int>(one->rows[0], one->rows[0] + 8));
    im_ptr four = make(IM_PACKED, 4, 16, 1);
    im_put_pixel(four.get(), 7, 0, 0xF0000000u);
    im_put_pixel(four.get(), 8, 0, 0x30000000u);
    EXPECT_EQ(0xF0, four->rows[0][3]);
    EXPECT_EQ(0x03, four->rows[0][4]);
}

// Random writes at depths 1, 2 and 4, with and without the complement flag,
// against a plain bit stream: pixel i of a row holds bits i*d .. i*d+d-1
// counted from the low bit of the row's first byte.
TEST(ImImage, RandomPackedWritesMatchAPlainBitStream)
{
    std::mt19937 rng(5);
    for (int32_t depth : {1, 2, 4})
        for (int32_t complement : {0, 1}) {
            const int32_t width = 77, height = 3;
            im_ptr im = make(IM_PACKED, depth, width, height);
            im->complement = complement;
            std::vector<uint32_t> level(static_cast<size_t>(width * height), 0);
            for (int k = 0; k < 3000; k++) {
                const int32_t x = static_cast<int32_t>(rng() % width), y = static_cast<int32_t>(rng() % height);
                const uint32_t value = static_cast<uint32_t>(rng());
                im_put_pixel(im.get(), x, y, value);
                level[static_cast<size_t>(y * width + x)] = (complement ? ~value : value) >> (32 - depth);
            }
            for (int32_t y = 0; y < height; y++)
                for (int32_t x = 0; x < width; x++) {
                    const size_t bit = static_cast<size_t>(x * depth);
                    uint32_t stored = 0;
                    for (int32_t b = 0; b < depth; b++) {
                        const size_t at = bit + static_cast<size_t>(b);
                        stored |= static_cast<uint32_t>((im->rows[y][at / 8] >> (at % 8)) & 1) << b;
                    }
                    ASSERT_EQ(level[static_cast<size_t>(y * width + x)], stored)
                        << "depth " << depth << ", complement " << complement << " @" << x << "," << y;
                    const uint32_t read = im_get_pixel(im.get(), x, y);
                    EXPECT_EQ(stored, (complement ? ~read : read) >> (32 - depth));
                }
        }
}

// Reads reflect once at the high side and take |x|; what lies further out is
// clamped. Writes outside are dropped.
TEST(ImImage, CoordinateMapping)
{
    im_ptr im = make(IM_PACKED, 8, 4, 3);
    fill_levels(im.get());  // level = 4y + x
    const struct {
        int64_t x, y;
        uint32_t level;
    } reads[] = {
        {-1, 0, 1}, {4, 0, 3},  {-4, 0, 3}, {5, 0, 2},  {0, -1, 4}, {0, 3, 8},
        {8, 0, 0},  {100, 0, 0}, {-100, 0, 0}, {0, 9, 0}, {INT64_MAX / 2, 0, 0}, {1, -2, 9},
    };
    for (const auto &r : reads)
        EXPECT_EQ(r.level, level_at(im.get(), r.x, r.y)) << r.x << "," << r.y;

    im_ptr before = make(IM_PACKED, 8, 4, 3);
    fill_levels(before.get());
    im_put_pixel(im.get(), 4, 0, 0xFFFFFFFFu);
    im_put_pixel(im.get(), 0, -1, 0xFFFFFFFFu);
    im_put_pixel(im.get(), -1, 0, 0xFFFFFFFFu);
    for (int32_t y = 0; y < 3; y++)
        EXPECT_EQ(0, memcmp(before->rows[y], im->rows[y], im->row_bytes));
}

TEST(ImImage, ViewOffsetsMirrorsAndComplement)
{
    im_ptr im = make(IM_PACKED, 8, 5, 5);
    fill_levels(im.get());  // level = 5y + x
    im->x_offset = 2;
    im->y_offset = 3;
    EXPECT_EQ(17u, level_at(im.get(), 0, 0));  // stored (2, 3)
    im_put_pixel(im.get(), 1, 1, 99u << 24);
    im->x_offset = im->y_offset = 0;
    EXPECT_EQ(99u, level_at(im.get(), 3, 4));

    im->x_mirror = -1;  // with no offset, x >= 0 reads the same pixel
    EXPECT_EQ(2u, level_at(im.get(), 2, 0));
    im->x_offset = -2;  // x = 0 reads stored 2, x = 2 stored 0
    EXPECT_EQ(2u, level_at(im.get(), 0, 0));
    EXPECT_EQ(0u, level_at(im.get(), 2, 0));
    im_put_pixel(im.get(), 1, 0, 77u << 24);  // -(1 - 2) = 1
    im_put_pixel(im.get(), 3, 0, 88u << 24);  // -(3 - 2) = -1: dropped
    im->x_mirror = 0;
    im->x_offset = 0;
    EXPECT_EQ(77u, level_at(im.get(), 1, 0));
    EXPECT_EQ(0u, level_at(im.get(), 0, 0));

    im_ptr binary = make(IM_BINARY, 1, 4, 1);
    im_put_pixel(binary.get(), 0, 0, 0xFFFFFFFFu);
    binary->complement = 1;
    EXPECT_EQ(0u, im_get_pixel(binary.get(), 0, 0));
    EXPECT_EQ(0xFFFFFFFFu, im_get_pixel(binary.get(), 1, 0));
    im_put_pixel(binary.get(), 2, 0, 0);  // a write of 0 sets the pixel
    binary->complement = 0;
    EXPECT_EQ(0xFFFFFFFFu, im_get_pixel(binary.get(), 2, 0));
}

TEST(ImImage, FloatPlanes)
{
    im_ptr f = make(IM_FLOAT, 32, 3, 2);
    f->complement = 1;  // never applies to floats
    im_put_pixel(f.get(), 1, 1, im_bits_of(-2.5f));
    EXPECT_EQ(-2.5f, im_float_of(im_get_pixel(f.get(), 1, 1)));
    im_put_imag(f.get(), 1, 1, im_bits_of(4.0f));
    EXPECT_EQ(0u, im_get_imag(f.get(), 1, 1));

    im_ptr c = make(IM_COMPLEX, 32, 3, 2);
    im_put_pixel(c.get(), 0, 1, im_bits_of(1.5f));
    im_put_imag(c.get(), 0, 1, im_bits_of(-7.0f));
    EXPECT_EQ(1.5f, im_float_of(im_get_pixel(c.get(), 0, 1)));
    EXPECT_EQ(-7.0f, im_float_of(im_get_imag(c.get(), -0, 1)));
    EXPECT_EQ(-7.0f, im_float_of(im_get_imag(c.get(), 0, 2)));  // reflected: 2*2 - 2 - 1 = 1
}

// An image without pixels has nothing to reflect or clamp to: reads give 0.
TEST(ImImage, EmptyImagesReadZero)
{
    for (uint32_t type : {IM_PACKED, IM_FLOAT, IM_COMPLEX}) {
        im_ptr im = make(type, 8, 0, 0);
        ASSERT_TRUE(im);
        EXPECT_EQ(0u, im_get_pixel(im.get(), 0, 0));
        EXPECT_EQ(0u, im_get_pixel(im.get(), -3, 5));
        EXPECT_EQ(0u, im_get_imag(im.get(), 0, 0));
        im_put_pixel(im.get(), 0, 0, 1);
        im_ptr wide = make(type, 8, 3, 0);
        EXPECT_EQ(0u, im_get_pixel(wide.get(), 1, 0));
    }
}

TEST(ImImage, Conversions)
{
    im_ptr packed = make(IM_PACKED, 8, 2, 1);
    im_put_pixel(packed.get(), 0, 0, 255u << 24);
    im_put_pixel(packed.get(), 1, 0, 1u << 24);
    packed->time_index = 4;
    packed->colour_index = 5;
    packed->layer_index = 6;

    im_image *raw = nullptr;
    ASSERT_EQ(0, im_convert(packed.get(), IM_FLOAT, 32, &raw));
    im_ptr f(raw);
    EXPECT_EQ(255.0f * 16777216.0f + 8388608.0f, im_float_of(im_get_pixel(f.get(), 0, 0)));
    EXPECT_EQ(4, f->time_index);
    EXPECT_EQ(5, f->colour_index);
    EXPECT_EQ(6, f->layer_index);

    ASSERT_EQ(0, im_convert(f.get(), IM_PACKED, 8, &raw));
    im_ptr back(raw);
    EXPECT_EQ(255, back->rows[0][0]);
    EXPECT_EQ(1, back->rows[0][1]);

    // A float -1.0 has all low 32 bits set as an integer: 255 at depth 8.
    im_ptr minus = make(IM_FLOAT, 32, 3, 1);
    im_put_pixel(minus.get(), 0, 0, im_bits_of(-1.0f));
    im_put_pixel(minus.get(), 1, 0, im_bits_of(1e30f));   // saturates, low bits all ones
    im_put_pixel(minus.get(), 2, 0, im_bits_of(__builtin_nanf("")));  // reads as 0
    ASSERT_EQ(0, im_convert(minus.get(), IM_PACKED, 8, &raw));
    im_ptr bytes(raw);
    EXPECT_EQ(255, bytes->rows[0][0]);
    EXPECT_EQ(255, bytes->rows[0][1]);
    EXPECT_EQ(0, bytes->rows[0][2]);

    // Complex to complex keeps both planes; float to complex gets 0.0 imaginary.
    im_ptr c = make(IM_COMPLEX, 32, 1, 1);
    im_put_pixel(c.get(), 0, 0, im_bits_of(2.0f));
    im_put_imag(c.get(), 0, 0, im_bits_of(3.0f));
    ASSERT_EQ(0, im_convert(c.get(), IM_COMPLEX, 32, &raw));
    im_ptr c2(raw);
    EXPECT_EQ(3.0f, im_float_of(im_get_imag(c2.get(), 0, 0)));

    // The source's view applies; the result's is zero.
    packed->x_offset = 1;
    ASSERT_EQ(0, im_convert(packed.get(), IM_PACKED, 8, &raw));
    im_ptr viewed(raw);
    EXPECT_EQ(1, viewed->rows[0][0]);
    EXPECT_EQ(0, viewed->x_offset);

    EXPECT_EQ(ERR_BAD_PARAMETERS, im_convert(packed.get(), 5, 8, &raw));
    EXPECT_EQ(nullptr, raw);
    EXPECT_EQ(ERR_BAD_PARAMETERS, im_convert(packed.get(), 0, 8, &raw));
    im_ptr other = make(9, 8, 1, 1);
    EXPECT_EQ(ERR_BAD_PARAMETERS, im_convert(other.get(), IM_PACKED, 8, &raw));
    EXPECT_EQ(ERR_NO_MEMORY, im_convert(packed.get(), IM_PACKED, -1, &raw));
}

TEST(ImImage, CopyRectGoesThroughThePixelFunctions)
{
    im_ptr source = make(IM_COMPLEX, 32, 3, 2);
    for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 3; x++) {
            im_put_pixel(source.get(), x, y, im_bits_of(static_cast<float>(10 * y + x)));
            im_put_imag(source.get(), x, y, im_bits_of(static_cast<float>(-x)));
        }
    im_ptr target = make(IM_COMPLEX, 32, 3, 2);
    // Columns -1..2 of the source land at -1..2 of the target: -1 reads column
    // 1 and is dropped on the write.
    im_copy_rect(source.get(), target.get(), -1, 0, -1, 0, 4, 2);
    for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 3; x++) {
            EXPECT_EQ(static_cast<float>(10 * y + x), im_float_of(im_get_pixel(target.get(), x, y)));
            EXPECT_EQ(static_cast<float>(-x), im_float_of(im_get_imag(target.get(), x, y)));
        }
}

TEST(ImImage, FourierTransformNeedsAComplexPowerOfTwoImage)
{
    im_ptr c = make(IM_COMPLEX, 32, 4, 2);
    for (int32_t x = 0; x < 4; x++)
        im_put_pixel(c.get(), x, 0, im_bits_of(1.0f));
    ASSERT_EQ(0, im_fft(c.get(), 5));  // forward: divided by N x M
    EXPECT_FLOAT_EQ(0.5f, im_float_of(im_get_pixel(c.get(), 0, 0)));
    ASSERT_EQ(0, im_fft(c.get(), -3));
    for (int32_t x = 0; x < 4; x++) {
        EXPECT_NEAR(1.0f, im_float_of(im_get_pixel(c.get(), x, 0)), 1e-6f);
        EXPECT_NEAR(0.0f, im_float_of(im_get_pixel(c.get(), x, 1)), 1e-6f);
    }

    // Sizes the transform would round up (it reads that many values) and
    // images without an imaginary plane are refused unchanged.
    for (auto [w, h] : {std::pair{3, 4}, std::pair{4, 3}, std::pair{1, 4}, std::pair{0, 0}, std::pair{4, 1}}) {
        im_ptr odd = make(IM_COMPLEX, 32, w, h);
        EXPECT_EQ(ERR_BAD_PARAMETERS, im_fft(odd.get(), 1)) << w << " x " << h;
    }
    im_ptr f = make(IM_FLOAT, 32, 4, 4);
    EXPECT_EQ(ERR_BAD_PARAMETERS, im_fft(f.get(), 1));
}

TEST(ImImage, IntPower)
{
    EXPECT_EQ(1, int_power(7, 0));
    EXPECT_EQ(256, int_power(2, 8));
    EXPECT_EQ(-27, int_power(-3, 3));
    EXPECT_EQ(0, int_power(2, 32));  // 32-bit multiplication wraps
}

class ImImageEntries : public KernelHost {};

TEST_F(ImImageEntries, RegisterLookupAndFetch)
{
    ASSERT_EQ(0, im_register(sys(), "pic", im_create(2, 8, 2, 2, 1, 2, 3)));
    im_image *found = nullptr;
    ASSERT_EQ(0, im_lookup(sys(), "pic", &found));
    EXPECT_EQ(2, found->width);
    EXPECT_EQ(USAGE_IM_IMAGE, find("pic")->usage);

    // A taken name: the image is not kept (ASan sees no leak).
    EXPECT_EQ(ERR_ENTRY_EXISTS, im_register(sys(), "pic", im_create(2, 8, 2, 2, 0, 0, 0)));
    EXPECT_EQ(ERR_NOT_FOUND, im_lookup(sys(), "none", &found));
    EXPECT_EQ(nullptr, found);
    void *numbers = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 1, &numbers));
    ASSERT_EQ(0, insert_field(sys(), nullptr, "field", TYPE_INT, USAGE_FIELD, 1, numbers));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, im_lookup(sys(), "field", &found));

    im_image *copy = nullptr;
    ASSERT_EQ(0, im_fetch(sys(), "pic", IM_FLOAT, 32, &copy));
    EXPECT_EQ(IM_FLOAT, copy->pixel_type);
    EXPECT_EQ(3, copy->layer_index);
    im_free(copy);
    EXPECT_EQ(ERR_NOT_FOUND, im_fetch(sys(), "none", IM_FLOAT, 32, &copy));
    EXPECT_EQ(ERR_BAD_PARAMETERS, im_fetch(sys(), "pic", 6, 32, &copy));
}

}  // namespace
}  // namespace ril
