#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzzy/tests/fuzzy_host.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

using floats = std::vector<float>;

void expect_points(const floats &expected, const floats &actual, const char *what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t j = 0; j < expected.size(); j++)
        EXPECT_NEAR(expected[j], actual[j], 1e-6 * (1 + std::abs(expected[j]))) << what << " p" << j;
}

class Initfz : public FuzzyHost {
protected:
    // S over lo .. hi with these sets (name, type) added.
    void make(float lo, float hi, const std::vector<std::pair<const char *, int>> &sets)
    {
        ASSERT_EQ(0, run("mkfz S"));
        ASSERT_EQ(0, set_float_item(sys(), "S.ranges.min", 0, lo));
        ASSERT_EQ(0, set_float_item(sys(), "S.ranges.max", 0, hi));
        for (const auto &[name, type] : sets)
            ASSERT_EQ(0, run(("addfzs S -fs " + std::string(name) + " -t " + std::to_string(type)).c_str()));
    }
};

TEST_F(Initfz, EachSetAloneSpansTheRange)
{
    make(2, 8, {{"g", 2}, {"t", 3}, {"r", 4}, {"s", 8}});
    ASSERT_EQ(0, run("initfz S"));
    expect_points({5, 3}, points("g"), "gauss");
    expect_points({2, 5, 8}, points("t"), "triangle");
    expect_points({2, 4, 6, 8}, points("r"), "trapezoid");
    expect_points({2, 3, 4, 5, 6, 7, 8, 0.05f}, points("s"), "smoothed");
}

TEST_F(Initfz, OnlyTheNamedSet)
{
    make(0, 1, {{"a", 3}, {"b", 3}});
    ASSERT_EQ(0, run("initfz S -fs b"));
    EXPECT_EQ((floats{0, 0, 0}), points("a"));
    EXPECT_EQ((floats{0, 0.5f, 1}), points("b"));
    // A name no set has changes nothing.
    ASSERT_EQ(0, run("initfz S -fs c"));
    EXPECT_EQ((floats{0, 0, 0}), points("a"));
}

TEST_F(Initfz, AnEmptyOrInvertedRangeFallsBackOnZeroToOne)
{
    struct range_case {
        float lo, hi;
    };
    for (const range_case c : {range_case{3, 3}, range_case{5, 1}}) {
        make(c.lo, c.hi, {{"t", 3}});
        ASSERT_EQ(0, run("initfz S"));
        EXPECT_EQ((floats{0, 0.5f, 1}), points("t")) << c.lo << ".." << c.hi;
        ASSERT_EQ(0, remove_entry_with_references(sys(), "S"));
    }
    // Range fields without items read as 0 and 1.
    make(0, 0, {{"t", 3}});
    ASSERT_EQ(0, replace_field_data(sys(), "S.ranges.min", TYPE_FLOAT, 0, nullptr));
    ASSERT_EQ(0, set_float_item(sys(), "S.ranges.max", 0, 4));
    ASSERT_EQ(0, run("initfz S"));
    EXPECT_EQ((floats{0, 2, 4}), points("t"));
    // A range that is not there is an error.
    ASSERT_EQ(0, remove_entry_with_references(sys(), "S.ranges"));
    EXPECT_EQ(ERR_NOT_FOUND, run("initfz S"));
    EXPECT_EQ(ERR_NOT_FOUND, run("initfz T"));
}

TEST_F(Initfz, LockedSetsOverlapTheirNeighbours)
{
    make(0, 1, {{"a", 3}, {"b", 3}, {"c", 3}});
    ASSERT_EQ(0, run("initfz S -lock -fs b"));  // -fs does not matter when locked
    expect_points({0, 0.25f, 0.5f}, points("a"), "a");
    expect_points({0.25f, 0.5f, 0.75f}, points("b"), "b");
    expect_points({0.5f, 0.75f, 1}, points("c"), "c");
}

TEST_F(Initfz, LockedTrapezoidsReachFarBeyondTheRange)
{
    make(0, 1, {{"a", 4}, {"b", 4}, {"c", 4}});
    ASSERT_EQ(0, run("initfz S -lock"));
    expect_points({-1e10f, 0, 0.2f, 0.4f}, points("a"), "a");
    expect_points({0.2f, 0.4f, 0.6f, 0.8f}, points("b"), "b");
    expect_points({0.6f, 0.8f, 1, 1e10f}, points("c"), "c");
}

// A range of timestamps lies beyond 1e10: the outer points lie ten times
// its larger end away, still beyond it on both sides.
TEST_F(Initfz, LockedTrapezoidsReachBeyondARangeOfTimestamps)
{
    make(1.70e12f, 1.75e12f, {{"a", 4}, {"b", 4}});
    ASSERT_EQ(0, run("initfz S -lock"));
    const floats a = points("a"), b = points("b");
    ASSERT_EQ(4u, a.size());
    ASSERT_EQ(4u, b.size());
    EXPECT_FLOAT_EQ(-1.75e13f, a[0]);
    EXPECT_FLOAT_EQ(1.75e13f, b[3]);
    for (size_t j = 0; j + 1 < 4; j++) {
        EXPECT_LT(a[j], a[j + 1]) << "a p" << j;
        EXPECT_LT(b[j], b[j + 1]) << "b p" << j;
    }
}

TEST_F(Initfz, LockedSmoothedTrapezoids)
{
    make(0, 6, {{"a", 8}, {"b", 8}, {"c", 8}});
    ASSERT_EQ(0, run("initfz S -lock"));
    expect_points({-3e10f, -2e10f, -1e10f, 0, 1, 2, 3, 0.05f}, points("a"), "a");
    expect_points({0, 1, 2, 3, 4, 5, 6, 0.05f}, points("b"), "b");
    expect_points({3, 4, 5, 6, 1e10f, 2e10f, 3e10f, 0.05f}, points("c"), "c");
}

TEST_F(Initfz, ALockedSingleSet)
{
    make(0, 4, {{"s", 8}});
    ASSERT_EQ(0, run("initfz S -lock"));
    expect_points({-3e10f, -2e10f, -1e10f, 2, 1e10f, 2e10f, 3e10f, 0.05f}, points("s"), "smoothed");
    ASSERT_EQ(0, remove_entry_with_references(sys(), "S"));
    // A Gaussian set may be the last of a locked family.
    make(0, 4, {{"g", 2}});
    ASSERT_EQ(0, run("initfz S -lock"));
    expect_points({2, 4}, points("g"), "gauss");
}

TEST_F(Initfz, MixedTypesOrGaussianNeighboursRunUnlocked)
{
    make(0, 1, {{"a", 3}, {"b", 4}});
    ASSERT_EQ(0, run("initfz S -lock"));
    EXPECT_EQ((floats{0, 0.5f, 1}), points("a"));
    expect_points({0, 1 / 3.0f, 2 / 3.0f, 1}, points("b"), "b");
    ASSERT_EQ(0, remove_entry_with_references(sys(), "S"));

    make(0, 1, {{"g", 2}, {"h", 2}});
    ASSERT_EQ(0, run("initfz S -lock"));
    EXPECT_EQ((floats{0.5f, 0.5f}), points("g"));
    EXPECT_EQ((floats{0.5f, 0.5f}), points("h"));
}

// A set whose item count does not fit its type stops the word; the sets
// before it are placed. Members that are no float field are passed over.
TEST_F(Initfz, SetsOfTheWrongLengthStopTheWord)
{
    make(0, 1, {{"a", 3}});
    add_ints("S.sets", "i", {3, 0, 0, 0});
    add_floats("S.sets", "long", {3, 0, 0, 0, 0});
    add_floats("S.sets", "c", {3, 0, 0, 0});
    EXPECT_EQ(ERR_FUZZY_SET_EXISTS, run("initfz S"));
    EXPECT_EQ((floats{0, 0.5f, 1}), points("a"));
    EXPECT_EQ((floats{0, 0, 0}), points("c"));
    EXPECT_EQ(ERR_FUZZY_SET_EXISTS, run("initfz S -fs long"));
    EXPECT_EQ(0, run("initfz S -fs c"));
    EXPECT_EQ((std::vector<int32_t>{3, 0, 0, 0}), ints_at("S.sets.i"));
}

// A short set in a locked family: the family would lock, but the set is
// never written past its end.
TEST_F(Initfz, AShortSetInALockedFamily)
{
    make(0, 1, {{"a", 3}});
    add_floats("S.sets", "short", {3, 7});
    EXPECT_EQ(ERR_FUZZY_SET_EXISTS, run("initfz S -lock"));
    EXPECT_EQ((floats{0, 1 / 3.0f, 2 / 3.0f}), points("a"));
    EXPECT_EQ((floats{7}), points("short"));
}

}  // namespace
}  // namespace ril
