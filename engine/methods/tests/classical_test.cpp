// Classical scaling through the method dispatcher: options read as a word
// list, coordinates on the covariance's axes, the axes frame, refusals.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using texts = std::vector<std::string>;

// Runs method lines over a frame "Data" of two float fields and one int field, so that conversion
// of ints is covered as well. The zero record at the end lets a test tell whether the data were
// centred.
class Classical : public FieldHost {
protected:
    Classical() : FieldHost(method_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        // Three correlated fields of six records, the last record zero.
        add_floats("Data", "a", {1, 2, 3, 4, 5, 0});
        add_floats("Data", "b", {2, 1, 4, 3, 6.5f, 0});
        add_ints("Data", "c", {0, 1, 1, 3, 2, 0});
    }
};

TEST_F(Classical, CoordinatesFollowTheAxesFrame)
{
    ASSERT_EQ(0, run("classical -d Data -dout Q -pcout AX"));
    // Without "-dim" two coordinates are made. The axes frame has "eigens" and one "Vx" field per
    // input field, where value j of "Vx" c is the share of field c in axis j.
    EXPECT_EQ((texts{"0", "1"}), members_of("Q"));
    EXPECT_EQ((texts{"eigens", "Vx0", "Vx1", "Vx2"}), members_of("AX"));
    const floats eigens = floats_at("AX.eigens");
    ASSERT_EQ(2u, eigens.size());
    EXPECT_GE(fabsf(eigens[0]), fabsf(eigens[1]));
    const floats v[3] = {floats_at("AX.Vx0"), floats_at("AX.Vx1"), floats_at("AX.Vx2")};
    // Field c is written out as floats because "Data" stores it as ints.
    const floats x[3] = {floats_at("Data.a"), floats_at("Data.b"), {0, 1, 1, 3, 2, 0}};
    const floats q[2] = {floats_at("Q.0"), floats_at("Q.1")};
    // For each axis: the vector has length 1, and a coordinate is the record's dot product with
    // it, times the square root of the eigenvalue's size.
    for (int j = 0; j < 2; j++) {
        float norm = 0;
        for (int c = 0; c < 3; c++)
            norm += v[c][static_cast<size_t>(j)] * v[c][static_cast<size_t>(j)];
        EXPECT_NEAR(1.0f, norm, 1e-5);
        for (size_t r = 0; r < 6; r++) {
            float dot = 0;
            for (int c = 0; c < 3; c++)
                dot += v[c][static_cast<size_t>(j)] * x[c][r];
            EXPECT_NEAR(dot * sqrtf(fabsf(eigens[static_cast<size_t>(j)])), q[j][r], 1e-4) << j << " " << r;
        }
        // Not centred: the zero record maps to the origin.
        EXPECT_EQ(0.0f, q[j][5]);
    }
    // The eigenvalues are those of the covariance: C v = lambda v.
    ASSERT_EQ(0, run("covar -d Data -dout C"));
    // The covariance matrix is symmetric, so it does not matter that its fields are taken as rows
    // here.
    const floats cov[3] = {floats_at("C.a"), floats_at("C.b"), floats_at("C.c")};
    for (int j = 0; j < 2; j++) {
        for (int r = 0; r < 3; r++) {
            float cv = 0;
            for (int c = 0; c < 3; c++)
                cv += cov[r][static_cast<size_t>(c)] * v[c][static_cast<size_t>(j)];
            // This holds for either sign of the vector, so the check does not depend on which one
            // the solver returns.
            EXPECT_NEAR(eigens[static_cast<size_t>(j)] * v[r][static_cast<size_t>(j)], cv, 1e-4) << j << " " << r;
        }
    }
}

TEST_F(Classical, UncorrelatedFieldsScaleBySquareRoots)
{
    // Variances 2/3 (s) and 32/3 (l): the larger first.
    add_floats("U", "s", {1, -1, 0, 0});
    // Both means are 0 and no record has both fields set, so the covariance is 0 and the axes are
    // the fields themselves. The variances are (1 + 1) / 3 and (16 + 16) / 3, dividing by one less
    // than the four records.
    add_floats("U", "l", {0, 0, 4, -4});
    ASSERT_EQ(0, run("classical -d U -dout Q -pcout AX"));
    EXPECT_NEAR(32.0f / 3.0f, floats_at("AX.eigens")[0], 1e-5);
    EXPECT_NEAR(2.0f / 3.0f, floats_at("AX.eigens")[1], 1e-6);
    const floats q0 = floats_at("Q.0"), q1 = floats_at("Q.1");
    // A record's value is scaled by the root of its axis's eigenvalue: 4 * 3.266 is about 13.06,
    // and 1 * 0.816 stays 0.816.
    const float large = 4.0f * sqrtf(32.0f / 3.0f), small = sqrtf(2.0f / 3.0f);
    const floats want0 = {0, 0, large, -large}, want1 = {small, -small, 0, 0};
    for (size_t r = 0; r < 4; r++) {
        // Sizes are compared because an eigenvector may come out with either sign, which flips the
        // whole coordinate.
        EXPECT_NEAR(fabsf(want0[r]), fabsf(q0[r]), 1e-5) << r;
        EXPECT_NEAR(fabsf(want1[r]), fabsf(q1[r]), 1e-5) << r;
    }
}

TEST_F(Classical, DimAndCase)
{
    // The rows cover upper case command and option words, a limit below the default of two, and
    // options in another order with a limit above the number of fields.
    const struct {
        const char *line;
        const char *out;
        texts fields;
    } cases[] = {
        {"CLASSICAL -D Data -DOUT MixedCase", "MixedCase", {"0", "1"}},
        {"classical -d Data -dout Q1 -dim 1", "Q1", {"0"}},
        {"classical -dim 7 -dout Q7 -d Data", "Q7", {"0", "1", "2"}},  // only three axes
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        EXPECT_EQ(c.fields, members_of(c.out)) << c.line;
        EXPECT_EQ(6u, floats_at((std::string(c.out) + ".0").c_str()).size()) << c.line;
    }
    // Command and options match in any case, but the name of the output frame is kept as typed.
    EXPECT_FALSE(exists("mixedcase"));
    // A value that is no number and a word that is no option are refused.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("classical -d Data -dout Qx -dim x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("classical -d Data -dout Qx -unknown word"));
    EXPECT_FALSE(exists("Qx"));
    // Limited to three axes, the axes frame holds three values per field.
    ASSERT_EQ(0, run("classical -d Data -dout Q9 -dim 9 -pcout AX"));
    EXPECT_EQ(3u, floats_at("AX.eigens").size());
    EXPECT_EQ(3u, floats_at("AX.Vx2").size());
}

TEST_F(Classical, RefusalsCreateNothing)
{
    // Inputs that cannot be scaled: a field that is no frame, a frame without fields, fields of 3
    // and 2 records, and a frame of one record, for which the covariance would divide by 0.
    add_floats("", "loose", {1, 2, 3});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("short", "a", {1, 2, 3});
    add_floats("", "two", {1, 2});
    ASSERT_EQ(0, KernelHost::run("plus two two short.b").result);
    add_floats("one", "a", {1});
    add_floats("one", "b", {2});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"classical -dout Q", ERR_BAD_PARAMETERS},
        {"classical -d Data", ERR_BAD_PARAMETERS},
        {"classical -d Data -dout", ERR_BAD_PARAMETERS},
        {"classical -d Data -dout Q -dim 0", ERR_BAD_PARAMETERS},
        {"classical -d Data -dout Q -dim -2", ERR_BAD_PARAMETERS},
        {"classical -d nothing -dout Q", ERR_NOT_FOUND},
        {"classical -d loose -dout Q", ERR_TYPE_OR_USAGE},
        {"classical -d empty -dout Q", ERR_NO_FIELDS},
        {"classical -d short -dout Q", ERR_LENGTH_MISMATCH},
        {"classical -d one -dout Q", ERR_BAD_PARAMETERS},  // one record
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        // The rows share the output name, so a "Q" left by one refusal would also show up in the
        // rows after it.
        EXPECT_FALSE(exists("Q")) << c.line;
    }
    // The first run proves that the name was free and the line good; the second differs just in
    // that "Q" now exists.
    ASSERT_EQ(0, run("classical -d Data -dout Q"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("classical -d Data -dout Q"));
    // An existing axes frame: the coordinates are made, the axes refused.
    add_floats("", "AX", {1});
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("classical -d Data -dout Q2 -pcout AX"));
    // The coordinates are stored before the axes, so a caller who gets this code still finds a
    // complete "Q2".
    EXPECT_EQ((texts{"0", "1"}), members_of("Q2"));
}

TEST_F(Classical, StringFieldsReadAsZero)
{
    add_strings("Data", "name", {"x", "y", "z", "u", "v", "w"});
    // Four fields now allow four axes. The constant field has zero variance and covariance, and
    // its eigenvalue comes last because the order is by size.
    ASSERT_EQ(0, run("classical -d Data -dout Q -dim 4 -pcout AX"));
    // The string field is a constant 0: one eigenvalue is 0.
    EXPECT_EQ(4u, floats_at("AX.eigens").size());
    EXPECT_EQ(0.0f, floats_at("AX.eigens")[3]);
}

}  // namespace
}  // namespace ril
