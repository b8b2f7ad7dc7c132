// Distribution estimates on an even grid.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "image/series/value_smoothing.h"

namespace ril {
namespace {

smoothed_values smooth(const std::vector<float> &v, smoothing_options o)
{
    smoothed_values out;
    EXPECT_EQ(0, smooth_values(v.data(), static_cast<int32_t>(v.size()), o, out));
    return out;
}

TEST(Smoothing, WindowCountOfTheSmallExample)
{
    smoothing_options o;
    o.size = 3;
    o.method = 1;
    o.half_width = 0.6;
    const smoothed_values s = smooth({0, 1, 1, 2}, o);
    EXPECT_EQ((std::vector<float>{0, 1, 2}), s.x);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1}), s.px);
    ASSERT_EQ(3u, s.fx.size());
    EXPECT_FLOAT_EQ(0.25f, s.fx[0]);
    EXPECT_FLOAT_EQ(0.5f, s.fx[1]);
    EXPECT_FLOAT_EQ(0.25f, s.fx[2]);
}

TEST(Smoothing, FlatInputGivesOneInEveryCell)
{
    smoothing_options o;
    o.size = 4;
    o.method = 2;
    for (const std::vector<float> &v : {std::vector<float>{5, 5, 5}, std::vector<float>{7}}) {
        o.a = v.size() == 1 ? 2.5 : 0;  // a single value sits at -a
        const smoothed_values s = smooth(v, o);
        const float at = v.size() == 1 ? 2.5f : 5.0f;
        EXPECT_EQ(std::vector<float>(4, at), s.x);
        EXPECT_EQ(std::vector<int32_t>(4, 1), s.px);
        EXPECT_EQ(std::vector<float>(4, 0.25f), s.fx);
    }
}

TEST(Smoothing, RefusesBadSettings)
{
    const float v[] = {1, 2, 3};
    smoothed_values out;
    const struct {
        int32_t size, method, count;
    } cases[] = {{1, 1, 3}, {2, 6, 3}, {2, -1, 3}, {3, 1, 0}};
    for (const auto &c : cases) {
        smoothing_options o;
        o.size = c.size;
        o.method = c.method;
        EXPECT_EQ(ERR_BAD_PARAMETERS, smooth_values(v, c.count, o, out)) << c.size << " " << c.method;
    }
}

// A NaN is a missing value: it counts in no cell, wherever it stands (first,
// it would also have made the range NaN), for every method.
TEST(Smoothing, NanValuesAreSkippedAsMissing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int32_t method = 0; method <= 5; method++) {
        SCOPED_TRACE(method);
        smoothing_options o;
        o.size = 3;
        o.method = method;
        const smoothed_values without = smooth({0, 1, 3}, o);
        EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), without.px);
        for (const std::vector<float> &v : {std::vector<float>{0, 1, nan, 3}, std::vector<float>{nan, 0, 1, 3, nan}}) {
            const smoothed_values s = smooth(v, o);
            EXPECT_EQ(without.x, s.x);
            EXPECT_EQ(without.px, s.px);
            EXPECT_EQ(without.fx, s.fx);
        }
    }
    smoothed_values out;
    const float only_nan[] = {nan, nan};
    smoothing_options o;
    o.size = 3;
    EXPECT_EQ(ERR_BAD_PARAMETERS, smooth_values(only_nan, 2, o, out));
}

// Method 2 sums the Gaussian over every cell; the one at 0 counts like the rest.
TEST(Smoothing, GaussianCountsTheCellAtZero)
{
    smoothing_options o;
    o.size = 3;
    o.method = 2;
    o.a = -1;
    o.b = 1;
    o.variance = 0.5;
    const smoothed_values s = smooth({0, 0, 0, 0}, o);  // all four in the cell at 0
    EXPECT_EQ((std::vector<int32_t>{0, 4, 0}), s.px);
    EXPECT_GT(s.fx[1], s.fx[0]);
    EXPECT_FLOAT_EQ(s.fx[0], s.fx[2]);
    EXPECT_NEAR(1.0, s.fx[0] + s.fx[1] + s.fx[2], 1e-6);
}

TEST(Smoothing, HistogramAndWindowedMeans)
{
    smoothing_options o;
    o.size = 5;
    o.method = 0;
    const std::vector<float> v = {0, 1, 1, 2, 2, 2, 4};
    smoothed_values s = smooth(v, o);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 0, 1}), s.px);
    EXPECT_FLOAT_EQ(3.0f / 7, s.fx[2]);

    // Method 5 with a tiny variance: each mean sits on the window's values,
    // and only inner cells count.
    o.method = 5;
    o.neighbours = 1;
    o.variance = 1e-4;
    s = smooth(v, o);
    float sum = 0;
    for (float f : s.fx)
        sum += f;
    EXPECT_NEAR(1.0, sum, 1e-6);
    EXPECT_EQ(0.0f, s.fx[0]);
    EXPECT_EQ(0.0f, s.fx[4]);
    EXPECT_GT(s.fx[2], 0.0f);
}

TEST(Smoothing, NeighbourCountAndKernelMeans)
{
    smoothing_options o;
    o.size = 3;
    o.method = 3;
    o.neighbours = 2;
    // Cells 0,1,2 hold 1,2,1 values. j=0: k=0 cnt 1, k=1 cnt 3 -> k=2: fx=(3+1)/(2*4*2+1).
    // j=1: k=1 adds cell 1 twice (4) -> k=2: fx=5/(2*4*1+1).
    // j=2: k=2 adds 1 + mirror 2 = 2 -> k=3: fx=3/(2*4*1+1).
    smoothed_values s = smooth({0, 1, 1, 2}, o);
    const double f0 = 4.0 / 17, f1 = 5.0 / 9, f2 = 3.0 / 9, sum = f0 + f1 + f2;
    EXPECT_NEAR(f0 / sum, s.fx[0], 1e-6);
    EXPECT_NEAR(f1 / sum, s.fx[1], 1e-6);
    EXPECT_NEAR(f2 / sum, s.fx[2], 1e-6);

    // Kernel means of a symmetric sample all fall into the middle cell.
    o.method = 4;
    o.variance = 10;
    s = smooth({0, 1, 1, 2}, o);
    EXPECT_EQ((std::vector<float>{0, 1, 0}), s.fx);
}

// An estimate with nothing in it (method 4 counts inner cells only, and a
// grid of two has none) is spread evenly instead of dividing 0 by 0.
TEST(Smoothing, AnEmptyEstimateIsSpreadEvenly)
{
    smoothing_options o;
    o.size = 2;
    o.method = 4;
    const smoothed_values s = smooth({0, 1, 2}, o);
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f}), s.fx);
}

}  // namespace
}  // namespace ril
