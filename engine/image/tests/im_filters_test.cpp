// Mean and median filters, correlation with a mask and the edge operators.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "image/im_filters.h"
#include "image/tests/im_fixture.h"

namespace ril {
namespace {

class Filters : public ImHost {
protected:
    // A w x h image of pseudo-random levels.
    std::vector<std::vector<uint32_t>> noise(int w, int h, uint32_t seed)
    {
        std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(h), std::vector<uint32_t>(static_cast<size_t>(w)));
        for (auto &row : rows)
            for (auto &v : row) {
                seed = seed * 1103515245u + 12345u;
                v = (seed >> 16) & 0xff;
            }
        return rows;
    }
};

TEST_F(Filters, WindowCases)
{
    put_levels("a", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    put_levels("c", {{100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    // Levels on both sides of 128: a signed order would put 150 and 250
    // below 50 and answer 250.
    put_levels("m", {{50, 150, 250}, {250, 50, 150}, {150, 250, 50}});

    ASSERT_EQ(0, run("imfilter -src a -dest same -s 0"));
    EXPECT_EQ(levels("a"), levels("same"));
    expect_like_source("same", IM_PACKED, 8);

    ASSERT_EQ(0, run("imfilter -src c -dest mean -o 0"));
    EXPECT_EQ(levels("c"), levels("mean"));  // borders read mirrored pixels

    ASSERT_EQ(0, run("imfilter -src a -dest med"));
    EXPECT_EQ(5u, levels("med")[1][1]);
    ASSERT_EQ(0, run("imfilter -src m -dest mm -o 1"));
    EXPECT_EQ(150u, levels("mm")[1][1]);

    ASSERT_EQ(0, run("imfilter -src a -dest zero -o 7"));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>(3, std::vector<uint32_t>(3, 0))), levels("zero"));

    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imfilter -src a -dest neg -s -1"));
    EXPECT_FALSE(exists("neg"));
    EXPECT_EQ(-104, run("imfilter -src none -dest x"));
    EXPECT_EQ(-100, run("imfilter -src a -dest med"));
}

// The running sums and the selection against the window taken pixel by
// pixel, borders included, on 32-bit values where nothing is rounded away.
TEST_F(Filters, AgreesWithTheDirectWindow)
{
    std::vector<std::vector<uint32_t>> rows = noise(13, 9, 7);
    for (auto &row : rows)
        for (auto &v : row)
            v = v << 24 | (v * 7919u & 0xffffffu);
    put_levels("n", rows, 32);
    const im_image *n = image("n");
    for (int32_t b : {1, 2, 3}) {
        for (int32_t kind : {im_filter_mean, im_filter_median}) {
            im_image *out = nullptr;
            ASSERT_EQ(0, im_filter(n, kind, b, &out));
            for (int64_t y = 0; y < n->height; y++)
                for (int64_t x = 0; x < n->width; x++) {
                    std::vector<uint32_t> window;
                    uint64_t sum = 0;
                    for (int64_t dy = -b; dy <= b; dy++)
                        for (int64_t dx = -b; dx <= b; dx++) {
                            window.push_back(im_get_pixel(n, x + dx, y + dy));
                            sum += window.back();
                        }
                    std::sort(window.begin(), window.end(), std::greater<uint32_t>());
                    const uint32_t expected = kind == im_filter_mean ? static_cast<uint32_t>(sum / window.size())
                                                                     : window[window.size() / 2];
                    ASSERT_EQ(expected, im_get_pixel(out, x, y)) << b << " " << kind << " " << x << "," << y;
                }
            im_free(out);
        }
    }
}

TEST_F(Filters, Correlation)
{
    put_floats("f", {{1.5f, -2.0f, 3.0f}, {0.25f, 8.0f, -1.0f}});
    put_floats("two", {{2.0f}});
    ASSERT_EQ(0, run("imconvolution -src f -dest d -mask two"));
    EXPECT_EQ((std::vector<std::vector<float>>{{3.0f, -4.0f, 6.0f}, {0.5f, 16.0f, -2.0f}}), floats("d"));
    expect_like_source("d", IM_FLOAT, 32);

    // Not flipped: a mask (0 1) with origin (0, 0) reads the right
    // neighbour; past the last column the edge pixel is read again.
    put_floats("right", {{0.0f, 1.0f}});
    ASSERT_EQ(0, run("imconvolution -src f -dest r -mask right"));
    EXPECT_EQ((std::vector<std::vector<float>>{{-2.0f, 3.0f, 3.0f}, {8.0f, -1.0f, -1.0f}}), floats("r"));

    EXPECT_EQ(-104, run("imconvolution -src f -dest x -mask none"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imconvolution -src f -dest x"));
}

// The interior's several-pixels-at-once sums and the border's pixel reads
// give what one pixel's sum in the mask's order gives, bit for bit, also
// with the origin near a corner (mirrored reads, then clamped ones).
TEST_F(Filters, CorrelationMatchesTheMaskOrder)
{
    std::vector<std::vector<float>> rows(20, std::vector<float>(23));
    std::vector<std::vector<float>> mask(5, std::vector<float>(4));
    float v = 0.1f;
    for (auto &row : rows)
        for (auto &p : row)
            p = v = v * 1.37f - floorf(v * 1.37f) + 0.01f;
    for (auto &row : mask)
        for (auto &p : row)
            p = v = v * 2.11f - floorf(v * 2.11f) - 0.4f;
    put_floats("s", rows);
    put_floats("k", mask);
    for (auto origin : {std::pair<int32_t, int32_t>{0, 0}, {1, 2}, {3, 4}, {-30, 25}}) {
        im_image *out = im_correlate(image("s"), image("k"), origin.first, origin.second);
        ASSERT_TRUE(out);
        for (int64_t y = 0; y < 20; y++)
            for (int64_t x = 0; x < 23; x++) {
                float sum = 0.0f;
                for (int64_t i = 0; i < 5; i++)
                    for (int64_t j = 0; j < 4; j++)
                        sum += im_float_of(im_get_pixel(image("s"), x + j - origin.first, y + i - origin.second)) *
                               mask[static_cast<size_t>(i)][static_cast<size_t>(j)];
                ASSERT_EQ(im_bits_of(sum), im_get_pixel(out, x, y)) << x << "," << y;
            }
        im_free(out);
    }
}

TEST_F(Filters, EdgeOperatorsOnARamp)
{
    put_floats("ramp", {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}});
    const float isotropic = 2.0f * (2.0f + sqrtf(2.0f));
    const struct {
        const char *op;
        float interior;
    } cases[] = {{"g1", 0.0f}, {"g2", 0.0f}, {"g3", 0.0f}, {"r", sqrtf(2.0f)},
                 {"p", 6.0f},  {"s", 8.0f},  {"i", isotropic}};
    for (const auto &c : cases) {
        const std::string line = std::string("imedge -src ramp -dest e_") + c.op + " -o " + c.op;
        ASSERT_EQ(0, run(line.c_str())) << c.op;
        const std::string name = std::string("e_") + c.op;
        EXPECT_FLOAT_EQ(c.interior, floats(name.c_str())[1][1]) << c.op;
        EXPECT_FLOAT_EQ(c.interior, floats(name.c_str())[1][2]) << c.op;
    }
    put_floats("flat", {{7, 7, 7}, {7, 7, 7}});
    ASSERT_EQ(0, run("imedge -src flat -dest g -o g1"));
    EXPECT_EQ((std::vector<std::vector<float>>(2, std::vector<float>(3, 0.0f))), floats("g"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imedge -src flat -dest x -o q"));
    EXPECT_FALSE(exists("x"));
}

// A negative Laplacian in a packed image keeps the low 32 bits of the
// negative integer: 4 (0 + half) - 4 (10 + half) levels is -40 levels, 216.
TEST_F(Filters, NegativeLaplacianInAPackedImage)
{
    put_levels("dot", {{0, 0, 0}, {0, 10, 0}, {0, 0, 0}});
    ASSERT_EQ(0, run("imedge -src dot -dest l -o g1"));
    expect_like_source("l", IM_PACKED, 8);
    EXPECT_EQ(216u, levels("l")[1][1]);
}

}  // namespace
}  // namespace ril
