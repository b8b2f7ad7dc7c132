#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/statistics/histograms.h"
#include "data/tests/class_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using doubles = std::vector<double>;
using texts = std::vector<std::string>;

// The counting rule bin by bin: the first bin in order that takes the value.
ints scan_counts(const floats &values, const doubles &lower, const doubles &upper)
{
    int n = static_cast<int>(lower.size());
    ints counts(lower.size(), 0);
    for (double x : values) {
        for (int i = 0; i < n; i++) {
            if (lower[i] <= x && (x < upper[i] || i == n - 1)) {
                counts[i]++;
                break;
            }
        }
    }
    return counts;
}

TEST(Histogram, BoundsStepFromTheMinimum)
{
    ints values{1, 2, 3, 4};
    doubles lower(2), upper(2);
    histogram_bounds(values.data(), 4, 2, lower.data(), upper.data());
    EXPECT_EQ((doubles{1.0, 2.5}), lower);
    EXPECT_EQ((doubles{2.5, 4.0}), upper);

    // Each bound is min + i w in double, as numpy's edges, and the last is
    // the maximum: no rounding of a running sum, however far from zero.
    for (float base : {0.0f, 1e4f}) {
        floats tenths{base, base + 1.0f};
        doubles lo(10), up(10);
        histogram_bounds(tenths.data(), 2, 10, lo.data(), up.data());
        const double width = (static_cast<double>(tenths[1]) - tenths[0]) / 10;
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(tenths[0] + i * width, lo[i]) << base;
            EXPECT_EQ(i == 9 ? tenths[1] : tenths[0] + (i + 1) * width, up[i]) << base;
        }
    }
}

// The bounds are the values' own extremes at any size: near the float
// range (fill values left in data), all below -1e32, after a NaN. Only
// values that are all NaN keep the start bounds.
TEST(Histogram, BoundsAreTheExtremesAtAnySize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        floats values;
        double low, high;
    } cases[] = {
        {{3.0e37f, 3.4e37f, 3.2e37f}, 3.0e37f, 3.4e37f},
        {{-3.4e37f, -2e33f}, -3.4e37f, -2e33f},
        {{nan, 5.0f, 2.0f}, 2.0, 5.0},
        {{nan, nan}, 1e32f, -1e32f},
    };
    for (const auto &c : cases) {
        doubles lower(4), upper(4);
        histogram_bounds(c.values.data(), static_cast<int>(c.values.size()), 4, lower.data(), upper.data());
        EXPECT_EQ(c.low, lower[0]) << c.values[1];
        EXPECT_EQ(c.high, upper[3]) << c.values[1];
    }
    // Values near the float range spread over the bins.
    floats far{3.0e37f, 3.1e37f, 3.2e37f, 3.3e37f};
    doubles lower(4), upper(4);
    ints counts(4);
    histogram_bounds(far.data(), 4, 4, lower.data(), upper.data());
    histogram_counts(far.data(), 4, 4, lower.data(), upper.data(), counts.data());
    EXPECT_EQ((ints{1, 1, 1, 1}), counts);
}

TEST(Histogram, ValuesOnBoundsGoUpAndTheLastBinIsClosed)
{
    floats values{1.0f, 2.5f, 4.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 4.5f};
    doubles lower{1.0, 2.5}, upper{2.5, 4.0};
    ints counts(2);
    histogram_counts(values.data(), static_cast<int>(values.size()), 2, lower.data(),
                     upper.data(), counts.data());
    // 0.5 lies below the first bound and NaN meets no bin; 4.5 is above the
    // last upper bound, which the last bin does not test.
    EXPECT_EQ((ints{1, 3}), counts);
}

TEST(Histogram, AConstantFieldFillsTheLastBin)
{
    ints values{7, 7, 7};
    doubles lower(3), upper(3);
    ints counts(3);
    histogram_bounds(values.data(), 3, 3, lower.data(), upper.data());
    EXPECT_EQ((doubles{7.0, 7.0, 7.0}), lower);
    EXPECT_EQ((doubles{7.0, 7.0, 7.0}), upper);
    histogram_counts(values.data(), 3, 3, lower.data(), upper.data(), counts.data());
    EXPECT_EQ((ints{0, 0, 3}), counts);
}

// The O(1) placement agrees with the scan, above all for values that sit on
// the bounds or next to them, where rounding decides.
TEST(Histogram, PlacementAgreesWithTheScanOnAndBetweenBounds)
{
    std::mt19937 random(5);
    for (int bins : {1, 2, 3, 7, 10, 97, 1000}) {
        for (float span : {1.0f, 0.3f, 1e-6f, 3e7f}) {
            std::uniform_real_distribution<float> draw(-span, span);
            floats values;
            for (int k = 0; k < 2000; k++)
                values.push_back(draw(random));
            doubles lower(static_cast<size_t>(bins)), upper(static_cast<size_t>(bins));
            histogram_bounds(values.data(), static_cast<int>(values.size()), bins, lower.data(),
                             upper.data());
            for (int i = 0; i < bins; i++) {
                const float bound = static_cast<float>(lower[static_cast<size_t>(i)]);
                values.push_back(bound);
                values.push_back(std::nextafter(bound, -INFINITY));
                values.push_back(std::nextafter(bound, INFINITY));
                values.push_back(static_cast<float>(upper[static_cast<size_t>(i)]));
            }
            ints counts(static_cast<size_t>(bins));
            histogram_counts(values.data(), static_cast<int>(values.size()), bins, lower.data(),
                             upper.data(), counts.data());
            EXPECT_EQ(scan_counts(values, lower, upper), counts) << bins << " bins, span " << span;
        }
    }
}

TEST(Histogram, BoundsThatDoNotAscendAreScanned)
{
    floats values{1.0f, 2.0f, 3.0f, 5.0f};
    doubles lower{4.0, 1.0, 2.0}, upper{6.0, 2.0, 4.0};
    ints counts(3);
    histogram_counts(values.data(), 4, 3, lower.data(), upper.data(), counts.data());
    EXPECT_EQ(scan_counts(values, lower, upper), counts);
    EXPECT_EQ((ints{1, 1, 2}), counts);
}

class FieldHistogram : public ClassHost {};

TEST_F(FieldHistogram, BinsCentresAndCounts)
{
    add_ints("d", "x", {1, 2, 3, 4});
    ASSERT_EQ(0, run("fldhisto -dout h -f d.x -max 2 -bounds"));
    EXPECT_EQ((texts{"x", "low", "up", "N"}), members_of("h"));
    EXPECT_EQ((floats{1.75f, 3.25f}), floats_at("h.x"));
    EXPECT_EQ((floats{1.0f, 2.5f}), floats_at("h.low"));
    EXPECT_EQ((floats{2.5f, 4.0f}), floats_at("h.up"));
    EXPECT_EQ((ints{2, 2}), ints_at("h.N"));
    // The old output goes first.
    ASSERT_EQ(0, run("fldhisto -dout h -f d.x -max 2 -cum"));
    EXPECT_EQ((texts{"x", "N"}), members_of("h"));
    EXPECT_EQ((ints{2, 4}), ints_at("h.N"));
}

TEST_F(FieldHistogram, NoBinsRemovesTheOutputOnly)
{
    add_ints("d", "x", {1});
    add_ints("h", "old", {1});
    ASSERT_EQ(0, run("fldhisto -dout h -f d.x -max 0"));
    EXPECT_FALSE(exists("h"));
    add_ints("h", "old", {1});
    // The field test comes before the removal.
    add_strings("d", "s", {"a"});
    EXPECT_EQ(ERR_DATA_TYPES, run("fldhisto -dout h -f d.s -max 0"));
    EXPECT_TRUE(exists("h"));
}

TEST_F(FieldHistogram, AnOutputHoldingTheFieldIsReplaced)
{
    add_floats("d", "x", {0.0f, 1.0f, 1.0f});
    ASSERT_EQ(0, run("fldhisto -dout d -f d.x -max 2"));
    EXPECT_EQ((texts{"x", "N"}), members_of("d"));
    EXPECT_EQ((ints{1, 2}), ints_at("d.N"));
}

TEST_F(FieldHistogram, Errors)
{
    add_strings("d", "s", {"a"});
    EXPECT_EQ(ERR_DATA_TYPES, run("fldhisto -dout h -f d.s"));
    EXPECT_EQ(ERR_NOT_FOUND, run("fldhisto -dout h -f d.none"));
    add_floats("e", "x", {});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("fldhisto -dout h -f e.x"));
}

TEST_F(FieldHistogram, PerClassCounts)
{
    add_floats("d", "x", {1.0f, 2.0f, 3.0f, 4.0f});
    // Record 9 lies beyond the field and counts as 0, below every bin.
    add_cldata("c", {{"a", {0, 1, 3}}, {"b", {2, 9, -1}}, {"e", {}}});
    ASSERT_EQ(0, run("clhisto -c c -f d.x -dout h"));
    EXPECT_EQ((floats{1.75f, 3.25f}), floats_at("h.x"));
    EXPECT_EQ((texts{"x", "data"}), members_of("h"));
    EXPECT_EQ((texts{"0", "1"}), members_of("h.data"));
    EXPECT_EQ((ints{2, 0, 0}), ints_at("h.data.0"));
    EXPECT_EQ((ints{1, 1, 0}), ints_at("h.data.1"));
}

TEST_F(FieldHistogram, ClassMembersOutsideTheFieldReadZero)
{
    add_ints("d", "x", {-2, 2});
    add_cldata("c", {{"a", {5, 1}}});
    ASSERT_EQ(0, run("clhisto -c c -f d.x -dout h -max 2"));
    EXPECT_EQ((ints{0}), ints_at("h.data.0"));
    EXPECT_EQ((ints{2}), ints_at("h.data.1"));
}

TEST_F(FieldHistogram, ClassErrors)
{
    add_floats("d", "x", {1.0f});
    add_strings("d", "s", {"a"});
    add_cldata("c", {{"a", {0}}});
    add_ints("h", "old", {1});
    // A missing field fails the type test.
    EXPECT_EQ(ERR_DATA_TYPES, run("clhisto -c c -f d.none -dout h"));
    EXPECT_EQ(ERR_DATA_TYPES, run("clhisto -c c -f d.s -dout h"));
    EXPECT_EQ(ERR_NOT_FOUND, run("clhisto -c none -f d.x -dout h"));
    EXPECT_TRUE(exists("h"));
    ASSERT_EQ(0, run("clhisto -c c -f d.x -dout h -max 0"));
    EXPECT_FALSE(exists("h"));
}

}  // namespace
}  // namespace ril
