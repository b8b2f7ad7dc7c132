/*
 * Drives commands by their text lines against small frames and compares the return code and the
 * fields they leave behind. The fixture tests share one path: add input fields, call run() with a
 * line, then read the output back by name with a typed getter. A run whose output is read next is
 * checked with ASSERT, so a failed command ends the test before its output is compared; refusals
 * use EXPECT and often a check that no output exists. The TimesHelp test needs no host and
 * compares the help text with computed float steps.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "survey/tests/missing_data_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using names = std::vector<std::string>;

// Puts one text column, ini.line, in place before each test, laid out as a profile with one entry
// per line.
class ProfileTexts : public MissingDataHost {
protected:
    void SetUp() override
    {
        MissingDataHost::SetUp();
        // Order and odd entries matter here: Width stands in two sections with different values,
        // the missing string lies before Empty and the keys after it, so a lookup of those must
        // pass over it, and [LAST] has no line behind it.
        add_strings("ini", "line", {"[MAIN]", "Width=640", "[FORM]", "Width=800", "On=TRUE",
                                    "Off=false", "Cut=falsified", "Cap=True", "Scale=0.25",
                                    std::nullopt, "Empty=", "Bare", "Low=fals", "Num=1234x", "Neg=-7",
                                    "[LAST]"});
    }
};

// A key matches any line that begins with it, and the value starts one character after the matched
// part. For "Wid" on "Width=640" that skips the "t" and reads "h=640", which is no number and
// gives 0.
TEST_F(ProfileTexts, KeysAreFoundByPrefixFromTheSection)
{
    struct int_case {
        const char *options;
        int32_t value;
    };
    // The words are case-sensitive: "TRUE" gives 1, while "True" goes through the number path and
    // gives 0. A number ends at the first character that does not fit, so "1234x" gives 1234 and
    // "0.25" read as an integer gives 0.
    const int_case cases[] = {
        {"-s [FORM] -id Width", 800},
        {"-id Width", 640},
        {"-s [MAIN] -id Width", 640},   // the search does not stop at [FORM]
        {"-id Wid", 0},                 // prefix match: the value read is "h=640"
        {"-s [FO -id On", 1},           // the section is a prefix too
        {"-id On", 1},
        {"-id Off", 0},
        {"-id Cut", 0},                 // "fals" is enough
        {"-id Cap", 0},                 // "True" is read as a number
        {"-id Scale", 0},
        {"-id Low", 0},
        {"-id Num", 1234},
        {"-id Neg", -7},                // shorter than four characters: a number
    };
    // Each case writes to its own name, i0, i1 and so on, so no result can be mistaken for that of
    // an earlier case.
    int k = 0;
    for (const int_case &c : cases) {
        std::string out = "i" + std::to_string(k++);
        std::string line = "getprofileint -d ini " + std::string(c.options) + " -o " + out;
        ASSERT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ((ints{c.value}), ints_at(out.c_str())) << line;
    }
}

TEST_F(ProfileTexts, StringAndFloatValues)
{
    // The section moves the start of the search past the first Width, so the answer is 800 and not
    // 640.
    ASSERT_EQ(0, run("getprofilestring -d ini -s [FORM] -id Width -o s1"));
    EXPECT_EQ((names{"800"}), strings_at("s1"));
    ASSERT_EQ(0, run("getprofilefloat -d ini -id Scale -o f1"));
    EXPECT_EQ((floats{0.25f}), floats_at("f1"));
    // The float word knows the same truth words as the integer word: "TRUE" becomes 1 and "false"
    // becomes 0.
    ASSERT_EQ(0, run("getprofilefloat -d ini -id On -o f2"));
    EXPECT_EQ((floats{1.0f}), floats_at("f2"));
    ASSERT_EQ(0, run("getprofilefloat -d ini -id Off -o f3"));
    EXPECT_EQ((floats{0.0f}), floats_at("f3"));

    // An empty value: the string word answers 0 and makes nothing, the
    // number words -3. A line that is only the key has no value either.
    for (const char *key : {"Empty", "Bare"}) {
        // The name "none" can serve all six calls because none of them creates it.
        std::string s = std::string("getprofilestring -d ini -id ") + key + " -o none";
        EXPECT_EQ(0, run(s.c_str())) << key;
        EXPECT_FALSE(exists("none")) << key;
        std::string i = std::string("getprofileint -d ini -id ") + key + " -o none";
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(i.c_str())) << key;
        std::string f = std::string("getprofilefloat -d ini -id ") + key + " -o none";
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(f.c_str())) << key;
    }
}

// Each line must give its own code and leave nothing behind. The code separates a frame that is
// not there, a frame without fields, and a field that holds numbers instead of text; a missing key
// or section shares its code with the last of these.
TEST_F(ProfileTexts, LookupFailures)
{
    add_ints("nums", "v", {1});
    create_data_frame(sys(), "empty");
    struct failure_case {
        const char *line;
        int code;
    };
    const failure_case cases[] = {
        {"getprofileint -d ini -s [LAST] -id Width -o o", ERR_BAD_PARAMETERS},  // section is the last line
        {"getprofileint -d ini -s [NONE] -id Width -o o", ERR_BAD_PARAMETERS},
        {"getprofileint -d ini -id Height -o o", ERR_BAD_PARAMETERS},
        {"getprofilestring -d nums -id v -o o", ERR_BAD_PARAMETERS},
        {"getprofilestring -d empty -id v -o o", ERR_LENGTH_MISMATCH},
        {"getprofilestring -d missing -id v -o o", ERR_NOT_FOUND},
        {"getprofilestring -d ini -id Width", ERR_BAD_PARAMETERS},
    };
    // All lines but the last, which lacks -o, name the same output, so the one check after the
    // loop covers them together.
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("o"));
}

// Adds nothing to the host; it gives these tests a suite name of their own.
class SeriesStatistics : public MissingDataHost {};

// The index counts fields from 0 in the order they were added, and the codes are 0 for integers, 1
// for floats and 2 for strings. With three fields, index 3 is the first one refused.
TEST_F(SeriesStatistics, GetfieldtypeCodes)
{
    add_ints("d", "i", {1});
    add_floats("d", "f", {1});
    add_strings("d", "s", {"a"});
    ASSERT_EQ(0, run("getfieldtype -d d -i 0 -o t0"));
    ASSERT_EQ(0, run("getfieldtype -d d -i 1 -o t1"));
    ASSERT_EQ(0, run("getfieldtype -d d -i 2 -o t2"));
    EXPECT_EQ((ints{0}), ints_at("t0"));
    EXPECT_EQ((ints{1}), ints_at("t1"));
    EXPECT_EQ((ints{2}), ints_at("t2"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("getfieldtype -d d -i 3 -o t3"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("getfieldtype -d d -i -1 -o t3"));
}

// The output is the running sum, 1, 3, 6 for the input 1, 2, 3. With -n 0 it is divided by its own
// total, giving 1/6, 3/6, 6/6; another -n is the divisor itself, so 2 gives 0.5, 1.5, 3.
TEST_F(SeriesStatistics, CalcsumfuncSumsAndDivides)
{
    add_ints("", "f", {1, 2, 3});
    add_floats("", "zero", {1.0f, -1.0f});
    add_strings("", "s", {"4", "5"});
    // Three times 3e38 is 9e38, above the largest float of about 3.4e38, so a sum kept in float
    // would turn infinite and spoil the quotients.
    add_floats("", "huge", {3e38f, 3e38f, 3e38f});
    struct sum_case {
        const char *line;
        const char *out;
        floats values;
    };
    const sum_case cases[] = {
        {"calcsumfunc -f f -fout c1", "c1", {1, 3, 6}},
        {"calcsumfunc -f f -fout c2 -n 0", "c2", {1.0f / 6.0f, 0.5f, 1.0f}},
        {"calcsumfunc -f f -fout c3 -n 2", "c3", {0.5f, 1.5f, 3.0f}},
        {"calcsumfunc -f zero -fout c4 -n 0", "c4", {1.0f, 0.0f}},  // total 0: undivided
        {"calcsumfunc -f s -fout c5", "c5", {0.0f, 0.0f}},
        // A total beyond the float range divides in double.
        {"calcsumfunc -f huge -fout c6 -n 0", "c6", {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
        {"calcsumfunc -f huge -fout c7 -n 3e38", "c7", {1.0f, 2.0f, 3.0f}},
    };
    for (const sum_case &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        EXPECT_EQ(c.values, floats_at(c.out)) << c.line;
    }
}

// Codes 0 to 3 select minimum, maximum, average and sum across the fields of a record. The first
// record holds 3, 1 and 2 plus a string: the sum is 6, and the average is 6 / 4 = 1.5 because the
// string field counts in the divisor though it adds nothing.
TEST_F(SeriesStatistics, RowstatOverNumericFields)
{
    add_ints("d", "a", {3, -1});
    add_floats("d", "b", {1.0f, 4.0f});
    add_strings("d", "s", {"9", "9"});
    add_floats("d", "c", {2.0f, 0.5f});
    const floats expected[] = {{1.0f, -1.0f}, {3.0f, 4.0f}, {1.5f, 0.875f}, {6.0f, 3.5f}};
    for (int code = 0; code < 4; code++) {
        std::string out = "r" + std::to_string(code);
        std::string line = "rowstat -d d -fout " + out + " -statfunc " + std::to_string(code);
        ASSERT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(expected[code], floats_at(out.c_str())) << line;  // average counts the string field
    }
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("rowstat -d d -fout r4 -statfunc 4"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("rowstat -d d -fout r4 -statfunc -1"));
    create_data_frame(sys(), "empty");
    // Code 4 is refused for a frame with fields but gives 0 here: a frame without fields returns
    // before the code matters, and makes no output.
    EXPECT_EQ(0, run("rowstat -d empty -fout r5 -statfunc 4"));
    EXPECT_FALSE(exists("r4") || exists("r5"));

    // The extremes start from the record's first number: beyond the start
    // bounds of 1e20 they are the values' own; a NaN gives way.
    add_floats("far", "a", {3e37f, -3e37f, std::nanf("")});
    // In the third record the NaN comes first, so both extremes must move on to 5.
    add_floats("far", "b", {2e37f, -2e37f, 5.0f});
    ASSERT_EQ(0, run("rowstat -d far -fout fmin -statfunc 0"));
    EXPECT_EQ((floats{2e37f, -3e37f, 5.0f}), floats_at("fmin"));
    ASSERT_EQ(0, run("rowstat -d far -fout fmax -statfunc 1"));
    EXPECT_EQ((floats{3e37f, -2e37f, 5.0f}), floats_at("fmax"));
}

// Each output is the share of values strictly greater than its own. In 1, 2, 2, 3 the first has
// three greater ones, 3 / 4 = 0.75, and equal values do not count for each other. A NaN gets 0 and
// is greater than nothing, yet still counts in the divisor: in g, a 1 has only the 5 above it, 1 /
// 4.
TEST_F(SeriesStatistics, CalcsrSharesOfGreaterValues)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    add_floats("", "f", {1, 2, 2, 3});
    add_floats("", "g", {nan, 1, 5, 1});
    add_floats("", "e", {});
    add_ints("", "i", {1});
    ASSERT_EQ(0, run("calcsr -f f -fout sf"));
    EXPECT_EQ((floats{0.75f, 0.25f, 0.25f, 0.0f}), floats_at("sf"));
    ASSERT_EQ(0, run("calcsr -f g -fout sg"));
    EXPECT_EQ((floats{0.0f, 0.25f, 0.0f, 0.25f}), floats_at("sg"));
    ASSERT_EQ(0, run("calcsr -f e -fout se"));
    EXPECT_TRUE(floats_at("se").empty());
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("calcsr -f i -fout si"));
}

TEST_F(SeriesStatistics, CalcsrMatchesCountingEveryPair)
{
    // The formula yields only 23 distinct values from -3 to 8, so 300 entries hold many ties. The
    // extra entries add both zeros, which compare equal and must get the same share, and repeated
    // infinities.
    std::vector<float> values;
    for (int k = 0; k < 300; k++)
        values.push_back(static_cast<float>((k * 37) % 23) * 0.5f - 3.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (float special : {-0.0f, 0.0f, inf, -inf, -0.0f, inf})
        values.push_back(special);
    add_floats("", "v", values);
    ASSERT_EQ(0, run("calcsr -f v -fout s"));
    floats shares = floats_at("s");
    for (size_t i = 0; i < values.size(); i++) {
        int greater = 0;
        // Counts by comparing every pair, slow but plain, as an independent reference for the
        // command's result.
        for (float other : values)
            greater += other > values[i];
        EXPECT_EQ(static_cast<float>(greater) / static_cast<float>(values.size()), shares[i]) << i;
    }
}

// Points with the same x give no slope between them. Of the two at x = 1, the first keeps (2 - 0)
// / (1 - 0) = 2 from its left and the second takes (11 - 5) / (3 - 1) = 3 from its right.
TEST_F(SeriesStatistics, Grad1dSlopes)
{
    add_floats("", "x", {0, 1, 1, 3});
    add_floats("", "y", {0, 2, 5, 11});
    ASSERT_EQ(0, run("grad1d -fx x -fy y -fout g"));
    EXPECT_EQ((floats{2, 2, 3, 3}), floats_at("g"));

    // A lone point has no neighbour to form a slope with and gets 0, as does the first point of
    // flat_x, whose only neighbour shares its x.
    add_floats("", "x1", {4});
    add_floats("", "y1", {7});
    ASSERT_EQ(0, run("grad1d -fx x1 -fy y1 -fout g1"));
    EXPECT_EQ((floats{0}), floats_at("g1"));

    add_floats("", "flat_x", {1, 1, 2});
    add_floats("", "flat_y", {5, 6, 8});
    ASSERT_EQ(0, run("grad1d -fx flat_x -fy flat_y -fout g2"));
    EXPECT_EQ((floats{0, 2, 2}), floats_at("g2"));

    add_floats("", "back_x", {0, 2, 1});
    add_floats("", "back_y", {0, 1, 2});
    add_ints("", "ix", {0, 1, 2});
    // Three refusals: x runs backwards, the lengths 4 and 3 differ, and x holds integers instead
    // of floats.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("grad1d -fx back_x -fy back_y -fout bad"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("grad1d -fx x -fy back_y -fout bad"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("grad1d -fx ix -fy back_y -fout bad"));
    EXPECT_FALSE(exists("bad"));
}

// Processor seconds of this process as the system counts them.
double process_seconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Two calls around some work: the wall seconds grow by at least the time
// the work took, the processor seconds by about what it spent, neither
// ever goes back.
TEST_F(SeriesStatistics, TimesCountsTheSecondsBetweenTwoCalls)
{
    ASSERT_EQ(0, run("times -dout t0"));
    EXPECT_EQ((names{"elapsed_secs", "user_secs", "system_secs"}), members_of("t0"));
    // Started after the first call and read before the second, so the measured work lies wholly
    // inside the interval the command reports.
    const double start = process_seconds();
    // Volatile makes the compiler keep the stores, so the loop really spends processor time.
    volatile double sink = 0;
    // Waits on processor time, not wall time, so a busy machine lengthens the test without
    // shrinking the work.
    while (process_seconds() - start < 0.2)
        for (int i = 0; i < 10000; i++)
            sink = sink + std::sqrt(static_cast<double>(i));
    const double spent = process_seconds() - start;
    ASSERT_EQ(0, run("times -dout t1"));
    const auto value = [&](const char *path) { return static_cast<double>(floats_at(path).at(0)); };
    const double elapsed = value("t1.elapsed_secs") - value("t0.elapsed_secs");
    const double user = value("t1.user_secs") - value("t0.user_secs");
    const double system = value("t1.system_secs") - value("t0.system_secs");
    EXPECT_GT(value("t0.elapsed_secs"), 0.0);
    // The slack absorbs the rounding of the 32-bit floats the seconds are stored in.
    EXPECT_GE(elapsed, spent - 0.01);
    EXPECT_GE(user, 0.0);
    EXPECT_GE(system, 0.0);
    // The system splits the processor time between the two modes by ticks.
    EXPECT_NEAR(spent, user + system, 0.05);
    EXPECT_GT(user, 0.1);
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("times -dout t1"));
}

// The "times" section of the shipped help as one line of words.
std::string times_help()
{
    std::ifstream in(std::string(RIL_SOURCE_DIR) + "/package/help.txt");
    std::string line, section;
    bool inside = false;
    while (std::getline(in, line)) {
        // The topic line turns the copying on and is itself included; "#end" turns it off and is
        // left out.
        inside = inside ? line != "#end" : line == "#topic:times";
        if (inside)
            section += " " + line.substr(std::min(line.find_first_not_of(' '), line.size()));
    }
    return section;
}

// The values are floats, and the help says from where on they step by how
// much: at each power of two it names the step doubles, to what it gives.
TEST(TimesHelp, NamesTheStepsOfItsFloats)
{
    const std::string help = times_help();
    ASSERT_NE(std::string::npos, help.find("32-bit floats"));
    for (const float from : {2048.0f, 8192.0f, 65536.0f}) {
        // A float has 24 significant bits, so from 2048 = 2^11 the step is 2^-12 s, printed as
        // "0.24 ms from 2048 s". Just below a power of two the step is half as large.
        const float step = std::nextafter(from, INFINITY) - from;
        EXPECT_EQ(step, 2 * (from - std::nextafter(from, 0.0f))) << from;
        char text[64];
        std::snprintf(text, sizeof text, "%.2g ms from %.0f s", step * 1e3, static_cast<double>(from));
        EXPECT_NE(std::string::npos, help.find(text)) << text;
    }
}

}  // namespace
}  // namespace ril
