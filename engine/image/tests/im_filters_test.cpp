// Mean and median filters, correlation with a mask and the edge operators.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "image/core/mirrored_edges.h"
#include "image/toolbox/im_filters.h"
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

// A view that reads the stored image shifted and mirrored (and, for packed
// pixels, complemented): the fast paths must leave it to the pixel reads.
void set_view(im_image *im, bool on)
{
    im->x_offset = on ? -(im->width - 2) : 0;
    im->x_mirror = on ? 1 : 0;
    im->y_offset = on ? 1 : 0;
    im->complement = on ? 1 : 0;
}

// The window taken pixel by pixel, mirrored at every edge without repeating
// the edge pixel: the mean floors the unsigned 64-bit sum, the median is the
// middle of the descending unsigned order.
uint32_t direct_window(const im_image *im, int32_t kind, int64_t b, int64_t x, int64_t y)
{
    std::vector<uint32_t> window;
    uint64_t sum = 0;
    for (int64_t dy = -b; dy <= b; dy++)
        for (int64_t dx = -b; dx <= b; dx++) {
            window.push_back(
                im_get_pixel(im, window_coordinate(x + dx, im->width), window_coordinate(y + dy, im->height)));
            sum += window.back();
        }
    if (kind == im_filter_mean)
        return static_cast<uint32_t>(sum / window.size());
    std::nth_element(window.begin(), window.begin() + static_cast<ptrdiff_t>(window.size() / 2), window.end(),
                     std::greater<uint32_t>());
    return window[window.size() / 2];
}

void expect_direct_windows(const im_image *im, int32_t b, const char *what,
                           std::initializer_list<int32_t> kinds = {im_filter_mean, im_filter_median})
{
    for (int32_t kind : kinds) {
        im_image *out = nullptr;
        ASSERT_EQ(0, im_filter(im, kind, b, &out));
        for (int64_t y = 0; y < im->height; y++)
            for (int64_t x = 0; x < im->width; x++)
                ASSERT_EQ(direct_window(im, kind, b, x, y), im_get_pixel(out, x, y))
                    << what << " b " << b << " kind " << kind << " at " << x << "," << y;
        im_free(out);
    }
}

// The running sums and the sliding sorted window against the window taken
// pixel by pixel, borders included, on 32-bit values where nothing is
// rounded away: an odd width, windows wider than the image (mirrored, then
// clamped reads), a viewed image (no direct row reads), repeated values and
// flat images whose sums are exact multiples of the window size.
TEST_F(Filters, AgreesWithTheDirectWindow)
{
    std::vector<std::vector<uint32_t>> rows = noise(13, 9, 7);
    for (auto &row : rows)
        for (auto &v : row)
            v = v << 24 | (v * 7919u & 0xffffffu);
    put_levels("n", rows, 32);
    std::vector<std::vector<uint32_t>> few = noise(6, 5, 3);
    for (auto &row : few)
        for (auto &v : row)
            v = (v % 3) * 0x7fffffffu;  // 0, 0x7fffffff, 0xfffffffe: many ties
    put_levels("few", few, 32);
    put_levels("top", std::vector<std::vector<uint32_t>>(4, std::vector<uint32_t>(5, 0xffffffffu)), 32);
    put_levels("odd", std::vector<std::vector<uint32_t>>(3, std::vector<uint32_t>(7, 0x80000001u)), 32);
    put_levels("line", {{0x10u, 0xf0000000u, 0x20u, 0x30u}}, 32);
    for (const char *name : {"n", "few", "top", "odd", "line"})
        for (int32_t b : {0, 1, 2, 3, 7})
            expect_direct_windows(image(name), b, name);
    im_image *n = image("n");
    set_view(n, true);
    for (int32_t b : {1, 3})
        expect_direct_windows(n, b, "viewed");
    set_view(n, false);
    for (int32_t b : {5, 8})
        expect_direct_windows(n, b, "viewed, window past the image");
    set_view(image("few"), true);
    expect_direct_windows(image("few"), 9, "few viewed");
    // Window sums past 2^52 (1201^2 values near 2^32), where a double rounds.
    put_levels("big", {{0xfffffff0u, 0xf0000000u}, {0x0fu, 0xfffffffeu}}, 32);
    expect_direct_windows(image("big"), 600, "big", {im_filter_mean});
}

// A window far larger than the image reads each stored pixel as often as
// its column and its row are read; the reference counts the reads axis by
// axis, position by position. The work stays within the image's size: a
// million-pixel half size costs no more than a small one.
TEST_F(Filters, HugeWindowsCostWhatTheImageHolds)
{
    put_levels("small", {{7, 200, 13, 90}, {250, 3, 3, 128}, {64, 5, 190, 40}}, 8);
    const im_image *im = image("small");
    const int64_t b = 1000000, side = 2 * b + 1;
    auto reads = [&](int64_t at, bool across) {
        std::vector<uint64_t> counts(static_cast<size_t>(across ? im->width : im->height));
        for (int64_t c = at - b; c <= at + b; c++)
            counts[static_cast<size_t>(window_coordinate(c, across ? im->width : im->height))]++;
        return counts;
    };
    im_image *mean = nullptr, *median = nullptr;
    ASSERT_EQ(0, im_filter(im, im_filter_mean, static_cast<int32_t>(b), &mean));
    ASSERT_EQ(0, im_filter(im, im_filter_median, static_cast<int32_t>(b), &median));
    for (int64_t y = 0; y < im->height; y++) {
        const std::vector<uint64_t> rows = reads(y, false);
        for (int64_t x = 0; x < im->width; x++) {
            const std::vector<uint64_t> columns = reads(x, true);
            uint64_t sum = 0;
            std::vector<std::pair<uint32_t, uint64_t>> counted;
            for (int64_t sy = 0; sy < im->height; sy++)
                for (int64_t sx = 0; sx < im->width; sx++) {
                    const uint32_t v = im_get_pixel(im, sx, sy);
                    const uint64_t n = columns[static_cast<size_t>(sx)] * rows[static_cast<size_t>(sy)];
                    sum += n * v;
                    counted.push_back({v, n});
                }
            std::sort(counted.begin(), counted.end(), std::greater<>());
            uint64_t seen = 0, middle = static_cast<uint64_t>(side * side / 2);
            uint32_t expected_median = 0;
            for (const auto &[v, n] : counted)
                if ((seen += n) > middle) {
                    expected_median = v;
                    break;
                }
            EXPECT_EQ(static_cast<uint32_t>(sum / static_cast<uint64_t>(side * side)), im_get_pixel(mean, x, y));
            EXPECT_EQ(expected_median, im_get_pixel(median, x, y)) << x << "," << y;
        }
    }
    im_free(mean);
    im_free(median);
}

// The camera's crop filtered beside scipy.ndimage on the same pixels, mode
// "mirror" (the edge pixel not repeated, on every side): median_filter of
// 5 x 5, and the 3 x 3 mean rounded half up (the filter floors the mean of
// the scaled values, which hold half a step). Sums of each row and column of
// the result, which any border pixel read another way changes; and the
// image flipped filters to the flipped result.
TEST_F(Filters, EdgesReadAlikeOnEverySideAsThePeerReadsThem)
{
    ASSERT_EQ(0, run("imload -n camera -f " RIL_SOURCE_DIR "/engine/image/tests/pictures/camera.gif"));
    const struct {
        const char *line;
        std::vector<uint32_t> row_sums, column_sums;
    } cases[] = {
        {"imfilter -src camera -dest median -o 1 -s 2",
         {5060, 5052, 4844, 4572, 4261, 4011, 3839, 3559, 3390, 3397, 3302, 3167, 3087, 3013, 3025, 3085,
          3041, 3025, 3028, 3017, 2976, 2937, 2816, 2677, 2539, 2388, 2232, 2171, 2143, 2111, 2075, 2012,
          1915, 1852, 1796, 1727, 1682, 1647, 1597, 1549, 1481, 1429, 1399, 1330, 1288, 1267, 1274, 1238,
          1196, 1125, 1061, 1009, 962,  930,  984,  1007, 1037, 1086, 1137, 1141, 1157, 1167, 1185},
         {4212, 4191, 3987, 3801, 3606, 3391, 3101, 2785, 2335, 1935, 1800, 1767, 1770, 1863, 2008, 2128,
          2183, 2225, 2249, 2258, 2277, 2303, 2350, 2416, 2470, 2521, 2527, 2518, 2482, 2416, 2320, 2269,
          2246, 2242, 2254, 2271, 2300, 2300, 2279, 2224, 2164, 2101, 2008, 1961, 1876, 1839, 1771, 1736,
          1736, 1727, 1745, 1760, 1789, 1799, 1784, 1760, 1672, 1611, 1554, 1736, 1916, 1940, 1942}},
        {"imfilter -src camera -dest mean -o 0 -s 1",
         {5024, 4990, 4837, 4560, 4201, 3911, 3697, 3615, 3526, 3482, 3326, 3159, 3018, 3003, 3039, 3068,
          3069, 3038, 3027, 3021, 2994, 2929, 2817, 2691, 2538, 2368, 2230, 2178, 2165, 2134, 2070, 2001,
          1914, 1828, 1771, 1745, 1704, 1633, 1556, 1540, 1526, 1472, 1381, 1325, 1307, 1301, 1289, 1265,
          1220, 1150, 1082, 1045, 1011, 1001, 998,  1027, 1052, 1080, 1110, 1145, 1162, 1185, 1184},
         {4364, 4248, 3913, 3692, 3537, 3380, 3170, 2818, 2426, 2053, 1844, 1723, 1727, 1820, 1969, 2091,
          2186, 2241, 2255, 2263, 2274, 2298, 2365, 2440, 2500, 2517, 2524, 2525, 2498, 2421, 2327, 2260,
          2221, 2244, 2268, 2289, 2288, 2302, 2303, 2263, 2193, 2091, 2005, 1917, 1859, 1816, 1798, 1778,
          1762, 1734, 1741, 1764, 1790, 1779, 1762, 1716, 1634, 1555, 1624, 1715, 1849, 1989, 2017}},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        const std::string dest = std::string(c.line).substr(std::string(c.line).find("-dest ") + 6);
        const std::vector<std::vector<uint32_t>> out = levels(dest.substr(0, dest.find(' ')).c_str());
        std::vector<uint32_t> rows(out.size(), 0), columns(out[0].size(), 0);
        for (size_t y = 0; y < out.size(); y++)
            for (size_t x = 0; x < out[y].size(); x++) {
                rows[y] += out[y][x];
                columns[x] += out[y][x];
            }
        EXPECT_EQ(c.row_sums, rows) << c.line;
        EXPECT_EQ(c.column_sums, columns) << c.line;
    }
    // Flipped both ways through its view, the image filters to the result
    // flipped: no side reads differently.
    const std::vector<std::vector<uint32_t>> straight = levels("median");
    im_image *camera = image("camera");
    camera->x_mirror = camera->y_mirror = 1;
    camera->x_offset = -(camera->width - 1);
    camera->y_offset = -(camera->height - 1);
    ASSERT_EQ(0, run("imfilter -src camera -dest flipped -o 1 -s 2"));
    std::vector<std::vector<uint32_t>> back = levels("flipped");
    std::reverse(back.begin(), back.end());
    for (auto &row : back)
        std::reverse(row.begin(), row.end());
    EXPECT_EQ(straight, back);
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
// with the origin near a corner (mirrored reads, then clamped ones) and on a
// viewed source.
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
    // Last, the source seen through a view: no direct row reads then.
    for (bool viewed : {false, true}) {
        set_view(image("s"), viewed);
        for (auto origin : {std::pair<int32_t, int32_t>{0, 0}, {1, 2}, {3, 4}, {-30, 25}}) {
            im_image *out = im_correlate(image("s"), image("k"), origin.first, origin.second);
            ASSERT_TRUE(out);
            for (int64_t y = 0; y < 20; y++)
                for (int64_t x = 0; x < 23; x++) {
                    float sum = 0.0f;
                    for (int64_t i = 0; i < 5; i++)
                        for (int64_t j = 0; j < 4; j++)
                            sum += im_float_of(
                                       im_get_pixel(image("s"), x + j - origin.first, y + i - origin.second)) *
                                   mask[static_cast<size_t>(i)][static_cast<size_t>(j)];
                    ASSERT_EQ(im_bits_of(sum), im_get_pixel(out, x, y)) << viewed << " " << x << "," << y;
                }
            im_free(out);
        }
    }
    set_view(image("s"), false);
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

// The operators' formulas on the 3 x 3 neighbourhood read pixel by pixel, in
// the same order of float operations as the word's.
float direct_edge(const im_image *im, edge_operator op, int64_t x, int64_t y)
{
    auto at = [&](int64_t dx, int64_t dy) { return im_float_of(im_get_pixel(im, x + dx, y + dy)); };
    const float nw = at(-1, -1), north = at(0, -1), ne = at(1, -1), w = at(-1, 0), m = at(0, 0), e = at(1, 0);
    const float sw = at(-1, 1), south = at(0, 1), se = at(1, 1);
    if (op == edge_operator::g1)
        return north + south + e + w - 4.0f * m;
    if (op == edge_operator::g2)
        return north + south + e + w + ne + nw + se + sw - 8.0f * m;
    if (op == edge_operator::g3)
        return 2.0f * (north + south + e + w) - (ne + nw + se + sw) - 4.0f * m;
    if (op == edge_operator::roberts)
        return sqrtf((m - se) * (m - se) + (e - south) * (e - south));
    const float k = op == edge_operator::sobel ? 2.0f : op == edge_operator::isotropic ? sqrtf(2.0f) : 1.0f;
    const float gx = (ne + k * e + se) - (nw + k * w + sw);
    const float gy = (nw + k * north + ne) - (sw + k * south + se);
    return sqrtf(gx * gx + gy * gy);
}

// The row-buffered operators against the pixel reads, bit for bit: borders,
// an odd width, images one pixel wide or high, and a viewed image.
TEST_F(Filters, EdgesAgreeWithThePixelReads)
{
    std::vector<std::vector<float>> rows(6, std::vector<float>(9));
    float v = 0.3f;
    for (auto &row : rows)
        for (auto &p : row) {
            v = v * 1.37f - floorf(v * 1.37f) + 0.01f;
            p = v * 200.0f - 100.0f;
        }
    put_floats("f", rows);
    put_floats("column", {{1.5f}, {-3.0f}, {7.25f}});
    put_floats("row", {{1.5f, -3.0f, 7.25f, 0.5f}});
    put_floats("dot", {{4.0f}});
    const edge_operator ops[] = {edge_operator::g1,      edge_operator::g2,    edge_operator::g3,
                                 edge_operator::roberts, edge_operator::prewitt, edge_operator::sobel,
                                 edge_operator::isotropic};
    auto expect_direct = [&](const im_image *im, const char *what) {
        for (edge_operator op : ops) {
            im_image *out = im_edges(im, op);
            ASSERT_TRUE(out);
            for (int64_t y = 0; y < im->height; y++)
                for (int64_t x = 0; x < im->width; x++)
                    ASSERT_EQ(im_bits_of(direct_edge(im, op, x, y)), im_get_pixel(out, x, y))
                        << what << " op " << static_cast<int>(op) << " at " << x << "," << y;
            im_free(out);
        }
    };
    for (const char *name : {"f", "column", "row", "dot"})
        expect_direct(image(name), name);
    im_image *f = image("f");
    set_view(f, true);
    expect_direct(f, "viewed");
    set_view(f, false);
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
