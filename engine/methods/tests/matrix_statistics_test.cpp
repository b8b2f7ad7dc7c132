// The statistics words of the matrix module through its word table:
// factorial plans, principal components, the t distribution words and the
// regression bands, with their refusals and what a refused line leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"
#include "methods/methods_modules.h"
#include "numeric/student_t.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;

class MatrixStatistics : public FieldHost {
protected:
    MatrixStatistics() : FieldHost(matrix_commands, 0) {}

    // The single value of a field of length 1.
    float value_at(const char *path)
    {
        const floats v = floats_at(path);
        EXPECT_EQ(1u, v.size()) << path;
        return v.empty() ? NAN : v[0];
    }
    // A field outside any frame, linked into frame afterwards: the frame
    // then holds a member of another length than its first.
    void link_short_field(const char *frame, const char *name, const floats &values)
    {
        add_floats("", name, values);
        ASSERT_EQ(0, link_member(sys(), frame, name));
    }
};

// ---- plan ------------------------------------------------------------------

TEST_F(MatrixStatistics, FullAndFractionalPlans)
{
    const struct {
        const char *line;
        std::vector<ints> columns;
    } cases[] = {
        {"plan -fac 3 -full -dout p",
         {{1, -1, 1, -1, 1, -1, 1, -1}, {1, 1, -1, -1, 1, 1, -1, -1}, {1, 1, 1, 1, -1, -1, -1, -1}}},
        // Three factors on two base factors: the third is their product.
        {"plan -fac 3 -dout p", {{1, -1, 1, -1}, {1, 1, -1, -1}, {1, -1, -1, 1}}},
        // Five on three: A, B, C, AB, AC.
        {"plan -fac 5 -dout p",
         {{1, -1, 1, -1, 1, -1, 1, -1},
          {1, 1, -1, -1, 1, 1, -1, -1},
          {1, 1, 1, 1, -1, -1, -1, -1},
          {1, -1, -1, 1, 1, -1, -1, 1},
          {1, -1, 1, -1, -1, 1, -1, 1}}},
        {"plan -fac 1 -dout p", {{1, -1}}},
        {"plan -fac 1 -dout p -full", {{1, -1}}},
        // Two factors need two base factors and no product.
        {"plan -fac 2 -dout p", {{1, -1, 1, -1}, {1, 1, -1, -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(0, run(c.line));
        const std::vector<std::string> members = members_of("p");
        ASSERT_EQ(c.columns.size(), members.size());
        for (size_t j = 0; j < c.columns.size(); j++) {
            EXPECT_EQ("field_" + std::to_string(j), members[j]);
            const std::string path = "p.field_" + std::to_string(j);
            EXPECT_EQ(TYPE_INT, find(path.c_str())->type);
            EXPECT_EQ(c.columns[j], ints_at(path.c_str()));
        }
        remove_entry(sys(), "p");
    }
}

TEST_F(MatrixStatistics, FractionalPlanPairOrder)
{
    // Seven factors on four base factors: A B C D, then AB AC AD.
    ASSERT_EQ(0, run("plan -fac 7 -dout p"));
    ASSERT_EQ(7u, members_of("p").size());
    std::vector<ints> col;
    for (int j = 0; j < 7; j++)
        col.push_back(ints_at(("p.field_" + std::to_string(j)).c_str()));
    ASSERT_EQ(16u, col[0].size());
    for (size_t r = 0; r < 16; r++) {
        EXPECT_EQ(col[0][r] * col[1][r], col[4][r]) << r;
        EXPECT_EQ(col[0][r] * col[2][r], col[5][r]) << r;
        EXPECT_EQ(col[0][r] * col[3][r], col[6][r]) << r;
    }
    // Eleven factors: four base columns, the six pairs, and a twelfth would
    // need a fifth base factor; eleven need five (5 + 10 >= 11 > 4 + 6).
    ASSERT_EQ(0, run("plan -fac 11 -dout q"));
    EXPECT_EQ(32u, ints_at("q.field_10").size());
    ASSERT_EQ(0, run("plan -fac 10 -dout r"));
    EXPECT_EQ(16u, ints_at("r.field_9").size());
    // The last of the ten is CD.
    const ints c = ints_at("r.field_2"), d = ints_at("r.field_3"), cd = ints_at("r.field_9");
    for (size_t i = 0; i < 16; i++)
        EXPECT_EQ(c[i] * d[i], cd[i]) << i;
}

TEST_F(MatrixStatistics, PlanRefusals)
{
    // More than 2^30 runs: refused before the frame is made.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("plan -fac 31 -full -dout p"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("plan -fac 2147483647 -full -dout p"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("plan -fac 466 -dout p"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("plan -fac 2147483647 -dout p"));
    EXPECT_FALSE(exists("p"));
    // 31 factors fit on eight base factors.
    ASSERT_EQ(0, run("plan -fac 31 -dout p"));
    EXPECT_EQ(256u, ints_at("p.field_30").size());
    // An existing output.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("plan -fac 2 -dout p"));
    EXPECT_EQ(31u, members_of("p").size());
    // A field name that reaches 50 characters: the frame stays, empty.
    const std::string frame(42, 'n');
    EXPECT_EQ(ERR_BAD_FIELD_NAME, run(("plan -fac 2 -dout " + frame).c_str()));
    EXPECT_TRUE(members_of(frame.c_str()).empty());
}

// ---- principal -------------------------------------------------------------

TEST_F(MatrixStatistics, PrincipalComponentsOfCorrelatedFields)
{
    add_ints("d", "x", {1, 2, 3, 4, 5});
    add_floats("d", "y", {2, 4, 6, 8, 10});
    ASSERT_EQ(0, run("principal -d d -dout s"));
    EXPECT_EQ((std::vector<std::string>{"value", "vec_1", "vec_2"}), members_of("eigen"));
    EXPECT_EQ((std::vector<std::string>{"f_1", "f_2"}), members_of("s"));
    // Covariance [[2.5, 5], [5, 10]]: eigenvalues 12.5 and 0.
    const floats value = floats_at("eigen.value");
    ASSERT_EQ(2u, value.size());
    EXPECT_NEAR(12.5, value[0], 1e-4);
    EXPECT_NEAR(0.0, value[1], 1e-5);
    // Record 0 is eigenvector 1, (1, 2) / sqrt 5 up to its sign.
    const floats vec1 = floats_at("eigen.vec_1"), vec2 = floats_at("eigen.vec_2");
    ASSERT_EQ(2u, vec1.size());
    EXPECT_NEAR(1 / std::sqrt(5.0), std::fabs(vec1[0]), 1e-5);
    EXPECT_NEAR(2 / std::sqrt(5.0), std::fabs(vec2[0]), 1e-5);
    EXPECT_GT(vec1[0] * vec2[0], 0.0f);
    // Record 1 is eigenvector 2, orthogonal to it.
    EXPECT_NEAR(0.0, vec1[0] * vec1[1] + vec2[0] * vec2[1], 1e-6);
    // The scores of the uncentred records: x v + y w.
    const floats f1 = floats_at("s.f_1"), f2 = floats_at("s.f_2");
    ASSERT_EQ(5u, f1.size());
    for (int r = 0; r < 5; r++) {
        const float x = static_cast<float>(r + 1), y = 2 * x;
        EXPECT_NEAR(x * vec1[0] + y * vec2[0], f1[r], 1e-5) << r;
        EXPECT_NEAR(x * vec1[1] + y * vec2[1], f2[r], 1e-5) << r;
        EXPECT_NEAR(std::sqrt(5.0) * x, std::fabs(f1[r]), 1e-5) << r;
    }
}

TEST_F(MatrixStatistics, PrincipalComponentsOfAGivenCovariance)
{
    add_floats("d", "x", {1, 2, 3});
    add_floats("d", "y", {10, 20, 30});
    // Column i of the covariance is field i; a longer field gives its first n values.
    add_ints("c", "c0", {4, 0, 7});
    add_ints("c", "c1", {0, 9, 7});
    ASSERT_EQ(0, run("principal -d d -cov c -dout s -e ev"));
    EXPECT_EQ((floats{9, 4}), floats_at("ev.value"));
    const floats vec1 = floats_at("ev.vec_1"), vec2 = floats_at("ev.vec_2");
    EXPECT_EQ(0.0f, vec1[0]);
    EXPECT_EQ(1.0f, std::fabs(vec2[0]));
    EXPECT_EQ(1.0f, std::fabs(vec1[1]));
    EXPECT_EQ(0.0f, vec2[1]);
    const floats f1 = floats_at("s.f_1"), f2 = floats_at("s.f_2");
    for (int r = 0; r < 3; r++) {
        EXPECT_EQ(10.0f * static_cast<float>(r + 1), std::fabs(f1[r])) << r;
        EXPECT_EQ(static_cast<float>(r + 1), std::fabs(f2[r])) << r;
    }
}

TEST_F(MatrixStatistics, PrincipalRefusalsLeaveNothing)
{
    add_floats("d", "x", {1, 2, 3});
    add_floats("d", "y", {3, 1, 2});
    add_floats("", "loose", {1, 2, 3});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("w", "x", {1, 2});
    add_strings("w", "s", {"a", "b"});
    add_floats("three", "a", {1, 0});
    add_floats("three", "b", {0, 1});
    add_floats("three", "c", {0, 0});
    add_floats("narrow", "a", {1});
    add_floats("narrow", "b", {1});
    add_floats("words", "a", {1, 0});
    add_strings("words", "b", {"x", "y"});
    add_floats("shortcov", "a", {1, 0});
    link_short_field("shortcov", "b1", {0});
    add_floats("shortd", "x", {1, 2, 3});
    link_short_field("shortd", "z", {1, 2});
    add_floats("taken", "f", {1});
    add_floats("one", "a", {1});
    add_floats("one", "b", {2});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"principal -d nothing -dout s", ERR_NOT_FOUND},
        {"principal -d loose -dout s", ERR_TYPE_OR_USAGE},
        {"principal -d d.x -dout s", ERR_TYPE_OR_USAGE},
        {"principal -d empty -dout s", ERR_NO_FIELDS},
        {"principal -d w -dout s", ERR_DATA_TYPES},
        // A later field shorter than the first is not read past its end.
        {"principal -d shortd -dout s", ERR_LENGTH_MISMATCH},
        {"principal -d d -cov nothing -dout s", ERR_NOT_FOUND},
        {"principal -d d -cov loose -dout s", ERR_TYPE_OR_USAGE},
        {"principal -d d -cov three -dout s", ERR_LENGTH_MISMATCH},
        {"principal -d d -cov narrow -dout s", ERR_LENGTH_MISMATCH},
        {"principal -d d -cov words -dout s", ERR_DATA_TYPES},
        {"principal -d d -cov shortcov -dout s", ERR_LENGTH_MISMATCH},
        // One record: the covariance divides by 0 and does not decompose.
        {"principal -d one -dout s", ERR_SVD_CONVERGENCE},
        // Either output taken: nothing made.
        {"principal -d d -dout taken", ERR_ENTRY_EXISTS},
        {"principal -d d -dout s -e taken", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("s")) << c.line;
        EXPECT_FALSE(exists("eigen")) << c.line;
    }
    EXPECT_EQ(1u, members_of("taken").size());
    // Fields without records: a zero covariance and empty scores.
    add_floats("none", "a", {});
    add_floats("none", "b", {});
    ASSERT_EQ(0, run("principal -d none -dout s"));
    EXPECT_EQ((floats{0, 0}), floats_at("eigen.value"));
    EXPECT_TRUE(floats_at("s.f_2").empty());
}

// A value that is no number, or a variance beyond the float range, would
// reach the decomposition, which does not converge on it: each is named.
TEST_F(MatrixStatistics, PrincipalNamesWhatItCannotDecompose)
{
    add_floats("n", "x", {1, 2, 3, 4});
    add_floats("n", "y", {2, 1, NAN, 3});
    add_floats("f", "x", {1, 2, 3, 4});
    add_floats("f", "y", {3e37f, -3e37f, 3e37f, -2e37f});
    const struct {
        const char *line;
        int code;
        const char *detail;
    } cases[] = {
        {"principal -d n -dout s", ERR_BAD_FIELD_VALUE,
         "Field y holds nan in its 3rd record: principal components need numbers"},
        {"principal -d f -dout s", ERR_BAD_PARAMETERS,
         "The variance of field y of f is inf: its values lie too far apart for floats"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_EQ(c.detail, take_error_detail(c.code)) << c.line;
        EXPECT_FALSE(exists("s")) << c.line;
        EXPECT_FALSE(exists("eigen")) << c.line;
    }
}

// ---- t_func and t_inv --------------------------------------------------------

TEST_F(MatrixStatistics, DistributionFunctionWord)
{
    ASSERT_EQ(0, run("t_func -deg 1 -val 0"));
    EXPECT_EQ(0.5f, value_at("conf_level"));
    EXPECT_EQ(TYPE_FLOAT, find("conf_level")->type);
    ASSERT_EQ(0, run("t_func -deg 10.9 -val 0 -fout r.ten"));
    EXPECT_EQ(static_cast<float>(t_cdf(10, 0.0f)), value_at("r.ten"));
    EXPECT_EQ(USAGE_DATA, find("r")->usage);
    ASSERT_EQ(0, run("t_func -deg 1 -val -30 -fout r.one"));
    EXPECT_NEAR(0.0106, value_at("r.one"), 1e-4);
    ASSERT_EQ(0, run("t_func -deg 2 -val -30.5 -fout r.low"));
    EXPECT_EQ(0.0f, value_at("r.low"));
    // A value far out costs what the bound at 1e4 costs.
    ASSERT_EQ(0, run("t_func -deg 5 -val 100000000000 -fout r.high"));
    EXPECT_NEAR(1.0, value_at("r.high"), 1e-5);
    ASSERT_EQ(0, run(("t_func -deg 5 -fout r.huge -val 1" + std::string(60, '0')).c_str()));
    EXPECT_EQ(value_at("r.high"), value_at("r.huge"));
    // The largest float below 2^31 still counts.
    ASSERT_EQ(0, run("t_func -deg 2147483520 -val 0 -fout r.many"));
    EXPECT_NEAR(0.5, value_at("r.many"), 1e-3);
}

TEST_F(MatrixStatistics, QuantileWord)
{
    const struct {
        const char *line;
        float expected, tolerance;
    } cases[] = {
        // scipy.stats.t.ppf at the float probabilities; -deg truncated.
        {"t_inv -deg 5 -conf 0.975 -fout q", 2.5705826f, 1e-5f},
        {"t_inv -deg 5.99 -conf 0.98 -fout q", 2.7565093f, 1e-5f},
        {"t_inv -deg 20 -conf 0.975 -fout q", 2.0859639f, 1e-5f},
        {"t_inv -deg 5 -conf 0.025 -fout q", -2.5705826f, 1e-5f},
        {"t_inv -deg 1 -conf 0.75 -fout q", 1.0f, 1e-6f},
        {"t_inv -deg 1000 -conf 0.975 -fout q", 1.9623395f, 1e-5f},
        {"t_inv -deg 4998 -conf 0.975 -fout q", 1.9604391f, 1e-5f},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        EXPECT_NEAR(c.expected, value_at("q"), c.tolerance) << c.line;
        remove_entry(sys(), "q");
    }
    ASSERT_EQ(0, run("t_inv -deg 5 -conf 0.975"));
    EXPECT_NEAR(2.5705826f, value_at("value"), 1e-5f);
}

TEST_F(MatrixStatistics, TWordRefusalsLeaveNothing)
{
    add_floats("", "taken", {7});
    const std::string huge_deg = "t_func -val 1 -fout r -deg 1" + std::string(50, '0');
    const struct {
        const char *line;
        int code;
    } cases[] = {
        // Degrees of freedom below 1 after truncation, or beyond the int range.
        {"t_func -deg 0.5 -val 1 -fout r", ERR_BAD_PARAMETERS},
        {"t_inv -deg 0.999 -conf 0.9 -fout r", ERR_BAD_PARAMETERS},
        {"t_func -deg 2147483648 -val 1 -fout r", ERR_BAD_PARAMETERS},
        {"t_func -deg 2147483647 -val 1 -fout r", ERR_BAD_PARAMETERS},  // 2^31 as a float
        {"t_inv -deg 99999999999999999999 -conf 0.9 -fout r", ERR_BAD_PARAMETERS},
        {huge_deg.c_str(), ERR_BAD_PARAMETERS},
        // No -val.
        {"t_func -deg 5 -fout r", ERR_BAD_PARAMETERS},
        {"t_func -deg 5 -val -111111 -fout r", ERR_BAD_PARAMETERS},
        // Probabilities without a quantile.
        {"t_inv -deg 5 -conf 1 -fout r", ERR_BAD_PARAMETERS},
        {"t_inv -deg 1 -conf 1 -fout r", ERR_BAD_PARAMETERS},
        {"t_inv -deg 20 -conf 1.5 -fout r", ERR_BAD_PARAMETERS},
        {"t_inv -deg 5 -conf 0.99999999 -fout r", ERR_BAD_PARAMETERS},  // 1 in float
        {"t_inv -deg 5 -conf 0.00000001 -fout r", ERR_BAD_PARAMETERS},  // 1 - p is 1 in float
        // The output exists.
        {"t_func -deg 5 -val 1 -fout taken", ERR_ENTRY_EXISTS},
        {"t_inv -deg 5 -conf 0.9 -fout taken", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        EXPECT_FALSE(exists("r")) << c.line;
    }
    EXPECT_EQ((floats{7}), floats_at("taken"));
    // One degree of freedom needs no mirror: a tiny p has its closed form.
    ASSERT_EQ(0, run("t_inv -deg 1 -conf 0.00000001 -fout r"));
    EXPECT_LT(value_at("r"), -1e6f);
}

// ---- conf_bands ----------------------------------------------------------------

// The fit of y = b0 + b1 x in double, for comparison.
struct line_fit {
    double b0, b1, s2, mean, sxx;
    int n;
};

line_fit fit_line(const floats &x, const floats &y)
{
    line_fit f{};
    f.n = static_cast<int>(x.size());
    double mx = 0, my = 0;
    for (int i = 0; i < f.n; i++) {
        mx += x[i];
        my += y[i];
    }
    mx /= f.n;
    my /= f.n;
    double sxy = 0;
    for (int i = 0; i < f.n; i++) {
        f.sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    f.b1 = sxy / f.sxx;
    f.b0 = my - f.b1 * mx;
    double sse = 0;
    for (int i = 0; i < f.n; i++) {
        const double e = y[i] - f.b0 - f.b1 * x[i];
        sse += e * e;
    }
    f.s2 = sse / (f.n - 2);
    f.mean = mx;
    return f;
}

const floats line_x = {1, 2, 3, 4, 5, 6, 7, 8};
const floats line_y = {3.1f, 4.9f, 7.2f, 8.8f, 11.1f, 13.0f, 14.8f, 17.2f};

TEST_F(MatrixStatistics, RegressionBandsOfALine)
{
    add_floats("", "y", line_y);
    add_ints("x", "a", {1, 2, 3, 4, 5, 6, 7, 8});
    const floats at = {0, 4.5f, 10};
    add_floats("x0", "a", at);
    ASSERT_EQ(0, run("conf_bands -f y -d x -d2 x0 -fout res.b -dout bands"));
    EXPECT_EQ((std::vector<std::string>{"regression", "low_conf", "up_conf", "low_pred", "up_pred"}),
              members_of("bands"));
    EXPECT_EQ(USAGE_DATA, find("res")->usage);
    const line_fit f = fit_line(line_x, line_y);
    const floats b = floats_at("res.b");
    ASSERT_EQ(2u, b.size());
    EXPECT_NEAR(f.b0, b[0], 1e-4);
    EXPECT_NEAR(f.b1, b[1], 1e-4);
    // Without -conf the level is 0.95: the quantile at 0.975 of 6 degrees.
    const double t = 2.4469;
    const floats fit = floats_at("bands.regression"), lc = floats_at("bands.low_conf"),
                 uc = floats_at("bands.up_conf"), lp = floats_at("bands.low_pred"),
                 up = floats_at("bands.up_pred");
    ASSERT_EQ(3u, fit.size());
    for (size_t j = 0; j < at.size(); j++) {
        SCOPED_TRACE(j);
        const double yhat = f.b0 + f.b1 * at[j];
        const double h = 1.0 / f.n + (at[j] - f.mean) * (at[j] - f.mean) / f.sxx;
        const double conf = t * std::sqrt(f.s2 * h), pred = t * std::sqrt(f.s2 * (h + 1));
        EXPECT_NEAR(yhat, fit[j], 1e-4);
        EXPECT_NEAR(yhat - conf, lc[j], 1e-4);
        EXPECT_NEAR(yhat + conf, uc[j], 1e-4);
        EXPECT_NEAR(yhat - pred, lp[j], 1e-4);
        EXPECT_NEAR(yhat + pred, up[j], 1e-4);
        EXPECT_LT(lp[j], lc[j]);
        EXPECT_GT(up[j], uc[j]);
    }
    // A chosen level: 0.9 takes the quantile at 0.95 by bisection.
    ASSERT_EQ(0, run("conf_bands -f y -d x -d2 x0 -conf 0.9 -fout b90 -dout bands90"));
    const floats fit90 = floats_at("bands90.regression"), uc90 = floats_at("bands90.up_conf");
    const double h0 = 1.0 / f.n + f.mean * f.mean / f.sxx;
    EXPECT_NEAR(t_quantile(6, 0.95f) * std::sqrt(f.s2 * h0), uc90[0] - fit90[0], 1e-4);
}

TEST_F(MatrixStatistics, CollinearRegressorsStillGiveCoefficients)
{
    add_floats("", "y", line_y);
    floats twice;
    for (float v : line_x)
        twice.push_back(2 * v);
    add_floats("x", "a", line_x);
    add_floats("x", "b", twice);
    add_floats("x0", "a", {0, 10});
    add_floats("x0", "b", {0, 20});
    ASSERT_EQ(0, run("conf_bands -f y -d x -d2 x0 -fout b -dout bands"));
    const line_fit f = fit_line(line_x, line_y);
    const floats b = floats_at("b");
    ASSERT_EQ(3u, b.size());
    // The smallest singular value is dropped: the minimum-norm split of the slope.
    EXPECT_NEAR(f.b0, b[0], 1e-3);
    EXPECT_NEAR(f.b1, b[1] + 2 * b[2], 1e-3);
    EXPECT_NEAR(2 * b[1], b[2], 1e-3);
    const floats fit = floats_at("bands.regression"), lc = floats_at("bands.low_conf"),
                 lp = floats_at("bands.low_pred");
    EXPECT_NEAR(f.b0 + 10 * f.b1, fit[1], 1e-3);
    for (size_t j = 0; j < 2; j++) {
        EXPECT_TRUE(std::isfinite(lc[j]) && std::isfinite(lp[j])) << j;
        EXPECT_LT(lp[j], lc[j]) << j;
        EXPECT_LE(lc[j], fit[j]) << j;
    }
}

TEST_F(MatrixStatistics, RegressionBandRefusalsLeaveNothing)
{
    add_floats("", "y", {1, 2, 4, 3});
    add_ints("", "yi", {1, 2, 4, 3});
    add_strings("", "ys", {"a", "b"});
    add_floats("", "y0", {});
    add_floats("x", "a", {1, 2, 3, 4});
    add_floats("x3", "a", {1, 2, 3});
    add_strings("xs", "a", {"1", "2", "3", "4"});
    add_floats("xshort", "a", {1, 2, 3, 4});
    link_short_field("xshort", "b", {1, 2});
    add_floats("x2", "a", {1, 2, 3, 4});
    add_floats("x2", "b", {0, 1, 0, 1});
    add_floats("p", "a", {2.5f});
    add_floats("p2", "a", {2.5f});
    add_floats("p2", "b", {1});
    add_strings("ps", "a", {"2"});
    add_floats("p0", "a", {});
    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    add_floats("taken", "f", {1});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"conf_bands -f y -d x -d2 p -fout taken -dout o", ERR_ENTRY_EXISTS},
        {"conf_bands -f y -d x -d2 p -fout c -dout taken", ERR_ENTRY_EXISTS},
        {"conf_bands -f nothing -d x -d2 p -fout c -dout o", ERR_NOT_FOUND},
        {"conf_bands -f x -d x -d2 p -fout c -dout o", ERR_TYPE_OR_USAGE},
        {"conf_bands -f ys -d x -d2 p -fout c -dout o", ERR_DATA_TYPES},
        {"conf_bands -f y0 -d x -d2 p -fout c -dout o", ERR_LENGTH_MISMATCH},
        {"conf_bands -f y -d nothing -d2 p -fout c -dout o", ERR_NOT_FOUND},
        {"conf_bands -f y -d y -d2 p -fout c -dout o", ERR_TYPE_OR_USAGE},
        {"conf_bands -f y -d empty -d2 p -fout c -dout o", ERR_LENGTH_MISMATCH},
        {"conf_bands -f y -d xs -d2 p -fout c -dout o", ERR_DATA_TYPES},
        {"conf_bands -f y -d x3 -d2 p -fout c -dout o", ERR_LENGTH_MISMATCH},
        {"conf_bands -f y -d xshort -d2 p2 -fout c -dout o", ERR_LENGTH_MISMATCH},
        {"conf_bands -f y -d x -d2 nothing -fout c -dout o", ERR_NOT_FOUND},
        {"conf_bands -f y -d x -d2 ps -fout c -dout o", ERR_DATA_TYPES},
        {"conf_bands -f y -d x -d2 p2 -fout c -dout o", ERR_LENGTH_MISMATCH},
        {"conf_bands -f y -d x -d2 p0 -fout c -dout o", ERR_LENGTH_MISMATCH},
        // A level of 1 in float has no quantile.
        {"conf_bands -f y -d x -d2 p -fout c -dout o -conf 0.99999999", ERR_BAD_PARAMETERS},
        {"conf_bands -f y -d x -d2 p -fout c -dout o -conf 1", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.code, run(c.line)) << c.line;
        if (c.code != 0) {
            EXPECT_FALSE(exists("c")) << c.line;
            EXPECT_FALSE(exists("o")) << c.line;
        }
        remove_entry(sys(), "c");
        remove_entry(sys(), "o");
    }
    // Two points and one regressor, or three points and two: no degrees of freedom.
    add_floats("", "y2", {1, 2});
    add_floats("xx", "a", {1, 2});
    add_floats("", "y3", {1, 2, 4});
    add_floats("x23", "a", {1, 2, 3});
    add_floats("x23", "b", {0, 1, 1});
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("conf_bands -f y2 -d xx -d2 p -fout c -dout o"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("conf_bands -f y3 -d x23 -d2 p2 -fout c -dout o"));
    EXPECT_FALSE(exists("c"));
    EXPECT_FALSE(exists("o"));
    // An int dependent field is read as floats; one degree of freedom takes
    // the closed form.
    EXPECT_EQ(0, run("conf_bands -f yi -d x -d2 p -fout c -dout o"));
    EXPECT_EQ(0, run("conf_bands -f y -d x2 -d2 p2 -fout c2 -dout o2 -conf 0.5"));
    EXPECT_EQ(3u, floats_at("c2").size());
}

TEST_F(MatrixStatistics, RegressionBandInsertionFailureIsTheResult)
{
    add_floats("", "y", {1, 2, 4, 3});
    add_floats("x", "a", {1, 2, 3, 4});
    add_floats("p", "a", {2.5f});
    // frame + ".regression" reaches 50 characters.
    const std::string frame(39, 'o');
    EXPECT_EQ(ERR_BAD_FIELD_NAME, run(("conf_bands -f y -d x -d2 p -fout c -dout " + frame).c_str()));
    EXPECT_FALSE(exists("c"));
    // One shorter and every band fits.
    const std::string shorter(38, 'o');
    EXPECT_EQ(0, run(("conf_bands -f y -d x -d2 p -fout c -dout " + shorter).c_str()));
    EXPECT_EQ(5u, members_of(shorter.c_str()).size());
}

}  // namespace
}  // namespace ril
