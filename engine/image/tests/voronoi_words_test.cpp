// imvoronoi through the toolbox module: options, site checks and the fields
// it writes.
#include <gtest/gtest.h>
#include <math.h>

#include <string>
#include <vector>

#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Runs imvoronoi command lines on small hand-made frames and checks the return code and the fields
// written. Each test fills its input frames first, runs the word, then reads the outputs back by
// frame and field name. Output names matter within a test: once a run has written a frame, another
// run naming it answers -100, so later runs that should succeed take new names.
class Voronoi : public FieldHost {
protected:
    Voronoi() : FieldHost(toolbox_commands, 0) {}

    void sites(const std::vector<float> &x, const std::vector<float> &y)
    {
        add_floats("s", "x", x);
        add_floats("s", "y", y);
    }
};

TEST_F(Voronoi, ThreeSitesGiveOneVertexOrOneTriangle)
{
    sites({0, 2, 1}, {0, 0, 2});
    ASSERT_EQ(0, run("imvoronoi -d s -dout e -dout2 v"));
    // Each of the three cell borders runs from the single vertex to infinity, so no edge has a
    // vertex at both ends.
    EXPECT_TRUE(ints_at("e.v1").empty());
    EXPECT_TRUE(ints_at("e.v2").empty());
    // The vertex is the point equally far from all sites: (1, 0.75) lies 1.25 from (0, 0), (2, 0)
    // and (1, 2).
    EXPECT_EQ((std::vector<float>{1.0f}), floats_at("v.x"));
    EXPECT_EQ((std::vector<float>{0.75f}), floats_at("v.y"));

    ASSERT_EQ(0, run("imvoronoi -d s -dout t -t"));
    std::vector<int32_t> v1 = ints_at("t.v1"), v2 = ints_at("t.v2");
    ASSERT_EQ(3u, v1.size());
    // Counting how often each site ends an edge leaves the order and direction of the edges free;
    // in a triangle every corner ends two.
    std::vector<int> seen(3, 0);
    for (size_t i = 0; i < 3; ++i) {
        ++seen[static_cast<size_t>(v1[i])];
        ++seen[static_cast<size_t>(v2[i])];
    }
    EXPECT_EQ((std::vector<int>{2, 2, 2}), seen);
    EXPECT_EQ((std::vector<std::string>{"v1", "v2"}), members_of("t"));
}

TEST_F(Voronoi, PlottingModeAndEmptyFramesWriteEmptyFields)
{
    // These four sites have two vertices with a finite edge between them, so the empty fields come
    // from -p and not from the input.
    sites({0, 2, 1, 5}, {0, 0, 2, 3});
    ASSERT_EQ(0, run("imvoronoi -d s -dout e -dout2 v -p"));
    EXPECT_TRUE(ints_at("e.v1").empty());
    EXPECT_TRUE(floats_at("v.x").empty());

    // A frame without records is answered with success, not with a parameter error.
    add_floats("none", "x", {});
    add_floats("none", "y", {});
    ASSERT_EQ(0, run("imvoronoi -d none -dout e2 -dout2 v2"));
    EXPECT_TRUE(ints_at("e2.v2").empty());
    EXPECT_TRUE(floats_at("v2.y").empty());
}

TEST_F(Voronoi, RefusesBeforeWritingAnything)
{
    sites({0, 2, NAN, 5}, {0, 0, 2, 3});
    add_floats("inf", "x", {0, 1, INFINITY});
    add_floats("inf", "y", {0, 1, 2});
    ASSERT_EQ(0, create_frame_path(sys(), "short", USAGE_VDATA));  // takes fields of any length
    add_floats("short", "x", {0, 1, 2});
    add_floats("short", "y", {0, 1});
    add_ints("ints", "x", {0, 1, 2});
    add_ints("ints", "y", {0, 1, 2});
    add_floats("ok", "x", {0, 1, 2});
    add_floats("ok", "y", {0, 1, 2});
    // In the -s cases, -sites 4 exceeds the three records, the next line lacks -ymax, then come a
    // nan bound and a count that is no number. The last asks for one site only, yet unequal
    // lengths still refuse.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imvoronoi -d s -dout e -dout2 v", ERR_BAD_PARAMETERS},         // a NaN site
        {"imvoronoi -d inf -dout e -t", ERR_BAD_PARAMETERS},             // an infinite one
        {"imvoronoi -d short -dout e -t", ERR_LENGTH_MISMATCH},          // "y" shorter than "x"
        {"imvoronoi -d ints -dout e -t", -118},                          // int fields
        {"imvoronoi -d missing -dout e -t", -104},
        {"imvoronoi -d ok -dout e", ERR_BAD_PARAMETERS},                 // no -dout2 without -t
        {"imvoronoi -d ok -dout e -t -s -sites 4 -xmin 0 -xmax 2 -ymin 0 -ymax 2", ERR_BAD_PARAMETERS},
        {"imvoronoi -d ok -dout e -t -s -sites 2 -xmin 0 -xmax 2 -ymin 0", ERR_BAD_PARAMETERS},
        {"imvoronoi -d ok -dout e -t -s -sites 2 -xmin 0 -xmax nan -ymin 0 -ymax 2", ERR_BAD_PARAMETERS},
        {"imvoronoi -d ok -dout e -t -s -sites x2 -xmin 0 -xmax 2 -ymin 0 -ymax 2", ERR_BAD_PARAMETERS},
        {"imvoronoi -d short -dout e -t -s -sites 1 -xmin 0 -xmax 2 -ymin 0 -ymax 2", ERR_LENGTH_MISMATCH},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        // All cases share the output name "e", so a refusal that left it behind would show here.
        EXPECT_FALSE(exists("e")) << c.line;
    }
}

TEST_F(Voronoi, GivenSitesMustStandInSweepOrder)
{
    add_floats("u", "x", {0, 2, 1, 1});
    add_floats("u", "y", {0, 0, 2, -1});  // the last record breaks the order
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imvoronoi -d u -dout e -t -s -sites 4 -xmin 0 -xmax 2 -ymin -1 -ymax 2"));
    // The first three records rise in y, and in x where y is equal; with -sites 3 the fourth is
    // left out. The name "e" is still free because the refused run wrote nothing.
    ASSERT_EQ(0, run("imvoronoi -d u -dout e -t -s -sites 3 -xmin 0 -xmax 2 -ymin 0 -ymax 2"));
    EXPECT_EQ(3u, ints_at("e.v1").size());
    ASSERT_EQ(0, run("imvoronoi -d u -dout e0 -t -s -sites 0 -xmin 0 -xmax 2 -ymin 0 -ymax 2"));
    EXPECT_TRUE(ints_at("e0.v1").empty());
}

TEST_F(Voronoi, ExistingOutputsAnswer100)
{
    sites({0, 2, 1}, {0, 0, 2});
    ASSERT_EQ(0, run("imvoronoi -d s -dout e -dout2 v"));
    // Each output is checked separately: first only -dout is taken, then only -dout2.
    EXPECT_EQ(-100, run("imvoronoi -d s -dout e -dout2 w"));
    EXPECT_EQ(-100, run("imvoronoi -d s -dout f -dout2 v"));
}

}  // namespace
}  // namespace ril
