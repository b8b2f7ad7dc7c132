// Region measures on drawn object masks, the scaling tables, and the
// histogram moments.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "image/core/integer_part.h"
#include "image/analysis/region_measures.h"
#include "image/tests/grey_images.h"

namespace ril {
namespace {

// '.' lies outside the region, '#' is grey 100, a digit d is grey 10 * d.
object_mask drawn_mask(const std::vector<std::string> &rows)
{
    object_mask mask;
    // The first row sets the width and no later row is checked against it, so rows must not be
    // empty and every row needs the same length.
    mask.width = static_cast<int32_t>(rows[0].size());
    mask.height = static_cast<int32_t>(rows.size());
    // Cells are appended row by row. Only '.' becomes the outside mark -1; '0' is grey 0 and still
    // belongs to the region.
    for (const std::string &row : rows)
        for (char c : row)
            mask.cells.push_back(static_cast<int16_t>(c == '.' ? -1 : c == '#' ? 100 : 10 * (c - '0')));
    return mask;
}

// No cell is -1 at the default grey, so the region fills its whole box. Both sides are widened
// before the product, which keeps it out of 32-bit arithmetic.
object_mask filled_mask(int32_t width, int32_t height, int16_t grey = 100)
{
    object_mask mask;
    mask.width = width;
    mask.height = height;
    mask.cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), grey);
    return mask;
}

TEST(RegionMeasures, ATwoByTwoSquare)
{
    const object_mask mask = filled_mask(2, 2);
    EXPECT_EQ(4, object_area(mask));
    EXPECT_EQ(4, rim_count(mask));
    // Roundness is the rim count squared over 4 pi times the area, about 0.318 here. The caller
    // passes the rim count in.
    EXPECT_NEAR(16.0 / (4 * M_PI * 4), roundness(mask, 4), 1e-6);
    int64_t rim = 0;
    // Integer centroid (0, 0): distances 0, 1, 1, sqrt 2, the least raised to 1.
    EXPECT_NEAR(sqrt(2.0), radius_ratio(mask, &rim), 1e-6);
    EXPECT_EQ(4, rim);
}

TEST(RegionMeasures, OnlyPixelsWithAWholeNeighbourhoodAreInterior)
{
    // Only the centre of a 3 by 3 block is interior, so 9 - 1 = 8; a 5 by 5 block has a 3 by 3
    // interior, so 25 - 9 = 16. The hole below turns the other 8 interior pixels into rim pixels,
    // diagonal ones included, which gives 24.
    EXPECT_EQ(8, rim_count(filled_mask(3, 3)));
    EXPECT_EQ(16, rim_count(filled_mask(5, 5)));
    // A hole makes its neighbours rim pixels; the mask border always counts.
    EXPECT_EQ(24, rim_count(drawn_mask({
                      "#####",
                      "#####",
                      "##.##",
                      "#####",
                      "#####",
                  })));
}

TEST(RegionMeasures, AFlatRegionHasVolumeAreaAndNoSteepness)
{
    const object_mask mask = drawn_mask({
        "..33",
        "3333",
        "333.",
    });
    EXPECT_EQ(9, object_area(mask));
    // With one grey throughout, each pixel adds g - gmin + 1 = 1, so the volume equals the area
    // whatever that grey is.
    EXPECT_EQ(9, object_volume(mask));
    EXPECT_EQ(0.0f, steepness(mask));
}

TEST(RegionMeasures, VolumeCountsFromTheLowestGrey)
{
    // The '.' cells must stay out of both the sum and the search for the minimum: taken as grey
    // -1, they would lower gmin and raise every term.
    EXPECT_EQ(1 + 21 + 51 + 11, object_volume(drawn_mask({"24.", "73."})));  // gmin 20: (g - 20 + 1)
}

// From the top (10, at the first pixel) the other pixel lies 1 away and 10 lower.
TEST(RegionMeasures, SteepnessIsHalfTheMeanSlopeAngle)
{
    // The top pixel itself counts in the mean with angle 0. The factor 90 / pi turns radians into
    // degrees and halves them: atan2(10, 1) is about 1.471, so the result is about 21.07.
    const double expected = 90.0 / M_PI * (0.0 + atan2(10.0, 1.0)) / 2;
    EXPECT_NEAR(expected, steepness(drawn_mask({"10"})), 1e-4);
}

TEST(RegionMeasures, OrientationOfBarsAndDiagonals)
{
    EXPECT_EQ(0.0f, orientation(filled_mask(9, 3)));
    EXPECT_FALSE(signbit(orientation(filled_mask(9, 3))));  // a plain 0, not -0
    // An upright bar is reported as -90, not 90.
    EXPECT_EQ(-90.0f, orientation(filled_mask(3, 9)));
    EXPECT_EQ(0.0f, orientation(filled_mask(4, 4)));  // no axis at all
    // Rows run downward, so a diagonal that falls to the right has a negative angle.
    EXPECT_NEAR(-45.0f, orientation(drawn_mask({"#..", ".#.", "..#"})), 1e-4);
    EXPECT_NEAR(45.0f, orientation(drawn_mask({"..#", ".#.", "#.."})), 1e-4);
}

TEST(RegionMeasures, MomentsAndEccentricityOfABar)
{
    const object_mask bar = filled_mask(9, 3);
    // Central moments are divided by the area. Across 9 columns the squared deviations -4 to 4 sum
    // to 60, and 60 / 9 = 80 / 12.
    EXPECT_NEAR(80.0 / 12, central_moment(bar, 2, 0), 1e-5);
    EXPECT_NEAR(8.0 / 12, central_moment(bar, 0, 2), 1e-5);
    EXPECT_EQ(0.0f, central_moment(bar, 1, 1));
    // (6^2 + 4 * 0) / 27: mu(1,1) enters itself, not squared.
    EXPECT_NEAR(36.0 / 27, eccentricity(bar), 1e-5);
    const object_mask diagonal = drawn_mask({"#..", ".#.", "..#"});
    // Both second moments are 2/3 and cancel, leaving only mu(1,1) = 2/3. The result is about
    // 0.889; squaring mu(1,1) would give about 0.593.
    EXPECT_NEAR((0 + 4 * (2.0 / 3)) / 3, eccentricity(diagonal), 1e-5);
}

// Over a region of many pixels each sum of squared deviations is kept whole:
// a float sum over 720 000 pixels drifted by percents.
TEST(RegionMeasures, MomentsOfALargeRegion)
{
    const object_mask block = filled_mask(1200, 600);
    EXPECT_NEAR((1200.0 * 1200 - 1) / 12, central_moment(block, 2, 0), 1e-2);
    EXPECT_NEAR((600.0 * 600 - 1) / 12, central_moment(block, 0, 2), 1e-2);
    EXPECT_NEAR(0.0, central_moment(block, 1, 1), 1e-6);
    // The two variances differ by (1440000 - 360000) / 12 = 90000, so the expected value is 11250.
    EXPECT_NEAR(90000.0 * 90000 / 720000, eccentricity(block), 1e-2);
    EXPECT_EQ(0.0f, orientation(block));
}

TEST(RegionMeasures, MeasureObjectGathersTheEight)
{
    const object_mask mask = filled_mask(9, 3);
    const object_measures m = measure_object(mask);
    EXPECT_EQ(27, m.area);
    // The comparisons are exact, so the combined pass must give the same values as the single
    // functions, not merely close ones.
    EXPECT_EQ(rim_count(mask), m.rim);
    EXPECT_EQ(object_volume(mask), m.volume);
    EXPECT_EQ(roundness(mask, m.rim), m.roundness);
    // The rim output of radius_ratio is optional; null skips it.
    EXPECT_EQ(radius_ratio(mask, nullptr), m.radius_ratio);
    EXPECT_EQ(eccentricity(mask), m.eccentricity);
    EXPECT_EQ(steepness(mask), m.steepness);
    EXPECT_EQ(orientation(mask), m.orientation);
}

// The mask of one region holds only pixels whose label's root is that
// region, even where another region's pixels lie inside its box.
TEST(RegionMeasures, AMaskTakesOnlyItsRegionsPixels)
{
    image_ptr image = drawn_image({
        "#...#",
        "#.#.#",
        "#...#",
        "#####",
    });
    region_labels labels;
    ASSERT_EQ(0, label_regions(*image, 100, region_bookkeeping::boxes, labels));
    // The region number found at a pixel also indexes the boxes, which is why the labelling above
    // asks for them.
    const uint32_t u = labels.region_at(0, 0), dot = labels.region_at(2, 1);
    object_mask mask;
    fill_object_mask(*image, labels, u, labels.boxes[u], mask);
    EXPECT_EQ(5, mask.width);
    EXPECT_EQ(4, mask.height);
    EXPECT_EQ(11, object_area(mask));
    // The dot lies inside the box of the surrounding region but belongs to another one, so its
    // cell is -1 and the area stays 11.
    EXPECT_EQ(-1, mask.at(2, 1));
    // The same mask is filled again, so the old size and cells must not survive. Mask coordinates
    // start at the box corner: image pixel (2, 1) is now (0, 0).
    fill_object_mask(*image, labels, dot, labels.boxes[dot], mask);
    EXPECT_EQ(1, object_area(mask));
    EXPECT_EQ(50, mask.at(0, 0));
}

TEST(FeatureScaling, EachCommandsColumn)
{
    // The roundness agrees with the first two fields: 16 * 16 / (4 pi * 25) is about 0.815.
    const object_measures m{25, 16, 250, 0.815f, 1.5f, 2.25f, 3.25f, -45.0f};
    int64_t imgfeat[feature_count], uad[feature_count], tsipix[feature_count];
    scaled_features(m, feature_scaling::imgfeat, imgfeat);
    scaled_features(m, feature_scaling::uad, uad);
    scaled_features(m, feature_scaling::tsipix, tsipix);
    // Fractions are cut, not rounded. The columns differ only in the last three entries; the
    // orientation keeps its sign for imgfeat and loses it for the other two.
    EXPECT_EQ((std::vector<int64_t>{25, 16, 2, 81, 15, 2, 32, -450}), std::vector<int64_t>(imgfeat, imgfeat + 8));
    EXPECT_EQ((std::vector<int64_t>{25, 16, 2, 81, 15, 32, 195, 450}), std::vector<int64_t>(uad, uad + 8));
    EXPECT_EQ(std::vector<int64_t>(uad, uad + 8), std::vector<int64_t>(tsipix, tsipix + 8));
    float plain[feature_count];
    plain_features(m, plain);
    EXPECT_EQ((std::vector<float>{25, 16, 250, 0.815f, 1.5f, 2.25f, 3.25f, -45.0f}), std::vector<float>(plain, plain + 8));
}

TEST(FeatureScaling, HugeAndUndefinedValuesSaturate)
{
    // Casting NaN or an out-of-range floating value to int64_t is undefined in C++, so these need
    // defined results: 0 for NaN, the nearest limit for the rest.
    object_measures m{1, 1, 1, NAN, INFINITY, 1e30f, -1e30f, 0};
    int64_t out[feature_count];
    scaled_features(m, feature_scaling::imgfeat, out);
    EXPECT_EQ(0, out[3]);
    EXPECT_EQ(INT64_MAX, out[4]);
    EXPECT_EQ(INT64_MAX, out[5]);
    EXPECT_EQ(INT64_MIN, out[6]);
}

TEST(IntegerPart, TruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(2, integer_part(2.9));
    EXPECT_EQ(-2, integer_part(-2.9));
    EXPECT_EQ(0, integer_part(-0.0));
    EXPECT_EQ(0, integer_part(NAN));
    EXPECT_EQ(INT64_MAX, integer_part(1e300));
    EXPECT_EQ(INT64_MIN, integer_part(-1e300));
    // This is 2^63, one above INT64_MAX. INT64_MAX itself rounds to this value as a double, so a
    // plain "greater than" check would miss it. The negative counterpart below is exactly
    // INT64_MIN and fits.
    EXPECT_EQ(INT64_MAX, integer_part(9223372036854775808.0));
    EXPECT_EQ(INT64_MIN, integer_part(-9223372036854775808.0));
    EXPECT_EQ(4398046511104, integer_part(4398046511104.75));
}

// ---- Histogram moments ---------------------------------------------------------

TEST(HistogramMoments, OneBinHasNoSpread)
{
    const histogram_bin one[] = {{7, 1.0}};
    double m[moment_count];
    hist_moments(one, 1, m);
    EXPECT_EQ(7.0, m[0]);
    EXPECT_EQ(0.0, m[1]);
    EXPECT_TRUE(isnan(m[2]));  // 0 / 0, as the division gives
    EXPECT_TRUE(isnan(m[3]));
    EXPECT_EQ(0.0, m[4]);
}

TEST(HistogramMoments, TwoEqualBins)
{
    const histogram_bin two[] = {{0, 0.5}, {2, 0.5}};
    EXPECT_DOUBLE_EQ(1.0, hist_mean(two, 2));
    EXPECT_DOUBLE_EQ(1.0, hist_variance(two, 2));
    EXPECT_DOUBLE_EQ(0.0, hist_skewness(two, 2));
    // Kurtosis is the excess over 3: both deviations are 1 in size, so 1 / 1 - 3 = -2. Entropy
    // uses the natural logarithm.
    EXPECT_DOUBLE_EQ(-2.0, hist_kurtosis(two, 2));
    EXPECT_DOUBLE_EQ(log(2.0), hist_entropy(two, 2));
    EXPECT_DOUBLE_EQ(1.0, hist_central_moment(two, 2, 4));
}

// The empty bins of a dense histogram change no moment.
TEST(HistogramMoments, SparseBinsGiveTheDenseMoments)
{
    const float dense[] = {0.0f, 0.25f, 0.0f, 0.0f, 0.5f, 0.0f, 0.25f};
    // The last argument is the value of bin 0, so index 1 stands for -2, index 4 for 1 and index 6
    // for 3. Bins of weight 0 are dropped.
    const std::vector<histogram_bin> bins = histogram_bins(dense, 7, -3);
    ASSERT_EQ(3u, bins.size());
    EXPECT_EQ(-2.0, bins[0].value);
    EXPECT_EQ(3.0, bins[2].value);
    double sparse[moment_count];
    hist_moments(bins.data(), bins.size(), sparse);
    std::vector<histogram_bin> all;
    for (int b = 0; b < 7; b++)
        all.push_back({-3.0 + b, dense[b]});
    double full[moment_count];
    hist_moments(all.data(), all.size(), full);
    // Exact equality also rules out NaN, which equals nothing. An empty bin must therefore add 0
    // to the entropy, although 0 * log(0) evaluates to NaN.
    for (int k = 0; k < moment_count; k++)
        EXPECT_EQ(full[k], sparse[k]) << moment_names[k];
    EXPECT_DOUBLE_EQ(0.75, sparse[0]);  // 0.25 * -2 + 0.5 * 1 + 0.25 * 3
}

}  // namespace
}  // namespace ril
