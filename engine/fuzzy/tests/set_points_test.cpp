#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzzy/fuzzy_structure.h"
#include "fuzzy/tests/fuzzy_host.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

using floats = std::vector<float>;

void expect_points(const floats &expected, const floats &actual, const std::string &what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t j = 0; j < expected.size(); j++)
        EXPECT_NEAR(expected[j], actual[j], 1e-6 * (1 + std::abs(expected[j]))) << what << " p" << j;
}

using Setfzs = FuzzyHost;

TEST_F(Setfzs, MovesOnePointAndKeepsTheSetInOrder)
{
    struct move_case {
        const char *vals;
        floats expected;
    };
    const move_case cases[] = {
        {"1=0.7", {0, 0.7f, 1}},
        // The peak is not above the new foot: it moves to the foot plus 0.01.
        {"0=0.9", {0.9f, 0.91f, 1}},
        {"2=-0.5", {-0.52f, -0.51f, -0.5f}},
        {" 1 = 0.25  2=0.3 ", {0, 0.25f, 0.3f}},
        // Numbers as every word reads them, an exponent too.
        {"1=3e-01", {0, 0.3f, 1}},
        {"1=0.3e5", {0, 30000, 30000.01f}},
        {"1=-.5", {-0.51f, -0.5f, 1}},
        {"1=.", {-0.01f, 0, 1}},  // "." alone reads 0, as the module's reals
    };
    for (const move_case &c : cases) {
        make_family(3, 1, false);
        ASSERT_EQ(0, run(("setfzs S -fs a -vals " + std::string(c.vals) + ";").c_str())) << c.vals;
        expect_points(c.expected, points("a"), c.vals);
        ASSERT_EQ(0, remove_entry_with_references(sys(), "S"));
    }
}

TEST_F(Setfzs, ASmoothedTrapezoidKeepsItsHeightApartAndAMiddleOneCentresItsPeak)
{
    make_family(8, 3, false);
    ASSERT_EQ(0, run("setfzs S -fs b -vals 7=0.9 1=0.6;"));
    // p7 takes no part in the order; p2 and p3 make way for p1, and the
    // middle set's peak goes back between p2 and p4.
    expect_points({0, 0.6f, 0.61f, (0.61f + 4 / 6.0f) / 2, 4 / 6.0f, 5 / 6.0f, 1, 0.9f}, points("b"), "b");
}

// Every item is read before any is applied, and a refused line changes
// nothing: a malformed item, or an index the set has not.
TEST_F(Setfzs, ARefusedLineChangesNothing)
{
    struct list_case {
        const char *vals;
        int code;
    };
    const list_case cases[] = {
        {"1=0.2 x", ERR_BAD_PARAMETERS},
        {"1=0.2 =0.3", ERR_BAD_PARAMETERS},
        {"1=0.2 1", ERR_BAD_PARAMETERS},
        {"1=0.2 1 0.3", ERR_BAD_PARAMETERS},
        {"1=0.2 1=", ERR_BAD_PARAMETERS},
        {"1=0.2 1=x", ERR_BAD_PARAMETERS},
        {"1=0.2 1=-", ERR_BAD_PARAMETERS},
        {"1=0.2 1=.2.5", ERR_BAD_PARAMETERS},
        {"1=0.2 1=3e", ERR_BAD_PARAMETERS},
        {"1=0.2 1=1e39", ERR_BAD_PARAMETERS},
        {"1=0.2 1=nan", ERR_BAD_PARAMETERS},
        {"-1=0.3", ERR_BAD_PARAMETERS},
        {"1=0.2 3=0.3", ERR_FUZZY_BAD_RANGE},
        {"1=0.2 4294967295=0.3", ERR_FUZZY_BAD_RANGE},
        {"1=0.2 18446744073709551617=0.3", ERR_FUZZY_BAD_RANGE},
    };
    for (const list_case &c : cases) {
        make_family(3, 1, false);
        EXPECT_EQ(c.code, run(("setfzs S -fs a -vals " + std::string(c.vals) + ";").c_str())) << c.vals;
        EXPECT_EQ((floats{0, 0.5f, 1}), points("a")) << c.vals;
        ASSERT_EQ(0, remove_entry_with_references(sys(), "S"));
    }

    make_family(3, 1, false);
    std::string list = "1=0.3";
    list += std::string(255 - list.size(), ' ');
    ASSERT_EQ(0, run(("setfzs S -fs a -vals " + list + ";").c_str()));
    EXPECT_FLOAT_EQ(0.3f, points("a")[1]);
    EXPECT_EQ(ERR_LINE_TOO_LONG, run(("setfzs S -fs a -vals 1=0.6" + list + ";").c_str()));
    EXPECT_FLOAT_EQ(0.3f, points("a")[1]);
}

// The refusals name the item or the point.
TEST_F(Setfzs, RefusalsSayWhich)
{
    make_family(3, 1, false);
    const struct {
        const char *line, *detail;
    } cases[] = {
        {"setfzs S -fs a -vals 1=0.2 1=3e;",
         "Invalid value 1=3e for option -vals of setfzs (index=value pairs, the value a number (0.5, 3e-05))"},
        {"setfzs S -fs a -vals 7=1;", "Point 7 of triangle a does not exist: its points are 0 to 2"},
        {"setfzs S -fs a -lock -vals 0=0.1;", "Point 0 of triangle a may not move with -lock"},
    };
    for (const auto &c : cases) {
        const KernelHost::line_run r = KernelHost::run(c.line);
        ASSERT_FALSE(r.printed.empty()) << c.line;
        EXPECT_NE(std::string::npos, r.printed.back().find(c.detail)) << r.printed.back();
    }
    EXPECT_EQ((floats{0, 0.5f, 1}), points("a"));
}

// A set over 0 .. 1e-4 (the range of its field): 3e-05 is read whole, and
// points pushed apart stay a hundredth of the range apart instead of 0.01,
// which would stretch the set a hundred times over its range.
TEST_F(Setfzs, PointsOfASmallRangeStayInIt)
{
    add_floats("d", "v", {0, 1e-4f});
    run_all({"mkfz S -f d.v", "addfzs S -fs a -t 3", "initfz S"});
    ASSERT_EQ(0, run("setfzs S -fs a -vals 1=3e-05;"));
    expect_points({0, 3e-05f, 1e-4f}, points("a"), "3e-05");
    ASSERT_EQ(0, run("setfzs S -fs a -vals 0=9.5e-05;"));
    expect_points({9.5e-05f, 9.6e-05f, 1e-4f}, points("a"), "foot");
    // A range of 1 and more keeps 0.01.
    add_floats("e", "v", {0, 50});
    run_all({"mkfz T -f e.v", "addfzs T -fs a -t 3", "initfz T", "setfzs T -fs a -vals 0=40;"});
    expect_points({40, 40.01f, 50}, points("a", "T"), "wide");
}

// An index that does not fit in 32 bits is no negative index.
TEST_F(Setfzs, AnIndexBeyondThirtyTwoBitsWritesNothing)
{
    make_family(3, 1, false);
    const floats before = floats_at("S.sets.a");
    EXPECT_EQ(ERR_FUZZY_BAD_RANGE, set_fuzzy_point(sys(), "S", "a", 4294967295LL, 9, false));
    EXPECT_EQ(ERR_FUZZY_BAD_RANGE, set_fuzzy_point(sys(), "S", "a", -1, 9, false));
    EXPECT_EQ(ERR_FUZZY_BAD_RANGE, set_fuzzy_point(sys(), "S", "a", 3, 9, false));
    EXPECT_EQ(before, floats_at("S.sets.a"));
}

TEST_F(Setfzs, SetsThatCannotBeWritten)
{
    make_family(3, 1, false);
    add_floats("S.sets", "short", {3, 7, 8});
    add_floats("S.sets", "odd", {5, 1, 2, 3, 4, 5});
    add_floats("S.sets", "nan", {std::nanf(""), 1, 2, 3});
    add_ints("S.sets", "ints", {3, 0, 0, 0});
    // A float field in a frame among the sets: found by its path, but no set.
    ASSERT_EQ(0, create_data_frame(sys(), "S.sets.f"));
    add_floats("S.sets.f", "x", {3, 0, 0.5f, 1});
    struct refusal {
        const char *line;
        int code;
    };
    const refusal cases[] = {
        {"setfzs S -fs short -vals 0=1;", ERR_FUZZY_SET_EXISTS},
        {"setfzs S -fs odd -vals 0=1;", ERR_FUZZY_SET_EXISTS},
        {"setfzs S -fs nan -vals 0=1;", ERR_FUZZY_SET_EXISTS},
        {"setfzs S -fs ints -vals 0=1;", ERR_TYPE_OR_USAGE},
        {"setfzs S -fs nosuch -vals 0=1;", ERR_NOT_FOUND},
        {"setfzs T -fs a -vals 0=1;", ERR_NOT_FOUND},
        {"setfzs S -fs f.x -vals 0=1;", ERR_FUZZY_NO_POINT},
        {"setfzs S -fs a -lock -vals 0=0.1;", ERR_FUZZY_BAD_RANGE},
        {"setfzs S -fs a -lock -vals 2=0.1;", ERR_FUZZY_BAD_RANGE},
    };
    for (const refusal &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_EQ((floats{3, 7, 8}), floats_at("S.sets.short"));
    EXPECT_EQ((floats{0, 0.5f, 1}), points("a"));
    EXPECT_EQ((floats{3, 0, 0.5f, 1}), floats_at("S.sets.f.x"));
}

// Which points a locked set may move: inner ones, but not the outer
// shoulders of the first and last sets.
TEST_F(Setfzs, LockedSetsMoveOnlyTheirInnerPoints)
{
    struct lock_case {
        int type;
        const char *set;
        int index;
        bool allowed;
    };
    const lock_case cases[] = {
        {3, "a", 0, false}, {3, "a", 1, true},  {3, "c", 1, true},  {3, "b", 2, false},
        {4, "a", 1, false}, {4, "a", 2, true},  {4, "b", 1, true},  {4, "b", 2, true},
        {4, "c", 2, false}, {4, "c", 1, true},  {4, "b", 3, false}, {8, "a", 2, false},
        {8, "a", 4, true},  {8, "b", 2, true},  {8, "b", 3, false}, {8, "c", 4, false},
        {8, "c", 7, true},  {8, "b", 5, false},
    };
    for (const lock_case &c : cases) {
        make_family(c.type, 3, true);
        std::string line = "setfzs S -fs " + std::string(c.set) + " -lock -vals " + std::to_string(c.index) +
                           "=0.5;";
        EXPECT_EQ(c.allowed ? 0 : ERR_FUZZY_BAD_RANGE, run(line.c_str())) << c.type << " " << line;
        ASSERT_EQ(0, remove_entry_with_references(sys(), "S"));
    }
}

TEST_F(Setfzs, LockedTrianglesPushTheirNeighboursAndShareFeet)
{
    make_family(3, 3, true);  // (0, .25, .5) (.25, .5, .75) (.5, .75, 1)
    ASSERT_EQ(0, run("setfzs S -fs b -lock -vals 1=0.2;"));
    expect_points({0, 0.19f, 0.2f}, points("a"), "a");
    expect_points({0.19f, 0.2f, 0.75f}, points("b"), "b");
    expect_points({0.2f, 0.75f, 1}, points("c"), "c");
}

TEST_F(Setfzs, LockedTrapezoidsPushTheirNeighboursAndShareFeet)
{
    make_family(4, 3, true);  // (-1e10, 0, .2, .4) (.2, .4, .6, .8) (.6, .8, 1, 1e10)
    ASSERT_EQ(0, run("setfzs S -fs b -lock -vals 2=0.85;"));
    expect_points({-1e10f, 0, 0.2f, 0.4f}, points("a"), "a");
    expect_points({0.2f, 0.4f, 0.85f, 0.86f}, points("b"), "b");
    expect_points({0.85f, 0.86f, 1, 1e10f}, points("c"), "c");
}

TEST_F(Setfzs, LockedSmoothedTrapezoidsShareTheirPeaksAsFeet)
{
    make_family(8, 3, true);
    ASSERT_EQ(0, run("setfzs S -fs b -lock -vals 4=0.9;"));
    const float peak = (2 / 6.0f + 0.9f) / 2;
    expect_points({-3e10f, -2e10f, -1e10f, 0, 1 / 6.0f, 2 / 6.0f, peak, 0.05f}, points("a"), "a");
    expect_points({0, 1 / 6.0f, 2 / 6.0f, peak, 0.9f, 0.91f, 1, 0.05f}, points("b"), "b");
    expect_points({peak, 0.9f, 0.91f, 1, 1e10f, 2e10f, 3e10f, 0.05f}, points("c"), "c");
}

TEST_F(Setfzs, LockingMixedTypesFailsAndChangesNothing)
{
    ASSERT_EQ(0, run("mkfz S"));
    run_all({"addfzs S -fs a -t 3", "addfzs S -fs g -t 2", "initfz S"});
    EXPECT_EQ(ERR_FUZZY_LOCK_DIFFERENT, run("setfzs S -fs a -lock -vals 1=0.3;"));
    EXPECT_FLOAT_EQ(0.5f, points("a")[1]);
    // A set of unknown type among locked sets differs from every type.
    ASSERT_EQ(0, remove_entry_with_references(sys(), "S.sets.g"));
    add_floats("S.sets", "short", {3, 0});
    EXPECT_EQ(ERR_FUZZY_LOCK_DIFFERENT, run("setfzs S -fs a -lock -vals 1=0.4;"));
    EXPECT_EQ((floats{3, 0}), floats_at("S.sets.short"));
    EXPECT_FLOAT_EQ(0.5f, points("a")[1]);
    // A single Gaussian set locks: nothing to push.
    ASSERT_EQ(0, run("mkfz G"));
    run_all({"addfzs G -fs g -t 2", "setfzs G -fs g -lock -vals 0=0.3 1=-2;"});
    EXPECT_EQ((floats{0.3f, -2}), points("g", "G"));
}

using SetfzsUnderDecimalComma = DecimalCommaHost<Setfzs>;

TEST_F(SetfzsUnderDecimalComma, ValuesReadInTheCLocale)
{
    make_family(3, 1, false);
    ASSERT_EQ(0, run("setfzs S -fs a -vals 1=0.75;"));
    EXPECT_FLOAT_EQ(0.75f, points("a")[1]);
}

}  // namespace
}  // namespace ril
