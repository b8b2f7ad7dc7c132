// addcld, addcl, updcl, shftcld, cpcld, cpcl, uniqcl.
#include <gtest/gtest.h>

#include <algorithm>

#include <limits.h>

#include "data/frames/class_ops.h"
#include "data/tests/class_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;

// Adds nothing to ClassHost; it groups the tests that create, change or copy class data.
class ClassEdit : public ClassHost {};

TEST_F(ClassEdit, AddcldAndAddclMakeClassDataAndEmptyClasses)
{
    EXPECT_EQ(0, run("addcld -c c"));
    EXPECT_EQ(USAGE_CLDATA, usage_of("c"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("addcld -c c"));
    EXPECT_EQ(0, run("addcl -c c -cl a"));
    EXPECT_EQ(USAGE_CLASS, usage_of("c.a"));
    EXPECT_EQ(classes({{"a", {}}}), cldata_at("c"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("addcl -c c"));
}

// An id that is present loses its last occurrence, so {3, 5, 7, 5} becomes {3, 5, 7}; an absent
// one is appended. With -new it is appended even when present.
TEST_F(ClassEdit, UpdclTogglesTheLastOccurrence)
{
    struct {
        ints before;
        const char *options;
        ints after;
    } cases[] = {
        {{3, 5, 7, 5}, "-id 5", {3, 5, 7}},
        {{3, 7}, "-id 5", {3, 7, 5}},
        {{3, 5}, "-id 5 -new", {3, 5, 5}},
        {{5}, "-id 5", {}},
        {{}, "-id -2", {-2}},
    };
    for (const auto &c : cases) {
        remove_path(sys(), "c");
        add_cldata("c", {{"a", c.before}});
        EXPECT_EQ(0, run((std::string("updcl -cl c.a ") + c.options).c_str())) << c.options;
        EXPECT_EQ(c.after, ints_at("c.a")) << c.options;
    }
    EXPECT_EQ(ERR_NOT_FOUND, run("updcl -cl c.nothing -id 1"));
    add_ints("d", "x", {1});
    // d.x is an int vector too, but a data field and not a class, so its usage alone rules it out.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("updcl -cl d.x -id 1"));
}

// With -cout the shift goes into a new class data; without it the source itself changes.
TEST_F(ClassEdit, ShftcldOnACopyLeavesTheSource)
{
    add_cldata("c", {{"a", {1, 2}}, {"b", {}}, {"z", {7}}});
    EXPECT_EQ(0, run("shftcld -c c -cout s -id -1"));
    EXPECT_EQ(classes({{"a", {0, 1}}, {"b", {}}, {"z", {6}}}), cldata_at("s"));
    EXPECT_EQ(classes({{"a", {1, 2}}, {"b", {}}, {"z", {7}}}), cldata_at("c"));
    EXPECT_EQ(0, run("shftcld -c c -id 10"));
    EXPECT_EQ(classes({{"a", {11, 12}}, {"b", {}}, {"z", {17}}}), cldata_at("c"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("shftcld -c c -cout s"));
}

// INT_MAX - 5 shifted by 6 is one past the range, while 5 lands exactly on INT_MAX and is
// accepted. A refused shift creates no output and changes no element in place, not even the 1 that
// 6 would have left in range.
TEST_F(ClassEdit, ShftcldRefusesToLeaveTheInt32Range)
{
    add_cldata("c", {{"a", {1, INT_MAX - 5}}});
    EXPECT_EQ(ERR_INDEX_OVERFLOW, run("shftcld -c c -cout s -id 6"));
    EXPECT_FALSE(exists("s"));
    EXPECT_EQ(ERR_INDEX_OVERFLOW, run("shftcld -c c -id 2147483647"));
    EXPECT_EQ(ints({1, INT_MAX - 5}), ints_at("c.a"));
    EXPECT_EQ(0, run("shftcld -c c -id 5"));
    EXPECT_EQ(ints({6, INT_MAX}), ints_at("c.a"));
}

TEST_F(ClassEdit, CpcldCopiesEveryClassAndRefusesAnExistingTarget)
{
    add_cldata("c", {{"a", {4, 1}}, {"e", {}}});
    EXPECT_EQ(0, run("cpcld -c c -cout k"));
    EXPECT_EQ(cldata_at("c"), cldata_at("k"));
    // The copy is independent of its source.
    EXPECT_EQ(0, run("updcl -cl k.a -id 9"));
    EXPECT_EQ(ints({4, 1}), ints_at("c.a"));

    add_cldata("busy", {{"x", {0}}});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cpcld -c c -cout busy"));
    // A refused copy leaves the existing target's classes as they were.
    EXPECT_EQ(classes({{"x", {0}}}), cldata_at("busy"));
    EXPECT_EQ(ERR_NOT_FOUND, run("cpcld -c none -cout n"));
    add_ints("d", "x", {1});
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("cpcld -c d -cout n"));
    EXPECT_FALSE(exists("n"));
}

// The target becomes a member of the source, yet the copy must hold only class a and not itself.
TEST_F(ClassEdit, CopyCldataIntoAFrameBelowItsSourceCopiesTheClassesOnly)
{
    add_cldata("c", {{"a", {1}}});
    EXPECT_EQ(0, copy_cldata(sys(), "c", "c.inner"));
    EXPECT_EQ(classes({{"a", {1}}}), cldata_at("c.inner"));
}

TEST_F(ClassEdit, CpclCopiesOneClass)
{
    add_cldata("c", {{"a", {2, 2, 0}}});
    // The class data that receives the copy exists beforehand, here without classes.
    add_cldata("k", {});
    EXPECT_EQ(0, run("cpcl -cl c.a -clout b -cout k"));
    EXPECT_EQ(ints({2, 2, 0}), ints_at("k.b"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cpcl -cl c.a -clout b -cout k"));
    // A null class data argument puts the class at the top level under its plain name.
    EXPECT_EQ(0, copy_class(sys(), "c.a", nullptr, "plain"));
    EXPECT_EQ(USAGE_CLASS, usage_of("plain"));
    EXPECT_EQ(ints({2, 2, 0}), ints_at("plain"));
}

// Later repeats go and the order of first appearance stays: {4, 2, 4, 1, 2} gives {4, 2, 1}, not a
// sorted list.
TEST_F(ClassEdit, UniqclKeepsFirstOccurrences)
{
    add_cldata("c", {{"a", {4, 2, 4, 1, 2}}, {"b", {}}, {"n", {-1, -1, 0}}});
    EXPECT_EQ(0, run("uniqcl -c c -cout u"));
    EXPECT_EQ(classes({{"a", {4, 2, 1}}, {"b", {}}, {"n", {-1, 0}}}), cldata_at("u"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("uniqcl -c c -cout u"));
}

TEST_F(ClassEdit, UniqclOnManyValuesAgreesWithAPlainScan)
{
    ints values;
    uint32_t state = 7;
    for (int k = 0; k < 5000; k++) {
        state = state * 1103515245u + 12345u;
        // Values run from -700 to 799. With 5000 draws from 1500 possible values, at least 3500
        // are repeats, and negative ones are covered too.
        values.push_back(static_cast<int32_t>((state >> 8) % 1500) - 700);
    }
    add_cldata("c", {{"a", values}});
    ints expected;
    for (int32_t v : values) {
        // A linear search of what was kept so far is slow but plainly right, and it preserves
        // first-appearance order.
        if (std::find(expected.begin(), expected.end(), v) == expected.end())
            expected.push_back(v);
    }
    EXPECT_EQ(0, run("uniqcl -c c -cout u"));
    EXPECT_EQ(expected, ints_at("u.a"));
}

}  // namespace
}  // namespace ril
