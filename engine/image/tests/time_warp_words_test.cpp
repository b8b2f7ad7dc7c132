// The time-warp words: the frames they write, the drawing's segments and
// their refusals.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// The tests enter series as vectors and paths as frames with the int fields a and b, run a command
// line and compare its code and the frames it made. Pair k of a path joins value a[k] of the first
// series to value b[k] of the second.
class WarpWords : public FieldHost {
protected:
    WarpWords() : FieldHost(toolbox_commands, 0) {}

    // The two series of the small example and their path (0,0), (0,1), (1,2).
    void small_example()
    {
        add_floats("", "sa", {0, 1});
        add_floats("", "sb", {0, 0.5f, 1});
        add_ints("p", "a", {0, 0, 1});
        add_ints("p", "b", {0, 1, 2});
    }

    // A series of n values aligned with itself: pairs (i, i).
    void self_alignment(int32_t n)
    {
        std::vector<float> v;
        std::vector<int32_t> idx;
        for (int32_t i = 0; i < n; i++) {
            // The values run 0, 2, 4, 1, 3 and repeat, so a series of two or more of them is not
            // flat. Two flat series of one level have no value scale and are refused.
            v.push_back(static_cast<float>((i * 7) % 5));
            idx.push_back(i);
        }
        add_floats("", "s", v);
        add_ints("self", "a", idx);
        add_ints("self", "b", idx);
    }
};

// ---- timewarp and timewarp2 ---------------------------------------------------

TEST_F(WarpWords, TimewarpWritesPairsMovesAndStatistics)
{
    small_example();
    // Indices and values are both brought to 0..1 before costing. sa gives the points (0,0) and
    // (1,1), sb gives (0,0), (0.5,0.5) and (1,1). The second pair joins (0,0) to (0.5,0.5) and
    // costs sqrt(0.5) = 0.7071; the other two cost 0.
    ASSERT_EQ(0, run("timewarp -fa sa -fb sb -pairs w -operations o -stat st"));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), ints_at("w.a"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), ints_at("w.b"));
    // One code per pair, the first pair included: 1 is a step on both series, 3 a delete, where a
    // stays and b moves on. The counts in st agree: two steps, one delete, no insert.
    EXPECT_EQ((std::vector<int32_t>{1, 3, 1}), ints_at("o.operand"));
    EXPECT_EQ((std::vector<std::string>{"step", "insert", "delete", "len"}), members_of("st"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st.step"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st.insert"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st.delete"));
    ASSERT_EQ(1u, floats_at("st.len").size());
    EXPECT_NEAR(0.7071, floats_at("st.len")[0], 1e-4);
}

// len is the cost of the pairs written, the cheapest (numpy's dynamic time
// warping of the same points: 2.712445, pairs (0,0) (0,1) (1,2) (1,3)).
TEST_F(WarpWords, TimewarpLenIsTheCostOfThePairsWritten)
{
    // The values share one scale over both series, here -1.992 to 1.145, a range of 3.137. Value
    // 0.899 becomes 0.9216 and -1.324 becomes 0.2129, so the first pair costs 0.7086; the others
    // cost 0.6346, 0.3692 and 1, which adds up to 2.7124.
    add_floats("", "a", {0.899f, 1.145f});
    add_floats("", "b", {-1.324f, -0.795f, 0.647f, -1.992f});
    ASSERT_EQ(0, run("timewarp -fa a -fb b -pairs w -stat st"));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1}), ints_at("w.a"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), ints_at("w.b"));
    EXPECT_NEAR(2.712445, floats_at("st.len")[0], 1e-5);
}

TEST_F(WarpWords, TimewarpMakesOnlyTheFramesAskedFor)
{
    small_example();
    ASSERT_EQ(0, run("timewarp -fa sa -fb sb -stat st"));
    EXPECT_TRUE(exists("st"));
    EXPECT_FALSE(exists("w"));
    EXPECT_FALSE(exists("o"));
    ASSERT_EQ(0, run("timewarp -fa sa -fb sb"));  // nothing asked, nothing made
}

TEST_F(WarpWords, TimewarpRefusals)
{
    small_example();
    add_floats("", "one", {3});
    add_floats("", "flat", {2, 2, 2});
    add_floats("", "empty", {});
    add_ints("", "ints", {1, 2});
    // A single value is refused, since one index spans no 0..1 scale. In timewarp2, -a and -fa are
    // the x and y of one curve, -b and -fb those of the other, so sa with sb (2 and 3 values) is a
    // length mismatch.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"timewarp -fa sa", ERR_BAD_PARAMETERS},
        {"timewarp -fa one -fb sb -stat x", ERR_BAD_PARAMETERS},
        {"timewarp -fa flat -fb flat -stat x", ERR_BAD_PARAMETERS},  // no value scale
        {"timewarp -fa empty -fb sb -stat x", ERR_BAD_PARAMETERS},
        {"timewarp -fa nothing -fb sb -stat x", ERR_NOT_FOUND},
        {"timewarp -fa ints -fb sb -stat x", ERR_TYPE_OR_USAGE},
        {"timewarp2 -a sa -fa sb -b sb -fb sb -stat x", ERR_LENGTH_MISMATCH},  // x and y of one curve
        {"timewarp2 -a sb -fa sb -fb sb -stat x", ERR_BAD_PARAMETERS},        // no -b
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("x"));
}

// A frame that cannot be made stops the word; the frames made before stay.
TEST_F(WarpWords, FramesMadeBeforeAFailureStay)
{
    small_example();
    // The name is occupied to make -operations fail. The pairs are made before the operations and
    // the statistics after them, so w stays and st is never made.
    add_ints("taken", "z", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("timewarp -fa sa -fb sb -pairs w -operations taken -stat st"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), ints_at("w.b"));
    EXPECT_FALSE(exists("st"));
}

// Curves are not scaled: (0,0)-(1,0) against (0,0)-(2,0) costs the one unit
// between their ends.
TEST_F(WarpWords, Timewarp2AlignsUnscaledCurves)
{
    add_floats("", "ax", {0, 1});
    add_floats("", "ay", {0, 0});
    add_floats("", "bx", {0, 2});
    add_floats("", "by", {0, 0});
    ASSERT_EQ(0, run("timewarp2 -a ax -fa ay -b bx -fb by -pairs w -stat st"));
    EXPECT_EQ((std::vector<int32_t>{0, 1}), ints_at("w.a"));
    EXPECT_EQ((std::vector<int32_t>{0, 1}), ints_at("w.b"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st.step"));
    EXPECT_EQ((std::vector<float>{1}), floats_at("st.len"));
}

// ---- timewarpcorrelation ------------------------------------------------------

TEST_F(WarpWords, CorrelationOfASelfAlignmentIsZero)
{
    self_alignment(6);
    ASSERT_EQ(0, run("timewarpcorrelation -fa s -fb s -pairs self -points 7 -cf c"));
    const std::vector<float> c = floats_at("c");
    ASSERT_EQ(7u, c.size());
    for (float v : c)
        EXPECT_NEAR(0, v, 1e-6);
    ASSERT_EQ(0, run("timewarpcorrelation -fa s -fb s -pairs self"));  // nothing visible
    ASSERT_EQ(0, run("timewarpcorrelation -fa s -fb s -pairs self -cf d"));
    EXPECT_EQ(1000u, floats_at("d").size());  // the default sample count
}

// The delete at the start lifts the path off the diagonal: q = v / sqrt 2 at
// the second pair, then back to 0 at the end.
TEST_F(WarpWords, CorrelationFollowsThePath)
{
    small_example();
    ASSERT_EQ(0, run("timewarpcorrelation -fa sa -fb sb -pairs p -points 3 -cf c"));
    const std::vector<float> c = floats_at("c");
    ASSERT_EQ(3u, c.size());
    EXPECT_NEAR(0, c[0], 1e-6);
    EXPECT_NEAR(0, c[2], 1e-6);
    // At the second pair b leads, 0.5 against 0, so the middle sample is positive. The test holds
    // its sign and leaves the exact interpolated value open.
    EXPECT_GT(c[1], 0);
}

TEST_F(WarpWords, CorrelationRefusals)
{
    small_example();
    add_floats("", "one", {3});
    add_ints("far", "a", {0, 2});  // index 2 of a two-value series
    add_ints("far", "b", {0, 2});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"timewarpcorrelation -fa sa -fb sb -cf x", ERR_BAD_PARAMETERS},
        {"timewarpcorrelation -fa one -fb sb -pairs p -cf x", ERR_BAD_PARAMETERS},
        {"timewarpcorrelation -fa sa -fb sb -pairs p -points 1 -cf x", ERR_BAD_PARAMETERS},
        {"timewarpcorrelation -fa sa -fb sb -pairs far -cf x", ERR_INDEX_OVERFLOW},
        {"timewarpcorrelation -fa sa -fb sb -pairs none -cf x", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("x"));
}

// ---- timewarplines ------------------------------------------------------------

TEST_F(WarpWords, ConnectingLinesEveryStepPairs)
{
    self_alignment(7);
    ASSERT_EQ(0, run("timewarplines -fa s -fb s -pairs self -step 2 -conn k"));
    EXPECT_EQ((std::vector<std::string>{"x1", "y1", "z1", "x2", "y2", "z2"}), members_of("k"));
    const std::vector<float> x1 = floats_at("k.x1");
    // The last pair starts no line: with seven pairs and step 2, pair 6 is left out. x is index /
    // (n - 1), so pair 2 stands at 2/6.
    ASSERT_EQ(3u, x1.size());  // from pairs 0, 2 and 4
    EXPECT_FLOAT_EQ(0, x1[0]);
    EXPECT_FLOAT_EQ(2 / 6.0f, x1[1]);
    EXPECT_FLOAT_EQ(4 / 6.0f, x1[2]);
    EXPECT_EQ(x1, floats_at("k.x2"));  // a self-alignment joins a value to itself
    EXPECT_EQ(floats_at("k.y1"), floats_at("k.y2"));
    EXPECT_EQ(std::vector<float>(3, 0), floats_at("k.z1"));
}

TEST_F(WarpWords, SelfAlignmentRunsAlongTheDiagonal)
{
    self_alignment(5);
    ASSERT_EQ(0, run("timewarplines -fa s -fb s -pairs self -corr r -cfunc f"));
    const std::vector<float> x1 = floats_at("r.x1"), y1 = floats_at("r.y1");
    // Five pairs make four segments, each from pair i to pair i + 1. The y coordinates are scaled
    // by 0.9999, so the upper end of the path stays just below 1.
    ASSERT_EQ(4u, x1.size());
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(static_cast<float>(i / 4.0), x1[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(static_cast<float>(i / 4.0 * 0.9999), y1[static_cast<size_t>(i)]);
    }
    EXPECT_FLOAT_EQ(0.9999f, floats_at("r.y2")[3]);
    for (const char *f : {"f.f0", "f.f1", "f.f2"})
        EXPECT_EQ(std::vector<float>(5, 0), floats_at(f)) << f;
}

// f0 is signed by which index leads; f1 is its change per path step, taken
// from 0 for the first two pairs.
TEST_F(WarpWords, DeviationFrameOfAPath)
{
    small_example();
    add_ints("back", "a", {0, 1, 1});
    add_ints("back", "b", {0, 0, 2});
    ASSERT_EQ(0, run("timewarplines -fa sa -fb sb -pairs p -cfunc f"));
    // With both indices scaled to 0..1, f0 is (b - a) / sqrt 2. The second pair (0,1) has a = 0
    // and b = 1/2, which gives 0.3536.
    const float q = 0.5f / sqrtf(2);
    EXPECT_EQ((std::vector<float>{0, q, 0}), floats_at("f.f0"));
    const std::vector<float> f1 = floats_at("f.f1");
    ASSERT_EQ(3u, f1.size());
    EXPECT_FLOAT_EQ(0, f1[0]);
    // The deviation rises from 0 to 0.3536 and falls back to 0. A path step counts as 0.7071 here,
    // so the changes are 0.5 and -0.5.
    EXPECT_FLOAT_EQ(0.5f, f1[1]);
    EXPECT_FLOAT_EQ(-0.5f, f1[2]);
    EXPECT_EQ(floats_at("f.f0"), floats_at("f.f2"));
    // The second pair (1,0) puts a at its end, 1, and b at 0, so f0 is (0 - 1) / sqrt 2 = -0.7071.
    ASSERT_EQ(0, run("timewarplines -fa sa -fb sb -pairs back -cfunc g"));
    EXPECT_FLOAT_EQ(-1 / sqrtf(2), floats_at("g.f0")[1]);  // a ahead of b
}

TEST_F(WarpWords, SeriesAndBorderSegments)
{
    small_example();
    ASSERT_EQ(0, run("timewarplines -fa sa -fb sb -pairs p -border only"));
    // The four sides follow one another around the square, each starting where the one before
    // ends: (0,0) to (1,0), up to (1,0.9999), back to (0,0.9999) and down to (0,0).
    EXPECT_EQ((std::vector<float>{0, 1, 1, 0}), floats_at("only.x1"));
    EXPECT_EQ((std::vector<float>{0, 0, 0.9999f, 0.9999f}), floats_at("only.y1"));
    EXPECT_EQ((std::vector<float>{1, 1, 0, 0}), floats_at("only.x2"));
    EXPECT_EQ((std::vector<float>{0, 0.9999f, 0.9999f, 0}), floats_at("only.y2"));

    ASSERT_EQ(0, run("timewarplines -fa sa -fb sb -pairs p -c1 one -c2 two"));
    // A series of n values is drawn with n - 1 segments. sa gives one, up to (1,0.9999); sb gives
    // two, which meet at x = 0.5 and y = 0.5 * 0.9999.
    EXPECT_EQ((std::vector<float>{0}), floats_at("one.x1"));
    EXPECT_EQ((std::vector<float>{0.9999f}), floats_at("one.y2"));
    EXPECT_EQ((std::vector<float>{0, 0.5f}), floats_at("two.x1"));
    EXPECT_EQ((std::vector<float>{0.5f * 0.9999f, 0.9999f}), floats_at("two.y2"));
}

TEST_F(WarpWords, LinesRefusals)
{
    small_example();
    self_alignment(7);
    add_floats("", "one", {3});
    add_floats("", "flat", {2, 2});
    add_ints("far", "a", {0, 1});
    add_ints("far", "b", {0, 3});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"timewarplines -fa sa -fb sb -pairs p -step 0 -border x", ERR_BAD_PARAMETERS},
        {"timewarplines -fa sa -fb sb -pairs p -step -1 -border x", ERR_BAD_PARAMETERS},
        {"timewarplines -fa sa -fb sb -border x", ERR_BAD_PARAMETERS},
        {"timewarplines -fa one -fb sb -pairs p -border x", ERR_BAD_PARAMETERS},
        {"timewarplines -fa flat -fb flat -pairs p -border x", ERR_BAD_PARAMETERS},
        {"timewarplines -fa sa -fb sb -pairs far -border x", ERR_INDEX_OVERFLOW},
        {"timewarplines -fa s -fb s -pairs self -step 0.000000001 -border x -conn y", ERR_NO_MEMORY},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("x"));
    // A step far below 1 asks for too many lines: six pair gaps over 1e-9 come to about 6e9. The
    // refusal leaves no border frame either, though -border is asked for in the same line.
    EXPECT_FALSE(exists("y"));
}

// A pairs frame whose "a" is shorter than "b" (a frame that does not hold
// its fields to one length) would be read past its end.
TEST_F(WarpWords, PairsOfDifferentLengthsAreRefused)
{
    small_example();
    ASSERT_EQ(0, create_frame_path(sys(), "uneven", USAGE_VDATA));
    // The first pass enters a with two values, the second b with three. insert_field accepts both,
    // so the words themselves have to compare the lengths.
    for (const int32_t count : {2, 3}) {
        void *data = nullptr;
        ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, count, &data));
        ASSERT_EQ(0, insert_field(sys(), "uneven", count == 2 ? "a" : "b", TYPE_INT, USAGE_FIELD, count, data));
    }
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("timewarplines -fa sa -fb sb -pairs uneven -border x"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("timewarpcorrelation -fa sa -fb sb -pairs uneven -cf x"));
    EXPECT_FALSE(exists("x"));
}

}  // namespace
}  // namespace ril
