// Threshold selection: the methods on histograms, imfindthreshold's field
// and its refusals, and imthreshold's binary images.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "image/core/im_thresholds.h"
#include "image/tests/im_fixture.h"
#include "image/core/threshold_levels.h"

namespace ril {
namespace {

using histogram = std::array<int64_t, threshold_levels>;

histogram with_counts(std::initializer_list<std::pair<int, int64_t>> counts)
{
    histogram h{};
    for (const auto &c : counts)
        h[static_cast<size_t>(c.first)] = c.second;
    return h;
}

int64_t pixels_of(const histogram &h)
{
    int64_t n = 0;
    for (int64_t c : h)
        n += c;
    return n;
}

int32_t level_of(const char *method, const histogram &h, int32_t percent = 0)
{
    return threshold_level(threshold_method_of(method), h.data(), pixels_of(h), percent);
}

TEST(ThresholdLevels, MethodsOnSmallHistograms)
{
    const histogram halves = with_counts({{10, 50}, {200, 50}});
    const histogram spread = with_counts({{3, 5}, {40, 20}, {41, 1}, {90, 7}});
    const histogram constant = with_counts({{77, 12}});
    const struct {
        const char *method;
        const histogram &h;
        int32_t percent;
        int32_t level;
    } cases[] = {
        {"median", halves, 0, 10},
        {"median", spread, 0, 40},
        {"percent", spread, 0, 0},
        {"percent", spread, 100, 90},  // the last occupied level
        {"percent", spread, 15, 3},    // 5 of 33 pixels: 15 %
        {"percent", spread, 16, 40},
        {"percent", spread, 101, 256},  // never reached
        {"median", with_counts({{77, 1}}), 0, 77},  // one pixel is its own median
        {"median", with_counts({{3, 2}, {9, 2}}), 0, 3},  // an even count: the lower middle
        {"mode", constant, 0, 77},
        {"mode", with_counts({{5, 4}, {9, 4}}), 0, 5},  // the first of equal counts
        {"mean", spread, 0, 45},                         // 1486 / 33 = 45.03
        {"mean", constant, 0, 77},
        // One level: the threshold is that level.
        {"otsu", constant, 0, 77},
        {"iterative", constant, 0, 77},
        // Two levels: every split between them is as good; the lowest, the
        // top of the lower class, wins. The isodata level is their middle.
        {"otsu", halves, 0, 10},
        {"iterative", halves, 0, 105},
        {"iterative", with_counts({{0, 1}, {255, 1}}), 0, 127},
        {"minerror", constant, 0, 128},  // every split empty: 1e11 ties, nearest 128
        {"nonsense", spread, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.level, level_of(c.method, c.h, c.percent)) << c.method << " " << c.percent;
}

// An image without pixels must not divide by zero in any method.
TEST(ThresholdLevels, NoPixelsGiveLevelZero)
{
    const histogram empty{};
    for (const char *method : {"percent", "mean", "median", "mode", "iterative", "otsu", "entropy", "entropy2",
                               "moment", "minerror"})
        EXPECT_EQ(0, level_of(method, empty, 50)) << method;
}

// Counts beyond 21 million pixels: the running sum times 100 would overflow
// 32 bits.
TEST(ThresholdLevels, PercentOfALargeImage)
{
    const histogram h = with_counts({{0, 30000000}, {255, 30000000}});
    EXPECT_EQ(0, level_of("percent", h, 50));
    EXPECT_EQ(255, level_of("percent", h, 51));
}

// Two levels a < b: every split between them has one level per class, so J
// is the same on a+1..b and the level of that range nearest 128 wins, which
// separates a from b.
TEST(ThresholdLevels, MinimumErrorOfTwoLevels)
{
    const struct {
        int a, b;
        int32_t level;
    } cases[] = {{10, 200, 128}, {10, 60, 60}, {150, 220, 151}, {0, 255, 128}, {127, 128, 128}};
    for (const auto &c : cases) {
        const histogram h = with_counts({{c.a, 30}, {c.b, 70}});
        EXPECT_EQ(c.level, level_of("minerror", h)) << c.a << " " << c.b;
    }
}

// A one-level class at either end leaves out its spread term instead of
// taking ln 0: the split falls between the two groups, not next to the
// lone level.
TEST(ThresholdLevels, MinimumErrorWithALoneLevelAtAnEnd)
{
    histogram h{};
    h[2] = 40;
    for (int j = 100; j <= 110; j++)
        h[static_cast<size_t>(j)] = 10 + (j % 3);
    for (int j = 180; j <= 190; j++)
        h[static_cast<size_t>(j)] = 10 + (j % 4);
    const int32_t low_end = level_of("minerror", h);
    EXPECT_GT(low_end, 110);
    EXPECT_LE(low_end, 180);

    histogram mirrored{};
    for (int j = 0; j < threshold_levels; j++)
        mirrored[static_cast<size_t>(255 - j)] = h[static_cast<size_t>(j)];
    const int32_t high_end = level_of("minerror", mirrored);
    EXPECT_GT(high_end, 75);
    EXPECT_LE(high_end, 145);
}

// The searching methods end, stay on the level range, and are repeatable.
TEST(ThresholdLevels, SearchesStayInRange)
{
    histogram h{};
    uint32_t state = 12345;
    for (auto &c : h) {
        state = state * 1103515245u + 12345u;
        c = (state >> 16) % 1000;
    }
    for (const char *method : {"iterative", "otsu", "entropy", "entropy2", "moment", "minerror"}) {
        const int32_t level = level_of(method, h);
        EXPECT_GE(level, 0) << method;
        EXPECT_LE(level, 256) << method;
        EXPECT_EQ(level, level_of(method, h)) << method;
    }
}

// The moment distances of a histogram with every level occupied run far
// beyond 1e11 (sixth powers of the levels): the search starts from the
// first level's value, whatever its size; counts 16 times larger scale
// every float exactly and choose the same level.
TEST(ThresholdLevels, MomentSearchesDistancesOfAnySize)
{
    histogram small{}, large{};
    for (int j = 0; j < threshold_levels; j++) {
        small[static_cast<size_t>(j)] = 1 + j % 7;
        large[static_cast<size_t>(j)] = small[static_cast<size_t>(j)] << 4;
    }
    const int32_t level = level_of("moment", small);
    EXPECT_GT(level, 0);
    EXPECT_EQ(level, level_of("moment", large));
}

TEST(ThresholdLevels, EntropyTiesGoNearestTheMiddle)
{
    // Every split of a constant image has the same entropy (0): the level
    // nearest 128 wins.
    EXPECT_EQ(128, level_of("entropy", with_counts({{77, 12}})));
    // A flat histogram: 128 splits it into equal halves.
    histogram flat{};
    flat.fill(10);
    EXPECT_EQ(128, level_of("entropy", flat));
}

class Thresholds : public ImHost {
protected:
    // A picture of the fixtures (a 63 x 63 grey GIF) as an 8-bit im image.
    void load_picture(const char *name)
    {
        const std::string line =
            std::string("imload -n ") + name + " -f " RIL_SOURCE_DIR "/engine/image/tests/pictures/" + name + ".gif";
        ASSERT_EQ(0, run(line.c_str())) << line;
    }

    int32_t found_level(const std::string &line)
    {
        EXPECT_EQ(0, run((line + " -fout t").c_str())) << line;
        const std::vector<int32_t> t = ints_at("t");
        EXPECT_EQ(0, KernelHost::run("rm t").result);
        return t.empty() ? -1 : t[0] >> 16;
    }
};

// Crops of scikit-image's sample pictures, and what scikit-image and numpy
// answer on their pixels: threshold_otsu, threshold_isodata, the mean level
// rounded down, and np.median (of 3969 pixels, one pixel's level).
TEST_F(Thresholds, MethodsAgreeWithThePeerOnPictures)
{
    const struct {
        const char *picture;
        int32_t otsu, isodata, mean, median;
    } pictures[] = {
        {"camera", 119, 32, 36, 38},   {"coins", 133, 133, 118, 103},     {"moon", 90, 89, 102, 106},
        {"text", 103, 102, 129, 134}, {"astronaut", 119, 118, 160, 190},
    };
    for (const auto &p : pictures) {
        load_picture(p.picture);
        const std::string src = std::string("imfindthreshold -src ") + p.picture;
        EXPECT_EQ(p.otsu, found_level(src + " -m otsu")) << p.picture;
        EXPECT_EQ(p.isodata, found_level(src + " -m iterative")) << p.picture;
        EXPECT_EQ(p.mean, found_level(src + " -m mean")) << p.picture;
        EXPECT_EQ(p.median, found_level(src + " -m median")) << p.picture;
    }
}

// The volume word takes the same methods over every voxel: the camera and
// moon crops as two slices split where threshold_otsu and threshold_isodata
// split their pixels together.
TEST_F(Thresholds, VolumeMethodsAgreeWithThePeer)
{
    load_picture("camera");
    load_picture("moon");
    ASSERT_EQ(0, run("imputlayer -n moon -v 1"));
    ASSERT_EQ(0, KernelHost::run("select stack -n camera moon").result);
    EXPECT_EQ(68, found_level("imfindthreshold3d -src stack -m otsu"));
    EXPECT_EQ(68, found_level("imfindthreshold3d -src stack -m iterative"));
}

TEST_F(Thresholds, FindThresholdStoresTheScale)
{
    put_levels("halves", {{10, 10, 200, 200}, {10, 10, 200, 200}});
    put_levels("flat", {{77, 77}, {77, 77}});
    const struct {
        const char *line;
        int32_t value;
    } cases[] = {
        {"imfindthreshold -m absolut -p 8388607 -fout f1", 8388607},
        {"imfindthreshold -m absolut -p x12 -fout f2", 0},  // not a number: the field stays 0
        {"imfindthreshold -m max -fout f3", 0x7fffff},
        {"imfindthreshold -src halves -m median -fout f4", 10 << 16 | 0x7fff},
        {"imfindthreshold -src flat -m mode -fout f5", 77 << 16 | 0x7fff},
        {"imfindthreshold -src halves -m percent -p 100 -fout f6", 200 << 16 | 0x7fff},
        {"imfindthreshold -src halves -m unknown -fout f7", 0x7fff},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        const std::string field = std::string(c.line).substr(std::string(c.line).rfind(' ') + 1);
        EXPECT_EQ(std::vector<int32_t>{c.value}, ints_at(field.c_str())) << c.line;
    }
}

// The field goes in before the method's own needs are checked.
TEST_F(Thresholds, FindThresholdRefusals)
{
    put_levels("a", {{1, 2}});
    const struct {
        const char *line;
        int code;
        bool field_made;
    } cases[] = {
        {"imfindthreshold -src a -fout f1", ERR_BAD_PARAMETERS, false},  // no method
        {"imfindthreshold -m absolut -fout f2", ERR_BAD_PARAMETERS, true},
        {"imfindthreshold -src a -m percent -fout f3", ERR_BAD_PARAMETERS, true},
        {"imfindthreshold -m median -fout f4", ERR_BAD_PARAMETERS, true},  // no source
        {"imfindthreshold -src nothing -m otsu -fout f5", -104, true},
        {"imfindthreshold -m max -fout f2", -100, false},  // the name is taken
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        const std::string field = std::string(c.line).substr(std::string(c.line).rfind(' ') + 1);
        if (c.field_made) {
            EXPECT_EQ(std::vector<int32_t>{0}, ints_at(field.c_str())) << c.line;
        }
    }
    EXPECT_FALSE(exists("f1"));
}

TEST_F(Thresholds, ThresholdMakesBackgroundAtAndAbove)
{
    put_levels("a", {{0, 127, 128, 255}, {60, 61, 200, 10}});
    ASSERT_EQ(0, run("imthreshold -src a -dest b"));
    expect_like_source("b", IM_BINARY, 1);
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 0, 1, 1}, {0, 0, 1, 0}}), levels("b"));
    ASSERT_EQ(0, run("imthreshold -src a -dest c -value 3997695"));  // 61 << 16 | 0x7fff
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 1, 1, 1}, {0, 1, 1, 0}}), levels("c"));
    EXPECT_EQ(-104, run("imthreshold -src none -dest d"));
    EXPECT_EQ(-100, run("imthreshold -src a -dest c"));
}

// Rows wider than a word of 32 pixels: the bytes of a plain 8-bit image,
// other depths and viewed images give the pixel rule alike, and the same
// histogram.
TEST_F(Thresholds, ThresholdOfWideRowsFollowsThePixelRule)
{
    std::vector<std::vector<uint32_t>> rows(3, std::vector<uint32_t>(71));
    for (size_t y = 0; y < rows.size(); y++)
        for (size_t x = 0; x < rows[y].size(); x++)
            rows[y][x] = static_cast<uint32_t>((x * 37 + y * 101) % 256);
    put_levels("plain", rows);
    put_levels("plain16", rows, 16);
    put_levels("mirrored", rows);
    image("mirrored")->x_mirror = 1;
    image("mirrored")->x_offset = -70;
    // The same levels read through a view or at 16 bits count alike.
    std::vector<std::vector<uint32_t>> wide = rows;
    for (auto &row : wide)
        for (auto &v : row)
            v <<= 8;
    put_levels("levels16", wide, 16);
    for (const char *method : {"median", "otsu", "mean"}) {
        const int32_t level = found_level(std::string("imfindthreshold -src plain -m ") + method);
        EXPECT_EQ(level, found_level(std::string("imfindthreshold -src mirrored -m ") + method)) << method;
        EXPECT_EQ(level, found_level(std::string("imfindthreshold -src levels16 -m ") + method)) << method;
    }
    const int32_t value = 100 << 16 | 0x7fff;
    for (const char *name : {"plain", "plain16", "mirrored"}) {
        const std::string dest = std::string(name) + "_cut";
        ASSERT_EQ(0, run(("imthreshold -src " + std::string(name) + " -dest " + dest + " -value " +
                          std::to_string(value)).c_str()));
        const im_image *source = image(name);
        const std::vector<std::vector<uint32_t>> cut = levels(dest.c_str());
        for (int32_t y = 0; y < source->height; y++)
            for (int32_t x = 0; x < source->width; x++)
                ASSERT_EQ(im_scaled_value(source, x, y) >= static_cast<uint32_t>(value) << 8 ? 1u : 0u,
                          cut[static_cast<size_t>(y)][static_cast<size_t>(x)])
                    << name << " " << x << "," << y;
    }
}

// minerror then imthreshold separates an image of two levels.
TEST_F(Thresholds, FoundLevelSeparatesTwoLevels)
{
    put_levels("a", {{20, 20, 90}, {90, 20, 90}});
    ASSERT_EQ(0, run("imfindthreshold -src a -m minerror -fout t"));
    const int32_t t = ints_at("t").at(0);
    EXPECT_EQ(90 << 16 | 0x7fff, t);
    ASSERT_EQ(0, run(("imthreshold -src a -dest b -value " + std::to_string(t)).c_str()));
    EXPECT_EQ((std::vector<std::vector<uint32_t>>{{0, 0, 1}, {1, 0, 1}}), levels("b"));
}

}  // namespace
}  // namespace ril
