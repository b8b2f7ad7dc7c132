#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kernel/numbers/random.h"
#include "survey/tests/missing_data_host.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using names = std::vector<std::string>;

class CategoryCoding : public MissingDataHost {};

// ---- hashbin ----

TEST_F(CategoryCoding, HashbinOrdersCategoriesByTableRow)
{
    // 2 falls into row 23, 1 into row 61.
    add_ints("d", "g", {2, 1, 2});
    ASSERT_EQ(0, run("hashbin -d d -dout h -fout n"));
    EXPECT_EQ((names{"g_2", "g_1"}), members_of("h"));
    EXPECT_EQ((ints{1, 0, 1}), ints_at("h.g_2"));
    EXPECT_EQ((ints{0, 1, 0}), ints_at("h.g_1"));
    EXPECT_EQ((ints{2}), ints_at("n"));

    // One row for all: the order of first appearance.
    add_ints("e", "v", {5, 3, 5, 9});
    ASSERT_EQ(0, run("hashbin -d e -dout one_row -tablesize 1"));
    EXPECT_EQ((names{"v_5", "v_3", "v_9"}), members_of("one_row"));
}

TEST_F(CategoryCoding, HashbinNamesAndMissingValues)
{
    add_floats("d", "z", {1.5f, -2.25f});
    add_strings("d", "s", {"a.b/c", "a.b/c"});
    add_ints("d", "g", {2, -1});
    ASSERT_EQ(0, run("hashbin -d d -dout h -fout n -md -1"));
    // -2.25 falls into row 39, 1.5 into row 92.
    EXPECT_EQ((names{"z_-2,250000", "z_1,500000", "s_a,b,c", "g_2"}), members_of("h"));
    EXPECT_EQ((ints{1, -1}), ints_at("h.g_2"));
    EXPECT_EQ((ints{2, 1, 1}), ints_at("n"));

    // A string item equal to the -md text is missing; a null string reads "".
    add_strings("t", "s", {"NA", std::nullopt, "x"});
    ASSERT_EQ(0, run("hashbin -d t -dout ht -md NA"));
    EXPECT_EQ((names{"s_", "s_x"}), members_of("ht"));
    EXPECT_EQ((ints{0, 1, 0}), ints_at("ht.s_"));
    EXPECT_EQ((ints{0, 0, 1}), ints_at("ht.s_x"));
}

TEST_F(CategoryCoding, HashbinValuesWithoutAFractionGoToRowZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    add_floats("d", "z", {1, nan, inf, -0.0f, 0.0f});
    ASSERT_EQ(0, run("hashbin -d d -dout h -fout n"));
    // NaN, infinity and both zeros sit in row 0 in order of appearance; 1 in row 61.
    EXPECT_EQ((ints{5}), ints_at("n"));
    const names m = members_of("h");
    ASSERT_EQ(5u, m.size());
    EXPECT_EQ("z_inf", m[1]);
    EXPECT_EQ("z_-0,000000", m[2]);
    EXPECT_EQ("z_0,000000", m[3]);
    EXPECT_EQ("z_1,000000", m[4]);
    // NaN equals no category; -0.0 and 0.0 both take the first zero category.
    EXPECT_EQ((ints{0, 0, 0, 0, 0}), ints_at(("h." + m[0]).c_str()));
    EXPECT_EQ((ints{0, 0, 0, 1, 1}), ints_at("h.z_-0,000000"));
    EXPECT_EQ((ints{0, 0, 0, 0, 0}), ints_at("h.z_0,000000"));
}

TEST_F(CategoryCoding, HashbinThresholdLimitsOnlyCounts)
{
    add_ints("d", "v", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct threshold_case {
        const char *options;
        int32_t count;
    };
    const threshold_case cases[] = {
        {"-threshold 3", 3}, {"-threshold 1", 2}, {"-threshold 0", 2},
        {"-threshold -1", 10},  // unsigned: no limit
        {"", 10},
    };
    int k = 0;
    for (const threshold_case &c : cases) {
        std::string out = "n" + std::to_string(k++);
        std::string line = "hashbin -d d -fout " + out + " " + c.options;
        ASSERT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ((ints{c.count}), ints_at(out.c_str())) << line;
    }
    // With -dout (or in joint mode) every category counts.
    ASSERT_EQ(0, run("hashbin -d d -dout h -fout all -threshold 3"));
    EXPECT_EQ((ints{10}), ints_at("all"));
    EXPECT_EQ(10u, members_of("h").size());
}

TEST_F(CategoryCoding, HashbinJointCombinations)
{
    add_ints("d", "a", {1, 2, 1});
    add_strings("d", "b", {"x", "y", "x"});
    ASSERT_EQ(0, run("hashbin -d d -dout h -fout n -h 1"));
    EXPECT_EQ((names{"a_2b_x", "a_1b_x", "a_2b_y", "a_1b_y"}), members_of("h"));
    EXPECT_EQ((ints{0, 0, 0}), ints_at("h.a_2b_x"));
    EXPECT_EQ((ints{1, 0, 1}), ints_at("h.a_1b_x"));
    EXPECT_EQ((ints{0, 1, 0}), ints_at("h.a_2b_y"));
    EXPECT_EQ((ints{0, 0, 0}), ints_at("h.a_1b_y"));
    EXPECT_EQ((ints{4}), ints_at("n"));

    // A record missing in any field gets the code in every combination.
    add_ints("m", "a", {1, -9, 2});
    add_strings("m", "b", {"p.q", "r", "r"});
    ASSERT_EQ(0, run("hashbin -d m -dout hm -fout nm -h 1 -md -9"));
    const names combos = members_of("hm");
    ASSERT_EQ(4u, combos.size());
    // b's categories: r (row 45), p.q (row 59).
    EXPECT_EQ((names{"a_2b_r", "a_1b_r", "a_2b_p,q", "a_1b_p,q"}), combos);  // "." replaced here too
    for (const std::string &c : combos)
        EXPECT_EQ(-9, ints_at(("hm." + c).c_str())[1]) << c;
    EXPECT_EQ((ints{4}), ints_at("nm"));
}

TEST_F(CategoryCoding, HashbinSettingsAndOutputs)
{
    add_ints("d", "g", {2, 1});
    add_ints("", "taken", {0});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    struct setting_case {
        const char *line;
        int code;
        bool message;
    };
    const setting_case cases[] = {
        {"hashbin -d d -dout x -A 1", ERR_BAD_PARAMETERS, true},
        {"hashbin -d d -dout x -A 0", ERR_BAD_PARAMETERS, true},
        {"hashbin -d d -dout x -A 1.5", ERR_BAD_PARAMETERS, true},
        {"hashbin -d d -dout x -tablesize 0", ERR_BAD_PARAMETERS, false},
        {"hashbin -d d -dout x -tablesize -5", ERR_BAD_PARAMETERS, false},
        {"hashbin -d d -dout taken", ERR_ENTRY_EXISTS, false},
        {"hashbin -d d -fout taken", ERR_ENTRY_EXISTS, false},
        {"hashbin -d nothing -dout x", ERR_NOT_FOUND, false},
        {"hashbin -d empty -dout x", 0, false},
        {"hashbin -d d", 0, false},
    };
    for (const setting_case &c : cases) {
        clear_printed();
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_EQ(c.message ? names{"Parameter A must be in range (0,1) "} : names{}, printed()) << c.line;
    }
    EXPECT_FALSE(exists("x"));
    ASSERT_EQ(0, run("hashbin -d d -dout other -A 0.5 -remove 1"));
    EXPECT_EQ(2u, members_of("other").size());
}

// ---- debin ----

class Debin : public CategoryCoding {
protected:
    void SetUp() override
    {
        CategoryCoding::SetUp();
        add_ints("t", "colour", {0, 0, 0});
        add_floats("t", "size", {0, 0, 0});
        add_strings("t", "kind", {"", "", ""});
        add_floats("", "all", {1, 1, 1});
        add_floats("c", "colour_1", {0.2f, 0.5f, 0});
        add_floats("c", "other", {7, 8, 9});
        add_floats("c", "colour_2", {0.7f, 0.5f, 0});
        add_ints("c", "colour_3", {0, 0, 0});
        add_floats("c", "size_10", {0, 1, -1e30f});
        add_floats("c", "size_20", {1, 0, -1e30f});
        add_floats("c", "kind_a", {1, 0, -1e30f});
        add_floats("c", "kind_b", {0, 1, -1e30f});
    }
};

TEST_F(Debin, LargestValueChoosesTheCode)
{
    ASSERT_EQ(0, run("debin -d t -d2 c -f all -prc 0"));
    // The group fields leave, the decoded fields come last, in template order.
    EXPECT_EQ((names{"other", "colour", "size", "kind"}), members_of("c"));
    // 0.7 wins; equal maxima give the first; all zero: the first.
    EXPECT_EQ((ints{2, 1, 1}), ints_at("c.colour"));
    // Values all far below zero: the first of the largest too, whatever
    // their size (no start bound decides).
    EXPECT_EQ((floats{20, 10, 10}), floats_at("c.size"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), strings_at("c.kind"));
    EXPECT_EQ((floats{7, 8, 9}), floats_at("c.other"));
}

TEST_F(Debin, RandomDrawFollowsTheShares)
{
    add_floats("", "colour_only", {1, 0, 0});
    ASSERT_EQ(0, run("debin -d t -d2 c -f colour_only -prc 1"));
    const ints colour = ints_at("c.colour");
    EXPECT_TRUE(colour[0] == 1 || colour[0] == 2) << colour[0];
    EXPECT_TRUE(colour[1] == 1 || colour[1] == 2) << colour[1];
    EXPECT_EQ(1, colour[2]);  // all zero: the first field
    // Not flagged: left as they were.
    EXPECT_EQ((floats{0, 1, -1e30f}), floats_at("c.size_10"));

    // Certain draws: only one field holds a share.
    add_ints("t1", "q", {0, 0});
    add_floats("c1", "q_5", {0, 0});
    add_floats("c1", "q_6", {3, 2});
    add_floats("", "one", {1});
    ASSERT_EQ(0, run("debin -d t1 -d2 c1 -f one -prc 1"));
    EXPECT_EQ((ints{6, 6}), ints_at("c1.q"));
}

TEST_F(Debin, FailuresLoseNothing)
{
    add_floats("", "short", {1, 1});
    add_ints("", "int_flags", {1, 1, 1});
    add_floats("", "colour_flag", {1, 0, 0});
    add_ints("t2", "colour", {0, 0});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    struct failure_case {
        const char *line;
        int code;
    };
    const failure_case cases[] = {
        {"debin -d empty -d2 c -f all -prc 0", ERR_BAD_PARAMETERS},
        {"debin -d t -d2 empty -f all -prc 0", ERR_BAD_PARAMETERS},
        {"debin -d t2 -d2 c -f short -prc 0", ERR_LENGTH_MISMATCH},
        {"debin -d t -d2 c -f short -prc 0", ERR_LENGTH_MISMATCH},
        {"debin -d t -d2 c -f int_flags -prc 0", ERR_TYPE_OR_USAGE},
        {"debin -d t -d2 nothing -f all -prc 0", ERR_NOT_FOUND},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;

    // A field of the decoded name already there: refused before the group goes.
    add_ints("c", "colour", {9, 9, 9});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("debin -d t -d2 c -f colour_flag -prc 0"));
    EXPECT_EQ((floats{0.2f, 0.5f, 0}), floats_at("c.colour_1"));
    EXPECT_EQ((ints{9, 9, 9}), ints_at("c.colour"));
}

// ---- sord ----

TEST_F(CategoryCoding, SordSpreadsTheOneOverItsNeighbours)
{
    add_floats("d", "a", {0, 1, 0, 0, -9, 0});
    add_floats("d", "b", {1, 0, 0, 0, 1, 0});
    add_floats("d", "c", {0, 0, 1, 0, 0, 0});
    ASSERT_EQ(0, run("sord -d d -v 0.5 -md -9"));
    const float c2 = static_cast<float>(1 / std::sqrt(1.25));
    const float c3 = static_cast<float>(1 / std::sqrt(1.5));
    const floats a = floats_at("d.a"), b = floats_at("d.b"), c = floats_at("d.c");
    // Middle, first and last category.
    EXPECT_FLOAT_EQ(0.5f * c3, a[0]);
    EXPECT_FLOAT_EQ(c3, b[0]);
    EXPECT_FLOAT_EQ(0.5f * c3, c[0]);
    EXPECT_FLOAT_EQ(c2, a[1]);
    EXPECT_FLOAT_EQ(0.5f * c2, b[1]);
    EXPECT_FLOAT_EQ(0.0f, c[1]);
    EXPECT_FLOAT_EQ(0.0f, a[2]);
    EXPECT_FLOAT_EQ(0.5f * c2, b[2]);
    EXPECT_FLOAT_EQ(c2, c[2]);
    // No 1: unchanged; a missing value ends the scan before the 1.
    EXPECT_EQ(0.0f, b[3]);
    EXPECT_EQ(-9.0f, a[4]);
    EXPECT_EQ(1.0f, b[4]);

    add_floats("single", "x", {1});
    ASSERT_EQ(0, run("sord -d single -v 0.5"));
    EXPECT_EQ((floats{1}), floats_at("single.x"));
}

TEST_F(CategoryCoding, SordRefusesWritingIntoOtherTypes)
{
    // Record 0 is changed before record 1 reaches its 1, whose neighbour is an
    // int field: -3, and record 1 stays as it was.
    add_floats("d", "a", {1, 0});
    add_floats("d", "b", {0, 1});
    add_ints("d", "c", {0, 0});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("sord -d d -v 0.5"));
    const float c2 = static_cast<float>(1 / std::sqrt(1.25));
    EXPECT_FLOAT_EQ(c2, floats_at("d.a")[0]);
    EXPECT_EQ((floats{0, 1}), (floats{floats_at("d.a")[1], floats_at("d.b")[1]}));
    EXPECT_EQ((ints{0, 0}), ints_at("d.c"));

    add_ints("e", "a", {1});
    add_floats("e", "b", {0});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("sord -d e -v 0.5"));
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    EXPECT_EQ(0, run("sord -d empty -v 0.5"));
    EXPECT_EQ(ERR_NOT_FOUND, run("sord -d nothing -v 0.5"));
}

// A host that set a decimal-comma locale changes no number the words read or
// write: names, messages, option values and rule texts keep the point.
using DecimalCommaCoding = DecimalCommaHost<MissingDataHost>;

TEST_F(DecimalCommaCoding, NamesMessagesAndRuleValues)
{
    add_floats("d", "z", {1.5f});
    ASSERT_EQ(0, run("hashbin -d d -dout h -A 0.5"));
    EXPECT_EQ((names{"z_1,500000"}), members_of("h"));

    add_floats("s", "v", {9, 1});
    add_strings("rules", "line", {"TRUE", "1", "CONDITION: 'v' > 2.5", "PR: 0.25", "EDIT: v=2.5"});
    ASSERT_EQ(0, run("editrules -d s -erd rules -dout p -md -1 -edit 1"));
    EXPECT_EQ((floats{2.5f, 1}), floats_at("s.v"));
    EXPECT_EQ((floats{0.25f, 0}), floats_at("p.v"));

    add_floats("line", "x", {0.5f});
    add_floats("", "t", {0});
    clear_printed();
    ASSERT_EQ(0, run("linreg -operand 0 -fin t -fout c -d line"));
    const std::string cost = printed().back();
    EXPECT_EQ(0u, cost.rfind("Cost function = 0.", 0)) << cost;
}

}  // namespace
}  // namespace ril
