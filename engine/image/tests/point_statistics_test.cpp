// Point-pattern statistics: the pair pass, its kernels and tests, and the
// divisions that finish each radius.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "image/points/point_statistics.h"

namespace ril {
namespace {

constexpr float pi_f = 3.14159265f;

struct pattern_fixture {
    std::vector<float> x, y, marks;

    point_pattern view() const
    {
        point_pattern p;
        p.x = x.data();
        p.y = y.data();
        p.marks = marks.empty() ? nullptr : marks.data();
        p.count = static_cast<int64_t>(x.size());
        return p;
    }
};

point_stat_settings radii(int32_t count, int32_t select)
{
    point_stat_settings s;
    s.radii = count;
    s.select = select;
    return s;
}

// Two points 5 apart in a 10 x 10 window: each ordered pair weighs
// 1/((10-3)(10-4)), the area the window shares with its copy moved by the
// pair's difference, whichever way the pair runs.
TEST(PointStatistics, TwoPointsGiveTheWorkedKAndL)
{
    const pattern_fixture f{{0, 3}, {0, 4}, {1, 1}};
    const point_stat_curves c = point_statistics(f.view(), {10, 10, 0}, radii(7, pstat_all));
    EXPECT_FLOAT_EQ(0.02f, c.lambda);
    EXPECT_NEAR(1.0607f, c.bandwidth, 1e-4);
    ASSERT_EQ(7u, c.K.size());
    EXPECT_NEAR((2.0 / 42) / 0.0004, c.K[6], 1e-3);
    EXPECT_NEAR(119.05, c.K[6], 0.01);
    EXPECT_NEAR(113.10, c.ref_K[6], 0.01);
    EXPECT_NEAR(6.16, c.L[6], 0.01);
    EXPECT_FLOAT_EQ(6.0f, c.r[6]);
    EXPECT_FLOAT_EQ(6.0f, c.ref_L[6]);
    // K counts d < r strictly: at r = 5 the couple is not yet counted.
    EXPECT_EQ(0.0f, c.K[5]);
}

// 300 points of a fixed uniform pattern in a 200 x 150 window (x then y of
// each point from the generator x' = 1664525 x + 1013904223 mod 2^32).
pattern_fixture uniform_pattern(uint32_t seed)
{
    pattern_fixture f;
    uint32_t state = seed;
    auto next = [&state](double side) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state / 4294967296.0 * side);
    };
    for (int i = 0; i < 300; i++) {
        f.x.push_back(next(200));
        f.y.push_back(next(150));
    }
    return f;
}

// K of a random pattern is about pi r^2 at every r: the translation-corrected
// estimator (1/lambda^2) sum over pairs with d < r of 1/((W - |dx|)(H - |dy|)),
// as numpy computes it for pattern 1, and K / pi r^2 averaged over patterns
// 1 .. 30 within a few per cent of 1 (weights with signed differences read
// 0.94, 0.90 and 0.82 at r = 10, 20, 40).
TEST(PointStatistics, RipleysKOfRandomPointsIsPiRSquared)
{
    point_stat_settings s = radii(5, pstat_K);
    s.radius_step = 10;
    const point_stat_curves first = point_statistics(uniform_pattern(1).view(), {200, 150, 0}, s);
    const double numpy[] = {321.29791597, 1239.56278811, 4885.85701833};  // r = 10, 20, 40
    EXPECT_NEAR(numpy[0], first.K[1], numpy[0] * 1e-4);
    EXPECT_NEAR(numpy[1], first.K[2], numpy[1] * 1e-4);
    EXPECT_NEAR(numpy[2], first.K[4], numpy[2] * 1e-4);

    double ratio[5] = {};
    for (uint32_t seed = 1; seed <= 30; seed++) {
        const point_stat_curves c = point_statistics(uniform_pattern(seed).view(), {200, 150, 0}, s);
        for (size_t t = 1; t < 5; t++)
            ratio[t] += c.K[t] / c.ref_K[t] / 30;
    }
    for (size_t t = 1; t < 5; t++)
        EXPECT_NEAR(1.0, ratio[t], 0.03) << "r = " << 10 * t;
}

TEST(PointStatistics, RadiusZeroDividesNothingByItsCircumference)
{
    // Two points 0.1 apart: within the bandwidth of r = 0.
    const pattern_fixture f{{1, 1.1f}, {1, 1}, {2, 3}};
    point_stat_settings s = radii(2, pstat_all);
    s.px = 1;
    s.py = 1;
    const point_stat_curves c = point_statistics(f.view(), {2, 2, 0}, s);
    EXPECT_EQ(0.0f, c.K[0]);
    EXPECT_EQ(0.0f, c.L[0]);
    EXPECT_EQ(0.0f, c.Lx[0]);
    for (float v : {c.g[0], c.gx[0], c.k[0], c.z[0]})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(c.g[0], 0.0f);
    EXPECT_GT(c.gx[0], 0.0f);  // the first point sits on the fixed point
}

TEST(PointStatistics, PairsBeyondRadiusAndBandwidthCountNothing)
{
    // 100 x 100 window, two points: b = 0.15 / sqrt(2e-4) = 10.6; the pair
    // is 50 apart, so r = 0..30 sees neither K nor g.
    const pattern_fixture f{{10, 60}, {10, 10}, {1, 1}};
    point_stat_settings s = radii(31, pstat_K | pstat_g | pstat_k);
    const point_stat_curves c = point_statistics(f.view(), {100, 100, 0}, s);
    for (size_t t = 0; t < 31; t++) {
        EXPECT_EQ(0.0f, c.K[t]) << t;
        EXPECT_EQ(0.0f, c.g[t]) << t;
        EXPECT_EQ(0.0f, c.k[t]) << t;  // g = 0: no ratio, no NaN
    }
}

TEST(PointStatistics, MarkTestsScaleK)
{
    const pattern_fixture f{{1, 2, 1.5f}, {1, 1, 2}, {1, 2, 3}};
    struct kase {
        int32_t test;
        bool zero;
    } cases[] = {{1, false}, {2, false}, {3, true}, {0, true}};
    for (const kase &k : cases) {
        point_stat_settings s = radii(3, pstat_k);
        s.test = k.test;
        const point_stat_curves c = point_statistics(f.view(), {4, 4, 0}, s);
        ASSERT_EQ(3u, c.k.size());
        EXPECT_TRUE(c.g.empty());  // computed for k, not written
        EXPECT_FLOAT_EQ(1.0f, c.ref_k[2]);
        for (float v : c.k) {
            EXPECT_TRUE(std::isfinite(v)) << k.test;
            if (k.zero) {
                EXPECT_EQ(0.0f, v) << k.test;
            }
        }
        if (!k.zero) {
            EXPECT_NE(0.0f, c.k[1]) << k.test;
        }
    }
}

TEST(PointStatistics, MeanMarkOfZeroGivesZeroNotNaN)
{
    const pattern_fixture f{{1, 1.1f}, {1, 1}, {1, -1}};
    const point_stat_curves c = point_statistics(f.view(), {2, 2, 0}, radii(3, pstat_k));
    for (float v : c.k)
        EXPECT_EQ(0.0f, v);
}

TEST(PointStatistics, KOfTwoMarksIsTheirProductOverTheSquaredMean)
{
    // Every pair has mark product 2 and the mean mark is 1.5: k = 2 / 2.25
    // wherever g is not 0.
    const pattern_fixture f{{1, 1.1f}, {1, 1}, {1, 2}};
    const point_stat_curves c = point_statistics(f.view(), {2, 2, 0}, radii(2, pstat_k));
    EXPECT_NEAR(2 / 2.25, c.k[0], 1e-5);
}

TEST(PointStatistics, EmptyPatternHoldsZerosAndReferenceCurves)
{
    const pattern_fixture f{{}, {}, {}};
    const point_stat_curves c = point_statistics(f.view(), {10, 10, 0}, radii(4, pstat_all & ~pstat_k));
    EXPECT_EQ(0.0f, c.lambda);
    EXPECT_EQ(0.0f, c.bandwidth);
    for (const std::vector<float> *v : {&c.K, &c.L, &c.g, &c.Lx, &c.gx, &c.z})
        for (float value : *v)
            EXPECT_EQ(0.0f, value);
    EXPECT_NEAR(pi_f * 9, c.ref_K[3], 1e-4);
    EXPECT_FLOAT_EQ(3.0f, c.ref_Lx[3]);
}

TEST(PointStatistics, SelectionSizesOnlyTheChosenCurves)
{
    const pattern_fixture f{{1, 2}, {1, 2}, {}};
    const point_stat_curves c = point_statistics(f.view(), {4, 4, 0}, radii(5, pstat_L));
    EXPECT_EQ(5u, c.L.size());
    EXPECT_TRUE(c.K.empty());
    EXPECT_TRUE(c.g.empty());
    EXPECT_NE(0.0f, c.L[4]);  // L rests on K, computed though not selected
}

TEST(PointStatistics, PointOnTheFarEdgeAddsNoInfiniteWeight)
{
    const pattern_fixture f{{0, 10}, {0, 0}, {}};
    const point_stat_curves c = point_statistics(f.view(), {10, 10, 0}, radii(12, pstat_K | pstat_g));
    for (size_t t = 0; t < 12; t++) {
        EXPECT_TRUE(std::isfinite(c.K[t])) << t;
        EXPECT_TRUE(std::isfinite(c.g[t])) << t;
    }
    // The window and its copy moved by 10 share no area: neither ordered
    // pair weighs anything.
    EXPECT_EQ(0.0f, c.K[11]);
}

TEST(PointStatistics, EpanechnikovWeight)
{
    EXPECT_FLOAT_EQ(0.75f, epanechnikov_weight(1, 0));
    EXPECT_FLOAT_EQ(0.0f, epanechnikov_weight(1, 1));
    EXPECT_FLOAT_EQ(0.375f * 0.75f, epanechnikov_weight(2, 1));
    EXPECT_EQ(0.0f, epanechnikov_weight(1, -1.5f));
}

TEST(PointStatistics, MarkTestTable)
{
    struct kase {
        int32_t test;
        float a, b, want;
    } cases[] = {
        {1, 2, 3, 6},
        {2, 0.5f, 0.25f, 0.25f},
        {2, 0.1f, pi_f - 0.1f, 0.2f},  // axial: nearly parallel
        {3, 2, 3, 0},
    };
    for (const kase &k : cases)
        EXPECT_NEAR(k.want, mark_test(k.test, k.a, k.b), 1e-5) << k.test << " " << k.a << " " << k.b;
}

TEST(PointStatistics, MaskTestTable)
{
    // A pair 2 long; the rectangle spans X in (0.5, 1.5), Y in (-0.25, 0.25);
    // the disc of radius 1 is centred at X = 1.
    struct kase {
        int32_t mask;
        float theta, x, y, want;
    } cases[] = {
        {1, 0, 1, 0, 1},
        {1, 0, 1, 0.3f, 0},
        {1, 0, 0.4f, 0, 0},
        {1, pi_f / 2, 0, -1, 1},  // rotated onto (1, 0)
        {3, 0, 1.9f, 0, 1},
        {3, 0, 2.1f, 0, 0},
        {2, 0, 1, 0, 0},
    };
    for (const kase &k : cases)
        EXPECT_EQ(k.want, mask_test(k.mask, 2, k.theta, 0.5f, 0.25f, k.x, k.y))
            << k.mask << " " << k.theta << " " << k.x << " " << k.y;
}

TEST(PointStatistics, TripletUsesTheThirdPointsStoredCoordinates)
{
    // (0,0) -> (2,0) has (1,0) in its rectangle; the reverse pair turns the
    // stored point by pi onto (-1, 0), outside. Only one pair adds.
    const pattern_fixture f{{0, 2, 1}, {0, 0, 0}, {}};
    point_stat_settings s = radii(3, pstat_z | pstat_g);
    const point_stat_curves c = point_statistics(f.view(), {100, 100, 0}, s);
    const float b = c.bandwidth;
    const float w = 1.0f / ((100 - 2) * 100);
    const float want = epanechnikov_weight(b, 0) * w / (2 * pi_f * 2);
    EXPECT_NEAR(want, c.z[2], want * 1e-4);
}

}  // namespace
}  // namespace ril
