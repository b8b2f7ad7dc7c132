// uad and tsipix.
#include <gtest/gtest.h>

#include <numeric>

#include "image/analysis/region_maps.h"
#include "image/tests/analysis_images.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// At threshold 100: region A of 20 pixels, region B of 24, region C of 2.
const std::vector<std::string> three_regions = {
    "#####.######", "#####.######", "#####.######", "#####.######", "............", "##..........",
};

class RegionMaps : public AnalysisImages {
protected:
    void SetUp() override
    {
        AnalysisImages::SetUp();
        enter("img", drawn_image(three_regions));
    }

    void pairs(const char *frame, const std::vector<int32_t> &values, const std::vector<int32_t> &thresholds)
    {
        add_ints(frame, "value", values);
        add_ints(frame, "thres", thresholds);
    }
};

TEST_F(RegionMaps, UadCountsRegionsOfTwentyPixelsByValue)
{
    ASSERT_EQ(0, run("uad -in img -out v -val 100"));
    std::vector<float> expected(25, 0.0f);
    expected[20] = 1;
    expected[24] = 1;
    EXPECT_EQ(expected, floats_at("v"));

    ASSERT_EQ(0, run("uad -in img -out o -val 100 -feat 8"));
    const std::vector<float> o = floats_at("o");
    EXPECT_LE(o.size(), 1801u);
    EXPECT_EQ(2.0f, std::accumulate(o.begin(), o.end(), 0.0f));
}

TEST_F(RegionMaps, UadEdges)
{
    ASSERT_EQ(0, run("uad -in img -out none -val 10 -feat 9"));  // no region: one 0, -feat unread
    EXPECT_EQ(std::vector<float>{0.0f}, floats_at("none"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("uad -in img -out bad -val 100 -feat 9"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("uad -in img -out bad -val 100 -feat 0"));
    EXPECT_FALSE(exists("bad"));
    // One region of 2500 pixels: hi is capped at 2000 and the region left out.
    enter("big", grey_image(50, 50, 10));
    ASSERT_EQ(0, run("uad -in big -out capped -val 100"));
    EXPECT_EQ(std::vector<float>(2001, 0.0f), floats_at("capped"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("uad -in img -out capped -val 100"));
    EXPECT_EQ(ERR_NOT_FOUND, run("uad -in nothing -out x -val 100"));
    // The length follows the values an image gives (an eccentricity reaches
    // far below 0): it is held to the request limit, here 1 KB.
    set_request_limit(1024);
    EXPECT_EQ(ERR_NO_MEMORY, run("uad -in big -out cut -val 100"));
    set_request_limit(0);
    EXPECT_FALSE(exists("cut"));
}

TEST_F(RegionMaps, HitColours)
{
    const rgb most{{255, 0, 100}}, least{{0, 0, 300}};  // channels keep their low 8 bits: 300 is 44
    const struct {
        uint32_t count, largest;
        rgb colour;
    } cases[] = {
        {1, 1, {{255, 0, 100}}},  // H = 1: the most colour
        {1, 3, {{0, 0, 44}}},     // hit once: the least colour
        {3, 3, {{255, 0, 100}}},  // hit H times: the most colour
        {2, 3, {{127, 0, 72}}},   // trunc(0 + 127.5), trunc(44 + 28)
    };
    for (const auto &c : cases) {
        const rgb got = hit_colour(c.count, c.largest, most, least);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(c.colour.c[k], got.c[k]) << c.count << "/" << c.largest << " channel " << k;
    }
}

TEST_F(RegionMaps, TsipixMapsPairsToPixels)
{
    pairs("both", {20, 24}, {100, 100});
    ASSERT_EQ(0, run("tsipix -d both -dout p -in img -colmost 255 255 255 -colless 0"));
    EXPECT_NE(std::string::npos, printed_text().find("Max hits 1 per pixel."));
    EXPECT_EQ((std::vector<std::string>{"x", "y", "gray"}), members_of("p"));
    EXPECT_EQ(44u, ints_at("p.x").size());
    EXPECT_EQ(std::vector<int32_t>(44, 255), ints_at("p.gray"));
    const std::vector<int32_t> x = ints_at("p.x"), y = ints_at("p.y");
    EXPECT_EQ(0, x[0]);
    EXPECT_EQ(6, x[5]);  // raster order: row 0 of A, then of B
    EXPECT_EQ(0, y[10]);
    EXPECT_EQ(1, y[11]);

    // A hit twice, B once: H = 2.
    pairs("twice", {20, 20, 24}, {100, 100, 100});
    ASSERT_EQ(0, run("tsipix -d twice -dout q -in img -colmost 255 0 0 -colless 0"));
    EXPECT_NE(std::string::npos, printed_text().find("Max hits 2 per pixel."));
    EXPECT_EQ((std::vector<std::string>{"x", "y", "r", "g", "b"}), members_of("q"));
    const std::vector<int32_t> r = ints_at("q.r");
    ASSERT_EQ(44u, r.size());
    EXPECT_EQ(255, r[0]);  // (0, 0) of A
    EXPECT_EQ(0, r[5]);    // (6, 0) of B
    EXPECT_EQ(std::vector<int32_t>(44, 0), ints_at("q.g"));

    // A threshold where the regions change, and a value no region has.
    pairs("none", {20, 99}, {40, 100});
    ASSERT_EQ(0, run("tsipix -d none -dout n -in img"));
    EXPECT_NE(std::string::npos, printed_text().find("Max hits 0 per pixel."));
    EXPECT_TRUE(ints_at("n.x").empty());
    EXPECT_TRUE(ints_at("n.gray").empty());
}

TEST_F(RegionMaps, TsipixRefusesPairsItCannotRead)
{
    add_ints("one", "value", {20});
    // A frame of loose vectors holds fields of any lengths.
    ASSERT_EQ(0, create_frame_path(sys(), "short", USAGE_VDATA));
    pairs("short", {20, 24}, {100});
    add_ints("floaty", "value", {20});
    add_floats("floaty", "thres", {100.0f});
    add_floats("", "lone", {1.0f});
    pairs("fine", {20}, {100});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"tsipix -d one -dout o -in img", ERR_TYPE_OR_USAGE},
        {"tsipix -d lone -dout o -in img", ERR_TYPE_OR_USAGE},
        {"tsipix -d short -dout o -in img", ERR_LENGTH_MISMATCH},
        {"tsipix -d floaty -dout o -in img", ERR_DATA_TYPES},
        {"tsipix -d nothing -dout o -in img", ERR_NOT_FOUND},
        {"tsipix -d fine -dout o -in nothing", ERR_NOT_FOUND},
        {"tsipix -d fine -dout o -in img -feat 9", ERR_BAD_PARAMETERS},
        {"tsipix -d fine -dout fine -in img", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("o"));
}

}  // namespace
}  // namespace ril
