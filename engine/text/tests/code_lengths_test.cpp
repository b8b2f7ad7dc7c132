// Code-length primitives, and the words complexity and difference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kernel/namespace/frames.h"
#include "testing/field_host.h"
#include "text/code_lengths.h"
#include "text/text_module.h"

namespace ril {
namespace {

// Length of the universal code for 1, where the logarithm terms vanish. The tests below add those
// terms to it by hand.
const double base_length = std::log2(universal_c0);

TEST(CodeLengths, UniversalIntegerLength)
{
    EXPECT_NEAR(1.5186, universal_int_length(1), 1e-4);
    // Integers below 1 are priced like 1, so a zero or negative argument never reaches a
    // logarithm.
    EXPECT_DOUBLE_EQ(base_length, universal_int_length(1));
    EXPECT_DOUBLE_EQ(base_length, universal_int_length(0));
    EXPECT_DOUBLE_EQ(base_length, universal_int_length(-5));
    EXPECT_NEAR(base_length + 1.0, universal_int_length(2), 1e-12);
    // The terms are repeated logarithms, summed while positive: 16 gives 4, then 2, then 1, and
    // the next is 0.
    EXPECT_NEAR(base_length + 4.0 + 2.0 + 1.0, universal_int_length(16), 1e-12);
}

TEST(CodeLengths, MultinomialAndBinomial)
{
    // 4! / (2! x 2!) = 6 arrangements. The zero counts in gaps must not change that.
    const std::vector<int32_t> two_two = {2, 2};
    const std::vector<int32_t> gaps = {0, 2, 0, 2, 0};
    const std::vector<int32_t> short_counts = {1, 1};
    EXPECT_NEAR(std::log2(6.0), log2_multinomial(4, two_two.data(), 2), 1e-12);
    EXPECT_NEAR(std::log2(6.0), log2_multinomial(4, gaps.data(), 5), 1e-12);
    // Counts that add up to 2 cannot describe 4 draws, and -1 marks this, since a real length is
    // never negative. With n = 0 the answer is 0 whatever the counts hold, so the mismatch does
    // not show there.
    EXPECT_EQ(-1.0, log2_multinomial(4, short_counts.data(), 2));
    EXPECT_EQ(0.0, log2_multinomial(0, short_counts.data(), 2));
    EXPECT_NEAR(std::log2(10.0), log2_binomial(5, 2), 1e-12);
    // 50 x 49 x 48 / 6 = 19600, and choosing 47 of 50 must give the same length as leaving out 3.
    EXPECT_NEAR(std::log2(19600.0), log2_binomial(50, 3), 1e-9);
    EXPECT_NEAR(std::log2(19600.0), log2_binomial(50, 47), 1e-9);
    EXPECT_EQ(-1.0, log2_binomial(2, 5));
    EXPECT_EQ(0.0, log2_binomial(7, 0));
    EXPECT_EQ(0.0, log2_binomial(7, 7));
}

// The one-step forms the histogram searches use against the draw-by-draw
// definitions, including counts that hold more (or fewer) values than drawn.
TEST(CodeLengths, FactorialFormsAgreeWithTheDefinitions)
{
    // One object serves all the cases, with n from 0 to 200000 and so on both sides of 65536. A
    // change to how it gets its factorials has to hold across that range.
    const log2_factorials lf;
    const struct {
        int64_t n;
        std::vector<int32_t> counts;
    } multinomials[] = {
        {4, {2, 2}},       {10, {3, 0, 7}},  {5, {3, 4}},         {8, {1, 1}},
        {1, {0, 0, 1}},    {0, {0}},         {300, {100, 120, 80}}, {70000, {30000, 40000}},
        {66000, {66000}},
    };
    for (const auto &c : multinomials) {
        const double want = log2_multinomial(c.n, c.counts.data(), static_cast<int64_t>(c.counts.size()));
        // The tolerance is relative for long codes but never below 1e-9, because several expected
        // lengths are 0 and a purely relative bound would then demand exact equality.
        EXPECT_NEAR(want, lf.multinomial(c.n, c.counts.data(), static_cast<int64_t>(c.counts.size())),
                    1e-9 * std::max(1.0, std::fabs(want)))
            << c.n;
    }
    const int64_t binomials[][2] = {{5, 2}, {2, 5}, {0, 0}, {1000, 999}, {70000, 3}, {200000, 100000}, {65535, 65536}};
    for (const auto &b : binomials) {
        const double want = log2_binomial(b[0], b[1]);
        EXPECT_NEAR(want, lf.binomial(b[0], b[1]), 1e-9 * std::max(1.0, std::fabs(want))) << b[0] << " " << b[1];
    }
}

TEST(CodeLengths, ParameterCost)
{
    // Whole arguments cost the same in both modes (1 costs 3, 4 costs 10). The modes part at
    // fractions: 0.5 costs 1.5 as a real and 1 in whole bits.
    const struct {
        double x;
        bool real;
        double cost;
    } cases[] = {
        {1.0, true, 3.0},  {0.5, true, 1.5},  {4.0, true, 2.0 * 3.0 + 4.0}, {0.0, true, 0.0},
        {0.5, false, 1.0}, {3.0, false, 7.0}, {4.0, false, 10.0},           {1.0, false, 3.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.cost, param_cost(c.x, c.real), 1e-12) << c.x << " " << c.real;
}

TEST(CodeLengths, HistogramCodeLength)
{
    const std::vector<int32_t> h = {2, 2, 0};
    // Four values at 1 bit make 4, and the empty bin adds no value bits. The parameters bring 7
    // more: 3 for each filled bin, as param_cost(1) gives, and 1 for the empty bin.
    EXPECT_NEAR(11.0, histogram_code_length(4, h.data(), 3, true, true), 1e-12);
    EXPECT_NEAR(4.0, histogram_code_length(4, h.data(), 3, true, false), 1e-12);
    // Whole bits: -log2(1/4) = 2 and -log2(3/4) rounded up to 1.
    const std::vector<int32_t> skew = {1, 3};
    EXPECT_EQ(2.0 + 3.0, histogram_code_length(4, skew.data(), 2, false, false));
    // Parameters are priced on the rounded code lengths 2 and 1, not on the counts 1 and 3.
    EXPECT_EQ(5.0 + param_cost(2.0, false) + param_cost(1.0, false),
              histogram_code_length(4, skew.data(), 2, false, true));
}

TEST(CodeLengths, BinIndex)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v, lo, width;
        int64_t m, bin;
    } cases[] = {
        {0.5, 0.0, 1.0, 4, 0},   {1.0, 0.0, 1.0, 4, 1},  {3.99, 0.0, 1.0, 4, 3}, {4.0, 0.0, 1.0, 4, 3},
        {1e30, 0.0, 1.0, 4, 3},  {-0.5, 0.0, 1.0, 4, 0}, {-7.0, 0.0, 1.0, 4, 0}, {5.0, 5.0, 0.0, 4, 0},
        {5.0, 5.0, nan, 4, 0},   {5.0, 0.0, inf, 4, 0},  {nan, 0.0, 1.0, 4, 0},  {2.5, 1.0, 0.5, 8, 3},
        {-1.0, -2.0, 0.25, 8, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.bin, bin_index(c.v, c.lo, c.width, c.m)) << c.v << " " << c.lo << " " << c.width;
}

TEST(CodeLengths, OffsetCodeLength)
{
    // Offsets from the mode bin 1: bin 0 is 2, bin 1 is 1, bin 2 is 3.
    const std::vector<int32_t> h = {1, 2, 1, 0};
    const double want = universal_int_length(2) + 2 * universal_int_length(1) + universal_int_length(3);
    EXPECT_NEAR(want, offset_code_length(1, h.data(), 4, true), 1e-12);
    // Rounding applies to each value's code, not to the sum: 3 + 2 x 2 + 4 = 11, while the
    // unrounded total of about 9.32 would round up to 10. The empty bin 3 adds nothing.
    const double whole = std::ceil(universal_int_length(2)) + 2 * std::ceil(universal_int_length(1)) +
                         std::ceil(universal_int_length(3));
    EXPECT_EQ(whole, offset_code_length(1, h.data(), 4, false));
}

TEST(CodeLengths, CompareFloats)
{
    EXPECT_EQ(1, compare_floats(2.0f, 1.0f));
    EXPECT_EQ(0, compare_floats(1.0f, 1.0f));
    EXPECT_EQ(-1, compare_floats(-1.0f, 1.0f));
}

// Runs the words as command lines through the text command table, so option parsing, checks and
// the stored result field are tested together with the arithmetic.
class FrameCodeLengths : public FieldHost {
protected:
    FrameCodeLengths() : FieldHost(text_commands, 0) {}
};

TEST_F(FrameCodeLengths, ComplexitySumsEveryValue)
{
    // With -acc 1 a quantum is 0.1. 0.05 is half a quantum and costs the minimum of 1 bit; 10 is
    // 100 quanta and costs log2(100). Both fields go into the single value of the record.
    add_floats("d", "a", {0.05f});
    add_floats("d", "b", {10.0f});
    ASSERT_EQ(0, run("complexity -d d -fout out.cx -acc 1"));
    const std::vector<float> cx = floats_at("out.cx");
    ASSERT_EQ(1u, cx.size());
    EXPECT_NEAR(1.0 + std::log2(100.0), cx[0], 1e-5);
}

TEST_F(FrameCodeLengths, ComplexityRefusals)
{
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("d", "a", {1.0f, 2.0f});
    add_ints("i", "a", {1, 2});
    EXPECT_EQ(ERR_NO_FIELDS, run("complexity -d empty -fout x -acc 1"));
    EXPECT_EQ(ERR_OUT_OF_RANGE, run("complexity -d d -fout x -acc 37"));
    EXPECT_EQ(ERR_DATA_TYPES, run("complexity -d i -fout x -acc 1"));
    // 36 is the highest accuracy accepted. This success also shows that the refused calls above
    // left no x behind; the repeat then fails because an existing output is not overwritten.
    EXPECT_EQ(0, run("complexity -d d -fout x -acc 36"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("complexity -d d -fout x -acc 36"));
}

TEST_F(FrameCodeLengths, DifferenceFromTheReferenceRecord)
{
    add_floats("p", "a", {1.0f});
    add_floats("p", "b", {1.0f});
    add_floats("q", "a", {0.5f, 1.5f, 1.05f});
    add_floats("q", "b", {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(0, run("difference -p p -q q -fout df -acc 1"));
    const std::vector<float> df = floats_at("df");
    ASSERT_EQ(3u, df.size());
    // The reference above the value costs the extra bit; the second field
    // equals the reference (1 bit).
    EXPECT_NEAR(std::log2(5.0) + 1.0 + 1.0, df[0], 1e-5);
    EXPECT_NEAR(std::log2(5.0) + 1.0, df[1], 1e-5);
    // 1.05 is half a quantum above the reference, so it costs the 1-bit minimum, and the equal
    // second field costs another.
    EXPECT_NEAR(2.0, df[2], 1e-6);
    // Default accuracy 6: 0.5 is 5e5 quanta.
    ASSERT_EQ(0, run("difference -p p -q q -fout d6"));
    EXPECT_NEAR(std::log2(5e5) + 1.0 + 1.0, floats_at("d6")[0], 1e-4);
}

TEST_F(FrameCodeLengths, DifferenceRefusals)
{
    add_floats("one", "a", {1.0f});
    add_floats("two_records", "a", {1.0f, 2.0f});
    add_floats("two_records", "b", {1.0f, 2.0f});
    add_floats("p", "a", {1.0f});
    add_floats("p", "b", {1.0f});
    add_floats("q3", "a", {1.0f});
    add_floats("q3", "b", {1.0f});
    add_floats("q3", "c", {1.0f});
    add_floats("q", "a", {1.0f});
    add_ints("q", "b", {1});
    // The reference -p must hold exactly one record and as many fields as -q. two_records is
    // refused as -p but has a valid shape as -q, so in the -acc 37 case the accuracy alone is at
    // fault. In q a single integer field is enough for a refusal.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"difference -p one -q p -fout x", ERR_LENGTH_MISMATCH},
        {"difference -p two_records -q p -fout x", ERR_LENGTH_MISMATCH},
        {"difference -p p -q q3 -fout x", ERR_LENGTH_MISMATCH},
        {"difference -p p -q q -fout x", ERR_DATA_TYPES},
        {"difference -p p -q two_records -fout x -acc 37", ERR_OUT_OF_RANGE},
        {"difference -p p -q nothing -fout x", ERR_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
}

}  // namespace
}  // namespace ril
