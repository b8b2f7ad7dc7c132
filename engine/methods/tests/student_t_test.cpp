// The t distribution function and its quantiles: the closed form of one
// degree of freedom, the trapezoid sum and its bounds, the table with its
// brackets, the bisection and the mirror below 0.5.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "numeric/student_t.h"

namespace ril {
namespace {

TEST(StudentT, LogGammaFollowsTheFactorials)
{
    EXPECT_NEAR(0.0, ln_gamma(1.0), 1e-10);
    EXPECT_NEAR(0.0, ln_gamma(2.0), 1e-10);
    EXPECT_NEAR(std::log(362880.0), ln_gamma(10.0), 1e-9);
    EXPECT_NEAR(0.5 * std::log(M_PI), ln_gamma(0.5), 1e-9);
}

TEST(StudentT, DistributionFunction)
{
    const struct {
        int df;
        float x;
        double expected, tolerance;
    } cases[] = {
        // One degree of freedom: the closed form, also far out.
        {1, 0.0f, 0.5, 1e-15},
        {1, 1.0f, 0.75, 1e-15},
        {1, -30.0f, std::atan(-30.0) / M_PI + 0.5, 1e-15},
        {1, -1000.0f, std::atan(-1000.0) / M_PI + 0.5, 1e-15},
        // The trapezoid sum against known quantiles.
        {10, 0.0f, 0.5, 1e-3},
        {5, 2.5706f, 0.975, 1e-3},
        {20, 2.086f, 0.975, 1e-3},
        {2, -4.3027f, 0.025, 1e-3},
        // Below -30 nothing is summed; from -30 to -29.96 no step fits.
        {2, -30.5f, 0.0, 0.0},
        {5, -1e20f, 0.0, 0.0},
        {5, -29.99f, 0.0, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.expected, t_cdf(c.df, c.x), c.tolerance) << "df " << c.df << " x " << c.x;
    // The sum is symmetric about 0 up to its tail beyond -30 (above 1e-3
    // for df 2).
    for (int df : {3, 7, 40})
        for (float x : {0.3f, 1.7f, 4.0f})
            EXPECT_NEAR(1.0, t_cdf(df, x) + t_cdf(df, -x), 1e-3) << df << " " << x;
}

TEST(StudentT, LargeValuesStopAtTheBound)
{
    const float huge[] = {1e11f, 1e15f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
    for (int df : {2, 5, 1000}) {
        const double at_bound = t_cdf(df, 1e4f);
        EXPECT_NEAR(1.0, at_bound, 1e-3) << df;
        for (float x : huge) {
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(at_bound, t_cdf(df, x)) << df << " " << x;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << df << " " << x;
        }
    }
    // The bound's own value follows the sum up to 1e4 without drift: near 1.
    EXPECT_NEAR(t_cdf(5, 100.0f), t_cdf(5, 1e4f), 1e-6);
}

TEST(StudentT, QuantilesFromTheTable)
{
    const float q975 = 2.5706f, q99 = 3.3649f;
    const struct {
        int df;
        float p, expected;
    } cases[] = {
        // A bracket's lower edge gives the tabulated value itself.
        {5, 0.975f, q975},
        {5, 0.99f, q99},
        {2, 0.9995f, 31.5991f},
        {12, 0.999f, 3.9296f},
        // Linear interpolation inside a bracket.
        {5, 0.98f, q975 + (q99 - q975) * (0.98f - 0.975f) / (0.99f - 0.975f)},
        {3, 0.96f, 2.3534f + (3.1824f - 2.3534f) * (0.96f - 0.95f) / (0.975f - 0.95f)},
        // Beyond 0.9995 the last segment extends.
        {2, 0.9999f, 22.3271f + (31.5991f - 22.3271f) * (0.9999f - 0.999f) / (0.9995f - 0.999f)},
        // The mirror below 0.5.
        {5, 0.025f, -q975},
        // One degree of freedom: tan((p - 0.5) pi).
        {1, 0.75f, static_cast<float>(std::tan(0.25 * M_PI))},
        {1, 0.25f, static_cast<float>(std::tan(-0.25 * M_PI))},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(c.expected, t_quantile(c.df, c.p)) << "df " << c.df << " p " << c.p;
}

TEST(StudentT, QuantilesByBisection)
{
    // 0.95 itself, df above 12, p at or below 0.95: bisection.
    EXPECT_NEAR(2.015, t_quantile(5, 0.95f), 2e-3);
    EXPECT_NEAR(2.086, t_quantile(20, 0.975f), 2e-3);
    EXPECT_NEAR(1.9695, t_quantile(250, 0.975f), 1e-3);
    // The median is 0, also where the sum at 0 comes out a rounding above 0.5.
    for (int df : {2, 5, 30, 100})
        EXPECT_EQ(0.0f, t_quantile(df, 0.5f)) << df;
    EXPECT_GT(t_cdf(30, 0.0f), 0.5);
    // df is capped at 250.
    EXPECT_EQ(t_quantile(250, 0.975f), t_quantile(300, 0.975f));
    EXPECT_EQ(t_quantile(250, 0.8f), t_quantile(2000000000, 0.8f));
    // The quantile inverts the distribution function it bisects.
    for (int df : {3, 13, 40})
        for (float p : {0.6f, 0.9f, 0.95f})
            EXPECT_NEAR(p, t_cdf(df, t_quantile(df, p)), 1e-5) << df << " " << p;
    // Below 0.5 the mirror of the upper quantile, not a value clamped near 0.
    EXPECT_EQ(-t_quantile(20, 0.7f), t_quantile(20, 0.3f));
    EXPECT_LT(t_quantile(20, 0.01f), -2.0f);
    // Quantiles beyond 10 stay clamped to the bisection's interval.
    EXPECT_NEAR(10.0f, t_quantile(13, 0.99999994f), 1e-5);
}

TEST(StudentT, WhichProbabilitiesHaveAQuantile)
{
    const struct {
        int df;
        float p;
        bool defined;
    } cases[] = {
        {5, 0.5f, true},   {5, 0.999f, true},  {5, 1.0f, false},   {1, 1.0f, false}, {5, 1.5f, false},
        {5, 0.0f, false},  {1, 0.0f, false},   {5, 1e-3f, true},
        // 1 - p rounds to 1: no mirror; one degree of freedom needs none.
        {5, 1e-8f, false}, {2, 2e-8f, false},  {1, 1e-8f, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.defined, t_quantile_defined(c.df, c.p)) << "df " << c.df << " p " << c.p;
}

}  // namespace
}  // namespace ril
