// edgefr and findtb.
#include <gtest/gtest.h>

#include "image/analysis/extreme_points.h"
#include "image/tests/analysis_images.h"

namespace ril {
namespace {

class ExtremePoints : public AnalysisImages {};

image_ptr checkerboard(int32_t width, int32_t height)
{
    image_ptr image = grey_image(width, height);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            image->rows[y][x] = static_cast<unsigned char>((x + y) % 2 ? 255 : 0);
    return image;
}

TEST_F(ExtremePoints, EdgeFrequencyValues)
{
    const image_ptr flat = grey_image(6, 5, 40), board = checkerboard(6, 5);
    const image_ptr ramp = image_of({{0, 10, 20, 30}, {0, 10, 20, 30}, {0, 10, 20, 30}});
    const struct {
        const image_record *image;
        int32_t d;
        float value;
    } cases[] = {
        {flat.get(), 1, 0.0f},   {board.get(), 1, 1020.0f}, {board.get(), 0, 0.0f},
        {board.get(), 2, 0.0f},  // distance 2 lands on the same colour
        {ramp.get(), 1, 20.0f},  // two inner pixels, each 10 + 10 left and right
    };
    for (const auto &c : cases) {
        float value = -1.0f;
        EXPECT_EQ(0, edge_frequency(*c.image, c.d, &value)) << c.d;
        EXPECT_FLOAT_EQ(c.value, value) << c.d;
    }
    float value = 0.0f;
    EXPECT_EQ(ERR_BAD_PARAMETERS, edge_frequency(*board, -1, &value));
    EXPECT_EQ(ERR_BAD_PARAMETERS, edge_frequency(*board, 3, &value));  // h - 2d = -1
    EXPECT_EQ(ERR_BAD_PARAMETERS, edge_frequency(*ramp, 2, &value));   // w - 2d = 0
}

// 998 x 998 inner pixels of 1020 each: their sum, 1.0e9, is kept whole (a
// float sum came to a mean of 1023.7).
TEST_F(ExtremePoints, EdgeFrequencyOfALargeImage)
{
    const image_ptr board = checkerboard(1000, 1000);
    float value = 0.0f;
    ASSERT_EQ(0, edge_frequency(*board, 1, &value));
    EXPECT_EQ(1020.0f, value);
}

TEST_F(ExtremePoints, EdgefrWritesOneFloat)
{
    enter("b", checkerboard(5, 5));
    ASSERT_EQ(0, run("edgefr -in b -fout f"));
    EXPECT_EQ(std::vector<float>{1020.0f}, floats_at("f"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("edgefr -in b -fout g -d -1"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("edgefr -in b -fout g -d 3"));
    EXPECT_FALSE(exists("g"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("edgefr -in b -fout f"));
    EXPECT_EQ(ERR_NOT_FOUND, run("edgefr -in none -fout g"));
}

TEST_F(ExtremePoints, FindtbCases)
{
    enter("flat100", grey_image(4, 3, 100));
    enter("flat255", grey_image(3, 2, 255));
    // A top at (1, 1) and a bottom at (3, 1).
    enter("peaks", image_of({{50, 50, 50, 50, 50}, {50, 90, 50, 10, 50}, {50, 50, 50, 50, 50}}));
    enter("pair", image_of({{10, 10, 10, 10}, {10, 90, 90, 10}, {10, 10, 10, 10}}));
    enter("white", image_of({{255, 255, 10}, {10, 10, 10}}));
    const struct {
        const char *line;
        std::vector<int32_t> x, y, grey;
    } cases[] = {
        {"findtb -in flat100 -dout d -neq", {}, {}, {}},
        {"findtb -in flat255 -dout d -t", {0, 1, 2, 0, 1, 2}, {0, 0, 0, 1, 1, 1}, {255, 255, 255, 255, 255, 255}},
        {"findtb -in peaks -dout d -size 1 -neq", {1, 3}, {1, 1}, {255, 0}},
        {"findtb -in peaks -dout d -size 1 -neq -t -b", {1, 3}, {1, 1}, {255, 0}},
        {"findtb -in peaks -dout d -size 1 -neq -t", {1}, {1}, {255}},
        {"findtb -in peaks -dout d -size 1 -neq -b", {3}, {1}, {0}},
        // Equal neighbouring maxima: the first is reset, the second stays.
        {"findtb -in pair -dout d -size 1 -t", {2}, {1}, {255}},
        // Strict: neither of the pair is a maximum.
        {"findtb -in pair -dout d -size 1 -t -neq", {}, {}, {}},
        // Equal 255s are no strict maxima, and are listed for their grey value.
        {"findtb -in white -dout d -size 1 -t -neq", {0, 1}, {0, 0}, {255, 255}},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each line writes its own frame.
        std::string line = c.line;
        const std::string frame = "d" + std::to_string(n++);
        line.replace(line.find("-dout d"), 7, "-dout " + frame);
        ASSERT_EQ(0, run(line.c_str())) << c.line;
        EXPECT_EQ(c.x, ints_at((frame + ".x").c_str())) << c.line;
        EXPECT_EQ(c.y, ints_at((frame + ".y").c_str())) << c.line;
        EXPECT_EQ(c.grey, ints_at((frame + ".gray").c_str())) << c.line;
        EXPECT_EQ((std::vector<std::string>{"x", "y", "gray"}), members_of(frame.c_str()));
    }
}

TEST_F(ExtremePoints, ThinningIsInPlaceAndPerMarker)
{
    const image_ptr image = image_of({{7, 8, 9}});
    std::vector<int16_t> plane = {255, 255, 255};
    thin_markers(*image, plane, 255);
    EXPECT_EQ((std::vector<int16_t>{7, 8, 255}), plane);
    plane = {0, 255, 0};
    thin_markers(*image, plane, 0);  // 0s without a 0 neighbour stay
    EXPECT_EQ((std::vector<int16_t>{0, 255, 0}), plane);
}

TEST_F(ExtremePoints, FindtbErrors)
{
    enter("g", grey_image(3, 3));
    add_ints("taken", "x", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("findtb -in g -dout taken"));
    EXPECT_EQ(ERR_NOT_FOUND, run("findtb -in none -dout d"));
    EXPECT_FALSE(exists("d"));
}

}  // namespace
}  // namespace ril
