/*
 * Runs selseq, concseq, mixseq, compact and equrec as command lines and compares the fields,
 * classes and error codes they leave with values worked out by hand. A test fills named frames
 * through the add helpers, calls run, then reads the results back by name, such as "o.a_0". Frames
 * live on within a test, so a later line can meet the output of an earlier one; several tests rely
 * on that, and others end by checking that refused lines created no output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/series/sequences.h"
#include "data/frames/class_ops.h"
#include "data/tests/class_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using texts = std::vector<std::string>;

class Sequences : public ClassHost {
protected:
    // Gives the frame one int field r whose values equal the record numbers, 0 to n - 1, so its
    // only purpose is to set how many records the frame has.
    void add_records(const char *frame, int n)
    {
        ints values;
        for (int k = 0; k < n; k++)
            values.push_back(k);
        add_ints(frame, "r", values);
    }
};

TEST_F(Sequences, SelseqDescribesRunsAsClasses)
{
    add_records("d", 10);
    // Starts advance by 1 when -step1 is absent, and -step2 is the distance inside a run. Three
    // records at distance 2 span 5, so the last start in 10 records is 5 (5, 7, 9), which makes
    // six classes, each named after its start record.
    ASSERT_EQ(0, run("selseq -d d -cout s -len 3 -step2 2"));
    classes expected{{"0", {0, 2, 4}}, {"1", {1, 3, 5}}, {"2", {2, 4, 6}},
                     {"3", {3, 5, 7}}, {"4", {4, 6, 8}}, {"5", {5, 7, 9}}};
    EXPECT_EQ(expected, cldata_at("s"));
    // Steps below 1 are 1; an existing class data receives the classes.
    ASSERT_EQ(0, run("selseq -d d -cout t -len 9 -step1 0 -step2 -4"));
    // Both steps fall back to 1, so runs of 9 fit in 10 records at starts 0 and 1 only.
    EXPECT_EQ((classes{{"0", {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {"1", {1, 2, 3, 4, 5, 6, 7, 8, 9}}}),
              cldata_at("t"));
    // A class already there keeps its records.
    ASSERT_EQ(0, run("selseq -d d -cout t -len 2 -step1 5"));
    // The starts are now 0 and 5. Class "0" exists already, so its new run {0, 1} is dropped,
    // while "5" is new and is added.
    EXPECT_EQ((classes{{"0", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                       {"1", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                       {"5", {5, 6}}}),
              cldata_at("t"));
}

TEST_F(Sequences, SelseqLimits)
{
    add_records("d", 3);
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("selseq -d d -cout s -len 0"));
    // A run longer than the data is no error for selseq: the line succeeds and leaves class data
    // without classes. concseq answers the same situation with an error unless -empty is given.
    ASSERT_EQ(0, run("selseq -d d -cout s -len 4"));
    EXPECT_TRUE(cldata_at("s").empty());
    // A span far beyond the data and a step that would overflow 32 bits.
    ASSERT_EQ(0, run("selseq -d d -cout s -len 2 -step2 2147483647"));
    // The second record of a run from 0 would be 2147483647, a span of 2147483648 records, one
    // more than an int32_t holds.
    EXPECT_TRUE(cldata_at("s").empty());
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    // A frame without fields has no record count to cut runs from, which is a different case from
    // a field with too few records.
    EXPECT_EQ(ERR_NO_FIELDS, run("selseq -d bare -cout u -len 1"));
    // Classes do not go into a frame that is no class data.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("selseq -d d -cout d -len 1"));
    EXPECT_EQ((texts{"r"}), members_of("d"));
}

TEST_F(Sequences, ConcseqWritesRunsSideBySide)
{
    add_ints("d", "a", {0, 1, 2, 3, 4});
    add_strings("d", "b", {"p", "q", "r", "s", std::nullopt});
    ASSERT_EQ(0, run("concseq -d d -dout o -len 2"));
    // The output is ordered by position in the run first and by source field second, with the
    // position as the suffix of the name.
    EXPECT_EQ((texts{"a_0", "b_0", "a_1", "b_1"}), members_of("o"));
    // Five records give four runs of 2, one output record per run: a_0 holds the first member of
    // each run and a_1 the second.
    EXPECT_EQ((ints{0, 1, 2, 3}), ints_at("o.a_0"));
    EXPECT_EQ((ints{1, 2, 3, 4}), ints_at("o.a_1"));
    // The null in the last record of b is carried over as a null, which strings_at shows as
    // "(null)".
    EXPECT_EQ((texts{"q", "r", "s", "(null)"}), strings_at("o.b_1"));
    // A run now takes records k and k + 3, and k advances by 2. Start 0 fits with records 0 and 3;
    // start 2 would need record 5, so one run remains.
    ASSERT_EQ(0, run("concseq -d d -dout w -len 2 -step1 2 -step2 3"));
    EXPECT_EQ((ints{0}), ints_at("w.a_0"));
    EXPECT_EQ((ints{3}), ints_at("w.a_1"));
}

TEST_F(Sequences, ConcseqShortDataNeedsEmpty)
{
    add_ints("d", "a", {7, 8, 9});
    add_strings("d", "b", {"x", "y", "z"});
    // The second refusal below guards the run count: with 3 records, a span of 4 and a start step
    // of 5, (3 - 4) / 5 + 1 comes to 1 in integer division, which truncates toward zero, although
    // no run fits.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("concseq -d d -dout o -len 5"));
    // A span one longer than the data with a large step is still no run.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("concseq -d d -dout o -len 4 -step1 5"));
    // With -empty the short data give a single run: positions 0 to 2 hold the records, and the
    // positions past the end are filled with 0 or an empty string.
    ASSERT_EQ(0, run("concseq -d d -dout o -len 5 -empty"));
    EXPECT_EQ((ints{9}), ints_at("o.a_2"));
    EXPECT_EQ((ints{0}), ints_at("o.a_4"));
    EXPECT_EQ((texts{""}), strings_at("o.b_3"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("concseq -d d -dout p -len 0"));
}

TEST_F(Sequences, ConcseqClassByClass)
{
    add_ints("d", "a", {10, 11, 12, 13, 14});
    add_cldata("c", {{"long", {4, 3, 2}}, {"short", {0}}, {"odd", {1, 99, -1}}});
    ASSERT_EQ(0, run("concseq -d d -c c -dout o -len 2"));
    // long gives two runs, odd two with records outside the data read as 0;
    // short gives none.
    EXPECT_EQ((ints{14, 13, 11, 0}), ints_at("o.a_0"));
    EXPECT_EQ((ints{13, 12, 0, 0}), ints_at("o.a_1"));
    ASSERT_EQ(0, run("concseq -d d -c c -dout e -len 2 -empty"));
    // The run of short, record 0 and a filled position, now stands between those of long and odd,
    // as in the class order.
    EXPECT_EQ((ints{14, 13, 10, 11, 0}), ints_at("e.a_0"));
    EXPECT_EQ((ints{13, 12, 0, 0, 0}), ints_at("e.a_1"));
    // Class data without classes count as absent.
    ASSERT_EQ(0, create_cldata(sys(), "none"));
    // The whole frame is then one sequence, so a length of 5 gives exactly one run, ending in
    // record 4.
    ASSERT_EQ(0, run("concseq -d d -c none -dout n -len 5"));
    EXPECT_EQ((ints{14}), ints_at("n.a_4"));
}

TEST_F(Sequences, MixseqMergesKeyOrders)
{
    add_ints("k1", "key", {1, 3, 5});
    add_floats("d1", "v", {0.1f, 0.3f, 0.5f});
    add_ints("k2", "key", {2, 3});
    add_strings("d2", "w", {"two", "three"});
    ASSERT_EQ(0, run("mixseq -k1 k1 -d1 d1 -k2 k2 -d2 d2 -dout m"));
    EXPECT_EQ((texts{"key", "v", "w"}), members_of("m"));
    // Key 3 is on both sides but gives one output record, at which both sides move on together.
    EXPECT_EQ((ints{1, 2, 3, 5}), ints_at("m.key"));
    // A side without the current key repeats its latest record: at key 2, v still holds the 0.1 of
    // key 1.
    EXPECT_EQ((floats{0.1f, 0.1f, 0.3f, 0.5f}), floats_at("m.v"));
    // Before a side's first key its first record is used, so w reads "two" at key 1 although its
    // keys begin at 2.
    EXPECT_EQ((texts{"two", "two", "three", "three"}), strings_at("m.w"));
}

TEST_F(Sequences, MixseqEqualStartsAndTheEndOfOneSide)
{
    add_strings("k1", "key", {"a", "b"});
    add_ints("d1", "p", {0, 1});
    add_strings("k2", "key", {"a", "c", "d", "e"});
    add_ints("d2", "q", {0, 1, 2, 3});
    ASSERT_EQ(0, run("mixseq -k1 k1 -d1 d1 -k2 k2 -d2 d2 -dout m"));
    EXPECT_EQ((texts{"a", "b", "c", "d", "e"}), strings_at("m.key"));
    // The first side ends at "b", and its last value, 1, is repeated for the remaining keys.
    EXPECT_EQ((ints{0, 1, 1, 1, 1}), ints_at("m.p"));
    EXPECT_EQ((ints{0, 0, 1, 2, 3}), ints_at("m.q"));
    // The second sequence leading.
    ASSERT_EQ(0, run("mixseq -k1 k2 -d1 d2 -k2 k1 -d2 d1 -dout n"));
    // Exchanging the two sides leaves the merged key order as it was.
    EXPECT_EQ((texts{"a", "b", "c", "d", "e"}), strings_at("n.key"));
}

TEST_F(Sequences, MixseqErrors)
{
    add_ints("k1", "key", {1, 2});
    add_floats("kf", "key", {1.0f, 2.0f});
    add_ints("k2", "key", {1, 2});
    add_ints("k2", "more", {1, 2});
    add_ints("d1", "v", {1, 2});
    add_ints("long", "v", {1, 2, 3});
    add_ints("d0", "v", {});
    add_ints("k0", "key", {});
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    // The three key errors are, in turn, a differing key type, a differing number of key fields
    // (k2 has two), and data with more records than keys.
    EXPECT_EQ(ERR_KEY_LENGTH, run("mixseq -k1 k1 -d1 d1 -k2 kf -d2 d1 -dout m"));
    EXPECT_EQ(ERR_KEY_LENGTH, run("mixseq -k1 k1 -d1 d1 -k2 k2 -d2 d1 -dout m"));
    EXPECT_EQ(ERR_KEY_LENGTH, run("mixseq -k1 k1 -d1 long -k2 k1 -d2 d1 -dout m"));
    EXPECT_EQ(ERR_NO_FIELDS, run("mixseq -k1 k1 -d1 bare -k2 k1 -d2 d1 -dout m"));
    // Here k0 and d0 agree with each other at no records, so what is refused is an empty sequence.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("mixseq -k1 k0 -d1 d0 -k2 k1 -d2 d1 -dout m"));
    EXPECT_FALSE(exists("m"));
}

// Keys that do not pair, and sequences out of key order, are refused with a
// line that says which.
TEST_F(Sequences, MixseqRefusalsSayWhy)
{
    add_strings("ks", "key", {"ab", "cd"});
    add_ints("ki", "key", {1, 2});
    add_ints("kd", "key", {3, 1, 2});
    add_ints("d1", "v", {1, 2});
    add_ints("d3", "v", {1, 2, 3});
    const struct {
        const char *line;
        int code;
        const char *detail;
    } cases[] = {
        {"mixseq -k1 ks -d1 d1 -k2 ki -d2 d1 -dout m", ERR_KEY_LENGTH,
         "Key field key of ks is string and key of ki int: keys pair by type"},
        {"mixseq -k1 ki -d1 d3 -k2 ki -d2 d1 -dout m", ERR_KEY_LENGTH,
         "The keys ki hold 2 records and the data d3 3: every record needs its key"},
        {"mixseq -k1 ki -d1 d1 -k2 kd -d2 d3 -dout m", ERR_BAD_PARAMETERS,
         "The keys of kd fall from record 0 (3) to record 1 (1)"},
    };
    for (const auto &c : cases) {
        // The qualified call returns the printed lines together with the result. That result is
        // the general ERR_REPORTED, and the specific code has to be looked for in the text.
        const KernelHost::line_run r = KernelHost::run(c.line);
        EXPECT_EQ(ERR_REPORTED, r.result) << c.line;
        // Needed before the next two checks, which index from the end: size() - 2 would wrap
        // around with fewer than two lines.
        ASSERT_GE(r.printed.size(), 2u) << c.line;
        EXPECT_NE(std::string::npos, r.printed[r.printed.size() - 2].find(std::to_string(c.code))) << c.line;
        EXPECT_NE(std::string::npos, r.printed.back().find(c.detail)) << r.printed.back();
    }
    EXPECT_FALSE(exists("m"));
    // Equal neighbours are in order.
    add_ints("ke", "key", {1, 1, 2});
    add_ints("de", "w", {1, 2, 3});
    ASSERT_EQ(0, run("mixseq -k1 ki -d1 d1 -k2 ke -d2 de -dout m"));
}

TEST_F(Sequences, CompactKeepsTheFirstOfEveryRun)
{
    add_strings("d", "s", {"a", "a", "b", "a"});
    add_ints("d", "n", {1, 1, 2, 1});
    ASSERT_EQ(0, run("compact -d d -dout o -fout kept"));
    // Records are compared with their neighbour, not with everything kept so far, so the "a" of
    // record 3 comes back after "b".
    EXPECT_EQ((texts{"a", "b", "a"}), strings_at("o.s"));
    EXPECT_EQ((ints{1, 2, 1}), ints_at("o.n"));
    // The -fout field lists the source record each kept record came from, here the start of each
    // run.
    EXPECT_EQ((ints{0, 2, 3}), ints_at("kept"));
}

TEST_F(Sequences, CompactOfNoRecords)
{
    add_ints("d", "n", {});
    // A field without records is valid input and gives empty outputs; a frame without fields,
    // below, is refused.
    ASSERT_EQ(0, run("compact -d d -dout o -fout kept"));
    EXPECT_TRUE(ints_at("o.n").empty());
    EXPECT_TRUE(ints_at("kept").empty());
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    EXPECT_EQ(ERR_NO_FIELDS, run("compact -d bare -dout p"));
}

TEST_F(Sequences, EqurecScalesEachRecord)
{
    add_ints("d", "a", {2, 5});
    add_floats("d", "b", {4.0f, 5.0f});
    add_strings("d", "c", {"x", "y"});
    ASSERT_EQ(0, run("equrec -d d -dout e"));
    // Strings read 0.0: the records are 2, 4, 0 and 5, 5, 0.
    EXPECT_EQ((floats{0.5f, 1.0f}), floats_at("e.a"));
    EXPECT_EQ((floats{1.0f, 1.0f}), floats_at("e.b"));
    EXPECT_EQ((floats{0.0f, 0.0f}), floats_at("e.c"));
    add_ints("f", "a", {2, 5});
    add_ints("f", "b", {4, 5});
    add_ints("f", "c", {6, 5});
    ASSERT_EQ(0, run("equrec -d f -dout g -min -1 -max 1"));
    // Record 0 holds 2, 4, 6 and is spread over -1 to 1. Record 1 holds 5 three times, a range of
    // zero, and gives 0 in each field.
    EXPECT_EQ((floats{-1.0f, 0.0f}), floats_at("g.a"));
    EXPECT_EQ((floats{0.0f, 0.0f}), floats_at("g.b"));
    EXPECT_EQ((floats{1.0f, 0.0f}), floats_at("g.c"));
    // A record's range is its own beyond the start bounds of 1e20 too.
    const float big = std::ldexp(1.0f, 124);  // 2.1e37
    add_floats("h", "a", {big, -big});
    add_floats("h", "b", {1.5f * big, -1.5f * big});
    add_floats("h", "c", {2 * big, -2 * big});
    ASSERT_EQ(0, run("equrec -d h -dout k"));
    // The factors 1, 1.5 and 2 of a power of two are exact in float, so exact comparison holds:
    // (1.5 - 1) / (2 - 1) = 0.5. In record 1 the signs turn the order round.
    EXPECT_EQ((floats{0.0f, 1.0f}), floats_at("k.a"));
    EXPECT_EQ((floats{0.5f, 0.5f}), floats_at("k.b"));
    EXPECT_EQ((floats{1.0f, 0.0f}), floats_at("k.c"));
}

TEST_F(Sequences, EqurecGlobalUsesThePooledVariance)
{
    add_floats("d", "a", {1.0f, 10.0f});
    add_floats("d", "b", {3.0f, 14.0f});
    ASSERT_EQ(0, run("equrec -d d -dout e -global"));
    // Deviations from the record means: -1, 1, -2, 2; V = 10 / 3.
    float s = std::sqrt(10.0f / 3.0f);
    // The squared deviations 1 + 1 + 4 + 4 are divided by 3, the four values of the whole frame
    // less one, so both records share one divisor s.
    EXPECT_FLOAT_EQ(-1.0f / s, floats_at("e.a")[0]);
    EXPECT_FLOAT_EQ(2.0f / s, floats_at("e.b")[1]);
    add_floats("one", "a", {4.0f});
    // A single value has deviation 0 and would leave a divisor count of 0; the expected result is
    // a plain 0.
    ASSERT_EQ(0, run("equrec -d one -dout o -global"));
    EXPECT_EQ((floats{0.0f}), floats_at("o.a"));
}

TEST_F(Sequences, EqurecErrors)
{
    ASSERT_EQ(0, create_data_frame(sys(), "bare"));
    add_ints("empty", "a", {});
    EXPECT_EQ(ERR_NO_FIELDS, run("equrec -d bare -dout e"));
    // Unlike compact, equrec refuses a field that has no records.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("equrec -d empty -dout e"));
    EXPECT_EQ(ERR_NOT_FOUND, run("equrec -d none -dout e"));
    EXPECT_FALSE(exists("e"));
}

}  // namespace
}  // namespace ril
