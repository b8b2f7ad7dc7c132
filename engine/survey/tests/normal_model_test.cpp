#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/matrices/matrix.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/error_detail.h"
#include "survey/normal_model.h"
#include "survey/tests/missing_data_host.h"
#include "testing/seeded_draws.h"
#include "testing/matrix_rows.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using names = std::vector<std::string>;
using rows = matrix_rows;

class NormalModel : public MissingDataHost {
protected:
    void put_matrix(const char *path, const rows &values)
    {
        ASSERT_EQ(0, put_matrix_rows(sys(), path, values)) << path;
    }
    rows matrix_at(const char *path)
    {
        const matrix_record *m = matrix_record_at(sys(), path);
        return m ? rows_of(m) : rows();
    }
    float single(const char *path) { return floats_at(path).at(0); }
};

// ---- ksdist ----

TEST_F(NormalModel, KsdistOfIdenticalDisjointAndIntSamples)
{
    add_floats("", "a", {3, 1, 2, 2});
    add_floats("", "b", {2, 3, 1, 2});
    add_floats("", "far", {10, 11});
    add_ints("", "ia", {1, 2, 3, 2});
    add_floats("", "tiny", {1e-8f, 2e-8f});
    add_floats("", "tiny2", {3e-8f});
    add_floats("", "half", {1, 5});
    add_floats("", "low", {1});
    ASSERT_EQ(0, run("ksdist -f1 a -f2 b -fout same"));
    EXPECT_FLOAT_EQ(0.0f, single("same"));
    ASSERT_EQ(0, run("ksdist -f1 a -f2 far -fout apart"));
    EXPECT_FLOAT_EQ(1.0f, single("apart"));
    ASSERT_EQ(0, run("ksdist -f1 ia -f2 a -fout int_same"));
    EXPECT_FLOAT_EQ(0.0f, single("int_same"));
    // Values closer than 1e-7 of the samples' largest magnitude are one
    // value, at any scale: 1e-8 apart near 1e-8 they are not, one float
    // step apart near 1e8 they are.
    ASSERT_EQ(0, run("ksdist -f1 tiny -f2 tiny2 -fout close"));
    EXPECT_FLOAT_EQ(1.0f, single("close"));
    add_floats("", "big", {1e8f});
    add_floats("", "big_step", {100000008.0f});
    ASSERT_EQ(0, run("ksdist -f1 big -f2 big_step -fout one_step"));
    EXPECT_FLOAT_EQ(0.0f, single("one_step"));
    ASSERT_EQ(0, run("ksdist -f1 half -f2 low -fout half_way"));
    EXPECT_FLOAT_EQ(0.5f, single("half_way"));
}

TEST_F(NormalModel, KsdistWeightsStayWithTheirValues)
{
    // All weight on the value 3, which "one" holds alone: the same
    // distribution. Pairing the weights with the sorted values instead would
    // put it on 1 and give 1.
    add_floats("", "v", {3, 1, 2});
    add_floats("", "w", {1, 0, 0});
    add_floats("", "one", {3});
    add_floats("", "zeros", {0, 0, 0});
    add_floats("", "short", {1, 1});
    ASSERT_EQ(0, run("ksdist -f1 v -f2 one -w1 w -fout d"));
    EXPECT_FLOAT_EQ(0.0f, single("d"));
    ASSERT_EQ(0, run("ksdist -f1 one -f2 v -w2 w -fout d2"));
    EXPECT_FLOAT_EQ(0.0f, single("d2"));
    // A weight sum of 0 is stored as the value -3.
    ASSERT_EQ(0, run("ksdist -f1 v -f2 one -w1 zeros -fout bad"));
    EXPECT_FLOAT_EQ(-3.0f, single("bad"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("ksdist -f1 v -f2 one -w1 short -fout x"));
}

TEST_F(NormalModel, KsdistFailures)
{
    add_floats("", "v", {1, 2});
    add_floats("", "empty", {});
    add_strings("", "s", {"a"});
    add_ints("", "iw", {1, 1});
    add_floats("", "taken", {0});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("ksdist -f1 v -f2 empty -fout x"));
    EXPECT_EQ(ERR_NOT_FOUND, run("ksdist -f1 v -f2 nothing -fout x"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("ksdist -f1 s -f2 v -fout x"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("ksdist -f1 v -f2 v -w1 iw -fout x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("ksdist -f1 v -f2 v -fout taken"));
    EXPECT_FALSE(exists("x"));
}

TEST(KsStatistic, EmptySampleAndLargeSamples)
{
    const float one[] = {1};
    EXPECT_EQ(-1.0, ks_statistic(one, one, 0, 1, nullptr, nullptr, 1e-7));
    // Two shifted uniform grids of 1000 values: the distance is the shift.
    std::vector<float> a(1000), b(1000);
    for (int i = 0; i < 1000; i++) {
        a[i] = static_cast<float>((i * 7919) % 1000);
        b[i] = static_cast<float>(i + 100);
    }
    EXPECT_NEAR(0.1, ks_statistic(a.data(), b.data(), 1000, 1000, nullptr, nullptr, 1e-7), 1e-9);
}

// ---- linreg ----

TEST_F(NormalModel, LinregAppliesCoefficients)
{
    add_floats("x", "a", {1, 2, 0.5f});
    add_ints("x", "b", {1, 0, -2});
    add_floats("", "c", {2, 3});
    add_floats("", "c3", {2, 3, 4});
    ASSERT_EQ(0, run("linreg -operand 1 -fin c -fout y -d x"));
    EXPECT_EQ((floats{5, 4, -5}), floats_at("y"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("linreg -operand 1 -fin c3 -fout y2 -d x"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("linreg -operand 2 -fin c -fout y2 -d x"));
    EXPECT_FALSE(exists("y2"));
}

// The least-squares coefficients of y on a and b (no constant) from the
// normal equations in long double: a reference beside the fit's reflections.
std::vector<double> two_field_least_squares(const floats &a, const floats &b, const floats &y)
{
    long double aa = 0, ab = 0, bb = 0, ay = 0, by = 0;
    for (size_t r = 0; r < y.size(); r++) {
        aa += static_cast<long double>(a[r]) * a[r];
        ab += static_cast<long double>(a[r]) * b[r];
        bb += static_cast<long double>(b[r]) * b[r];
        ay += static_cast<long double>(a[r]) * y[r];
        by += static_cast<long double>(b[r]) * y[r];
    }
    const long double det = aa * bb - ab * ab;
    return {static_cast<double>((bb * ay - ab * by) / det), static_cast<double>((aa * by - ab * ay) / det)};
}

// The lines of the last linreg run that start with prefix.
int count_lines(const std::vector<std::string> &lines, const char *prefix)
{
    int count = 0;
    for (const std::string &line : lines)
        count += line.rfind(prefix, 0) == 0;
    return count;
}

TEST_F(NormalModel, LinregFitReachesTheLeastSquaresCoefficientsAtAnyScale)
{
    // y = 2a - b + 0.1 noise, a and b of unit spread around their mean.
    // The fit ended once the mean squared residual fell below 0.5, with
    // steps clipped to 1: at mean 0 after a few iterations far from the
    // answer, at mean 1e4 only at its limit (800,000 lines), still far.
    seeded_draws draws(99);
    floats a0, b0, noise;
    for (int r = 0; r < 1000; r++) {
        a0.push_back(static_cast<float>(draws.normal()));
        b0.push_back(static_cast<float>(draws.normal()));
        noise.push_back(static_cast<float>(0.1 * draws.normal()));
    }
    struct row {
        const char *name;
        double mean, scale;
        const char *epsilon;
    };
    const row cases[] = {
        {"mean 0", 0.0, 1.0, ""},
        {"mean 1e4", 1e4, 1.0, ""},
        {"mean 1e4, -epsilon 1e-6", 1e4, 1.0, " -epsilon 0.000001"},
        {"mean 1e6", 1e6, 1.0, ""},
        {"times 1e-6", 0.0, 1e-6, ""},
    };
    for (const row &r : cases) {
        SCOPED_TRACE(r.name);
        floats a, b, y;
        for (size_t i = 0; i < a0.size(); i++) {
            a.push_back(static_cast<float>(r.scale * (r.mean + a0[i])));
            b.push_back(static_cast<float>(r.scale * (r.mean + b0[i])));
            y.push_back(static_cast<float>(2.0 * a.back() - b.back() + r.scale * noise[i]));
        }
        run_lines({"rm X", "rm y", "rm c"});
        add_floats("X", "a", a);
        add_floats("X", "b", b);
        add_floats("", "y", y);
        clear_printed();
        ASSERT_EQ(0, run((std::string("linreg -operand 0 -fin y -fout c -d X") + r.epsilon).c_str()));
        EXPECT_LE(count_lines(printed(), "Iteration "), 4);
        EXPECT_EQ(0, count_lines(printed(), "Stopped at -iterations"));
        const std::vector<double> want = two_field_least_squares(a, b, y);
        const floats got = floats_at("c");
        ASSERT_EQ(2u, got.size());
        const double within = r.epsilon[0] ? 1e-6 : 0.01;
        for (size_t k = 0; k < 2; k++)
            EXPECT_NEAR(want[k], got[k], within * fabs(want[k])) << "coefficient " << k;
    }
}

TEST_F(NormalModel, LinregFitOfTargetsItsStartAlreadyFitsClosely)
{
    // The cost of the random start was below 0.5 at once: it was the answer.
    struct row {
        floats x, y;
        float want;
    };
    const row cases[] = {
        {{0.1f, 0.2f, 0.1f}, {0, 0, 0}, 0.0f},
        {{0.001f, 0.002f, 0.003f, 0.004f}, {0.002f, 0.004f, 0.006f, 0.008f}, 2.0f},
        {{1, 2, 3, 4, 5}, {3, 6, 9, 12, 15}, 3.0f},
    };
    for (const row &r : cases) {
        SCOPED_TRACE(r.want);
        run_lines({"rm line", "rm y", "rm c"});
        add_floats("line", "x", r.x);
        add_floats("", "y", r.y);
        echo_flag = 0;
        clear_printed();
        ASSERT_EQ(0, run("linreg -operand 0 -fin y -fout c -d line"));
        EXPECT_EQ(0, echo_flag);  // restored
        EXPECT_NEAR(r.want, single("c"), 1e-6);
        // The trace of each iteration: coefficients, cost, then the gradients.
        const std::vector<std::string> &out = printed();
        ASSERT_GE(out.size(), 6u);
        EXPECT_EQ("Iteration 1 ", out[0]);
        EXPECT_EQ("COEFFICIENTS{", out[1]);
        EXPECT_EQ(0u, out[2].rfind("coeff=", 0));
        EXPECT_EQ("}", out[3]);
        EXPECT_EQ(0u, out[4].rfind("Cost function = ", 0));
        EXPECT_EQ(0u, out[5].rfind("gradient 0 = ", 0));
        EXPECT_EQ(0u, out.back().rfind("Cost function = ", 0));
        EXPECT_LE(count_lines(out, "Iteration "), 3);
    }
}

TEST_F(NormalModel, LinregFitSaysWhenItsLimitEndsIt)
{
    add_floats("line", "x", {1, 2, 3, 4, 5});
    add_floats("", "y", {30, 60, 90, 120, 150});
    clear_printed();
    ASSERT_EQ(0, run("linreg -operand 0 -fin y -fout fit -d line -iterations 1 -epsilon 0.5"));
    EXPECT_EQ(1, count_lines(printed(), "Iteration "));
    EXPECT_EQ(1, count_lines(printed(), "gradient 0 = "));
    EXPECT_EQ("Stopped at -iterations 1 before the fit converged within -epsilon 0.5", printed().back());
    // The step taken is written.
    EXPECT_NEAR(30.0, single("fit"), 1e-5);
    // A fit that converges on its last iteration says nothing more.
    clear_printed();
    ASSERT_EQ(0, run("linreg -operand 0 -fin y -fout fit3 -d line -iterations 3"));
    EXPECT_EQ(3, count_lines(printed(), "Iteration "));
    EXPECT_EQ(0, count_lines(printed(), "Stopped at"));
}

TEST_F(NormalModel, LinregFitHoldsADependentFieldAtZero)
{
    add_floats("line", "x", {1, 2, 3, 4});
    add_floats("line", "twice", {2, 4, 6, 8});
    add_ints("line", "z", {1, 0, 0, 1});
    add_floats("", "y", {5, 4, 6, 11});  // 2 x + 3 z
    clear_printed();
    ASSERT_EQ(0, run("linreg -operand 0 -fin y -fout c -d line"));
    EXPECT_EQ(1, count_lines(printed(), "Field twice is a linear combination of the fields before it"));
    const floats c = floats_at("c");
    ASSERT_EQ(3u, c.size());
    EXPECT_NEAR(2.0, c[0], 1e-6);
    EXPECT_EQ(0.0f, c[1]);
    EXPECT_NEAR(3.0, c[2], 1e-5);
}

TEST_F(NormalModel, LinregFitRefusesValuesThatAreNoNumber)
{
    // A nan spread into every coefficient and the fit ran to its limit.
    add_floats("line", "x", {1, 2, INFINITY});
    add_floats("", "y", {2, 4, 6});
    add_floats("ok", "x", {1, 2, 3});
    add_floats("", "t", {2, NAN, 6});
    EXPECT_EQ(ERR_BAD_FIELD_VALUE, run("linreg -operand 0 -fin y -fout c -d line"));
    EXPECT_EQ("Field x holds inf in record 2 (from 0): linreg fits numbers only",
              take_error_detail(ERR_BAD_FIELD_VALUE));
    EXPECT_EQ(ERR_BAD_FIELD_VALUE, run("linreg -operand 0 -fin t -fout c -d ok"));
    EXPECT_EQ("Field t holds nan in record 1 (from 0): linreg fits numbers only",
              take_error_detail(ERR_BAD_FIELD_VALUE));
    EXPECT_FALSE(exists("c"));
}

TEST_F(NormalModel, LinregRefusesFitsWithoutData)
{
    add_floats("line", "x", {1, 2, 3});
    add_floats("", "y2", {1, 2});
    add_floats("", "y0", {});
    add_floats("empty", "x", {});
    ASSERT_EQ(0, create_data_frame(sys(), "nofields"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("linreg -operand 0 -fin y2 -fout c -d line"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("linreg -operand 0 -fin y0 -fout c -d empty"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("linreg -operand 0 -fin y2 -fout c -d nofields"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("linreg -operand 1 -fin y2 -fout c -d nofields"));
    EXPECT_EQ(ERR_NOT_FOUND, run("linreg -operand 0 -fin y2 -fout c -d nothing"));
    EXPECT_FALSE(exists("c"));
}

// ---- chol and gennorm ----

TEST_F(NormalModel, CholFactorsAndRefusesWhatIsNotPositiveDefinite)
{
    put_matrix("sigma", {{4, 2}, {2, 3}});
    ASSERT_EQ(0, run("chol -imat sigma -omat l"));
    const rows l = matrix_at("l");
    EXPECT_FLOAT_EQ(2.0f, l[0][0]);
    EXPECT_FLOAT_EQ(0.0f, l[0][1]);
    EXPECT_FLOAT_EQ(1.0f, l[1][0]);
    EXPECT_FLOAT_EQ(std::sqrt(2.0f), l[1][1]);

    put_matrix("indefinite", {{1, 2}, {2, 1}});
    put_matrix("flat_pivot", {{0, 0}, {0, 1}});
    put_matrix("wide", {{1, 2, 3}, {4, 5, 6}});
    add_floats("", "field", {1});
    clear_printed();
    EXPECT_EQ(ERR_REPORTED, run("chol -imat indefinite -omat x"));
    EXPECT_EQ((std::vector<std::string>{"Error: matrix is not positive definite "}), printed());
    EXPECT_EQ(ERR_CHOLESKY_PIVOT, run("chol -imat flat_pivot -omat x"));
    EXPECT_EQ("The pivot of row 1 vanishes beside the matrix's largest variance: the matrix is singular",
              take_error_detail(ERR_CHOLESKY_PIVOT));
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, run("chol -imat wide -omat x"));
    EXPECT_EQ(ERR_DATA_TYPES, run("chol -imat field -omat x"));
    EXPECT_EQ(ERR_NOT_FOUND, run("chol -imat nothing -omat x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("chol -imat sigma -omat l"));
    EXPECT_FALSE(exists("x"));
}

// A covariance is factored at its own scale: variances of 1e-12 (deviations
// of 1e-6) factor as variances of 1 do, and gennorm draws with the factor
// at that scale; a matrix singular at its own scale is refused at any.
TEST_F(NormalModel, CholJudgesPivotsAtTheMatrixsOwnScale)
{
    const rows base = {{4, 2, 1}, {2, 3, 1.5f}, {1, 1.5f, 2}};
    const rows singular = {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}};
    add_floats("", "mu", {0, 0, 0});
    for (const float scale : {1e-12f, 1e-6f, 1.0f, 1e6f}) {
        SCOPED_TRACE(scale);
        rows a = base, b = singular;
        for (size_t i = 0; i < 3; i++)
            for (size_t j = 0; j < 3; j++) {
                a[i][j] *= scale;
                b[i][j] *= scale;
            }
        put_matrix("a", a);
        put_matrix("b", b);
        ASSERT_EQ(0, run("chol -imat a -omat l"));
        const rows l = matrix_at("l");
        for (size_t i = 0; i < 3; i++)
            for (size_t j = 0; j <= i; j++) {
                double sum = 0;
                for (size_t k = 0; k <= j; k++)
                    sum += static_cast<double>(l[i][k]) * l[j][k];
                EXPECT_NEAR(a[i][j], sum, 1e-6 * scale) << i << "," << j;
            }
        EXPECT_EQ(ERR_CHOLESKY_PIVOT, run("chol -imat b -omat lb"));
        EXPECT_EQ("The pivot of row 2 vanishes beside the matrix's largest variance: the matrix is singular",
                  take_error_detail(ERR_CHOLESKY_PIVOT));
        reset_random_state();
        ASSERT_EQ(0, run("gennorm -f mu -lmat l -dout g -s 1"));
        reset_random_state();
        const double z0 = normal_deviate();
        EXPECT_FLOAT_EQ(static_cast<float>(l[0][0] * z0), floats_at("g.F0")[0]);
        for (const char *entry : {"a", "b", "l", "g"})
            ASSERT_EQ(0, remove_entry_with_references(sys(), entry));
    }
}

TEST_F(NormalModel, GennormDrawsMeanPlusFactorTimesDeviates)
{
    add_floats("", "mu", {1, 2});
    put_matrix("l", {{2, 0}, {1, 3}});
    ASSERT_EQ(0, run("gennorm -f mu -lmat l -dout g -s 3"));
    EXPECT_EQ((names{"F0", "F1"}), members_of("g"));
    const floats f0 = floats_at("g.F0"), f1 = floats_at("g.F1");
    reset_random_state();
    for (int v = 0; v < 3; v++) {
        const double z0 = normal_deviate(), z1 = normal_deviate();
        EXPECT_FLOAT_EQ(static_cast<float>(1 + 2 * z0), f0[v]) << v;
        EXPECT_FLOAT_EQ(static_cast<float>(2 + z0 + 3 * z1), f1[v]) << v;
    }
}

TEST_F(NormalModel, GennormCounts)
{
    add_floats("", "mu", {1, 2});
    put_matrix("l", {{2, 0}, {1, 3}});
    put_matrix("l3", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    ASSERT_EQ(0, run("gennorm -f mu -lmat l -dout none -s 0"));
    EXPECT_FALSE(exists("none"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("gennorm -f mu -lmat l -dout x -s -1"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("gennorm -f mu -lmat l -dout x"));
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, run("gennorm -f mu -lmat l3 -dout x -s 2"));
    EXPECT_EQ(ERR_NOT_FOUND, run("gennorm -lmat l -dout x -s 2"));
    EXPECT_EQ(ERR_NOT_FOUND, run("gennorm -f mu -dout x -s 2"));
    EXPECT_EQ(ERR_DATA_TYPES, run("gennorm -f mu -lmat mu -dout x -s 2"));
    EXPECT_FALSE(exists("x"));
}

// ---- imputenorm ----

class Imputenorm : public NormalModel {
protected:
    void SetUp() override
    {
        NormalModel::SetUp();
        add_floats("", "mu", {1, 2, 3});
        put_matrix("sigma", {{4, 2, 1}, {2, 3, 1.5f}, {1, 1.5f, 2}});
    }
    // mu_u + Sigma_uP Sigma_PP^-1 (x_P - mu_P) for field u of the three, the
    // other two present, in double.
    double conditional_mean(int u, double xa, double xb)
    {
        const double mu[] = {1, 2, 3};
        const double s[3][3] = {{4, 2, 1}, {2, 3, 1.5}, {1, 1.5, 2}};
        const int a = u == 0 ? 1 : 0, b = u == 2 ? 1 : 2;
        const double det = s[a][a] * s[b][b] - s[a][b] * s[b][a];
        const double inv[2][2] = {{s[b][b] / det, -s[a][b] / det}, {-s[b][a] / det, s[a][a] / det}};
        const double da = xa - mu[a], db = xb - mu[b];
        return mu[u] + (s[u][a] * inv[0][0] + s[u][b] * inv[1][0]) * da +
               (s[u][a] * inv[0][1] + s[u][b] * inv[1][1]) * db;
    }
};

TEST_F(Imputenorm, ConditionalMeansCompleteAndEmptyRecords)
{
    add_floats("d", "a", {-9, 1.5f, -9, 7, -9});
    add_ints("d", "b", {3, 2, -9, -9, 4});
    add_floats("d", "c", {4, 2.5f, -9, 1, 0.5f});
    ASSERT_EQ(0, run("imputenorm -d d -covmat sigma -f mu -md -9 -dout out"));
    EXPECT_EQ((names{"a", "b", "c"}), members_of("out"));
    EXPECT_EQ(TYPE_INT, type_of("out.b"));
    const floats a = floats_at("out.a"), c = floats_at("out.c");
    const ints b = ints_at("out.b");
    // Record 0: a missing.
    EXPECT_NEAR(conditional_mean(0, 3, 4), a[0], 1e-5);
    EXPECT_EQ(3, b[0]);
    EXPECT_EQ(4.0f, c[0]);
    // Record 1: complete, copied.
    EXPECT_EQ(1.5f, a[1]);
    EXPECT_EQ(2, b[1]);
    EXPECT_EQ(2.5f, c[1]);
    // Record 2: all missing, the mean (b truncated).
    EXPECT_EQ(1.0f, a[2]);
    EXPECT_EQ(2, b[2]);
    EXPECT_EQ(3.0f, c[2]);
    // Record 3: b missing, its int value truncated toward zero.
    EXPECT_EQ(static_cast<int32_t>(conditional_mean(1, 7, 1)), b[3]);
    // Record 4: a missing again (the pattern of record 0).
    EXPECT_NEAR(conditional_mean(0, 4, 0.5), a[4], 1e-5);
    // The input is unchanged.
    EXPECT_EQ((floats{-9, 1.5f, -9, 7, -9}), floats_at("d.a"));
}

TEST_F(Imputenorm, TouchesNoEntryOfTheNameSpace)
{
    add_floats("d", "a", {-9, 1});
    add_floats("d", "b", {3, -9});
    add_floats("d", "c", {4, 2});
    add_floats("", "_matrMM", {42});
    put_matrix("_UMmulinvMM", {{7}});
    ASSERT_EQ(0, run("imputenorm -d d -covmat sigma -f mu -md -9 -dout out"));
    EXPECT_EQ((floats{42}), floats_at("_matrMM"));
    EXPECT_EQ((rows{{7}}), matrix_at("_UMmulinvMM"));
    EXPECT_NEAR(conditional_mean(0, 3, 4), floats_at("out.a")[0], 1e-5);
    EXPECT_FALSE(exists("_invmatrMM"));
    EXPECT_FALSE(exists("_matrUM"));
}

TEST_F(Imputenorm, StochasticDrawsAroundTheStoredMean)
{
    // Independent fields: the conditional law of a missing field is its own.
    put_matrix("diag", {{4, 0, 0}, {0, 9, 0}, {0, 0, 1}});
    add_floats("d", "a", {-9, -9});
    add_ints("d", "b", {5, -9});
    add_floats("d", "c", {-9, -9});
    ASSERT_EQ(0, run("imputenorm -d d -covmat diag -f mu -md -9 -dout out -stochastic 1"));
    reset_random_state();
    // Record 0: a and c missing, b present.
    const double z0 = normal_deviate(), z1 = normal_deviate();
    EXPECT_FLOAT_EQ(static_cast<float>(1 + 2 * z0), floats_at("out.a")[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(3 + 1 * z1), floats_at("out.c")[0]);
    EXPECT_EQ(5, ints_at("out.b")[0]);
    // Record 1: all missing, mu + L z with the factor of the whole matrix.
    const double y0 = normal_deviate(), y1 = normal_deviate(), y2 = normal_deviate();
    EXPECT_FLOAT_EQ(static_cast<float>(1 + 2 * y0), floats_at("out.a")[1]);
    EXPECT_EQ(static_cast<int32_t>(2 + 3 * y1), ints_at("out.b")[1]);
    EXPECT_FLOAT_EQ(static_cast<float>(3 + y2), floats_at("out.c")[1]);

    // -stochastic 0 takes the conditional mean.
    ASSERT_EQ(0, run("imputenorm -d d -covmat diag -f mu -md -9 -dout mean -STOCHASTIC 0"));
    EXPECT_EQ((floats{1, 1}), floats_at("mean.a"));
}

TEST_F(Imputenorm, StochasticAloneSwitchesTheDrawsOn)
{
    // "-stochastic" without a value, at the line's end or before another
    // option, draws as "-stochastic 1" does; it used to be read as an option
    // with a value, giving the conditional mean or swallowing the next option.
    put_matrix("diag", {{4, 0, 0}, {0, 9, 0}, {0, 0, 1}});
    add_floats("d", "a", {-9, 2});
    add_floats("d", "b", {-9, -9});
    add_floats("d", "c", {0.5f, -9});
    const char *lines[] = {
        "imputenorm -d d -covmat diag -f mu -md -9 -dout valued -stochastic 1",
        "imputenorm -d d -covmat diag -f mu -md -9 -dout at_end -stochastic",
        "imputenorm -stochastic -d d -covmat diag -f mu -md -9 -dout first",
        "imputenorm -d d -covmat diag -f mu -md -9 -STOCHASTIC -dout upper",
    };
    for (const char *line : lines) {
        reset_random_state();  // as "srand" does: the same draws for every line
        ASSERT_EQ(0, run(line)) << line;
    }
    ASSERT_EQ(0, run("imputenorm -d d -covmat diag -f mu -md -9 -dout mean -stochastic 0"));
    for (const char *out : {"at_end", "first", "upper"}) {
        for (const char *field : {"a", "b", "c"})
            EXPECT_EQ(floats_at((std::string("valued.") + field).c_str()),
                      floats_at((std::string(out) + "." + field).c_str()))
                << out << "." << field;
    }
    EXPECT_EQ((floats{1, 2}), floats_at("mean.a"));
    EXPECT_NE(floats_at("mean.a")[0], floats_at("at_end.a")[0]);
    EXPECT_NE(floats_at("mean.b")[1], floats_at("at_end.b")[1]);
}

TEST_F(Imputenorm, CorrelatedFieldsImputeWithoutRefinementFailure)
{
    // Four fields correlated 0.97..0.99: Sigma_PP is ill-conditioned enough
    // that float refinement of its inverse would not converge.
    add_floats("", "m4", {0, 0, 0, 0});
    put_matrix("c4", {{1.0f, 0.99f, 0.98f, 0.97f},
                      {0.99f, 1.0f, 0.99f, 0.98f},
                      {0.98f, 0.99f, 1.0f, 0.99f},
                      {0.97f, 0.98f, 0.99f, 1.0f}});
    add_floats("d", "a", {1});
    add_floats("d", "b", {1});
    add_floats("d", "c", {1});
    add_floats("d", "e", {-9});
    ASSERT_EQ(0, run("imputenorm -d d -covmat c4 -f m4 -md -9 -dout out"));
    // Three equal values of correlated fields predict nearly the same value.
    EXPECT_NEAR(0.98, floats_at("out.e")[0], 0.03);
}

// Fields that vary little (shares of deviation 0.05, fields of deviation
// 3e-4) impute as fields that vary much: the covariance is judged at its
// own scale. At each deviation s the same correlations and standardised
// values: the conditional mean of a given b and c, in double.
TEST_F(Imputenorm, FieldsThatVaryLittleImputeAsOthers)
{
    const double r[3][3] = {{1, 0.8, 0.6}, {0.8, 1, 0.7}, {0.6, 0.7, 1}};
    const double z[3][2] = {{0.5, -1.0}, {1.5, 0.25}, {-0.75, -0.5}};  // b and c of three records
    for (const double sd : {3e-4, 0.05, 1.0, 100.0}) {
        SCOPED_TRACE(sd);
        const double mean = 0.3 * sd / 0.05;
        rows sigma(3, std::vector<float>(3));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                sigma[static_cast<size_t>(i)][static_cast<size_t>(j)] = static_cast<float>(r[i][j] * sd * sd);
        put_matrix("s", sigma);
        const float m = static_cast<float>(mean);
        add_floats("", "m", {m, m, m});
        floats b, c;
        for (const auto &record : z) {
            b.push_back(static_cast<float>(mean + sd * record[0]));
            c.push_back(static_cast<float>(mean + sd * record[1]));
        }
        add_floats("d", "a", {-9, -9, -9});
        add_floats("d", "b", b);
        add_floats("d", "c", c);
        ASSERT_EQ(0, run("imputenorm -d d -covmat s -f m -md -9 -dout out"));
        const floats a = floats_at("out.a");
        const double det = r[1][1] * r[2][2] - r[1][2] * r[2][1];
        for (size_t k = 0; k < 3; k++) {
            const double zb = (b[k] - m) / sd, zc = (c[k] - m) / sd;
            const double want = m + sd * ((r[0][1] * r[2][2] - r[0][2] * r[2][1]) * zb +
                                          (r[0][2] * r[1][1] - r[0][1] * r[1][2]) * zc) / det;
            EXPECT_NEAR(want, a[k], 1e-5 * sd + 1e-6 * mean) << "record " << k;
        }
        for (const char *entry : {"s", "m", "d", "out"})
            ASSERT_EQ(0, remove_entry_with_references(sys(), entry));
    }
}

TEST_F(Imputenorm, Failures)
{
    add_floats("d", "a", {-9, 1});
    add_floats("d", "b", {3, -9});
    add_floats("d", "c", {4, 2});
    add_floats("two", "a", {1});
    add_floats("two", "b", {1});
    add_floats("s", "a", {1});
    add_floats("s", "b", {1});
    add_strings("s", "t", {"x"});
    add_floats("", "mu2", {1, 2});
    put_matrix("wide", {{1, 2, 3}, {4, 5, 6}});
    // Fields 0 and 1 perfectly correlated: Sigma_PP of record 1 is singular.
    put_matrix("singular", {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}});
    add_floats("dup", "a", {1});
    add_floats("dup", "b", {2});
    add_floats("dup", "c", {-9});
    // The conditional covariance of b given a is 1 - 4 < 0.
    put_matrix("indefinite", {{1, 2, 0}, {2, 1, 0}, {0, 0, 1}});
    add_floats("one_missing", "a", {1});
    add_floats("one_missing", "b", {-9});
    add_floats("one_missing", "c", {-9});

    struct failure_case {
        const char *line;
        int code;
    };
    const failure_case cases[] = {
        {"imputenorm -d d -covmat wide -f mu -md -9 -dout x", ERR_MATRIX_DIMENSIONS},
        {"imputenorm -d d -covmat sigma -f mu2 -md -9 -dout x", ERR_MATRIX_DIMENSIONS},
        {"imputenorm -d two -covmat sigma -f mu -md -9 -dout x", ERR_MATRIX_DIMENSIONS},
        {"imputenorm -d s -covmat sigma -f mu -md -9 -dout x", ERR_BAD_PARAMETERS},
        {"imputenorm -d d -covmat mu -f mu -md -9 -dout x", ERR_DATA_TYPES},
        {"imputenorm -d d -covmat nothing -f mu -md -9 -dout x", ERR_NOT_FOUND},
        {"imputenorm -d d -covmat sigma -f nothing -md -9 -dout x", ERR_NOT_FOUND},
        {"imputenorm -d nothing -covmat sigma -f mu -md -9 -dout x", ERR_NOT_FOUND},
        {"imputenorm -d dup -covmat singular -f mu -md -9 -dout x", ERR_DETERMINANT_ZERO},
        {"imputenorm -d one_missing -covmat indefinite -f mu -md -9 -dout x -stochastic 1", ERR_REPORTED},
        {"imputenorm -d d -covmat sigma -f mu -md -9 -dout d", ERR_ENTRY_EXISTS},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("x"));
    // Without the draw the indefinite conditional covariance is not needed.
    EXPECT_EQ(0, run("imputenorm -d one_missing -covmat indefinite -f mu -md -9 -dout ok"));
}

}  // namespace
}  // namespace ril
