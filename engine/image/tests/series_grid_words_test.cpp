// The series and grid words: smooth's option reading and frame, reduce's
// projection, lattice's point order and unpackpriories' repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/image_modules.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Runs the four words as command lines through FieldHost and compares the answer code, the names
// of the members made and their values. A test adds its input fields first, runs a word, then
// reads the result back by path, such as d.x for member x of d. The refusal tests expect a
// particular error code for each line and finish by checking that the output entry does not exist.
// One output name serves a whole refusal test, so that single check covers its earlier lines too.
class SeriesWords : public FieldHost {
protected:
    SeriesWords() : FieldHost(toolbox_commands, 0) {}
};

// The grid has -s points from the smallest value to the largest, here 0, 1 and 2. The window of
// 0.6 is too narrow to reach a neighbouring grid point, so the counts are 1, 2 and 1, and the
// estimate is the count over the four values: 1/4, 2/4, 1/4.
TEST_F(SeriesWords, SmoothWritesGridCountsAndEstimate)
{
    add_floats("", "v", {0, 1, 1, 2});
    ASSERT_EQ(0, run("smooth -fin v -dout d -s 3 -t 1 -W 0.6"));
    EXPECT_EQ((std::vector<std::string>{"x", "Px", "fx"}), members_of("d"));
    EXPECT_EQ((std::vector<float>{0, 1, 2}), floats_at("d.x"));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1}), ints_at("d.Px"));
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.25f}), floats_at("d.fx"));
}

// With smallest and largest value equal the grid has no width. The four points then coincide at 5,
// each with count 1 and estimate 1/4, so a zero range must give finite numbers and not a refusal.
TEST_F(SeriesWords, SmoothOfAConstantField)
{
    add_floats("", "fives", {5, 5, 5, 5});
    ASSERT_EQ(0, run("smooth -fin fives -dout d -s 4 -t 2"));
    EXPECT_EQ(std::vector<float>(4, 5), floats_at("d.x"));
    EXPECT_EQ(std::vector<int32_t>(4, 1), ints_at("d.Px"));
    EXPECT_EQ(std::vector<float>(4, 0.25f), floats_at("d.fx"));
}

// The numbers are names read as "%d" and "%f" would: the leading number
// counts, so -K 2.5 is K 2 (which changes method 3's estimate from K 3).
TEST_F(SeriesWords, SmoothReadsNumbersFromTheirLeadingDigits)
{
    add_floats("", "v", {0, 0.1f, 0.2f, 1, 3, 3.1f, 4, 6, 9, 10});
    ASSERT_EQ(0, run("smooth -fin v -dout k2 -s 11 -t 3 -K 2"));
    ASSERT_EQ(0, run("smooth -fin v -dout k25 -s 11 -t 3 -K 2.5"));
    ASSERT_EQ(0, run("smooth -fin v -dout k3 -s 11 -t 3 -K 3"));
    EXPECT_EQ(floats_at("k2.fx"), floats_at("k25.fx"));
    // Without this difference the equality above would also hold if -K were ignored.
    EXPECT_NE(floats_at("k2.fx"), floats_at("k3.fx"));
    // 4x reads as 4 and 9.0e0 as 9. The grid then runs from -a to -b in steps of 9 / 3 = 3,
    // although the data reach 10.
    ASSERT_EQ(0, run("smooth -fin v -dout s -s 4x -t 0 -a 0 -b 9.0e0"));
    EXPECT_EQ((std::vector<float>{0, 3, 6, 9}), floats_at("s.x"));
}

TEST_F(SeriesWords, SmoothRefusals)
{
    add_floats("", "v", {0, 1, 2});
    add_floats("", "empty", {});
    add_ints("", "ints", {0, 1, 2});
    // -t 6 and -t -1 lie just outside the methods 0 to 5. "three" and "wide" have no leading
    // number at all, so they are refused, while 4x in the test above passes as 4.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"smooth -fin v -dout d -s 1 -t 1", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3 -t 6", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3 -t -1", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s three -t 1", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3 -t 1 -W wide", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3", ERR_BAD_PARAMETERS},
        {"smooth -fin v -s 3 -t 1", ERR_BAD_PARAMETERS},
        {"smooth -fin empty -dout d -s 3 -t 1", ERR_BAD_PARAMETERS},
        {"smooth -fin ints -dout d -s 3 -t 1", ERR_TYPE_OR_USAGE},
        {"smooth -fin none -dout d -s 3 -t 1", ERR_NOT_FOUND},
        // A variance of 0 or below would make the Gaussian weights NaN.
        {"smooth -fin v -dout d -s 3 -t 2 -V 0", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3 -t 4 -V -1", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3 -t 5 -V 0", ERR_BAD_PARAMETERS},
        {"smooth -fin v -dout d -s 3 -t 1 -V 0", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("d"));
}

// ---- reduce ---------------------------------------------------------------------

// out_i[r] = sqrt|e[i]| * sum_j c_j[i] d_j[r]; an int field reads as floats.
TEST_F(SeriesWords, ReduceProjectsOntoTheAxes)
{
    // For r.0 the factor is sqrt(4) = 2 and the weights are 1 and 0.5: 2 * (1 * 1 + 0.5 * 3) = 5
    // and 2 * (1 * 2 + 0.5 * 4) = 8. For r.1 it is sqrt(|-9|) = 3 with weights 0 and 1, which
    // gives 9 and 12. The first field of ax holds the eigenvalues, and one weight field follows
    // for each field of d.
    add_floats("d", "u", {1, 2});
    add_ints("d", "w", {3, 4});
    add_floats("ax", "eigens", {4, -9});
    add_floats("ax", "Vx0", {1, 0});
    add_floats("ax", "Vx1", {0.5f, 1});
    ASSERT_EQ(0, run("reduce -d d -pcin ax -dout r"));
    EXPECT_EQ((std::vector<std::string>{"0", "1"}), members_of("r"));
    EXPECT_EQ((std::vector<float>{5, 8}), floats_at("r.0"));
    EXPECT_EQ((std::vector<float>{9, 12}), floats_at("r.1"));
}

TEST_F(SeriesWords, ReduceRefusals)
{
    add_floats("d", "u", {1, 2});
    add_floats("ax", "Vx0", {1});  // the eigenvalue field is missing
    add_floats("words", "u", {1, 2});
    add_strings("words", "s", {"a", "b"});
    // ax2 has the three fields that the two fields of words call for, so the string field is the
    // only thing left to refuse.
    add_floats("ax2", "e", {1});
    add_floats("ax2", "c0", {1});
    add_floats("ax2", "c1", {1});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("reduce -d d -pcin ax -dout r"));
    EXPECT_EQ(ERR_DATA_TYPES, run("reduce -d words -pcin ax2 -dout r"));
    EXPECT_EQ(ERR_NOT_FOUND, run("reduce -d none -pcin ax -dout r"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("reduce -d d -pcin ax"));
    EXPECT_FALSE(exists("r"));
}

// ---- lattice --------------------------------------------------------------------

TEST_F(SeriesWords, LatticeRunsXFastest)
{
    ASSERT_EQ(0, run("lattice -dout g -dim 2 -x_points 3 -y_points 2"));
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), members_of("g"));
    EXPECT_EQ((std::vector<float>{0, 1, 2, 0, 1, 2}), floats_at("g.x"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1, 1, 1}), floats_at("g.y"));

    // Point i has x index i % 2, y index i / 2 % 2 and z index i / 4. Point 5 is therefore (1, 0,
    // 1), which the steps and the z start turn into 2, 0 and 5.5.
    ASSERT_EQ(0, run("lattice -dout c -dim 3 -x_points 2 -y_points 2 -z_points 2 -z_start 5 -z_step 0.5 -x_step 2"));
    EXPECT_EQ((std::vector<float>{0, 2, 0, 2, 0, 2, 0, 2}), floats_at("c.x"));
    EXPECT_EQ((std::vector<float>{0, 0, 1, 1, 0, 0, 1, 1}), floats_at("c.y"));
    EXPECT_EQ((std::vector<float>{5, 5, 5, 5, 5.5f, 5.5f, 5.5f, 5.5f}), floats_at("c.z"));

    // With -dim 1 the option -y_points is accepted but has no effect: three points and no y
    // member.
    ASSERT_EQ(0, run("lattice -dout l -dim 1 -x_points 3 -x_start -1 -y_points 9"));
    EXPECT_EQ((std::vector<std::string>{"x"}), members_of("l"));
    EXPECT_EQ((std::vector<float>{-1, 0, 1}), floats_at("l.x"));
}

TEST_F(SeriesWords, LatticeRefusals)
{
    // In 32 bits 100000 * 100000 would wrap to 1410065408, a believable positive count, so the
    // size must be checked before such a product is trusted.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"lattice -dout g", ERR_BAD_PARAMETERS},
        {"lattice -dout g -dim 4", ERR_BAD_PARAMETERS},
        {"lattice -dim 1", ERR_BAD_PARAMETERS},
        {"lattice -dout g -dim 2 -y_points -1", ERR_BAD_PARAMETERS},
        // 10^10 points: more than a field holds, refused before anything is made.
        {"lattice -dout g -dim 2 -x_points 100000 -y_points 100000", ERR_NO_MEMORY},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("g"));
}

// ---- unpackpriories ---------------------------------------------------------------

TEST_F(SeriesWords, UnpackRepeatsEachPointByItsCount)
{
    // The counts 2, 1, 0.9 and 0 become 2, 1, 0 and 0, so point (1, 1) appears twice, (5, 0) once
    // and the last two points vanish.
    add_ints("p", "x", {1, 5, 7, 8});
    add_ints("p", "y", {1, 0, 3, 4});
    add_floats("p", "img", {2, 1, 0.9f, 0});  // counts are truncated
    ASSERT_EQ(0, run("unpackpriories -d p -dout u"));
    EXPECT_EQ((std::vector<int32_t>{1, 1, 5}), ints_at("u.x"));
    EXPECT_EQ((std::vector<int32_t>{1, 1, 0}), ints_at("u.y"));
}

TEST_F(SeriesWords, UnpackRefusals)
{
    // The counts 1 and -1 add up to 0, so a test of the total alone would miss the negative one.
    add_ints("neg", "x", {1, 2});
    add_ints("neg", "y", {1, 2});
    add_floats("neg", "img", {1, -1});
    add_ints("huge", "x", {1, 2});
    add_ints("huge", "y", {1, 2});
    // Each count fits an int32_t, but their sum is above 2147483647.
    add_floats("huge", "img", {2e9f, 2e9f});  // 4e9 points
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("unpackpriories -d neg -dout u"));
    EXPECT_EQ(ERR_NO_MEMORY, run("unpackpriories -d huge -dout u"));
    EXPECT_EQ(ERR_NOT_FOUND, run("unpackpriories -d none -dout u"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("unpackpriories -d neg"));
    EXPECT_FALSE(exists("u"));
}

}  // namespace
}  // namespace ril
