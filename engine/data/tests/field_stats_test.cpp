#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/frames/class_ops.h"
#include "data/statistics/field_stats.h"
#include "data/tests/data_host.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

using floats = std::vector<float>;

class FieldStats : public DataHost {
protected:
    name_entry *field(const char *path)
    {
        name_entry *entry = nullptr;
        EXPECT_EQ(0, find_entry(sys(), path, &entry)) << path;
        return entry;
    }
    // Fields x = 1, 2, 3 and y = 10, 20, 30 in the frame d.
    void two_fields()
    {
        add_ints("d", "x", {1, 2, 3});
        add_floats("d", "y", {10, 20, 30});
    }
};

// ---- The per-field routines ------------------------------------------------------

TEST_F(FieldStats, RoutinesSkipMissingValuesAndCountStringsInTheMean)
{
    add_floats("d", "v", {1, -1, 3});
    add_strings("d", "s", {"a", "b", "c"});
    add_floats("t", "tiny", {1e-12f, 4});
    name_entry *v = field("d.v");
    float out = 0;
    EXPECT_EQ(0, field_min(v, &out, "-1"));
    EXPECT_FLOAT_EQ(1, out);
    EXPECT_EQ(0, field_max(v, &out, "-1"));
    EXPECT_FLOAT_EQ(3, out);
    EXPECT_EQ(0, field_mean(v, &out, "-1", nullptr));
    EXPECT_FLOAT_EQ(2, out);
    EXPECT_EQ(0, field_variance(v, &out, "-1", nullptr));
    EXPECT_FLOAT_EQ(2, out);
    EXPECT_EQ(0, field_sum(v, &out, nullptr, nullptr));
    EXPECT_FLOAT_EQ(3, out);  // without a code nothing is missing

    // A string field: minimum and maximum 0, mean 0 (its items count).
    name_entry *s = field("d.s");
    field_min(s, &out, nullptr);
    EXPECT_EQ(0, out);
    field_max(s, &out, nullptr);
    EXPECT_EQ(0, out);
    field_mean(s, &out, nullptr, nullptr);
    EXPECT_EQ(0, out);

    // The code matches within 1e-10: 1e-12 is missing under -md 0.
    field_min(field("t.tiny"), &out, "0");
    EXPECT_FLOAT_EQ(4, out);
}

TEST_F(FieldStats, EmptyAndSingleValueFields)
{
    add_floats("e", "none", {});
    add_floats("o", "one", {7});
    float out = 0;
    field_min(field("e.none"), &out, nullptr);
    EXPECT_EQ(1e12f, out);
    field_max(field("e.none"), &out, nullptr);
    EXPECT_EQ(-1e12f, out);
    field_mean(field("e.none"), &out, nullptr, nullptr);
    EXPECT_EQ(0, out);
    field_variance(field("e.none"), &out, nullptr, nullptr);
    EXPECT_EQ(0, out);
    field_variance(field("o.one"), &out, nullptr, nullptr);
    EXPECT_EQ(0, out);
    const float weight[] = {2};
    field_variance(field("o.one"), &out, nullptr, weight);
    EXPECT_EQ(0, out);
}

// A minimum starts from the first value present, a maximum too: from a
// start bound of 1e12 every value beyond it would give the bound.
TEST_F(FieldStats, ExtremesStartFromTheFirstValuePresent)
{
    const float nan = std::nanf("");
    // Millisecond timestamps, their negatives, values near the float range,
    // a NaN first, the code first.
    add_floats("t", "ms", {1.701e12f, 1.70e12f, 1.702e12f});
    add_floats("t", "neg", {-1.70e12f, -1.702e12f, -1.701e12f});
    add_floats("t", "far", {3.0e37f, 3.3e37f, 3.2e37f});
    add_floats("t", "nan", {nan, 5, 3});
    add_floats("t", "coded", {-9, 2e13f, 3e13f});
    ASSERT_EQ(0, run("fldstat -d t -dout s -md -9 -min -max"));
    EXPECT_EQ(floats({1.70e12f, -1.702e12f, 3.0e37f, 3, 2e13f}), floats_at("s.min"));
    EXPECT_EQ(floats({1.702e12f, -1.70e12f, 3.3e37f, 5, 3e13f}), floats_at("s.max"));
    ASSERT_EQ(0, run("fldmin -d t -dout m -fout min -md -9"));
    ASSERT_EQ(0, run("fldmax -d t -dout m -fout max -md -9"));
    EXPECT_EQ(floats_at("s.min"), floats_at("m.min"));
    EXPECT_EQ(floats_at("s.max"), floats_at("m.max"));
    // Only a field without a value keeps the bounds.
    add_floats("n", "gone", {-9, -9});
    add_floats("n", "nans", {nan, nan});
    ASSERT_EQ(0, run("fldstat -d n -dout b -md -9 -min -max"));
    EXPECT_EQ(floats({1e12f, 1e12f}), floats_at("b.min"));
    EXPECT_EQ(floats({-1e12f, -1e12f}), floats_at("b.max"));
}

TEST_F(FieldStats, WeightedRoutines)
{
    add_floats("d", "v", {5, 7});
    add_floats("e", "x", {1, 2, 3, -9});
    name_entry *v = field("d.v");
    const float w[] = {2, 0};
    const float zero[] = {0, 0};
    float out = 0;
    field_sum(v, &out, nullptr, w);
    EXPECT_FLOAT_EQ(10, out);
    field_mean(v, &out, nullptr, w);
    EXPECT_FLOAT_EQ(5, out);
    field_mean(v, &out, nullptr, zero);
    EXPECT_EQ(0, out);
    field_variance(v, &out, nullptr, zero);
    EXPECT_EQ(0, out);

    // n S / ((n - 1) W): mean (1 + 2 + 6) / 4 = 2.25, S = 1.5625 + 0.0625 +
    // 1.125 = 2.75, so 3 * 2.75 / (2 * 4). The missing -9 and its weight stay out.
    const float wx[] = {1, 1, 2, 100};
    field_variance(field("e.x"), &out, "-9", wx);
    EXPECT_FLOAT_EQ(1.03125f, out);
    field_deviation(field("e.x"), &out, "-9", wx);
    EXPECT_FLOAT_EQ(std::sqrt(1.03125f), out);
}

// ---- The field words ----------------------------------------------------------------

TEST_F(FieldStats, WordsGiveOneValuePerMember)
{
    two_fields();
    struct word_case {
        const char *word;
        floats expected;
    };
    const word_case cases[] = {
        {"fldmin", {1, 10}}, {"fldmax", {3, 30}}, {"fldsum", {6, 60}},
        {"fldavg", {2, 20}}, {"fldvar", {1, 100}}, {"flddev", {1, 10}},
    };
    for (const word_case &c : cases) {
        std::string line = std::string(c.word) + " -d d -fout r_" + c.word;
        EXPECT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(c.expected, floats_at(("r_" + std::string(c.word)).c_str())) << c.word;
    }
}

TEST_F(FieldStats, TargetFrameAndInsertErrors)
{
    two_fields();
    EXPECT_EQ(0, run("fldavg -d d -dout s -fout avg"));
    EXPECT_EQ(floats({2, 20}), floats_at("s.avg"));
    EXPECT_EQ(0, run("fldmin -d d -dout s -fout min"));  // an existing frame is used
    EXPECT_EQ(std::vector<std::string>({"avg", "min"}), members_of("s"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("fldmax -d d -dout s -fout min"));
    // The full name s.<47 characters> has 49; one more makes 50.
    std::string name(47, 'n');
    EXPECT_EQ(0, run(("fldsum -d d -dout s -fout " + name).c_str()));
    EXPECT_EQ(ERR_BAD_FIELD_NAME, run(("fldsum -d d -dout s -fout " + name + "n").c_str()));
    EXPECT_EQ(ERR_NOT_FOUND, run("fldsum -d nothing -fout z"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("fldmin -d d -fout z -sw w"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, field_statistic(sys(), "d", "z", nullptr, "median", nullptr, nullptr));
    EXPECT_FALSE(exists("z"));
}

TEST_F(FieldStats, WeightFieldMustMatchTheMembersItWeights)
{
    add_floats("d", "v", {5, 7});
    add_floats("w2", "w", {2, 0});
    add_floats("w3", "w", {1, 1, 1});
    EXPECT_EQ(0, run("fldsum -d d -fout s -sw w2.w"));
    EXPECT_EQ(floats({10}), floats_at("s"));
    EXPECT_EQ(0, run("fldavg -d d -fout a -sw w2.w"));
    EXPECT_EQ(floats({5}), floats_at("a"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("fldsum -d d -fout s3 -sw w3.w"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("fldsum -d d -fout s4 -sw d"));

    // A vector-data frame may hold longer members: a weighted statistic
    // refuses them before anything is made; min and max read no weights.
    ASSERT_EQ(0, create_frame_path(sys(), "v", USAGE_VDATA));
    add_floats("v", "a", {1, 2});
    add_floats("v", "b", {1, 2, 3});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("fldsum -d v -fout vs -sw w2.w"));
    EXPECT_FALSE(exists("vs"));
    EXPECT_EQ(0, run("fldstat -d v -dout vm -min -max -sw w2.w"));
    EXPECT_EQ(floats({1, 1}), floats_at("vm.min"));
    EXPECT_EQ(floats({2, 3}), floats_at("vm.max"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("fldstat -d v -dout vm2 -min -avg -sw w2.w"));
    EXPECT_EQ(std::vector<std::string>({"min"}), members_of("vm2"));  // what was made stays
}

// An average or a spread of no value is none: with -md the code stands in
// its place (a sum of nothing is 0); without -md a field of no items has no
// code to give, and the line is refused before anything is made.
TEST_F(FieldStats, FldstatGivesTheMissingCodeForStatisticsOfNoValue)
{
    add_floats("m", "gone", {-9, -9, -9});
    add_ints("m", "kept", {-9, 4, 6});
    ASSERT_EQ(0, run("fldstat -d m -dout s -md -9 -sum -avg -var -dev"));
    EXPECT_EQ(floats({0, 10}), floats_at("s.sum"));
    EXPECT_EQ(floats({-9, 5}), floats_at("s.avg"));
    EXPECT_EQ(floats({-9, 2}), floats_at("s.var"));
    EXPECT_EQ(floats({-9, std::sqrt(2.0f)}), floats_at("s.dev"));
    EXPECT_NE(std::string::npos, printed_text().find("Warning: fldstat finds no value in gone that is not missing: "
                                                     "its avg, var and dev hold the missing code -9"));

    add_floats("e", "v", {});
    const struct {
        const char *line;
        const char *detail;
    } refused[] = {
        {"fldstat -d e -dout t -min -avg", "fldstat finds no value in v for its avg: without -md no code stands in its place"},
        {"fldstat -d e -dout t -var -dev", "fldstat finds no value in v for its var and dev: without -md no code stands in their place"},
    };
    for (const auto &c : refused) {
        EXPECT_EQ(ERR_LENGTH_MISMATCH, run(c.line)) << c.line;
        EXPECT_EQ(c.detail, take_error_detail(ERR_LENGTH_MISMATCH)) << c.line;
        EXPECT_FALSE(exists("t")) << c.line;
    }
    ASSERT_EQ(0, run("fldstat -d e -dout t -min -sum"));  // the bounds and an empty sum stand
    EXPECT_EQ(floats({1e12f}), floats_at("t.min"));
    EXPECT_EQ(floats({0}), floats_at("t.sum"));
    ASSERT_EQ(0, run("fldstat -d e -dout u -md -9 -avg"));
    EXPECT_EQ(floats({-9}), floats_at("u.avg"));
}

TEST_F(FieldStats, FldstatMakesOneFieldPerFlagInFixedOrder)
{
    two_fields();
    EXPECT_EQ(0, run("fldstat -dev -d d -avg -dout s -min"));
    EXPECT_EQ(std::vector<std::string>({"min", "avg", "dev"}), members_of("s"));
    EXPECT_EQ(floats({1, 10}), floats_at("s.min"));
    EXPECT_EQ(floats({1, 10}), floats_at("s.dev"));
    // A second run fails at its first field.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("fldstat -d d -dout s -max -min"));
    EXPECT_EQ(std::vector<std::string>({"min", "avg", "dev"}), members_of("s"));

    EXPECT_EQ(0, run("fldstat -d d -dout none"));
    EXPECT_FALSE(exists("none"));
    EXPECT_EQ(0, run("fldstat -d d -dout m -sum -var -md 2"));
    EXPECT_EQ(floats({4, 60}), floats_at("m.sum"));
    EXPECT_EQ(floats({2, 100}), floats_at("m.var"));
    EXPECT_EQ(0, run("fldstat -d d -dout m2 -max -md"));  // -md at the end is absent
    EXPECT_EQ(floats({3, 30}), floats_at("m2.max"));

    for (const char *line : {"fldstat -d d -min", "fldstat -dout s -min", "fldstat -d d -dout",
                             "fldstat -d d -dout t -median", "fldstat -d d -dout t x"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    EXPECT_FALSE(exists("t"));
}

// ---- Percentiles ----------------------------------------------------------------

TEST_F(FieldStats, FldquarTakesTheLowerMedianAndClampsThePercent)
{
    add_ints("d", "x", {4, 1, 3, 2});
    add_floats("d", "y", {0.5f, -9, -9, 1.5f});
    add_strings("d", "s", {"a", "b", "c", "d"});
    struct quar_case {
        const char *v;
        floats expected;
    };
    const quar_case cases[] = {
        {"", {2, -9, 0}},        {"-v 100", {4, 1.5f, 0}}, {"-v 0", {1, -9, 0}},
        {"-v 150", {4, 1.5f, 0}}, {"-v -5", {1, -9, 0}},    {"-v 75", {3, 0.5f, 0}},
    };
    int k = 0;
    for (const quar_case &c : cases) {
        std::string out = "q" + std::to_string(k++);
        std::string line = "fldquar -d d -fout " + out + " " + c.v;
        EXPECT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(c.expected, floats_at(out.c_str())) << line;
    }
    // With -md the code's values are left out; all missing stores 0.
    EXPECT_EQ(0, run("fldquar -d d -fout m -md -9 -v 0"));
    EXPECT_EQ(floats({1, 0.5f, 0}), floats_at("m"));
    add_floats("all", "z", {-9, -9});
    EXPECT_EQ(0, run("fldquar -d all -fout a -md -9"));
    EXPECT_EQ(floats({0}), floats_at("a"));
}

TEST_F(FieldStats, FldquarMakesTheFramesAboveItsPathAndChecksItsSource)
{
    add_ints("d", "x", {4, 1, 3, 2});
    EXPECT_EQ(0, run("fldquar -d d -fout a.b.q"));
    EXPECT_EQ(USAGE_DATA, [&] {
        name_entry *e = nullptr;
        find_entry(sys(), "a.b", &e);
        return e ? e->usage : -1;
    }());
    EXPECT_EQ(floats({2}), floats_at("a.b.q"));

    create_data_frame(sys(), "empty");
    EXPECT_EQ(ERR_NO_FIELDS, run("fldquar -d empty -fout e"));
    add_ints("zero", "z", {});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("fldquar -d zero -fout e"));
    add_floats("w", "short", {1, 1, 1});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("fldquar -d d -fout e -sw w.short"));
    EXPECT_EQ(ERR_NOT_FOUND, run("fldquar -d d -fout e -sw nothing"));
    EXPECT_FALSE(exists("e"));
}

TEST_F(FieldStats, WeightedPercentileCountsOnlyTheKeptWeight)
{
    // The missing record carries most of the weight; the top percentiles
    // must still find the largest kept value.
    add_floats("d", "x", {3, 1, -9, 2});
    add_floats("w", "w", {1, 1, 5, 1});
    const struct {
        const char *v;
        float expected;
    } cases[] = {{"100", 3}, {"99", 3}, {"50", 2}, {"0", 1}, {"34", 2}};
    for (const auto &c : cases) {
        std::string out = std::string("p") + c.v;
        std::string line = "fldquar -d d -fout " + out + " -md -9 -sw w.w -v " + c.v;
        EXPECT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(floats({c.expected}), floats_at(out.c_str())) << line;
    }
    add_floats("z", "w", {0, 0, 5, 0});
    EXPECT_EQ(0, run("fldquar -d d -fout zero -md -9 -sw z.w"));
    EXPECT_EQ(floats({0}), floats_at("zero"));
}

TEST_F(FieldStats, PercentileRecordOfAListAndOfStrings)
{
    add_strings("d", "s", {"b", "?", "a", "c"});
    add_ints("d", "x", {40, 10, 30, 20});
    name_entry *s = field("d.s");
    const int32_t all[] = {0, 1, 2, 3};
    int32_t record = -2;
    EXPECT_EQ(0, field_percentile_record(s, all, 4, 100, "?", &record, nullptr));
    EXPECT_EQ(3, record);  // "c"
    EXPECT_EQ(0, field_percentile_record(s, all, 4, 0, "?", &record, nullptr));
    EXPECT_EQ(2, record);  // "a"; "?" is missing by its text
    EXPECT_EQ(0, field_percentile_record(s, all, 4, 0, nullptr, &record, nullptr));
    EXPECT_EQ(1, record);  // without a code "?" sorts first

    // Only the listed records count; the list is left as it was.
    name_entry *x = field("d.x");
    int32_t some[] = {3, 0, 1};
    const float weights[] = {1, 1, 2};  // one per list entry
    EXPECT_EQ(0, field_percentile_record(x, some, 3, 50, nullptr, &record, nullptr));
    EXPECT_EQ(3, record);  // 10, 20, 40: the middle is 20
    EXPECT_EQ(0, field_percentile_record(x, some, 3, 60, nullptr, &record, weights));
    EXPECT_EQ(3, record);  // shares 0.5 (10), 0.25 (20), 0.25 (40): 60 % lies in 20
    EXPECT_EQ(some[0], 3);
    EXPECT_EQ(some[2], 1);
    EXPECT_EQ(0, field_percentile_record(x, some, 0, 50, nullptr, &record, nullptr));
    EXPECT_EQ(-1, record);
}

// ---- cmpquar ----------------------------------------------------------------------

TEST_F(FieldStats, CmpquarGivesPositionsOverNMinusOne)
{
    add_floats("r", "x", {30, 10, 50, 20, 40});
    add_ints("r", "k", {3, 1, 2, 2, 9});
    add_floats("t", "x", {30, 5, 60, 10, 10.5f});
    add_ints("t", "k", {2, 0, 10, 9, 3});
    EXPECT_EQ(0, run("cmpquar -d1 r -d2 t -dout o"));
    // j of the five reference values are smaller, at most four: 0 at or
    // below the smallest, 1 at the largest and above it.
    EXPECT_EQ(floats({0.5f, 0, 1, 0, 0.25f}), floats_at("o.x"));
    // Sorted reference 1, 2, 2, 3, 9: one is below 2, four below 9 and 10.
    EXPECT_EQ(floats({0.25f, 0, 1, 1, 0.75f}), floats_at("o.k"));
    // A field against itself runs from 0 to 1.
    add_floats("s", "v", {1, 2, 3, 4, 5});
    EXPECT_EQ(0, run("cmpquar -d1 s -d2 s -dout self"));
    EXPECT_EQ(floats({0, 0.25f, 0.5f, 0.75f, 1}), floats_at("self.v"));

    add_strings("rs", "s", {"b", "a"});
    add_strings("ts", "s", {"z", "a", "b"});
    // Strings are not compared: 0 stands in their place, as in the other
    // field words, and a warning names the field.
    EXPECT_EQ(0, run("cmpquar -d1 rs -d2 ts -dout os"));
    EXPECT_EQ(floats({0, 0, 0}), floats_at("os.s"));
}

TEST_F(FieldStats, CmpquarRefusesBeforeMakingAnything)
{
    add_floats("r", "x", {10, 20});
    add_floats("t", "x", {15});
    add_ints("t2", "x", {15});
    add_floats("t2", "y", {15});
    add_floats("one", "x", {10});
    add_ints("ti", "x", {15});
    create_data_frame(sys(), "empty");
    struct error_case {
        const char *line;
        int code;
    };
    const error_case cases[] = {
        {"cmpquar -d1 r -d2 t2 -dout o", ERR_LENGTH_MISMATCH},
        {"cmpquar -d1 empty -d2 t -dout o", ERR_NO_FIELDS},
        {"cmpquar -d1 one -d2 t -dout o", ERR_LENGTH_MISMATCH},
        {"cmpquar -d1 r -d2 ti -dout o", ERR_DATA_TYPES},
        {"cmpquar -d1 r -d2 nothing -dout o", ERR_NOT_FOUND},
    };
    for (const error_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("o"));

    create_data_frame(sys(), "o");
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cmpquar -d1 r -d2 t -dout o"));
    EXPECT_TRUE(members_of("o").empty());
}

}  // namespace
}  // namespace ril
