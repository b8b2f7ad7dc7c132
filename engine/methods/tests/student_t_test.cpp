// The t distribution function and its quantiles: the closed form of one
// degree of freedom, the trapezoid sum and its bounds, the quantiles
// against scipy's and the mirror below 0.5.
#include <gtest/gtest.h>

#include <algorithm>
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

// scipy.stats.t.isf(1 - p, df), p the float's own value, at degrees of
// freedom where the quantile once came from a table (2 .. 12), from a
// bisection capped at 250, and beyond, up to the largest a float below
// 2^31 gives; the probabilities reach the largest float below 1.
TEST(StudentT, QuantilesAsScipyGivesThem)
{
    const float p[7] = {0.6f, 0.9f, 0.95f, 0.975f, 0.99f, 0.9995f, 0.99999994f};
    const struct {
        int df;
        double quantile[7];
    } cases[] = {
        {2, {0.2886752063812525, 1.8856177709653217, 2.9199851732334734, 4.30265494493544, 6.964560141722108,
             31.59831518161248, 2896.30911678985}},
        {3, {0.27667073052387126, 1.6377441245075048, 2.3533631720820107, 3.182447547431674, 4.5407044668387435,
             12.923774445057123, 264.4718367351239}},
        {5, {0.26718093123939285, 1.4758838629378492, 2.01504818581139, 2.5705826224950186, 3.3649308729582255,
             6.868756681122522, 43.64261545018033}},
        {6, {0.26483459781340096, 1.439755571255654, 1.9431801084272688, 2.446912550974068, 3.1426691542288747,
             5.9587630214965115, 28.67149857654638}},
        {11, {0.25955592389202836, 1.3634301620070095, 1.7958846757315206, 2.2009857060610076, 2.7180797171056703,
              4.436951098889602, 11.971469821703716}},
        {12, {0.2590328089483387, 1.3562171798402654, 1.7822874152437063, 2.1788133622842616, 2.6809985088251893,
              4.317764787147531, 11.061151425213456}},
        {13, {0.2585909208614282, 1.3501711361235762, 1.7709332577097843, 2.1603691780677874, 2.6503093391634773,
              4.220806622575121, 10.359804081694385}},
        {20, {0.2567428169337141, 1.3253405605206208, 1.7247181131653535, 2.085963925360278, 2.5279774477104757,
              3.849496260584142, 7.988394842076104}},
        {100, {0.2540222443530855, 1.2900746234532494, 1.6602342078080334, 1.9839719393982047, 2.364217739522823,
               3.390477023414384, 5.704344663591753}},
        {250, {0.25361694336729373, 1.284946918761264, 1.650971373167855, 1.969498806503895, 2.341356482432468,
               3.3298536108570462, 5.452368893062481}},
        {301, {0.25357120948514483, 1.2843703136360642, 1.6499315779143655, 1.9678769434914105, 2.3388005662119085,
               3.323128300388756, 5.425091990716939}},
        {999, {0.2534146450604976, 1.282399433983359, 1.646380229578504, 1.9623418703507194, 2.3300867784094623,
               3.3002791828813853, 5.333417263487098}},
        {1000, {0.25341457756961056, 1.2823985854070878, 1.6463787014366977, 1.9623394900423947, 2.330083034123967,
                3.3002693910176726, 5.3333783061763596}},
        {1001, {0.2534145102135918, 1.2823977385274163, 1.646377176350965, 1.9623371144955852, 2.33007929733103,
                3.3002596187706557, 5.33333942719196}},
        {1002, {0.25341444299203736, 1.2823968933392609, 1.6463756543121477, 1.9623347436960186, 2.3300755680081853,
                3.3002498660814443, 5.333300626297919}},
        {4998, {0.25336065107928446, 1.2817208372152762, 1.645158443955093, 1.9604391498465352, 2.3270945744934215,
                3.2924613339767084, 5.302403135624108}},
        {99998, {0.25334783888255386, 1.2815598957643486, 1.6448687495021508, 1.959988115958191, 2.3263855239394515,
                 3.2906108853734066, 5.29508843136372}},
        {999998, {0.25334723224970407, 1.2815522762791087, 1.6448550351398747, 1.9599667647564616,
                  2.3263519609527172, 3.2905233142740844, 5.294742516638869}},
        {2147483520, {0.2533471648788955, 1.2815514300865005, 1.644853512076083, 1.9599643935810624,
                      2.3263482336002395, 3.290513589138585, 5.294704102750646}},
    };
    for (const auto &c : cases)
        for (int k = 0; k < 7; k++) {
            // Within 1e-5, or a float's own rounding of quantiles beyond 100.
            const double tolerance = std::max(1e-5, 6e-8 * c.quantile[k]);
            EXPECT_NEAR(c.quantile[k], t_quantile(c.df, p[k]), tolerance) << "df " << c.df << " p " << p[k];
            EXPECT_NEAR(-c.quantile[k], t_quantile(c.df, 1.0f - p[k]), tolerance)
                << "df " << c.df << " p " << 1.0f - p[k];
        }
}

TEST(StudentT, ClosedFormsAndTheMedian)
{
    // One degree of freedom: tan((p - 0.5) pi).
    EXPECT_FLOAT_EQ(static_cast<float>(std::tan(0.25 * M_PI)), t_quantile(1, 0.75f));
    EXPECT_FLOAT_EQ(static_cast<float>(std::tan(-0.25 * M_PI)), t_quantile(1, 0.25f));
    for (int df : {2, 5, 30, 100, 5000})
        EXPECT_EQ(0.0f, t_quantile(df, 0.5f)) << df;
    // Below 0.5 the mirror of the upper quantile.
    EXPECT_EQ(-t_quantile(20, 0.7f), t_quantile(20, 0.3f));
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
