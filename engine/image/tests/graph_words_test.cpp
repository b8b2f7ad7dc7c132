// The graph words: rasterised edges, edges within one label and the edge
// length distribution, on small vertex and edge frames.
#include <gtest/gtest.h>

#include <vector>

#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Runs gr2fr, cutarcs and arclength as command lines and compares their return codes and output
// fields with values worked out by hand. A test first fills a vertex frame and an edge frame
// through the helpers, then runs a line, then reads the results by frame and field path. Edges
// hold zero-based indices into the vertex fields, so the two frames only make sense together. The
// third vertex field is a grey value to gr2fr but a label to cutarcs and arclength.
class Graphs : public FieldHost {
protected:
    Graphs() : FieldHost(image_analysis_commands, 0) {}

    void vertices(const std::vector<int32_t> &x, const std::vector<int32_t> &y, const std::vector<int32_t> &g)
    {
        add_ints("v", "x", x);
        add_ints("v", "y", y);
        add_ints("v", "gray", g);
    }
    // The frame name is a parameter so that a test can keep several edge lists, good and bad,
    // beside one vertex frame.
    void edges(const std::vector<int32_t> &b, const std::vector<int32_t> &e, const char *frame = "e")
    {
        add_ints(frame, "bgn", b);
        add_ints(frame, "end", e);
    }
};

TEST_F(Graphs, Gr2frRasterisesAlongTheLongerAxisThenListsTheVertices)
{
    // x spans 4 and y spans 2, so x sets four steps and five points. y advances by 0.5 and halves
    // round up, giving 0, 1, 1, 2, 2, while grey rises by 25 a step. The last two items of each
    // output field are the vertices themselves.
    vertices({0, 4}, {0, 2}, {0, 100});
    edges({0}, {1});
    ASSERT_EQ(0, run("gr2fr -vdata v -edata e -dout d"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 0, 4}), ints_at("d.x"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 2, 2, 0, 2}), ints_at("d.y"));
    EXPECT_EQ((std::vector<int32_t>{0, 25, 50, 75, 100, 0, 100}), ints_at("d.gray"));
}

TEST_F(Graphs, Gr2frStepsDownwardAndKeepsAPointEdge)
{
    // The first edge gives four points, the edge from vertex 2 to itself gives one, and the three
    // vertices follow: eight items in all.
    vertices({2, 2, 5}, {3, 0, 5}, {30, 0, 9});
    edges({0, 2}, {1, 2});  // y falling along the y axis; one edge on a single vertex
    ASSERT_EQ(0, run("gr2fr -vdata v -edata e -dout d"));
    EXPECT_EQ((std::vector<int32_t>{2, 2, 2, 2, 5, 2, 2, 5}), ints_at("d.x"));
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0, 5, 3, 0, 5}), ints_at("d.y"));
    EXPECT_EQ((std::vector<int32_t>{30, 20, 10, 0, 9, 30, 0, 9}), ints_at("d.gray"));
}

TEST_F(Graphs, Gr2frTruncatesFloatFields)
{
    add_floats("f", "x", {2.9f, -2.9f});
    add_floats("f", "y", {0.0f, 0.0f});
    // The grey field may be called g as well as gray; the output field is named gray either way.
    add_floats("f", "g", {7.6f, 7.6f});
    // Without edges the output holds just the vertices, which leaves the conversion toward zero
    // visible: -2.9 becomes -2, not -3.
    edges({}, {});
    ASSERT_EQ(0, run("gr2fr -vdata f -edata e -dout d"));
    EXPECT_EQ((std::vector<int32_t>{2, -2}), ints_at("d.x"));
    EXPECT_EQ((std::vector<int32_t>{7, 7}), ints_at("d.gray"));
}

TEST_F(Graphs, ChecksComeBeforeAnyOutput)
{
    vertices({0, 1}, {0, 1}, {1, 1});
    edges({0}, {2}, "past");    // index n
    edges({0}, {-1}, "neg");
    ASSERT_EQ(0, create_frame_path(sys(), "short", USAGE_VDATA));  // takes fields of any length
    add_ints("short", "bgn", {0, 1});
    add_ints("short", "end", {1});
    add_floats("fe", "bgn", {0});
    add_ints("fe", "end", {1});
    add_ints("two", "x", {0, 1});
    add_ints("two", "y", {0, 1});
    add_floats("fl", "x", {0, 1});
    add_floats("fl", "y", {0, 1});
    add_floats("fl", "g", {1, 1});
    edges({0}, {1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"gr2fr -vdata v -edata past -dout d", ERR_CORRUPTED_FILE},
        {"cutarcs -vdata v -edata neg -dout d", ERR_CORRUPTED_FILE},
        {"gr2fr -vdata v -edata short -dout d", ERR_LENGTH_MISMATCH},
        {"gr2fr -vdata v -edata fe -dout d", ERR_DATA_TYPES},
        {"gr2fr -vdata two -edata e -dout d", -118},
        {"cutarcs -vdata fl -edata e -dout d", ERR_DATA_TYPES},       // float labels
        {"arclength -vdata fl -edata e -fout h -dout d -val 0", ERR_DATA_TYPES},
        {"arclength -vdata two -edata e -fout h -dout d -val -2", -118},
        {"arclength -vdata v -edata e -fout h -dout d -val -4", ERR_BAD_PARAMETERS},
        {"gr2fr -vdata nowhere -edata e -dout d", -104},
    };
    // Both output names are checked after every line, since a leftover d or h would also make a
    // later line fail for the wrong reason.
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("d")) << c.line;
        EXPECT_FALSE(exists("h")) << c.line;
    }
}

// Spans of user coordinates grow past what a field can hold: -2, nothing written.
TEST_F(Graphs, HugeSpansAnswerNoMemory)
{
    // The x span is 4294967295, one step short of 2^32, so neither the points of the edge nor a
    // histogram up to its length can be held.
    vertices({INT32_MIN, INT32_MAX}, {0, 0}, {0, 0});
    add_floats("f", "x", {-1e30f, 1e30f});  // saturate at the ends of the 32-bit range
    add_floats("f", "y", {0.0f, 0.0f});
    add_ints("f", "g", {0, 0});
    edges({0}, {1});
    EXPECT_EQ(ERR_NO_MEMORY, run("gr2fr -vdata v -edata e -dout d"));
    EXPECT_EQ(ERR_NO_MEMORY, run("gr2fr -vdata f -edata e -dout d"));
    EXPECT_EQ(ERR_NO_MEMORY, run("arclength -vdata v -edata e -fout h -dout d"));
    EXPECT_FALSE(exists("d"));
    EXPECT_FALSE(exists("h"));
}

TEST_F(Graphs, CutarcsKeepsEdgesWithinOneLabel)
{
    vertices({0, 1, 2, 3}, {0, 0, 0, 0}, {5, 5, 7, 5});
    // The labels are 5, 5, 7, 5: edges 0-1 and 3-0 join equal labels and stay, in their original
    // order and direction, while both edges touching vertex 2 go.
    edges({0, 1, 2, 3}, {1, 2, 3, 0});
    ASSERT_EQ(0, run("cutarcs -vdata v -edata e -dout d"));
    EXPECT_EQ((std::vector<int32_t>{0, 3}), ints_at("d.bgn"));
    EXPECT_EQ((std::vector<int32_t>{1, 0}), ints_at("d.end"));
}

TEST_F(Graphs, CutarcsWithAllLabelsDifferentWritesEmptyFields)
{
    vertices({0, 1, 2}, {0, 0, 0}, {1, 2, 3});
    edges({0, 1}, {1, 2});
    ASSERT_EQ(0, run("cutarcs -vdata v -edata e -dout d"));
    EXPECT_TRUE(ints_at("d.bgn").empty());
    EXPECT_TRUE(ints_at("d.end").empty());
}

TEST_F(Graphs, ArclengthOfOneEdge)
{
    // A 3-4-5 triangle gives length 5, so the histogram has bins 0 to 5 with the whole share in
    // the last. A single length has no spread, hence variance 0.
    vertices({0, 3}, {0, 4}, {1, 1});
    edges({0}, {1});
    ASSERT_EQ(0, run("arclength -vdata v -edata e -fout h -dout d"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0, 1}), floats_at("h"));
    EXPECT_EQ((std::vector<float>{5.0f}), floats_at("d.mea"));
    EXPECT_EQ((std::vector<float>{0.0f}), floats_at("d.var"));
    EXPECT_EQ((std::vector<std::string>{"mea", "var", "ske", "kur", "ent"}), members_of("d"));
}

TEST_F(Graphs, ArclengthSelectsEdgesByLabel)
{
    // Lengths 1 (labels 2, 2), 2 (2, 3) and 3 (3, 3).
    vertices({0, 1, 3, 6}, {0, 0, 0, 0}, {2, 2, 3, 3});
    edges({0, 1, 2}, {1, 2, 3});
    // -3 takes all three edges, -2 those with equal labels, -1 those with different ones, and 3
    // those with label 3 at both ends. Shares are divided by the number of edges selected, so -2
    // gives two halves. The histogram keeps four bins even for -1, whose longest selected edge is
    // 2, because the longest edge overall is 3.
    const struct {
        const char *val;
        std::vector<float> histogram;
    } cases[] = {
        {"-3", {0, 1.0f / 3, 1.0f / 3, 1.0f / 3}},
        {"-2", {0, 0.5f, 0, 0.5f}},
        {"-1", {0, 0, 1, 0}},
        {"3", {0, 0, 0, 1}},
    };
    int k = 0;
    for (const auto &c : cases) {
        // Results of earlier cases stay in place, so each case needs fresh names; k moves on only
        // after both are built.
        std::string h = "h" + std::to_string(k), d = "d" + std::to_string(k++);
        std::string line = "arclength -vdata v -edata e -fout " + h + " -dout " + d + " -val " + c.val;
        ASSERT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(c.histogram, floats_at(h.c_str())) << line;
    }
    EXPECT_EQ(0, run("arclength -vdata v -edata e -fout hx -dout dx -val 9"));  // none counted
    EXPECT_FALSE(exists("hx"));
    EXPECT_FALSE(exists("dx"));
}

TEST_F(Graphs, ArclengthWithoutEdgesWritesNothing)
{
    vertices({0}, {0}, {0});
    edges({}, {});
    // The selector -4 is refused when there are edges, but an empty edge list ends the word with 0
    // before that check.
    EXPECT_EQ(0, run("arclength -vdata v -edata e -fout h -dout d -val -4"));
    EXPECT_FALSE(exists("h"));
    EXPECT_FALSE(exists("d"));
}

}  // namespace
}  // namespace ril
