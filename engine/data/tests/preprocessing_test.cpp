#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/frames/class_ops.h"
#include "data/preprocessing/preprocessing.h"
#include "data/distances/record_distance.h"
#include "data/tests/data_host.h"
#include "testing/field_fixtures.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using names = std::vector<std::string>;

void expect_near(const floats &expected, const floats &actual, float tolerance = 1e-5f)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t k = 0; k < expected.size(); k++)
        EXPECT_NEAR(expected[k], actual[k], tolerance) << "item " << k;
}

class Equalise : public DataHost {};

TEST_F(Equalise, ByRangeScalesEachFieldAndKeepsMissingValues)
{
    add_ints("d", "x", {2, 4, 6});
    add_floats("d", "c", {3, 3, 3});
    ASSERT_EQ(0, run("equ -d d -dout e"));
    EXPECT_EQ((names{"x", "c"}), members_of("e"));
    EXPECT_EQ((floats{0, 0.5f, 1}), floats_at("e.x"));
    EXPECT_EQ((floats{0, 0, 0}), floats_at("e.c"));  // a constant field
    EXPECT_FALSE(exists("_prestat"));

    ASSERT_EQ(0, run("equ -d d -dout m -md 4"));
    EXPECT_EQ((floats{0, 4, 1}), floats_at("m.x"));
}

// Millisecond timestamps and their negatives span their whole range: the
// extremes are the data's own, whatever their size.
TEST_F(Equalise, ByRangeOfTimestamps)
{
    add_floats("d", "t", {1.70e12f, 1.701e12f, 1.702e12f});
    add_floats("d", "n", {-1.70e12f, -1.701e12f, -1.702e12f});
    ASSERT_EQ(0, run("equ -d d -dout e"));
    ASSERT_EQ(0, run("prepro -d d -dout p -e"));
    for (const char *frame : {"e", "p"}) {
        expect_near({0, 0.5f, 1}, floats_at((std::string(frame) + ".t").c_str()));
        expect_near({1, 0.5f, 0}, floats_at((std::string(frame) + ".n").c_str()));
    }
}

TEST_F(Equalise, FourFieldStatisticsMapOntoTheirRange)
{
    add_ints("d", "x", {2, 4, 6});
    add_floats("s", "min", {2});
    add_floats("s", "max", {6});
    add_ints("s", "low", {10});  // ints read as floats
    add_floats("s", "high", {20});
    ASSERT_EQ(0, run("equ -d d -d2 s -dout e"));
    EXPECT_EQ((floats{10, 15, 20}), floats_at("e.x"));
    EXPECT_TRUE(exists("s"));  // a user's statistics frame stays

    // Three fields use the first two only; low == high gives 0.
    ASSERT_EQ(0, remove_frame_member(sys(), "s", "high"));
    ASSERT_EQ(0, run("equ -d d -d2 s -dout three"));
    EXPECT_EQ((floats{0, 0.5f, 1}), floats_at("three.x"));
    add_floats("s", "high", {10});
    ASSERT_EQ(0, run("equ -d d -d2 s -dout flat"));
    EXPECT_EQ((floats{0, 0, 0}), floats_at("flat.x"));
}

TEST_F(Equalise, RefusesSourcesAndStatisticsThatDoNotFit)
{
    add_ints("d", "x", {2, 4, 6});
    add_ints("d", "y", {1, 1, 1});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("one", "min", {0, 0});
    add_floats("short", "min", {0});
    add_floats("short", "max", {1});
    add_strings("text", "min", {"0", "0"});
    add_floats("text", "max", {1, 1});
    struct {
        const char *line;
        int code;
    } cases[] = {
        {"equ -d empty -dout e1", ERR_LENGTH_MISMATCH},
        {"equ -d d -d2 one -dout e2", ERR_LENGTH_MISMATCH},
        {"equ -d d -d2 short -dout e3", ERR_LENGTH_MISMATCH},
        {"equ -d d -d2 text -dout e4", ERR_DATA_TYPES},
        {"equ -d d -d2 nothing -dout e5", ERR_NOT_FOUND},
        {"equ -d nothing -dout e6", ERR_NOT_FOUND},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("_prestat")) << c.line;
    }
    EXPECT_FALSE(exists("e1"));
    EXPECT_FALSE(exists("e4"));
}

TEST_F(Equalise, WorkFrameNeverOutlivesTheCommand)
{
    add_ints("d", "x", {2, 4, 6});
    add_floats("_prestat", "old", {1});  // a user entry of that name is replaced
    ASSERT_EQ(0, run("equ -d d -dout e"));
    EXPECT_EQ((floats{0, 0.5f, 1}), floats_at("e.x"));
    EXPECT_FALSE(exists("_prestat"));

    // A failure after the statistics were made removes them too.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("equ -d d -dout e"));
    EXPECT_FALSE(exists("_prestat"));

    // A statistics frame named "_prestat" is taken as a work entry.
    add_floats("_prestat", "min", {0});
    add_floats("_prestat", "max", {10});
    ASSERT_EQ(0, run("equ -d d -d2 _prestat -dout given"));
    EXPECT_EQ((floats{0.2f, 0.4f, 0.6f}), floats_at("given.x"));
    EXPECT_FALSE(exists("_prestat"));
}

TEST_F(Equalise, StringFieldsReadAsZero)
{
    add_strings("d", "s", {"a", "b"});
    add_ints("d", "x", {0, 10});
    ASSERT_EQ(0, run("equ -d d -dout e"));
    EXPECT_EQ((floats{0, 0}), floats_at("e.s"));
    EXPECT_EQ((floats{0, 1}), floats_at("e.x"));
}

class Prepro : public DataHost {};

TEST_F(Prepro, ByDeviationCentresAndScales)
{
    add_ints("d", "x", {1, 2, 3});
    add_floats("d", "c", {5, 5, 5});
    add_floats("d", "m", {1, -9, 5});
    ASSERT_EQ(0, run("prepro -d d -dout z -edev -md -9"));
    EXPECT_EQ((floats{-1, 0, 1}), floats_at("z.x"));
    EXPECT_EQ((floats{0, 0, 0}), floats_at("z.c"));  // deviation 0: centred only
    // Mean 3 and deviation sqrt(8) of 1 and 5; the code stays.
    expect_near({static_cast<float>(-2 / std::sqrt(8.0)), -9, static_cast<float>(2 / std::sqrt(8.0))},
                floats_at("z.m"));
    EXPECT_FALSE(exists("_prestat"));
}

// A deviation that is inf would make its field 0: refused, naming it. A
// constant field far from zero is centred all the same.
TEST_F(Prepro, ByDeviationRefusesAnInfiniteDeviation)
{
    add_floats("d", "ok", {1, 2});
    add_floats("d", "wide", {-3e38f, 3e38f});
    EXPECT_EQ(ERR_BAD_FIELD_VALUE, run("prepro -d d -dout z -edev"));
    EXPECT_EQ("The deviation of field wide is inf: its values lie too far apart for floats",
              take_error_detail(ERR_BAD_FIELD_VALUE));
    EXPECT_FALSE(exists("z"));
    add_floats("c", "v", {12345.678f, 12345.678f});
    ASSERT_EQ(0, run("prepro -d c -dout y -edev"));
    EXPECT_EQ((floats{0, 0}), floats_at("y.v"));
    // -d2's deviation of 0 with an offset: the value less the mean.
    add_floats("s", "avg", {10});
    add_floats("s", "dev", {0});
    ASSERT_EQ(0, run("prepro -d c -d2 s -dout w -edev"));
    EXPECT_EQ((floats{12335.678f, 12335.678f}), floats_at("w.v"));
}

TEST_F(Prepro, FourFieldStatisticsScaleThenShift)
{
    add_ints("d", "x", {1, 3});
    add_floats("s", "avg", {2});
    add_floats("s", "dev", {1});
    add_floats("s", "offset", {100});
    add_floats("s", "scale", {10});
    ASSERT_EQ(0, run("prepro -d d -d2 s -dout z -edev"));
    EXPECT_EQ((floats{90, 110}), floats_at("z.x"));
    set_float_item(sys(), "s.scale", 0, 0);  // a zero scale is left out
    ASSERT_EQ(0, run("prepro -d d -d2 s -dout w -edev"));
    EXPECT_EQ((floats{99, 101}), floats_at("w.x"));
}

TEST_F(Prepro, OptionsChooseTheSteps)
{
    add_ints("d", "x", {2, 6});
    add_ints("d", "y", {0, 4});
    // -e wins over -edev.
    ASSERT_EQ(0, run("prepro -d d -dout both -edev -e"));
    EXPECT_EQ((floats{0, 1}), floats_at("both.x"));
    // -n alone normalises records only.
    ASSERT_EQ(0, run("prepro -d d -dout n -n"));
    expect_near({1, 6 / std::sqrt(52.0f)}, floats_at("n.x"));
    expect_near({0, 4 / std::sqrt(52.0f)}, floats_at("n.y"));
    // Equalised, then normalised through "_pretmp1": 0,0 stays; 1,1 becomes 0.7071.
    add_floats("_pretmp1", "stale", {1});  // a leftover does not block
    ASSERT_EQ(0, run("prepro -d d -dout en -n -e"));
    expect_near({0, 0.70710678f}, floats_at("en.x"));
    expect_near({0, 0.70710678f}, floats_at("en.y"));
    EXPECT_FALSE(exists("_pretmp1"));
    EXPECT_FALSE(exists("_prestat"));
    // No step: nothing is made.
    ASSERT_EQ(0, run("prepro -d d -dout none"));
    EXPECT_FALSE(exists("none"));
}

TEST_F(Prepro, FailuresAreAnsweredAndLeaveNoWorkFrames)
{
    add_ints("d", "x", {2, 6});
    ASSERT_EQ(0, create_data_frame(sys(), "taken"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("prepro -d d -dout taken -n -e"));
    EXPECT_FALSE(exists("_pretmp1"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("prepro -d d -dout taken -n"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("prepro -d d -dout taken -edev"));
    EXPECT_EQ(ERR_NOT_FOUND, run("prepro -d nothing -dout t -n -edev"));
    EXPECT_FALSE(exists("_pretmp1"));
    EXPECT_FALSE(exists("_prestat"));
}

TEST_F(Prepro, ReadsItsOwnOptions)
{
    add_ints("d", "x", {2, 6});
    const char *bad[] = {
        "prepro -d d -dout z -e -d2",   // value options at the end of the line
        "prepro -d d -dout z -e -md",
        "prepro -dout z -e -d",
        "prepro -d d -e -dout",
        "prepro -d d -e",               // -dout required
        "prepro -d d -dout z -x",       // not an option
        "prepro -d d -dout z -n stray",
    };
    for (const char *line : bad) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
        EXPECT_FALSE(exists("z")) << line;
    }
    // A value that looks like an option is a value.
    add_floats("d", "m", {-5, 1});
    ASSERT_EQ(0, run("prepro -d d -dout z -e -md -5"));
    EXPECT_EQ((floats{-5, 0}), floats_at("z.m"));
}

class Normalise : public DataHost {};

TEST_F(Normalise, RecordsGetUnitLength)
{
    add_ints("d", "a", {3, 0, 3});
    add_floats("d", "b", {4, 0, 4});
    add_floats("d", "c", {0, 0, 10.0000005f});
    ASSERT_EQ(0, run("norm -d d -dout n"));
    float q = std::sqrt(25 + 10.0000005f * 10.0000005f);
    expect_near({0.6f, 0, 3 / q}, floats_at("n.a"));  // a record of zeros stays
    expect_near({0, 0, 10.0000005f / q}, floats_at("n.c"));

    // With a code 10: within 1e-6 is missing, left out of the length and
    // written back as the code.
    ASSERT_EQ(0, run("norm -d d -dout m -md 10"));
    expect_near({0.6f, 0, 0.6f}, floats_at("m.a"));
    expect_near({0.8f, 0, 0.8f}, floats_at("m.b"));
    EXPECT_EQ((floats{0, 0, 10}), floats_at("m.c"));
}

TEST_F(Normalise, MissingValuesKeepTheCodeThroughPrepro)
{
    // Dividing the code as a value ("-999" into "-499.5") lost the record's
    // missing marks, and a later -md -999 then read them as real values.
    add_floats("d", "a", {3, -999, 1});
    add_ints("d", "b", {4, 6, -999});
    add_floats("d", "c", {-999, 8, -999});
    ASSERT_EQ(0, run("prepro -d d -dout n -n -md -999"));
    expect_near({0.6f, -999, 1}, floats_at("n.a"));  // one present value: length 1
    expect_near({0.8f, 0.6f, -999}, floats_at("n.b"));
    expect_near({-999, 0.8f, -999}, floats_at("n.c"));

    // The marks survive a second pass, which then changes nothing.
    ASSERT_EQ(0, run("norm -d n -dout again -md -999"));
    for (const char *f : {"a", "b", "c"})
        expect_near(floats_at((std::string("n.") + f).c_str()),
                    floats_at((std::string("again.") + f).c_str()));
    // Without -md nothing is missing: the code is divided as before.
    ASSERT_EQ(0, run("norm -d d -dout plain"));
    expect_near({-999 / std::sqrt(9 + 16 + 999.0f * 999)}, {floats_at("plain.c")[0]});
}

TEST_F(Normalise, StringFieldsReadAsZero)
{
    add_strings("d", "s", {"text", "9"});
    add_ints("d", "a", {3, 0});
    add_ints("d", "b", {4, 2});
    ASSERT_EQ(0, run("norm -d d -dout n"));
    EXPECT_EQ((names{"s", "a", "b"}), members_of("n"));
    EXPECT_EQ((floats{0, 0}), floats_at("n.s"));
    expect_near({0.6f, 0}, floats_at("n.a"));
    expect_near({0.8f, 1}, floats_at("n.b"));
}

TEST_F(Normalise, TargetWithoutFieldsAndBadPaths)
{
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    EXPECT_EQ(-1, run("norm -d empty -dout n"));
    EXPECT_EQ(-1, run("sums2prob -d empty -dout s"));
    EXPECT_EQ(ERR_NOT_FOUND, run("norm -d nothing -dout x"));
    add_ints("d", "a", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("norm -d d -dout d"));
}

TEST_F(Normalise, SumsToProbabilities)
{
    add_ints("d", "a", {1, 0, -1});
    add_floats("d", "b", {3, 0, 1});
    ASSERT_EQ(0, run("sums2prob -d d -dout p"));
    EXPECT_EQ((floats{0.25f, 0, -1}), floats_at("p.a"));  // a zero sum leaves the record
    EXPECT_EQ((floats{0.75f, 0, 1}), floats_at("p.b"));

    add_strings("s", "t", {"x", "y", "z"});
    EXPECT_EQ(ERR_DATA_TYPES, run("sums2prob -d s -dout q"));
}

class Noise : public DataHost {};

TEST_F(Noise, AddsVarianceScaledDrawsFieldByField)
{
    add_ints("d", "x", {1, 2, 3});       // variance 1
    add_floats("d", "y", {10, 20, 30});  // variance 100
    runtime_srand(7);
    random_state = -1;
    ASSERT_EQ(0, run("noise -d d -dout n -p 50"));
    floats got_x = floats_at("n.x");
    floats got_y = floats_at("n.y");

    runtime_srand(7);
    random_state = -1;
    floats expected_x;
    floats expected_y;
    for (float v : {1.0f, 2.0f, 3.0f})
        expected_x.push_back(static_cast<float>(v + 0.5 * 1.0 * normal_random()));
    for (float v : {10.0f, 20.0f, 30.0f})
        expected_y.push_back(static_cast<float>(v + 0.5 * 100.0 * normal_random()));
    expect_near(expected_x, got_x);
    expect_near(expected_y, got_y, 1e-4f);
    EXPECT_NE(got_x, (floats{1, 2, 3}));
}

TEST_F(Noise, ZeroPercentCopiesAsFloatsAndErrors)
{
    add_ints("d", "x", {1, 2, 3});
    ASSERT_EQ(0, run("noise -d d -dout n -p 0"));
    EXPECT_EQ((floats{1, 2, 3}), floats_at("n.x"));

    EXPECT_EQ(ERR_BAD_PARAMETERS, run("noise -d d -dout a -p 150"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("noise -d d -dout a"));
    EXPECT_FALSE(exists("a"));

    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    EXPECT_EQ(ERR_NO_FIELDS, run("noise -d empty -dout b -p 1"));
    EXPECT_FALSE(exists("b"));

    add_strings("s", "t", {"a"});
    EXPECT_EQ(ERR_TYPE_MISMATCH, run("noise -d s -dout c -p 1"));
    EXPECT_TRUE(members_of("c").empty());  // made before the types are checked
}

class Grpms : public DataHost {
protected:
    // Record 0 lies 0 and 2 from the groups a and b; record 1 lies 4 from both.
    void two_groups()
    {
        add_floats("d", "a", {0, 4});
        add_floats("d", "b", {2, 4});
    }
};

TEST_F(Grpms, MembershipsAndScalingModes)
{
    two_groups();
    struct {
        const char *options;
        floats a;
        floats b;
    } cases[] = {
        {"", {1, 0}, {0.5f, 0}},
        {"-scale1", {2.0f / 3, 0.5f}, {1.0f / 3, 0.5f}},
        {"-scale", {2.0f / 3, 0}, {1.0f / 3, 0}},  // by the largest record sum, 1.5
        {"-limit1", {1, 0}, {0.5f, 0}},
        {"-limit1 -null", {1, 0}, {0, 0}},
        {"-scale -scale1", {2.0f / 3, 0.5f}, {1.0f / 3, 0.5f}},  // the last one sets the mode
        {"-limit1 -scale", {2.0f / 3, 0}, {1.0f / 3, 0}},
        {"-npow 2", {1, 0}, {0.25f, 0}},
        {"-logsig", {static_cast<float>(1 / (1 + std::exp(-5.0))), static_cast<float>(1 / (1 + std::exp(5.0)))},
         {0.5f, static_cast<float>(1 / (1 + std::exp(5.0)))}},
    };
    int k = 0;
    for (const auto &c : cases) {
        std::string out = "o" + std::to_string(k++);
        std::string line = "grpms -d d -dout " + out + " " + c.options;
        ASSERT_EQ(0, run(line.c_str())) << line;
        expect_near(c.a, floats_at((out + ".a").c_str()));
        expect_near(c.b, floats_at((out + ".b").c_str()));
    }
}

TEST_F(Grpms, LimitScalesRecordsAboveOne)
{
    add_floats("d", "a", {1, 4, 0});
    add_floats("d", "b", {1, 4, 2});
    // Record 0: 0.75 + 0.75 = 1.5 is scaled to 0.5 each; record 2 has a full membership.
    ASSERT_EQ(0, run("grpms -d d -dout o -limit1"));
    expect_near({0.5f, 0, 1}, floats_at("o.a"));
    expect_near({0.5f, 0, 0.5f}, floats_at("o.b"));
}

TEST_F(Grpms, LargestValuesFromAFrameAndEdges)
{
    add_floats("d", "a", {0, 3, -1, 5});
    add_floats("m", "a", {4, 99});  // only the first value counts
    ASSERT_EQ(0, run("grpms -d d -dout o -dmax m -maxdist 2"));
    expect_near({1, 0.25f, 0, 0}, floats_at("o.a"));  // below 0 or above the largest: 0

    // A group whose largest value is 0: 1 at distance 0.
    add_floats("z", "a", {0, 0});
    ASSERT_EQ(0, run("grpms -d z -dout oz"));
    EXPECT_EQ((floats{1, 1}), floats_at("oz.a"));

    // -scale with every membership 0 leaves them.
    add_floats("far", "a", {5, 5});
    add_floats("m1", "a", {1});
    ASSERT_EQ(0, run("grpms -d far -dmax m1 -dout of -scale"));
    EXPECT_EQ((floats{0, 0}), floats_at("of.a"));
}

TEST_F(Grpms, Refusals)
{
    two_groups();
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("m1", "a", {4});
    add_floats("m2", "a", {});
    add_floats("m2", "b", {});
    add_strings("ms", "a", {"4"});
    add_strings("ms", "b", {"4"});
    add_ints("i", "a", {1});
    struct {
        const char *line;
        int code;
        bool made;
    } cases[] = {
        {"grpms -d empty -dout o", ERR_NO_FIELDS, false},
        {"grpms -d d -dmax m1 -dout o", ERR_LENGTH_MISMATCH, false},
        {"grpms -d d -dmax m2 -dout o", ERR_LENGTH_MISMATCH, false},  // an empty field
        {"grpms -d d -dmax ms -dout o", ERR_DATA_TYPES, false},
        {"grpms -d d -dout o -npow 0", ERR_BAD_PARAMETERS, false},
        {"grpms -d d -dout o -maxdist 0", ERR_BAD_PARAMETERS, false},
        {"grpms -d i -dout o", ERR_TYPE_MISMATCH, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_EQ(c.made, exists("o")) << c.line;
    }
}

class LocationCodes : public DataHost {};

TEST_F(LocationCodes, OneBitPerLevel)
{
    add_ints("d", "v", {1, 2, 6});
    ASSERT_EQ(0, run("loccode -f d.v -fout p -l 1"));
    EXPECT_EQ((ints{1, 8, 8}), ints_at("p_0"));  // digit 0 after 3: code 0; digit 1: code 3
    // Two levels, v - 1 = 0, 1, 5: digits 00 (codes 0, 2), 01 (codes 0, 1), 11 (codes 3, 2).
    ASSERT_EQ(0, run("loccode -f d.v -fout q -l 2"));
    EXPECT_EQ((ints{(1 << 4) | (1 << 2), (1 << 4) | (1 << 1), (1 << 7) | (1 << 2)}), ints_at("q_0"));
    // L / 6 + 1 fields, inside a frame path.
    ASSERT_EQ(0, run("loccode -f d.v -fout m.p -l 7"));
    EXPECT_EQ((names{"p_0", "p_1"}), members_of("m"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("loccode -f d.v -fout p -l 1"));
}

TEST_F(LocationCodes, HighLevelsReadTheSignExtension)
{
    // v - 1 = -1: every digit is 3, also where 2n reaches 32 and beyond, so
    // every level takes code 2 (after 3). v - 1 = 0: the top level takes
    // code 0 (after 3), every other code 2 (after 0).
    add_ints("d", "v", {0, 1});
    ASSERT_EQ(0, run("loccode -f d.v -fout p -l 20"));
    for (const char *w : {"p_0", "p_1", "p_2"})
        EXPECT_EQ((ints{0x444444, 0x444444}), ints_at(w)) << w;
    EXPECT_EQ((ints{0x44, 0x14}), ints_at("p_3"));
}

TEST_F(LocationCodes, BitsAndRingNeighbours)
{
    add_ints("d", "p_0", {5, 8});
    ASSERT_EQ(0, run("lcode2bin -f d.p -dout o -bits 4"));
    EXPECT_EQ((names{"p_0", "p_1", "p_2", "p_3"}), members_of("o"));
    EXPECT_EQ((floats{1, 0}), floats_at("o.p_0"));
    EXPECT_EQ((floats{0, 0}), floats_at("o.p_1"));
    EXPECT_EQ((floats{1, 0}), floats_at("o.p_2"));
    EXPECT_EQ((floats{0, 1}), floats_at("o.p_3"));

    ASSERT_EQ(0, run("lcode2bin -f d.p -dout w -bits 8 -grps 4 -wght 0.5"));
    // Record 0 (bits 0 and 2): 1, .5, 1, .5. Record 1 (bit 3): bit 0 is its ring neighbour.
    EXPECT_EQ((floats{1, 0.5f}), floats_at("w.p_0"));
    EXPECT_EQ((floats{0.5f, 0}), floats_at("w.p_1"));
    EXPECT_EQ((floats{1, 0.5f}), floats_at("w.p_2"));
    EXPECT_EQ((floats{0.5f, 1}), floats_at("w.p_3"));
    for (const char *other : {"w.p_4", "w.p_5", "w.p_6", "w.p_7"})
        EXPECT_EQ((floats{0, 0}), floats_at(other)) << other;  // the next group is apart
}

TEST_F(LocationCodes, WordsMustAgree)
{
    ASSERT_EQ(0, put_int_field(sys(), "p_0", {1, 2}));
    EXPECT_EQ(ERR_NOT_FOUND, run("lcode2bin -f p -dout o -bits 24"));  // words 0 to 24 / 24
    ASSERT_EQ(0, put_int_field(sys(), "p_1", {1}));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("lcode2bin -f p -dout o -bits 30"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("lcode2bin -f p -dout o -bits 4 -wght 0.5"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("lcode2bin -f p -dout o -bits 0"));
    EXPECT_FALSE(exists("o"));
}

}  // namespace
}  // namespace ril
