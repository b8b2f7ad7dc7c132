/*
 * Runs command lines for missing-value marking, filling, scaling and frame comparison from end to
 * end, and checks the return code and the entries left behind. The add_ calls build the input, so
 * field x of frame d is later read back as "d.x", and a field added without a frame name stands
 * alone. Commands with -dout or -fout write a new entry, while cuttoint, clamp and cmp change a
 * frame in place, so the order of runs matters in their tests. How the -md code meets a string
 * field depends on the command: bmim and cmp compare it as text, while mvalcnt counts such items
 * as the number 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "survey/tests/missing_data_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using names = std::vector<std::string>;

class MissingIndicators : public MissingDataHost {};

TEST_F(MissingIndicators, BmimMarksMissingValuesOfEveryType)
{
    add_ints("d", "x", {1, -9, 3});
    add_strings("d", "s", {"a", "-9", "b"});
    // -8.99 lies close to the code -9 but must not be marked.
    add_floats("d", "f", {-9.0f, -8.99f, 0.0f});
    add_strings("d", "n", {std::nullopt, "", "-9.0"});

    ASSERT_EQ(0, run("bmim -d d -dout with -md -9"));
    EXPECT_EQ((names{"x", "s", "f", "n"}), members_of("with"));
    EXPECT_EQ((ints{0, 1, 0}), ints_at("with.x"));
    EXPECT_EQ((ints{0, 1, 0}), ints_at("with.s"));
    EXPECT_EQ((ints{1, 0, 0}), ints_at("with.f"));
    EXPECT_EQ((ints{0, 0, 0}), ints_at("with.n"));  // texts compare byte for byte

    // Without -md nothing counts as missing, not even the null in n.
    ASSERT_EQ(0, run("bmim -d d -dout without"));
    for (const char *f : {"without.x", "without.s", "without.f", "without.n"})
        EXPECT_EQ((ints{0, 0, 0}), ints_at(f)) << f;

    // A null string is the empty text.
    ASSERT_EQ(0, run("bmim -d d -dout empty -md \"\""));
    EXPECT_EQ((ints{1, 1, 0}), ints_at("empty.n"));
}

TEST_F(MissingIndicators, MissingTestNearZeroAndForLargeInts)
{
    add_floats("d", "f", {0.0f, 1e-11f, -1e-11f, 1e-9f});
    add_ints("d", "i", {0, 16777217, 16777216, 1});
    ASSERT_EQ(0, run("bmim -d d -dout z -md 0"));
    // The match with a float has a small tolerance: 1e-11 still counts as 0, 1e-9 no longer does.
    EXPECT_EQ((ints{1, 1, 1, 0}), ints_at("z.f"));
    EXPECT_EQ((ints{1, 0, 0, 0}), ints_at("z.i"));
    // An int is compared as a 32-bit float: 16777217 becomes 16777216.
    ASSERT_EQ(0, run("bmim -d d -dout big -md 16777216"));
    EXPECT_EQ((ints{0, 1, 1, 0}), ints_at("big.i"));
    // A code that is no number reads 0.
    ASSERT_EQ(0, run("bmim -d d -dout na -md NA"));
    EXPECT_EQ((ints{1, 0, 0, 0}), ints_at("na.i"));
}

TEST_F(MissingIndicators, OutputsFollowTheFrameRules)
{
    add_ints("d", "x", {1, 2});
    add_ints("taken", "x", {1, 2});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("bmim -d d -dout taken"));
    EXPECT_EQ(ERR_NOT_FOUND, run("bmim -d nothing -dout o"));
    add_ints("", "plain", {1});
    // The entry exists but is a lone field, not a frame, hence a type error and not ERR_NOT_FOUND.
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("bmim -d plain -dout o"));
    EXPECT_FALSE(exists("o"));

    // A full name of 50 characters fails at the insertion; the frame stays.
    std::string frame(48, 'f');
    // The full name is the 48 characters of the frame, the dot and "x": 50 in all.
    std::string line = "bmim -d d -dout " + frame;
    EXPECT_EQ(ERR_BAD_FIELD_NAME, run(line.c_str()));
    EXPECT_TRUE(exists(frame.c_str()));
    // The output frame is created before its first field is inserted, so this failure leaves an
    // empty frame behind, unlike the failures above.
    EXPECT_TRUE(members_of(frame.c_str()).empty());
}

TEST_F(MissingIndicators, FmdFillsFromTheSecondFrame)
{
    add_ints("d", "x", {1, -9, 3});
    add_ints("d", "s", {5, -9, 7});
    add_floats("d", "t", {1.5f, -9.0f, 2.5f});
    // Fields pair by position, not by name: x with y, s with z, t with w. The output keeps the
    // names of -d.
    add_floats("fl", "y", {10, 20, 30});
    add_ints("fl", "z", {11, 21, 31});
    add_strings("fl", "w", {"p", "q", "r"});

    ASSERT_EQ(0, run("fmd -d d -d2 fl -dout o -md -9"));
    EXPECT_EQ((names{"x", "s", "t"}), members_of("o"));
    // x is an int field in d; the output is float as its partner y is.
    EXPECT_EQ(TYPE_FLOAT, type_of("o.x"));
    // Record 1 holds the code -9, so it takes 20 from y; the others keep their own values.
    EXPECT_EQ((floats{1, 20, 3}), floats_at("o.x"));
    EXPECT_EQ((ints{5, 21, 7}), ints_at("o.s"));
    EXPECT_EQ((ints{0, 0, 0}), ints_at("o.t"));  // a string field in -d2 gives zeros

    ASSERT_EQ(0, run("fmd -d d -d2 fl -dout plain"));  // without -md nothing is filled
    EXPECT_EQ((floats{1, -9, 3}), floats_at("plain.x"));
    EXPECT_EQ((ints{5, -9, 7}), ints_at("plain.s"));
}

TEST_F(MissingIndicators, MfbsAndAftf)
{
    add_ints("d", "x", {1, -9, 3});
    add_floats("d", "f", {0.5f, -9.0f, -1.0f});
    add_strings("d", "s", {"a", "-9", "b"});
    ASSERT_EQ(0, run("mfbs -d d -dout m -md -9 -scalar 2.5"));
    // 1 * 2.5 = 2.5 and 3 * 2.5 = 7.5 are truncated to 2 and 7, while the missing -9 is copied
    // unscaled.
    EXPECT_EQ((ints{2, -9, 7}), ints_at("m.x"));
    EXPECT_EQ((floats{1.25f, -9.0f, -2.5f}), floats_at("m.f"));
    // A string field cannot be scaled and comes out as an int field of zeros.
    EXPECT_EQ((ints{0, 0, 0}), ints_at("m.s"));
    ASSERT_EQ(0, run("mfbs -d d -dout one"));  // the scalar defaults to 1
    EXPECT_EQ((floats{0.5f, -9.0f, -1.0f}), floats_at("one.f"));

    add_floats("a", "p", {0.5f, -0.5f});
    add_floats("a", "q", {0.25f, 1.0f});
    // p is float in a and int here, and the sum takes the int type.
    add_ints("b", "p", {1, 1});
    add_floats("b", "q", {0.5f, -9.0f});
    ASSERT_EQ(0, run("aftf -d a -d2 b -dout sum"));
    EXPECT_EQ((ints{1, 0}), ints_at("sum.p"));  // 1.5 and 0.5 truncated
    // No -md is given, so -9 is added like any other number: 1 - 9 = -8.
    EXPECT_EQ((floats{0.75f, -8.0f}), floats_at("sum.q"));
}

TEST_F(MissingIndicators, CombinedFramesMustMatchInShape)
{
    add_ints("a", "x", {1, 2, 3});
    add_ints("two", "x", {1, 2});
    add_ints("wide", "x", {1, 2, 3});
    add_ints("wide", "y", {1, 2, 3});
    // Against a, "two" differs in its number of records and "wide" in its number of fields; either
    // is refused, whichever option names the odd frame.
    const char *lines[] = {
        "fmd -d a -d2 two -dout o -md 1",    "fmd -d a -d2 wide -dout o",
        "aftf -d a -d2 two -dout o",         "aftf -d two -d2 a -dout o",
        "datadist -d a -d2 two -fout o",     "datadist -d wide -d2 a -fout o",
        "mdatadist -d a -d2 a -d3 two -fout o -md 1",
        "mdatadist -d a -d2 two -d3 a -fout o -md 1",
        "cmp -d a -d2 two -md 1",            "cmp -d a -d2 wide -md 1",
    };
    for (const char *line : lines)
        EXPECT_EQ(ERR_LENGTH_MISMATCH, run(line)) << line;
    EXPECT_FALSE(exists("o"));
    // cmp writes into its -d2 frame, so a refused run must leave that frame as it was.
    EXPECT_EQ((ints{1, 2}), ints_at("two.x"));
}

TEST_F(MissingIndicators, CuttointAndClampChangeInPlace)
{
    // 1e10 is beyond the range of a 32-bit int and must come through the cut unchanged. The
    // expected 0.0f also equals -0.0f, so the sign of zero is not checked.
    add_floats("d", "f", {2.7f, -2.7f, 1e10f, -0.0f});
    add_ints("d", "i", {5, -3, 16777217, 12});
    add_strings("d", "s", {"x", "y", "z", "w"});
    ASSERT_EQ(0, run("cuttoint -d d -i 0"));
    EXPECT_EQ((floats{2.0f, -2.0f, 1e10f, 0.0f}), floats_at("d.f"));
    // Cutting a field that is already int succeeds and changes nothing.
    EXPECT_EQ(0, run("cuttoint -d d -i 1"));
    EXPECT_EQ((ints{5, -3, 16777217, 12}), ints_at("d.i"));
    // The frame has three fields, so the valid indexes are 0 to 2.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("cuttoint -d d -i 3"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("cuttoint -d d -i -1"));

    // The limits hold one item per field of d, in field order: f gets 0 to 10, i gets 0 to 2e7.
    // The string field s needs an item too, though it is left alone.
    add_floats("", "lo", {0.0f, 0.0f, 0.0f});
    add_floats("", "hi", {10.0f, 2e7f, 1.0f});
    ASSERT_EQ(0, run("clamp -d d -fmin lo -fmax hi"));
    EXPECT_EQ((floats{2.0f, 0.0f, 10.0f, 0.0f}), floats_at("d.f"));
    // Ints inside the limits keep their exact value.
    EXPECT_EQ((ints{5, 0, 16777217, 12}), ints_at("d.i"));
    EXPECT_EQ((names{"x", "y", "z", "w"}), (names(strings_at("d.s"))));

    add_floats("", "inverted_lo", {5.0f, 5.0f, 5.0f});
    add_floats("", "inverted_hi", {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(0, run("clamp -d d -fmin inverted_lo -fmax inverted_hi"));
    // The result is min(max(v, 5), 1), so even 0, which lies below both limits, becomes 1.
    EXPECT_EQ((floats{1, 1, 1, 1}), floats_at("d.f"));  // the maximum wins

    add_floats("", "short", {0.0f, 0.0f});
    add_ints("", "ilo", {0, 0, 0});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("clamp -d d -fmin short -fmax hi"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("clamp -d d -fmin ilo -fmax hi"));
}

TEST_F(MissingIndicators, DatadistReadsEachFrameWithItsOwnTypes)
{
    add_ints("a", "x", {1, 2});
    add_floats("a", "y", {0.5f, 0.5f});
    add_strings("a", "s", {"p", "q"});
    add_floats("b", "x", {1.5f, 2.0f});  // float against int: read as floats, not as bits
    add_ints("b", "y", {1, 0});
    add_floats("b", "s", {4.0f, 4.0f});  // a string field of -d adds nothing
    ASSERT_EQ(0, run("datadist -d a -d2 b -fout dd"));
    // The mean absolute difference: x gives 0.5 + 0, y gives 0.5 + 0.5, together 1.5. The divisor
    // is 3 fields times 2 records, so the string field still counts there.
    EXPECT_FLOAT_EQ(1.5f / 6.0f, floats_at("dd")[0]);

    ASSERT_EQ(0, run("datadist -d a -d2 a -fout same"));
    EXPECT_EQ((floats{0.0f}), floats_at("same"));

    add_ints("e1", "x", {});
    add_ints("e2", "x", {});
    // Without records the distance is 0, not the nan of 0 / 0.
    ASSERT_EQ(0, run("datadist -d e1 -d2 e2 -fout empty"));
    EXPECT_EQ((floats{0.0f}), floats_at("empty"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("datadist -d a -d2 b -fout dd"));
}

TEST_F(MissingIndicators, MdatadistCountsOnlyWhereTheThirdFrameIsMissing)
{
    add_ints("a", "x", {1, 2, 3});
    add_strings("a", "s", {"u", "v", "w"});
    add_ints("b", "x", {4, 2, 0});
    // "v" against "z" differs at a counted position and still adds 0; it only raises the divisor.
    add_strings("b", "s", {"u", "z", "w"});
    add_ints("m", "x", {-9, 0, -9});
    add_strings("m", "s", {"-9", "-9", "ok"});  // texts compare with the -md text
    ASSERT_EQ(0, run("mdatadist -d a -d2 b -d3 m -fout md -md -9"));
    // Positions counted: x0 (3), x2 (3), s0 (0), s1 (0): 6 / 4.
    EXPECT_FLOAT_EQ(1.5f, floats_at("md")[0]);
    // No item of m matches 77, so no position is counted, and the result is again 0.
    ASSERT_EQ(0, run("mdatadist -d a -d2 b -d3 m -fout none -md 77"));
    EXPECT_EQ((floats{0.0f}), floats_at("none"));
}

TEST_F(MissingIndicators, MvalcntCountsStringItemsAsZero)
{
    add_ints("", "i", {0, -9, -9, 4});
    add_strings("", "s", {"a", "-9", std::nullopt});
    struct count_case {
        const char *line;
        const char *out;
        int32_t count;
    };
    // The text "-9" in s is not found by -md -9, because string items, the null included, count as
    // 0. Codes that read as 0, such as "0" and "NA", therefore count all three.
    const count_case cases[] = {
        {"mvalcnt -f i -fout ci -md -9", "ci", 2},
        {"mvalcnt -f i -fout c0 -md 0", "c0", 1},
        {"mvalcnt -f s -fout cs -md -9", "cs", 0},
        {"mvalcnt -f s -fout cz -md 0", "cz", 3},
        {"mvalcnt -f s -fout cn -md NA", "cn", 3},
    };
    for (const count_case &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        EXPECT_EQ((ints{c.count}), ints_at(c.out)) << c.line;
    }
}

TEST_F(MissingIndicators, CmpCopiesTheMissingPattern)
{
    add_ints("a", "x", {1, -9, 3});
    add_strings("a", "s", {"NA", "b", "NA"});
    add_floats("a", "f", {-9.0f, 0.0f, 0.0f});
    add_floats("b", "x", {1, 2, 3});
    add_ints("b", "s", {7, 8, 9});
    add_strings("b", "f", {"k", "l", "m"});
    ASSERT_EQ(0, run("cmp -d a -d2 b -md -9"));
    EXPECT_EQ((floats{1, -9, 3}), floats_at("b.x"));
    EXPECT_EQ((ints{7, 8, 9}), ints_at("b.s"));
    // a.f is missing in record 0, but its partner b.f is a string field and is not written.
    EXPECT_EQ((names{"k", "l", "m"}), strings_at("b.f"));
    // This run works on b as the first one left it. "NA" matches items 0 and 2 of a.s as text, and
    // the number 0 is written at those places in b.s.
    ASSERT_EQ(0, run("cmp -d a -d2 b -md NA"));  // the code NA reads as 0
    EXPECT_EQ((ints{0, 8, 0}), ints_at("b.s"));

    create_data_frame(sys(), "none1");
    create_data_frame(sys(), "none2");
    // Two frames without fields agree in shape, so there is nothing to do and the run succeeds.
    EXPECT_EQ(0, run("cmp -d none1 -d2 none2 -md 0"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("cmp -d none1 -d2 a -md 0"));
}

}  // namespace
}  // namespace ril
