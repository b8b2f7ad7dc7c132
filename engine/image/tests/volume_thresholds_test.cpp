// imhistogram3d and imfindthreshold3d: slices read in layer order, the
// volume rules each word applies, and the threshold methods shared with
// imfindthreshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/tests/im_fixture.h"
#include "image/tests/volume_slices.h"

namespace ril {
namespace {

constexpr int32_t on_scale(int32_t level)
{
    return level * 65536 + 0x7fff;
}

class VolumeThresholds : public ImHost {
protected:
    int32_t threshold(const std::string &options)
    {
        const std::string line = "imfindthreshold3d -fout t " + options;
        EXPECT_EQ(0, run(line.c_str())) << options;
        const std::vector<int32_t> t = ints_at("t");
        EXPECT_EQ(1u, t.size());
        rm("t");
        return t.empty() ? -1 : t[0];
    }

    void rm(const char *path) { ASSERT_EQ(0, remove_entry(sys(), path)); }
};

TEST_F(VolumeThresholds, HistogramCountsEveryVoxelOfEverySlice)
{
    add_volume(sys(), "v", {{2, filled_rows(2, 2, 100)}, {0, filled_rows(2, 2, 100)}, {1, filled_rows(2, 2, 100)}});
    ASSERT_EQ(0, run("imhistogram3d -src v -fout h"));
    std::vector<int32_t> want(256, 0);
    want[100] = 12;
    EXPECT_EQ(want, ints_at("h"));

    // Fewer bits: the top bits of the scaled value, which for an 8-bit
    // level holds half a step below it; 16-bit slices keep finer levels.
    add_volume(sys(), "mixed", {{0, {{0, 255}, {16, 17}}}, {1, {{1000, 65535}, {0, 256}}, 16}});
    ASSERT_EQ(0, run("imhistogram3d -src mixed -fout h4 -bits 4"));
    EXPECT_EQ((std::vector<int32_t>{4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}), ints_at("h4"));
    ASSERT_EQ(0, run("imhistogram3d -src mixed -fout h16 -bits 16"));
    std::vector<int32_t> want16(65536, 0);
    for (int bin : {128, 255 << 8 | 0x80, 16 << 8 | 0x80, 17 << 8 | 0x80, 1000, 65535, 0, 256})
        want16[static_cast<size_t>(bin)] = 1;
    EXPECT_EQ(want16, ints_at("h16"));
}

TEST_F(VolumeThresholds, HistogramRefusalsLeaveNoField)
{
    add_volume(sys(), "v", {{0, filled_rows(2, 2, 1)}, {1, filled_rows(2, 2, 2)}});
    add_volume(sys(), "binary", {{0, filled_rows(2, 2, 1), 1, IM_BINARY}});
    add_volume(sys(), "floats", {{0, filled_rows(2, 2, 1), 32, IM_FLOAT}});
    add_volume(sys(), "sizes", {{0, filled_rows(2, 2, 1)}, {1, filled_rows(3, 2, 1)}});
    add_volume(sys(), "withdata", {{0, filled_rows(2, 2, 1)}});
    add_floats("withdata", "x", {1, 2});
    const struct {
        const char *options;
        int code;
    } cases[] = {
        {"-src v -bits 0", -3},
        {"-src v -bits 25", -3},
        {"-src binary", -3},
        {"-src floats", -3},
        {"-src sizes", -3},  // slices of other sizes are not read mirrored or cut
        {"-src withdata", -3},
        {"-src none", -104},
        {"-src v_s0", -118},
    };
    for (const auto &c : cases) {
        const std::string line = std::string("imhistogram3d -fout h ") + c.options;
        EXPECT_EQ(c.code, run(line.c_str())) << c.options;
        EXPECT_FALSE(exists("h")) << c.options;
    }
    ASSERT_EQ(0, run("imhistogram3d -src v -fout h -bits 24"));
    EXPECT_EQ(1 << 24, static_cast<int>(ints_at("h").size()));
    EXPECT_EQ(-100, run("imhistogram3d -src v -fout h"));

    // Layer indexes need not run 0 .. depth - 1 here, and an empty frame
    // gives empty bins.
    add_volume(sys(), "gaps", {{7, filled_rows(1, 1, 3)}, {3, filled_rows(1, 1, 3)}});
    ASSERT_EQ(0, run("imhistogram3d -src gaps -fout hg -bits 2"));
    EXPECT_EQ((std::vector<int32_t>{2, 0, 0, 0}), ints_at("hg"));
    ASSERT_EQ(0, create_frame_path(sys(), "nothing", 0));
    ASSERT_EQ(0, run("imhistogram3d -src nothing -fout he -bits 1"));
    EXPECT_EQ((std::vector<int32_t>{0, 0}), ints_at("he"));
}

// absolut and max never read -src; every other method needs a consistent
// volume, and a refusal leaves the field holding 0.
TEST_F(VolumeThresholds, FieldComesFirstAndMethodsWithoutAVolume)
{
    EXPECT_EQ(40, threshold("-m absolut -p 40 -src none"));
    EXPECT_EQ(8388607, threshold("-m max -src none"));

    add_volume(sys(), "gap", {{0, filled_rows(2, 2, 100)}, {1, filled_rows(2, 2, 100)}, {3, filled_rows(2, 2, 100)}});
    add_volume(sys(), "sizes", {{0, filled_rows(2, 2, 100)}, {1, filled_rows(2, 3, 100)}});
    add_volume(sys(), "withdata", {{0, filled_rows(2, 2, 100)}});
    add_ints("withdata", "n", {1});
    add_volume(sys(), "v", {{0, filled_rows(2, 2, 100)}});
    const struct {
        const char *options;
        int code;
    } cases[] = {
        {"-m median -src gap", -3},
        {"-m entropy2 -src gap", -3},  // the volume is read even for a method without a rule
        {"-m median -src sizes", -3},
        {"-m median -src withdata", -3},
        {"-m median", -3},
        {"-m median -src none", -104},
        {"-m median -src v_s0", -118},
        {"-m percent -src v", -3},
        {"-m absolut", -3},
    };
    for (const auto &c : cases) {
        const std::string line = std::string("imfindthreshold3d -fout t ") + c.options;
        EXPECT_EQ(c.code, run(line.c_str())) << c.options;
        EXPECT_EQ(std::vector<int32_t>{0}, ints_at("t")) << c.options;
        rm("t");
    }
    EXPECT_EQ(-3, run("imfindthreshold3d -src v -fout t"));
    EXPECT_FALSE(exists("t"));
    add_ints("", "taken", {5});
    EXPECT_EQ(-100, run("imfindthreshold3d -src v -m max -fout taken"));
}

TEST_F(VolumeThresholds, MethodsWithoutARuleHereAndUnknownWordsGiveLevelZero)
{
    add_volume(sys(), "v", {{2, filled_rows(2, 2, 100)}, {0, filled_rows(2, 2, 100)}, {1, filled_rows(2, 2, 100)}});
    EXPECT_EQ(on_scale(100), threshold("-src v -m median"));
    EXPECT_EQ(on_scale(100), threshold("-src v -m mode"));
    for (const char *method : {"entropy2", "moment", "nonsense"})
        EXPECT_EQ(0x7fff, threshold(std::string("-src v -m ") + method)) << method;
}

// The volume's histogram goes through imfindthreshold's own methods: a
// volume gives the level that one image holding the same pixels gives.
TEST_F(VolumeThresholds, MethodsMatchThePlaneWordOnTheSamePixels)
{
    const slice_rows a = {{3, 3, 40, 41}, {90, 200, 200, 7}};
    const slice_rows b = {{250, 251, 0, 0}, {128, 129, 130, 40}};
    const slice_rows c = {{60, 61, 62, 63}, {255, 0, 18, 19}};
    add_volume(sys(), "v", {{1, b}, {2, c}, {0, a}});
    slice_rows stacked = a;
    stacked.insert(stacked.end(), b.begin(), b.end());
    stacked.insert(stacked.end(), c.begin(), c.end());
    put_levels("plane", stacked);
    for (const char *m : {"percent -p 30", "percent -p 100", "mean", "median", "mode", "iterative", "otsu",
                          "entropy", "minerror"}) {
        const std::string method = std::string("-m ") + m;
        ASSERT_EQ(0, run(("imfindthreshold -src plane -fout p " + method).c_str())) << m;
        const int32_t plane = ints_at("p")[0];
        rm("p");
        EXPECT_EQ(plane, threshold("-src v " + method)) << m;
    }
    EXPECT_EQ(on_scale(19), threshold("-src v -m percent -p 30"));  // 8 of 24 voxels at or below 19
}

}  // namespace
}  // namespace ril
