// The density words: kernels, the 1-D densities on an axis, the width
// search, and the pair records of the 2-D words with their weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "image/points/densities.h"
#include "image/points/density_kernels.h"
#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using names = std::vector<std::string>;
using floats = std::vector<float>;
constexpr float pi_f = 3.14159265f;
const float gauss0 = 1 / std::sqrt(2 * pi_f);

int count_of(const std::vector<std::string> &texts, const std::string &text)
{
    int n = 0;
    for (const std::string &t : texts)
        n += t.find(text) != std::string::npos;
    return n;
}

TEST(DensityKernels, WeightsAndVolumes)
{
    const struct {
        int32_t k;
        float u, weight;
    } one_d[] = {
        {1, 0.5f, 1},   {1, 1, 0},           {2, 0.25f, 0.75f}, {2, 1, 0},
        {3, 0.6f, 0.8f}, {3, 1, 0},          {4, 0, gauss0},    {4, 2, gauss0 * std::exp(-2.0f)},
    };
    for (const auto &c : one_d)
        EXPECT_NEAR(c.weight, kernel_weight_1d(c.k, c.u), 1e-6) << c.k << " " << c.u;
    const struct {
        int32_t k;
        float u, v, weight;
    } two_d[] = {
        {1, 0.9f, -0.9f, 1},  {1, 1, 0, 0},          {2, 0.5f, -0.25f, 1.25f}, {2, 0.5f, 1, 0},
        {3, 0.6f, 0.7f, 1},   {3, 0.6f, 0.8f, 0},    {4, 0.3f, 0.4f, 0.5f},    {4, 0.8f, 0.6f, 0},
        {5, 0.6f, 0, 0.8f},   {6, 0.6f, 0.8f, gauss0 * std::exp(-0.5f)},
    };
    for (const auto &c : two_d)
        EXPECT_NEAR(c.weight, kernel_weight_2d(c.k, c.u, c.v), 1e-6) << c.k << " " << c.u << " " << c.v;
    const floats volumes_1d = {2, 1, pi_f / 2, 1};
    for (int32_t k = 1; k <= 4; k++)
        EXPECT_NEAR(volumes_1d[static_cast<size_t>(k - 1)], kernel_volume_1d(k), 1e-6) << k;
    const floats volumes_2d = {4, 4.0f / 3, pi_f, pi_f / 3, 2 * pi_f / 3, 1};
    for (int32_t k = 1; k <= 6; k++)
        EXPECT_NEAR(volumes_2d[static_cast<size_t>(k - 1)], kernel_volume_2d(k), 1e-6) << k;
}

// The Gauss weight skips the exponential where it is 0 anyway: near that
// edge it must still give what the exponential gives.
TEST(DensityKernels, GaussWeightNearUnderflow)
{
    for (float u = 13.0f; u < 16.0f; u += 0.01f)
        EXPECT_EQ(std::exp(-u * u / 2) * 0.398942280401432678f, gauss_weight(u)) << u;
    EXPECT_GT(gauss_weight(14.0f), 0.0f);  // a denormal, not cut
}

TEST(DensityKernels, WidthSearchFindsTheMass)
{
    // One unit sample at 0, seen from x = 2 through the Gauss kernel: the
    // mass 0.2 is held where exp(-u^2 / 2) = 0.2 sqrt(2 pi), u = 2 / h.
    const float v[] = {0}, p[] = {1};
    const density_samples s{v, p, 1};
    const float u = std::sqrt(-2 * std::log(0.2f / gauss0));
    EXPECT_NEAR(2 / u, knn_width_1d(s, 4, 2, 0.2f, 1e11f), 1e-4);
    EXPECT_NEAR(0.2f, kernel_sum_1d(s, 4, 2, knn_width_1d(s, 4, 2, 0.2f, 1e11f), 1e11f), 1e-5);
}

class Densities : public FieldHost {
protected:
    Densities() : FieldHost(toolbox_commands, 0) {}

    void samples(const floats &v, const floats &p)
    {
        add_floats("", "v", v);
        add_floats("", "p", p);
    }

    void pattern(const char *frame, const floats &x, const floats &y, const std::vector<int32_t> &codes)
    {
        add_floats(frame, "x", x);
        add_floats(frame, "y", y);
        if (!codes.empty())
            add_ints(frame, "frame", codes);
    }

    // Leaves two items in the field at path.
    void shorten(const char *path, int type)
    {
        void *data = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(type, 2, &data));
        ASSERT_EQ(0, replace_field_data(sys(), path, type, 2, data));
    }

    std::vector<std::string> said(const char *line, int expected = 0)
    {
        clear_printed();
        EXPECT_EQ(expected, run(line)) << line;
        return printed();
    }
};

TEST_F(Densities, BoxKernelOnFourAxisPoints)
{
    // h = 2 / 2 = 1: axis point 2 lies at distance 1, outside the open box.
    samples({1}, {1});
    ASSERT_EQ(0, run("imkernel1d -v v -p p -dout d -pins 4 -a 0 -b 3 -k 1 -V 2"));
    EXPECT_EQ((names{"axis", "value"}), members_of("d"));
    EXPECT_EQ((floats{0, 1, 2, 3}), floats_at("d.axis"));
    EXPECT_EQ((floats{0, 1, 0, 0}), floats_at("d.value"));
}

TEST_F(Densities, ValuesAreNormalisedOverTheAxis)
{
    samples({0.5f, 0.7f, 2.5f}, {1, 2, 1});
    ASSERT_EQ(0, run("imkernel1d -v v -p p -dout g -pins 31 -a 0 -b 3 -V 0.3"));
    ASSERT_EQ(0, run("imknn1d -v v -p p -dout n -pins 31 -a 0 -b 3 -K 0.5"));
    for (const char *path : {"g.value", "n.value"}) {
        const floats values = floats_at(path);
        float sum = 0;
        for (float v : values)
            sum += v;
        EXPECT_NEAR(1.0f, sum * 0.1f, 1e-4) << path;
        // The density peaks at the heavier cluster near 0.6.
        const size_t peak = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        EXPECT_TRUE(peak >= 5 && peak <= 7) << path << " " << peak;
    }
    // The fixed width leaves a second mode at the lone sample at 2.5.
    const floats g = floats_at("g.value");
    EXPECT_GT(g[25], g[15]);
    EXPECT_GT(g[25], g[29]);
}

TEST_F(Densities, SamplesAtTheCutOffCountNothing)
{
    // Gauss weighs every distance; -c 1 keeps only the axis point at 0.
    samples({0}, {1});
    ASSERT_EQ(0, run("imkernel1d -v v -p p -dout d -pins 4 -a 0 -b 3 -c 1"));
    EXPECT_EQ((floats{1, 0, 0, 0}), floats_at("d.value"));
    ASSERT_EQ(0, run("imknn1d -v v -p p -dout n -pins 4 -a 0 -b 3 -c 1 -K 0.1"));
    EXPECT_EQ(0.0f, floats_at("n.value")[1]);
}

TEST_F(Densities, UnknownKernelPrintsAndWeighsNothing)
{
    samples({1, 2}, {1, 1});
    const std::vector<std::string> out = said("imkernel1d -v v -p p -dout d -pins 4 -a 0 -b 3 -k 7");
    EXPECT_EQ(1, count_of(out, "Unknown 1D-kernel volume."));
    EXPECT_EQ(8, count_of(out, "Unknown 1D-kernel weight."));  // two samples, four points
    EXPECT_EQ((floats{0, 0, 0, 0}), floats_at("d.value"));
}

TEST_F(Densities, RefusedOneDimensionalLines)
{
    samples({1, 2}, {1, 1});
    add_floats("", "short", {1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imkernel1d -v v -p short -dout d", ERR_LENGTH_MISMATCH},
        {"imknn1d -v short -p p -dout d", ERR_LENGTH_MISMATCH},
        {"imkernel1d -v v -p p -dout d -pins 1", ERR_BAD_PARAMETERS},
        {"imknn1d -v v -p p -dout d -pins -3", ERR_BAD_PARAMETERS},
        {"imkernel1d -v v -dout d", ERR_BAD_PARAMETERS},
        {"imkernel1d -v v -p none -dout d", -104},
        {"imkernel1d -v v -p p -dout d -pins 1e2", ERR_BAD_PARAMETERS},  // a whole number has no exponent
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("d")) << c.line;
    }
    ASSERT_EQ(0, run("imkernel1d -v v -p p -dout d -c 1e11"));  // a real may have one
    EXPECT_EQ(-100, run("imknn1d -v v -p p -dout d"));
    // impnn1d reads its options and makes nothing.
    EXPECT_EQ(0, run("impnn1d -v v -p short -dout e -s 2"));
    EXPECT_EQ(0, run("impnn1d"));
    EXPECT_FALSE(exists("e"));
}

// Three points coded 0 as both pattern and targets: no self pairs, so six
// records in fields of nine.
TEST_F(Densities, OneFrameAsPatternAndTargets)
{
    pattern("pts", {0, 3, 0}, {0, 0, 4}, {0, 0, 0});
    ASSERT_EQ(0, run("imkernel2d -p pts -t pts -dout pr"));
    EXPECT_EQ((names{"angle", "distance", "weight"}), members_of("pr"));
    EXPECT_EQ((floats{3, 4, 3, 5, 4, 5, 0, 0, 0}), floats_at("pr.distance"));
    const floats angle = floats_at("pr.angle");
    const floats expected_angle = {0, pi_f / 2, pi_f, 2.2142975f, pi_f / 2, 2.2142975f, 0, 0, 0};
    for (size_t i = 0; i < angle.size(); i++)
        EXPECT_NEAR(expected_angle[i], angle[i], 1e-5) << i;
    // Gauss, h = 50: weight = kernel(d / 50) / (2 pi d) / 50.
    const floats weight = floats_at("pr.weight");
    const floats d = floats_at("pr.distance");
    for (size_t i = 0; i < 6; i++) {
        const float u = d[i] / 50;
        EXPECT_NEAR(gauss0 * std::exp(-u * u / 2) / (2 * pi_f * d[i]) / 50, weight[i], 1e-7) << i;
    }
    EXPECT_EQ(0.0f, weight[8]);
}

TEST_F(Densities, PatternPointsOfFrameTwoTakeNoPart)
{
    pattern("pts", {1, 2, 3}, {0, 0, 0}, {0, 2, 1});
    pattern("tg", {0, 10}, {0, 0}, {});
    ASSERT_EQ(0, run("impnn2d -p pts -t tg -dout pr"));
    EXPECT_EQ((floats{1, 3, 9, 7}), floats_at("pr.distance"));
    EXPECT_EQ((floats{0, 0, pi_f, pi_f}), floats_at("pr.angle"));
}

TEST_F(Densities, PairWeightsOfTheThreeWords)
{
    // Seen from the target (1, 0): two points at (0, 1), one at distance 3
    // and one on the target itself.
    pattern("pts", {0, 0, 4, 1}, {1, 1, 0, 0}, {0, 0, 0, 0});
    pattern("tg", {1}, {0}, {});
    const float sqrt2 = std::sqrt(2.0f);

    // impnn2d, s = 1: a quarter turn apart, so the exponent is -1. The pair
    // at distance 3 is not below -c 3; the one at distance 0 weighs 0.
    ASSERT_EQ(0, run("impnn2d -p pts -t tg -dout pnn -s 1 -c 3"));
    const floats pnn = floats_at("pnn.weight");
    EXPECT_NEAR(std::exp(-1.0f) / (2 * pi_f * sqrt2), pnn[0], 1e-6);
    EXPECT_EQ(pnn[0], pnn[1]);
    EXPECT_EQ((floats{0, 0}), floats(pnn.begin() + 2, pnn.end()));
    EXPECT_EQ((floats{sqrt2, sqrt2, 3, 0}), floats_at("pnn.distance"));

    // imkernel2d with the disc: h = V / pi = 2, so the points at sqrt 2 lie
    // inside (weight 1 / (2 pi d) / V) and the one at 3 outside.
    ASSERT_EQ(0, run("imkernel2d -p pts -t tg -dout ker -k 3 -V 6.2831853"));
    const floats ker = floats_at("ker.weight");
    EXPECT_NEAR(1 / (2 * pi_f * sqrt2) / (2 * pi_f), ker[0], 1e-6);
    EXPECT_EQ((floats{0, 0}), floats(ker.begin() + 2, ker.end()));

    // imknn2d with one pair at distance 1: the width search settles where
    // the pair's term kernel(1 / h) / (2 pi) equals K, so the weight is K / h^2.
    pattern("one", {1}, {0}, {0});
    pattern("origin", {0}, {0}, {});
    ASSERT_EQ(0, run("imknn2d -p one -t origin -dout knn -K 0.03"));
    const float h2 = 1 / (-2 * std::log(0.03f * 2 * pi_f / gauss0));
    EXPECT_NEAR(0.03f / h2, floats_at("knn.weight")[0], 1e-4);
}

TEST_F(Densities, UnknownTwoDimensionalKernel)
{
    pattern("pts", {0, 3, 0}, {0, 0, 4}, {0, 0, 0});
    const std::vector<std::string> out = said("imkernel2d -p pts -t pts -dout pr -k 9");
    EXPECT_EQ(1, count_of(out, "Unknown 2D-kernel volume."));
    EXPECT_EQ(6, count_of(out, "Unknown 2D-kernel weight."));
    EXPECT_EQ(floats(9, 0), floats_at("pr.weight"));
    EXPECT_EQ(3.0f, floats_at("pr.distance")[0]);
}

TEST_F(Densities, EmptyPatternGivesEmptyFields)
{
    pattern("pts", {0, 3}, {0, 0}, {2, 3});
    ASSERT_EQ(0, run("imknn2d -p pts -t pts -dout pr"));
    EXPECT_EQ((names{"angle", "distance", "weight"}), members_of("pr"));
    EXPECT_TRUE(floats_at("pr.weight").empty());
}

TEST_F(Densities, RefusedTwoDimensionalLines)
{
    pattern("pts", {0, 3, 0}, {0, 0, 4}, {0, 0, 0});
    // A data frame keeps its fields of one length; other frames need not.
    pattern("shortframe", {0, 3, 0}, {0, 0, 4}, {0, 0, 0});
    pattern("shorty", {0, 3, 0}, {0, 0, 4}, {});
    shorten("shortframe.frame", TYPE_INT);
    shorten("shorty.y", TYPE_FLOAT);
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imkernel2d -p shortframe -t pts -dout d", ERR_LENGTH_MISMATCH},
        {"imknn2d -p pts -t shorty -dout d", ERR_LENGTH_MISMATCH},
        {"impnn2d -p pts -dout d", ERR_BAD_PARAMETERS},
        {"imkernel2d -p pts -t nothing -dout d", -104},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("d")) << c.line;
    }
    ASSERT_EQ(0, run("imkernel2d -p pts -t pts -dout d"));
    EXPECT_EQ(-100, run("impnn2d -p pts -t pts -dout d"));
}

// 10^5 points paired with themselves would need fields of 10^10 records,
// more than an entry counts: refused before anything is made.
TEST_F(Densities, PairFieldsBeyondAnEntryAreRefused)
{
    const size_t n = 100000;
    pattern("big", floats(n, 1), floats(n, 2), std::vector<int32_t>(n, 0));
    EXPECT_EQ(ERR_NO_MEMORY, run("imkernel2d -p big -t big -dout d"));
    EXPECT_FALSE(exists("d"));
}

}  // namespace
}  // namespace ril
