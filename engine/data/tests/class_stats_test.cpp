/*
 * Runs the per-class statistics words, clstat and the set operations over class data, and compares
 * the fields and classes they make. The fixture sets up a small frame d and class data c; a test
 * adds its own weights, missing codes or odd classes, runs command lines and reads the results
 * back by path. A result field has one value per class, in class order, and its name is the source
 * field's plus any extension. Since an existing result is refused, runs that succeed within one
 * test write to different output names. Refused runs are also checked for what they leave behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/frames/class_ops.h"
#include "data/statistics/class_stats.h"
#include "data/tests/class_host.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using names = std::vector<std::string>;

// d.x = 1, 2, 3 with the classes a = {0, 2} and b = {1}.
class ClassStats : public ClassHost {
protected:
    void SetUp() override
    {
        ClassHost::SetUp();
        add_ints("d", "x", {1, 2, 3});
        add_cldata("c", {{"a", {0, 2}}, {"b", {1}}});
    }
};

TEST_F(ClassStats, EachWordOnTheSmallExample)
{
    struct word_case {
        const char *line;
        const char *field;
        floats expected;
    };
    // Class a holds 1 and 3, class b holds 2. So the sums are 4 and 2, and the variance of a is (1
    // + 1) / (2 - 1) = 2, while the single value of b gives 0. With -md 1 record 0 is missing,
    // which leaves a with 3 alone.
    const word_case cases[] = {
        {"clsum -d d -c c -dout s", "s.x", {4, 2}},
        {"clavg -d d -c c -dout a", "a.x", {2, 2}},
        {"clmin -d d -c c -dout mn", "mn.x", {1, 2}},
        {"clmax -d d -c c -dout mx", "mx.x", {3, 2}},
        {"clvar -d d -c c -dout v", "v.x", {2, 0}},
        {"cladev -d d -c c -dout ad -ext1 lo -ext2 hi", "ad.x_lo", {2 - 0.70710678f, 2}},
        {"cladev -d d -c c -dout ad2 -ext1 lo -ext2 hi", "ad2.x_hi", {2 + 0.70710678f, 2}},
        {"clsum -d d -c c -dout m1 -md 1", "m1.x", {3, 2}},
        {"clmin -d d -c c -dout m2 -md 1", "m2.x", {3, 2}},
        {"clavg -d d -c c -dout e -ext mean", "e.x_mean", {2, 2}},
    };
    for (const word_case &c : cases) {
        EXPECT_EQ(0, run(c.line)) << c.line;
        floats got = floats_at(c.field);
        // Stops here on a wrong length, since the loop below indexes both vectors by the size of
        // got.
        ASSERT_EQ(c.expected.size(), got.size()) << c.line;
        for (size_t j = 0; j < got.size(); j++)
            EXPECT_NEAR(c.expected[j], got[j], 1e-5) << c.line;
    }

    struct int_case {
        const char *line;
        const char *field;
        ints expected;
    };
    // clkey takes the value of the first member present: 1 for a, or 3 once -md 1 drops record 0.
    // clquar picks a value by position among the ordered ones: for a, the default gives the lower
    // of 1 and 3, and -v 100 the upper. Without -dout, clhits makes h as a field of its own; with
    // it, the field goes into the named frame.
    const int_case int_cases[] = {
        {"clhits -c c -fout h", "h", {2, 1}},
        {"clhits -c c -fout h -dout hf", "hf.h", {2, 1}},
        {"clname -c c -fout n -id -dout nf", "nf.n", {0, 1}},
        {"clkey -d d -c c -dout k", "k.x", {1, 2}},
        {"clkey -d d -c c -dout k1 -md 1", "k1.x", {3, 2}},
        {"clquar -d d -c c -dout q", "q.x", {1, 2}},
        {"clquar -d d -c c -dout q1 -v 100", "q1.x", {3, 2}},
    };
    for (const int_case &c : int_cases) {
        EXPECT_EQ(0, run(c.line)) << c.line;
        EXPECT_EQ(c.expected, ints_at(c.field)) << c.line;
    }
    // Without -id the field holds the class names instead of their numbers.
    EXPECT_EQ(0, run("clname -c c -fout n -dout nf2"));
    EXPECT_EQ(names({"a", "b"}), strings_at("nf2.n"));
}

TEST_F(ClassStats, WeightedSumMeanAndVariance)
{
    add_floats("w", "w", {1, 1, 3});
    EXPECT_EQ(0, run("clsum -d d -c c -dout s -sw w.w"));
    // Class a is 1 * 1 + 3 * 3 = 10, and its mean below is 10 / (1 + 3) = 2.5.
    EXPECT_EQ(floats({10, 2}), floats_at("s.x"));
    EXPECT_EQ(0, run("clavg -d d -c c -dout a -sw w.w"));
    EXPECT_EQ(floats({2.5f, 2}), floats_at("a.x"));
    // Mean 2.5, S = 1 * 2.25 + 3 * 0.25 = 3, n S / ((n - 1) W) = 2 * 3 / 4;
    // one counted value gives 0.
    EXPECT_EQ(0, run("clvar -d d -c c -dout v -sw w.w"));
    EXPECT_EQ(floats({1.5f, 0}), floats_at("v.x"));

    // Both records of a have weight 0, so a mean by division would be 0 / 0; b has 2 * 5 / 5 = 2.
    add_floats("z", "w", {0, 5, 0});
    EXPECT_EQ(0, run("clavg -d d -c c -dout az -sw z.w"));
    EXPECT_EQ(floats({0, 2}), floats_at("az.x"));  // weight sum 0: the weighted sum
    EXPECT_EQ(0, run("clvar -d d -c c -dout vz -sw z.w"));
    EXPECT_EQ(floats({0, 0}), floats_at("vz.x"));

    // A weight field shorter than the records is refused even when the
    // classes use only its first records.
    add_floats("short", "w", {1, 1});
    add_cldata("front", {{"f", {0, 1}}});
    // front uses records 0 and 1, which short.w does cover, but d has three records and the
    // lengths are compared before any member is used.
    for (const char *word : {"clsum", "clavg", "clvar", "clquar"}) {
        std::string line = std::string(word) + " -d d -c front -dout sh -sw short.w";
        EXPECT_EQ(ERR_LENGTH_MISMATCH, run(line.c_str())) << line;
    }
    EXPECT_FALSE(exists("sh"));
}

TEST_F(ClassStats, MissingValueTestOfEachWord)
{
    // 1e-12 is the code 0 by the 1e-10 test but not by equality.
    add_floats("t", "y", {1e-12f, 4, 0});
    // p mixes the near-zero value with a real one, and z holds nothing but the exact code.
    add_cldata("k", {{"p", {0, 1}}, {"z", {2}}});
    EXPECT_EQ(0, run("clmin -d t -c k -dout mn -md 0"));
    EXPECT_EQ(floats({4, 1e16f}), floats_at("mn.y"));  // all missing: the start value
    EXPECT_EQ(0, run("clmax -d t -c k -dout mx -md 0"));
    EXPECT_EQ(floats({4, -1e16f}), floats_at("mx.y"));
    // Counting 1e-12 makes the mean 4 / 2 = 2; dropping it would give 4. The 1e-12 itself is too
    // small to show in the float result.
    EXPECT_EQ(0, run("clavg -d t -c k -dout av -md 0"));
    EXPECT_EQ(floats({2, 0}), floats_at("av.y"));  // 1e-12 counts
    // -v 0 asks for the lowest value, so a 1e-12 that was counted would be the answer; 4 shows it
    // was taken as missing. With nothing present, z gives 0.
    EXPECT_EQ(0, run("clquar -d t -c k -dout q -md 0 -v 0"));
    EXPECT_EQ(floats({4, 0}), floats_at("q.y"));
    EXPECT_EQ(0, run("clkey -d t -c k -dout ky -md 0"));
    EXPECT_EQ(floats({1e-12f, 0}), floats_at("ky.y"));  // the fill is the code
}

// A class's extremes start from its first value present: beyond the start
// bounds of 1e16 the values themselves, and a NaN is no value.
TEST_F(ClassStats, ExtremesStartFromTheFirstValuePresent)
{
    // The values lie beyond 1e16 so that a wrong start shows: a minimum searched down from 1e16
    // would answer 1e16 for high, and a maximum searched up from -1e16 would answer -1e16 for low.
    // A NaN taken as the start would stay, since comparisons with it are false.
    add_floats("t", "y", {3.0e37f, 3.3e37f, -3.0e37f, -3.3e37f, std::nanf(""), 2e20f, -9});
    add_cldata("k", {{"high", {0, 1}}, {"low", {2, 3}}, {"after_nan", {4, 5}}, {"coded", {6, 5}}});
    EXPECT_EQ(0, run("clmin -d t -c k -dout mn -md -9"));
    EXPECT_EQ(floats({3.0e37f, -3.3e37f, 2e20f, 2e20f}), floats_at("mn.y"));
    EXPECT_EQ(0, run("clmax -d t -c k -dout mx -md -9"));
    EXPECT_EQ(floats({3.3e37f, -3.0e37f, 2e20f, 2e20f}), floats_at("mx.y"));
}

TEST_F(ClassStats, EmptyClassesAndTypes)
{
    add_cldata("e", {{"none", {}}, {"one", {1}}});
    add_floats("d", "f", {1.5f, 2.5f, 3.5f});
    add_strings("d", "s", {"p", std::nullopt, "r"});
    for (const char *word : {"clsum", "clavg", "clmin", "clmax", "clvar", "clquar"}) {
        std::string out = std::string("o_") + word;
        std::string line = std::string(word) + " -d d -c e -dout " + out;
        EXPECT_EQ(0, run(line.c_str())) << line;
        // A class with no members gives 0 even for clmin and clmax, unlike a class whose members
        // are all missing, which keeps the 1e16 start value.
        EXPECT_EQ(0.0f, floats_at((out + ".f").c_str())[0]) << word;
    }
    // clvar and clquar skip the string field; the others give 0 for it.
    EXPECT_EQ(names({"x", "f"}), members_of("o_clvar"));
    EXPECT_EQ(names({"x", "f"}), members_of("o_clquar"));
    EXPECT_EQ(names({"x", "f", "s"}), members_of("o_clsum"));
    EXPECT_EQ(floats({0, 0}), floats_at("o_clmax.s"));
    // clquar keeps each field's type.
    EXPECT_EQ(ints({0, 2}), ints_at("o_clquar.x"));
    EXPECT_EQ(floats({0, 2.5f}), floats_at("o_clquar.f"));

    // clkey: the fill in each type, and the first member's text.
    EXPECT_EQ(0, run("clkey -d d -c e -dout k"));
    // Without -md the fill for an empty class is -9999.
    EXPECT_EQ(ints({-9999, 2}), ints_at("k.x"));
    EXPECT_EQ(floats({-9999, 2.5f}), floats_at("k.f"));
    // A string field gets the fill as text with six decimals. The key of class one is record 1,
    // whose string is null, and it reads as "(null)".
    EXPECT_EQ(names({"-9999.000000", "(null)"}), strings_at("k.s"));
    EXPECT_EQ(0, run("clkey -d d -c e -dout k2 -md 2.5"));
    EXPECT_EQ(ints({2, 2}), ints_at("k2.x"));  // the fill truncated
    EXPECT_EQ(floats({2.5f, 2.5f}), floats_at("k2.f"));
    EXPECT_EQ(names({"2.500000", "(null)"}), strings_at("k2.s"));

    // No classes at all: every field gets no values.
    create_cldata(sys(), "nothing");
    EXPECT_EQ(0, run("clkey -d d -c nothing -dout kn"));
    EXPECT_EQ(names({"x", "f", "s"}), members_of("kn"));
}

TEST_F(ClassStats, MembersOutsideTheFieldAreRefusedBeforeTheyAreRead)
{
    // 3 equals the record count of d and is the first position past its end.
    add_cldata("past", {{"a", {0, 3}}});
    add_cldata("negative", {{"a", {-1}}});
    add_floats("w", "w", {1, 1, 1});
    // The weighted words run with a weight field of the right length, so that the member check and
    // not the length check answers; cladev is given both its extensions.
    const struct {
        const char *word;
        const char *options;
    } words[] = {{"clsum", "-sw w.w"}, {"clavg", ""}, {"clmin", ""}, {"clmax", ""},
                 {"clvar", ""}, {"clkey", ""}, {"clquar", "-sw w.w"},
                 {"cladev", "-ext1 l -ext2 h"}};
    for (const char *cl : {"past", "negative"}) {
        for (const auto &w : words) {
            std::string line = std::string(w.word) + " -d d -c " + cl + " -dout o " + w.options;
            EXPECT_EQ(ERR_CLASS_INDEX, run(line.c_str())) << line;
        }
    }
    // All the runs name the same output frame, and none may leave a field in it.
    EXPECT_TRUE(members_of("o").empty());
}

TEST_F(ClassStats, ResultNamesAndInsertErrors)
{
    EXPECT_EQ(0, run("clsum -d d -c c -dout s"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("clsum -d d -c c -dout s"));
    // cladev: the first failing insert is the answer.
    EXPECT_EQ(0, run("clsum -d d -c c -dout s -ext lo"));
    // x_lo exists already, so the first insert fails and x_hi is not added.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cladev -d d -c c -dout s -ext1 lo -ext2 hi"));
    EXPECT_EQ(names({"x", "x_lo"}), members_of("s"));
    // An existing -dout of another record count.
    add_ints("three", "y", {1, 2, 3});
    // Two classes make two results, which do not fit a frame of three records.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("clavg -d d -c c -dout three"));
    // Whole names up to the 50-character field name.
    std::string ext(46, 'e');  // "x_" + 46 = 48, "s." + 48 = 50
    EXPECT_EQ(ERR_BAD_FIELD_NAME, run(("clmax -d d -c c -dout s -ext " + ext).c_str()));
    // One character less makes the path 49 long, and it is accepted.
    EXPECT_EQ(0, run(("clmax -d d -c c -dout s -ext " + ext.substr(1)).c_str()));
    // Lookups.
    EXPECT_EQ(ERR_NOT_FOUND, run("clsum -d nothing -c c -dout z"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("clsum -d c -c c -dout z"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("clsum -d d -c d -dout z"));
    EXPECT_FALSE(exists("z"));
}

TEST_F(ClassStats, SetupIsTheCommonStart)
{
    class_stat_input in;
    // The setup opens the data and the class data, reads the code from its text and makes the
    // output frame.
    ASSERT_EQ(0, class_stat_setup(sys(), "d", "c", "out", "7", in));
    EXPECT_TRUE(exists("out"));
    EXPECT_EQ(1, in.data.count());
    EXPECT_EQ(2, in.classes.count());
    EXPECT_TRUE(in.code.active);
    EXPECT_EQ(7.0f, in.code.value);
    // With the class data missing, out2 is not made, so the output frame comes only after both
    // lookups succeed.
    EXPECT_EQ(ERR_NOT_FOUND, class_stat_setup(sys(), "d", "none", "out2", nullptr, in));
    EXPECT_FALSE(exists("out2"));
}

// ---- clstat --------------------------------------------------------------------

TEST_F(ClassStats, ClstatAllFillsEveryFieldInOrder)
{
    add_strings("d", "label", {"p", "q", "r"});
    EXPECT_EQ(0, run("clstat -d d -c c -dout o -all"));
    // The order is fixed: class number, name and hits, then each statistic over all the fields.
    // The string field label has sum, mean and extremes, but no variance, deviations or quantiles.
    EXPECT_EQ(names({"n_id", "n_name", "hits", "x_sum", "label_sum", "x_avg", "label_avg", "x_min",
                     "label_min", "x_max", "label_max", "x_var", "x_amd", "x_apd", "x_med", "x_25",
                     "x_75"}),
              members_of("o"));
    EXPECT_EQ(floats({2, 0}), floats_at("o.x_var"));
    EXPECT_EQ(ints({1, 2}), ints_at("o.x_med"));
    EXPECT_EQ(ints({1, 2}), ints_at("o.x_75"));  // trunc(1 * 0.75) = 0: the lower value
    // A second run stops at its first field.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("clstat -d d -c c -dout o -sum -id"));
    // n_id is the first field tried whatever the order of the options; it exists, so nothing is
    // added.
    EXPECT_EQ(17u, members_of("o").size());
}

TEST_F(ClassStats, ClstatOptions)
{
    // With no statistic asked for the command succeeds and does not even make the output frame.
    EXPECT_EQ(0, run("clstat -d d -c c -dout none"));
    EXPECT_FALSE(exists("none"));
    EXPECT_EQ(0, run("clstat -max -d d -c c -dout m -min -md"));  // -md at the end is absent
    // The minimum comes first although -max was written first: the fixed order holds, not that of
    // the line.
    EXPECT_EQ(names({"x_min", "x_max"}), members_of("m"));
    add_floats("w", "w", {1, 1, 3});
    EXPECT_EQ(0, run("clstat -d d -c c -dout s -avg -md 3 -sw w.w"));
    // Record 2 has the value 3, the missing code, and loses its weight too: a is 1 * 1 / 1 = 1,
    // where keeping the weight 3 in the divisor would give 0.25.
    EXPECT_EQ(floats({1, 2}), floats_at("s.x_avg"));
    // Refused in turn: -dout with no name after it, -d followed directly by another option, no -d,
    // and an unknown option.
    for (const char *line : {"clstat -d d -c c -dout", "clstat -d -c c -dout t -all",
                             "clstat -c c -dout t -all", "clstat -d d -c c -dout t -mean"}) {
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    }
    EXPECT_FALSE(exists("t"));
}

// ---- Set operations over whole class data ------------------------------------------

TEST_F(ClassStats, CldataSetOperationsPairClassesByName)
{
    add_cldata("c1", {{"a", {1, 2}}, {"b", {3}}});
    add_cldata("c2", {{"a", {2, 5}}});
    EXPECT_EQ(0, run("cldunion -cout u -c1 c1 -c2 c2"));
    classes got = cldata_at("u");
    // b is only in c1 and has no partner, so it gives no result class.
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ("a", got[0].first);
    // The members of the union come out in descending order, with the shared 2 once.
    EXPECT_EQ(ints({5, 2, 1}), got[0].second);
    EXPECT_EQ(0, run("cldinsec -cout i -c1 c1 -c2 c2"));
    EXPECT_EQ(ints({2}), cldata_at("i")[0].second);
    EXPECT_EQ(0, run("clddiff -cout x -c1 c1 -c2 c2"));
    // The difference runs both ways: 5 is only in c2 and 1 only in c1.
    EXPECT_EQ(ints({5, 1}), cldata_at("x")[0].second);
}

TEST_F(ClassStats, CldataSetOperationRunsEveryPairAndAnswersTheFirstFailure)
{
    add_cldata("c1", {{"a", {1}}, {"b", {2}}});
    // The classes stand in the opposite order to c1, so pairing by position would join a with b.
    add_cldata("c2", {{"b", {4}}, {"a", {3}}});
    add_cldata("out", {{"a", {9}}});
    // The pair a fails because out already has an a; b is still made, and the error of a is the
    // answer.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cldunion -cout out -c1 c1 -c2 c2"));
    classes got = cldata_at("out");
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(ints({9}), got[0].second);  // untouched
    EXPECT_EQ("b", got[1].first);
    EXPECT_EQ(ints({4, 2}), got[1].second);

    // Results into one of the inputs: its classes exist, and nothing breaks.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("cldunion -cout c1 -c1 c1 -c2 c2"));
    EXPECT_EQ(2u, cldata_at("c1").size());
    EXPECT_EQ(ERR_NOT_FOUND, run("cldunion -cout n -c1 c1 -c2 missing"));
}

// The code and the fill text are numbers in the "C" locale whatever the
// host's locale says.
using ClassStatsDecimalComma = DecimalCommaHost<ClassStats>;

TEST_F(ClassStatsDecimalComma, KeyFillAndCodeUseAPoint)
{
    add_strings("d", "s", {"p", "q", "r"});
    add_cldata("e", {{"none", {}}});
    EXPECT_EQ(0, run("clkey -d d -c e -dout k -md 2.5"));
    // Printed with the host's decimal comma, the fill would read "2,500000".
    EXPECT_EQ(names({"2.500000"}), strings_at("k.s"));
    add_floats("d", "f", {2.5f, 1, 2});
    EXPECT_EQ(0, run("clsum -d d -c c -dout s -md 2.5"));
    // Record 0 equals the code and drops out, leaving 2 for a. Had the code been cut at the point
    // to 2, record 2 would drop instead and a would be 2.5.
    EXPECT_EQ(floats({2, 1}), floats_at("s.f"));
}

}  // namespace
}  // namespace ril
