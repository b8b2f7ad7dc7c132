// The net words: edge directions and lengths, and segments clipped to the
// unit square.
#include <gtest/gtest.h>

#include <vector>

#include "image/image_modules.h"
#include "image/toolbox/net_words.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Feeds small hand-drawn graphs to the imnetangleslenghts and imbuildnet commands and calls
// clip_to_unit_square directly. Node positions sit in v.x and v.y, and edge i joins nodes v1[i]
// and v2[i] of the edge frame. A test fills these fields, runs a command line, then compares its
// return code or reads the result fields back. The direct clipping cases and the imbuildnet cases
// share numbers, so a failure in both points at the geometry, and a failure in the command alone
// at the reading or scaling.
class Nets : public FieldHost {
protected:
    Nets() : FieldHost(toolbox_commands, 0) {}

    void net(const std::vector<float> &x, const std::vector<float> &y, const std::vector<int32_t> &v1,
             const std::vector<int32_t> &v2)
    {
        add_floats("v", "x", x);
        add_floats("v", "y", y);
        add_ints("e", "v1", v1);
        add_ints("e", "v2", v2);
    }
};

TEST_F(Nets, AnglesAndLengthsOnceOnly)
{
    // Edge 0 goes from (0, 0) to (0, 5), straight up, so its angle is pi/2. Edge 1 goes from (0,
    // 5) to (3, 9), differences 3 and 4. Both are 5 long.
    net({0, 0, 3}, {0, 5, 9}, {0, 1}, {1, 2});
    ASSERT_EQ(0, run("imnetangleslenghts -v v -e e"));
    std::vector<float> angles = floats_at("e.angles");
    ASSERT_EQ(2u, angles.size());
    EXPECT_FLOAT_EQ(1.5707964f, angles[0]);
    EXPECT_FLOAT_EQ(0.9272952f, angles[1]);  // atan2(4, 3)
    EXPECT_EQ((std::vector<float>{5.0f, 5.0f}), floats_at("e.lenghts"));
    // The first run left its two result fields in e, so repeating the command is refused instead
    // of replacing them.
    EXPECT_EQ(-100, run("imnetangleslenghts -v v -e e"));
}

TEST_F(Nets, ReadsTheFourFieldsTogether)
{
    add_floats("v", "x", {0, 1, 2});
    add_floats("v", "y", {0, 1, 2});
    add_ints("e", "v1", {0, 1});
    add_ints("e", "v2", {1, 2});
    // Node 3 is one past the end, as v holds nodes 0 to 2.
    add_ints("bad", "v1", {0, 3});
    add_ints("bad", "v2", {1, 2});
    add_ints("neg", "v1", {0});
    add_ints("neg", "v2", {-1});
    // The right field name with the wrong type: v2 holds floats here and must be refused, not
    // converted.
    add_ints("ie", "v1", {0});
    add_floats("ie", "v2", {1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imnetangleslenghts -v v -e bad", ERR_CORRUPTED_FILE},
        {"imnetangleslenghts -v v -e neg", ERR_CORRUPTED_FILE},
        {"imnetangleslenghts -v v -e ie", -118},
        {"imnetangleslenghts -v nowhere -e e", -104},
        {"imnetangleslenghts -v v", ERR_BAD_PARAMETERS},
        {"imbuildnet -v v -e bad -dout d -w 10 -h 10", ERR_CORRUPTED_FILE},
        {"imbuildnet -v v -e e -dout d -w x10 -h 10", ERR_BAD_PARAMETERS},
        {"imbuildnet -v v -e e -dout d -w 0 -h 10", ERR_BAD_PARAMETERS},
        {"imbuildnet -v v -e e -dout d -w 10 -h -5", ERR_BAD_PARAMETERS},
        {"imbuildnet -v v -e e -dout d -w 10", ERR_BAD_PARAMETERS},
        {"imbuildnet", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
}

TEST_F(Nets, FieldsOfOneFrameOfDifferentLengthsAnswer203)
{
    add_floats("v", "x", {0, 1, 2});
    add_floats("v", "y", {0, 1, 2});
    // Creating e beforehand lets v1 and v2 differ in length. The node numbers are all valid, so
    // the length is the one thing wrong.
    ASSERT_EQ(0, create_frame_path(sys(), "e", USAGE_VDATA));  // takes fields of any length
    add_ints("e", "v1", {0, 1});
    add_ints("e", "v2", {1});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("imnetangleslenghts -v v -e e"));
}

TEST_F(Nets, BuildNormalisesAndClips)
{
    // Edges: inside; one end at x = 150; a chord; a line that misses; a zero-length edge outside.
    net({25, 50, 150, -50, 150, 200, 300}, {10, 25, 25, 25, 25, -100, -100}, {0, 1, 3, 5, 6}, {1, 2, 4, 6, 6});
    // x is divided by the width and y becomes 1 - y / height: node 0 at (25, 10) turns into (0.25,
    // 0.8). An edge that misses the square keeps its normalised ends, so y = -100 shows up as 1 +
    // 2 = 3.
    ASSERT_EQ(0, run("imbuildnet -v v -e e -dout d -w 100 -h 50"));
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.0f, 2.0f, 3.0f}), floats_at("d.x1"));
    EXPECT_EQ((std::vector<float>{0.8f, 0.5f, 0.5f, 3.0f, 3.0f}), floats_at("d.y1"));
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f, 1.0f, 3.0f, 3.0f}), floats_at("d.x2"));
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0.5f, 3.0f, 3.0f}), floats_at("d.y2"));
    EXPECT_EQ(std::vector<float>(5, 0.0f), floats_at("d.z1"));
    EXPECT_EQ(std::vector<float>(5, 0.0f), floats_at("d.z2"));
}

TEST(NetClipping, MovesAlongTheLineOntoTheSquare)
{
    // The line climbs 0.5 for each unit of x, so pulling the end back from x = 1.5 to 1 lowers y
    // from 0.5 to 0.25.
    net_point q{1.5f, 0.5f};
    EXPECT_TRUE(clip_to_unit_square({0.5f, 0.0f}, q));
    EXPECT_FLOAT_EQ(1.0f, q.x);
    EXPECT_FLOAT_EQ(0.25f, q.y);
    net_point corner{2.0f, 2.0f};  // two sides violated: two moves
    EXPECT_TRUE(clip_to_unit_square({0.5f, 0.5f}, corner));
    EXPECT_FLOAT_EQ(1.0f, corner.x);
    EXPECT_FLOAT_EQ(1.0f, corner.y);
    net_point away{3.0f, 2.0f};  // the line y = 2 misses
    EXPECT_FALSE(clip_to_unit_square({2.0f, 2.0f}, away));
    net_point still{1.5f, 0.5f};  // a zero-length edge outside: 0 / 0
    EXPECT_FALSE(clip_to_unit_square({1.5f, 0.5f}, still));
}

// A steep line that passes the corner (1, 1): two moves leave the end at
// y = 1.0013 by rounding; it is put on the square instead of leaving the
// whole edge unclipped.
TEST(NetClipping, AnEndLeftAHairOutsideByRoundingIsPutOnTheSquare)
{
    // The line falls about 11213 in y for each unit of x, so one float step of x near 1, about
    // 1.2e-7, shifts y by about 0.0013. That is the size of the overshoot.
    net_point q{0.998962283f, 12.6380997f};
    EXPECT_TRUE(clip_to_unit_square({1.00543427f, -59.934166f}, q));
    EXPECT_EQ(1.0f, q.x);
    EXPECT_EQ(1.0f, q.y);
}

TEST_F(Nets, BuildKeepsAnEdgeClippedWhenRoundingLeavesAnEndOutside)
{
    // Normalised with -w 1 -h 1, the ends are (1.00543427, -59.934166) and
    // (0.998962283, 12.6380997), as above.
    net({1.00543427f, 0.998962283f}, {60.934166f, -11.6380997f}, {0}, {1});
    // Here both ends start outside, so both are clipped, and the edge shrinks to the corner (1,
    // 1). An edge given up as a miss would show -59.934166 in y1.
    ASSERT_EQ(0, run("imbuildnet -v v -e e -dout d -w 1 -h 1"));
    EXPECT_EQ((std::vector<float>{1.0f}), floats_at("d.x1"));
    EXPECT_EQ((std::vector<float>{1.0f}), floats_at("d.y1"));
    EXPECT_EQ((std::vector<float>{1.0f}), floats_at("d.x2"));
    EXPECT_EQ((std::vector<float>{1.0f}), floats_at("d.y2"));
}

}  // namespace
}  // namespace ril
