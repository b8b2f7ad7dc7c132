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
using texts = std::vector<std::string>;

// The counting rule bin by bin: the first bin in order that takes the value.
ints scan_counts(const floats &values, const floats &lower, const floats &upper)
{
    int n = static_cast<int>(lower.size());
    ints counts(lower.size(), 0);
    for (float x : values) {
        for (int i = 0; i < n; i++) {
            if (lower[i] <= x && (x < upper[i] || i == n - 1)) {
                counts[i]++;
                break;
            }
        }
    }
    return counts;
}

TEST(Histogram, BoundsAreRunningFloatSums)
{
    ints values{1, 2, 3, 4};
    floats lower(2), upper(2);
    histogram_bounds(values.data(), 4, 2, lower.data(), upper.data());
    EXPECT_EQ((floats{1.0f, 2.5f}), lower);
    EXPECT_EQ((floats{2.5f, 4.0f}), upper);

    // 0.1 does not add up to 1 in floats: the last upper bound is the sum.
    floats tenths{0.0f, 1.0f};
    floats lo(10), up(10);
    histogram_bounds(tenths.data(), 2, 10, lo.data(), up.data());
    float bound = 0.0f;
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(bound, lo[i]);
        bound += 0.1f;
        EXPECT_EQ(bound, up[i]);
    }
    EXPECT_NE(1.0f, up[9]);
}

TEST(Histogram, ValuesOnBoundsGoUpAndTheLastBinIsClosed)
{
    floats values{1.0f, 2.5f, 4.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), 4.5f};
    floats lower{1.0f, 2.5f}, upper{2.5f, 4.0f};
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
    floats lower(3), upper(3);
    ints counts(3);
    histogram_bounds(values.data(), 3, 3, lower.data(), upper.data());
    EXPECT_EQ((floats{7.0f, 7.0f, 7.0f}), lower);
    EXPECT_EQ((floats{7.0f, 7.0f, 7.0f}), upper);
    histogram_counts(values.data(), 3, 3, lower.data(), upper.data(), counts.data());
    EXPECT_EQ((ints{0, 0, 3}), counts);
}

// The O(1) placement agrees with the scan, above all for values that sit on
// the stored bounds, where the float rounding of the widths decides.
TEST(Histogram, PlacementAgreesWithTheScanOnAndBetweenBounds)
{
    std::mt19937 random(5);
    for (int bins : {1, 2, 3, 7, 10, 97, 1000}) {
        for (float span : {1.0f, 0.3f, 1e-6f, 3e7f}) {
            std::uniform_real_distribution<float> draw(-span, span);
            floats values;
            for (int k = 0; k < 2000; k++)
                values.push_back(draw(random));
            floats lower(static_cast<size_t>(bins)), upper(static_cast<size_t>(bins));
            histogram_bounds(values.data(), static_cast<int>(values.size()), bins, lower.data(),
                             upper.data());
            for (int i = 0; i < bins; i++) {
                values.push_back(lower[static_cast<size_t>(i)]);
                values.push_back(std::nextafter(lower[static_cast<size_t>(i)], -INFINITY));
                values.push_back(std::nextafter(lower[static_cast<size_t>(i)], INFINITY));
                values.push_back(upper[static_cast<size_t>(i)]);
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
    floats lower{4.0f, 1.0f, 2.0f}, upper{6.0f, 2.0f, 4.0f};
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
