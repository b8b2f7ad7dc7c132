#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzzy/fuzzy_structure.h"
#include "fuzzy/tests/fuzzy_host.h"
#include "kernel/namespace/frames.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

using texts = std::vector<std::string>;

class Getfzpnt : public FuzzyHost {
protected:
    // The reply of a line run as a host runs it; "rc N" for a failure.
    texts reply(const std::string &line)
    {
        line_run r = KernelHost::run(line);
        return r.result == 0 ? r.reply : texts{"rc " + std::to_string(r.result)};
    }
};

TEST_F(Getfzpnt, RepliesThePointItsSetAndItsIndex)
{
    make_family(3, 3, true);  // (0, .25, .5) (.25, .5, .75) (.5, .75, 1)
    struct point_case {
        const char *options;
        texts expected;
    };
    const point_case cases[] = {
        {"", {"0.0", "a", "0"}},
        {"-v 0.3", {"0.25", "a", "1"}},  // the first of the equally near points
        {"-v 0.74", {"0.75", "b", "2"}},
        {"-v 0.9", {"1.0", "c", "2"}},
        {"-v 77", {"1.0", "c", "2"}},
        {"-lock", {"0.25", "a", "1"}},
        {"-v 0.6 -lock", {"0.5", "b", "1"}},
        {"-v 0.65 -lock", {"0.75", "c", "1"}},
        {"-v .", {"0.0", "a", "0"}},  // "." alone reads 0
    };
    for (const point_case &c : cases)
        EXPECT_EQ(c.expected, reply("getfzpnt S " + std::string(c.options))) << c.options;
}

// The nearest point is found from the first candidate on: a value more
// than 1e12 from every point still gets the nearest one.
TEST_F(Getfzpnt, FarValuesGetTheNearestPoint)
{
    make_family(3, 3, true);
    EXPECT_EQ((texts{"1.0", "c", "2"}), reply("getfzpnt S -v 2e12"));
    EXPECT_EQ((texts{"0.0", "a", "0"}), reply("getfzpnt S -v -3e13"));
}

TEST_F(Getfzpnt, LockedSmoothedTrapezoidsOfferTheirInnerPointsOnly)
{
    make_family(8, 2, true);  // a: p2 -1e10, p4 1/3; b: p2 2/3, p4 1e10
    EXPECT_EQ((texts{"0.33333334", "a", "4"}), reply("getfzpnt S -v -5 -lock"));
    EXPECT_EQ((texts{"0.6666667", "b", "2"}), reply("getfzpnt S -v 5 -lock"));
    // Unlocked, every break point counts, but never the height.
    EXPECT_EQ((texts{"0.0", "a", "3"}), reply("getfzpnt S -v 0.05"));
    EXPECT_EQ((texts{"-1e+10", "a", "2"}), reply("getfzpnt S -v -9000000000"));
}

TEST_F(Getfzpnt, AGaussianSetOffersItsWidth)
{
    ASSERT_EQ(0, run("mkfz S"));
    run_all({"addfzs S -fs g -t 2", "setfzs S -fs g -vals 0=5 1=0.5;"});
    EXPECT_EQ((texts{"0.5", "g", "1"}), reply("getfzpnt S -v 1 -lock"));
    EXPECT_EQ((texts{"5.0", "g", "0"}), reply("getfzpnt S -v 3"));
}

TEST_F(Getfzpnt, NoCandidatePoint)
{
    ASSERT_EQ(0, run("mkfz S"));
    EXPECT_EQ((texts{"rc -10000"}), reply("getfzpnt S"));
    // Sets of unknown type offer nothing.
    add_floats("S.sets", "short", {3, 0, 0});
    add_floats("S.sets", "odd", {6, 0, 0, 0, 0, 0, 0});
    add_ints("S.sets", "ints", {3, 0, 0, 0});
    float value = 0;
    std::string set;
    int index = -1;
    EXPECT_EQ(ERR_FUZZY_SET_NOT_FOUND, nearest_fuzzy_point(sys(), "S", &value, set, &index, false));
    EXPECT_EQ(ERR_NOT_FOUND, nearest_fuzzy_point(sys(), "T", &value, set, &index, false));
    EXPECT_EQ(-1, index);
    // Points however far away are points.
    add_floats("S.sets", "far", {3, 2e12f, 3e12f, 4e12f});
    EXPECT_EQ(0, nearest_fuzzy_point(sys(), "S", &value, set, &index, false));
    EXPECT_EQ(2e12f, value);
    EXPECT_EQ("far", set);
    EXPECT_EQ(0, index);
    // A triangle locked alone offers only its peak.
    ASSERT_EQ(0, run("mkfz L"));
    run_all({"addfzs L -fs t -t 3"});
    value = 0.4f;
    EXPECT_EQ(0, nearest_fuzzy_point(sys(), "L", &value, set, &index, true));
    EXPECT_EQ(0.0f, value);
    EXPECT_EQ("t", set);
    EXPECT_EQ(1, index);
}

using GetfzpntUnderDecimalComma = DecimalCommaHost<Getfzpnt>;

TEST_F(GetfzpntUnderDecimalComma, TheValueIsReadInTheCLocale)
{
    make_family(3, 3, true);
    EXPECT_EQ((texts{"0.75", "b", "2"}), reply("getfzpnt S -v 0.74"));
}

}  // namespace
}  // namespace ril
