// covar, pca, maplin and whitening through the method dispatcher.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>

#include <cmath>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"
#include "methods/methods_modules.h"
#include "testing/simd_paths.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using texts = std::vector<std::string>;

class LinearMaps : public FieldHost {
protected:
    LinearMaps() : FieldHost(method_commands, 0) {}

    // The module's answer and what it printed.
    struct answer {
        int code;
        texts printed;
    };
    answer run_printing(const char *line)
    {
        clear_printed();
        answer a{run(line), {}};
        a.printed = printed();
        return a;
    }
    void expect_near(const floats &want, const floats &got, float tolerance, const std::string &what)
    {
        ASSERT_EQ(want.size(), got.size()) << what;
        for (size_t i = 0; i < want.size(); i++)
            EXPECT_NEAR(want[i], got[i], tolerance) << what << " [" << i << "]";
    }
    // Sample variance of a field.
    float variance(const char *path)
    {
        floats v = floats_at(path);
        double mean = 0, sum = 0;
        for (float x : v)
            mean += x;
        mean /= static_cast<double>(v.size());
        for (float x : v)
            sum += (x - mean) * (x - mean);
        return static_cast<float>(sum / static_cast<double>(v.size() - 1));
    }
    // Frames whose reading fails in each way the checked reader knows.
    void add_bad_inputs()
    {
        add_floats("", "loose", {1, 2, 3});
        ASSERT_EQ(0, create_data_frame(sys(), "empty"));
        add_floats("short", "a", {1, 2, 3});
        add_floats("", "two", {1, 2});
        ASSERT_EQ(0, KernelHost::run("plus two two short.b").result);
    }
};

TEST_F(LinearMaps, CovarExample)
{
    add_floats("F", "a", {1, 2, 3});
    add_ints("F", "b", {2, 4, 6});  // ints are read as floats
    ASSERT_EQ(0, run("covar -d F -dout C"));
    EXPECT_EQ((texts{"a", "b"}), members_of("C"));
    EXPECT_EQ((floats{1, 2}), floats_at("C.a"));
    EXPECT_EQ((floats{2, 4}), floats_at("C.b"));
}

TEST_F(LinearMaps, CovarIsSymmetricAndCentred)
{
    add_floats("F", "x", {1.5f, -2, 7, 0.25f, 3});
    add_floats("F", "y", {10, 20, 30, 45, 50});
    add_floats("F", "z", {-1, 1, -1, 1, 0.5f});
    ASSERT_EQ(0, run("covar -d F -dout C"));
    // Mirrored halves are the same floats.
    EXPECT_EQ(floats_at("C.x")[1], floats_at("C.y")[0]);
    EXPECT_EQ(floats_at("C.x")[2], floats_at("C.z")[0]);
    EXPECT_EQ(floats_at("C.y")[2], floats_at("C.z")[1]);
    EXPECT_NEAR(variance("F.x"), floats_at("C.x")[0], 1e-5);
    EXPECT_NEAR(variance("F.y"), floats_at("C.y")[1], 1e-3);
}

// Products of values beyond about 1e19 overflow a float: the covariance is
// summed again in double and holds inf or -inf only where the double one
// is beyond the float range, never NaN where products of both signs meet.
TEST_F(LinearMaps, CovarOfValuesBeyondTheFloatRange)
{
    const float inf = INFINITY;
    add_floats("F", "a", {3e37f, -3e37f, 3e37f, -3e37f});
    add_floats("F", "b", {3e37f, 3e37f, -3e37f, -3e37f});
    add_floats("F", "c", {-3e37f, 3e37f, -3e37f, 3e37f});
    ASSERT_EQ(0, run("covar -d F -dout C"));
    EXPECT_EQ((floats{inf, 0, -inf}), floats_at("C.a"));
    EXPECT_EQ((floats{0, inf, 0}), floats_at("C.b"));
    EXPECT_EQ((floats{-inf, 0, inf}), floats_at("C.c"));
    // One value 1e30 among small ones: its variance is inf, its covariance
    // with a small field its own value.
    floats big(100), small(100);
    for (size_t i = 0; i < big.size(); i++) {
        big[i] = static_cast<float>(i % 7);
        small[i] = static_cast<float>(i % 5);
    }
    big[10] = 1e30f;
    add_floats("G", "big", big);
    add_floats("G", "small", small);
    ASSERT_EQ(0, run("covar -d G -dout D"));
    const floats row = floats_at("D.big");
    EXPECT_EQ(inf, row[0]);
    double mean = 0, cross = 0;
    for (size_t i = 0; i < big.size(); i++)
        mean += small[i];
    mean /= 100;
    double big_mean = 0;
    for (float v : big)
        big_mean += v;
    big_mean /= 100;
    for (size_t i = 0; i < big.size(); i++)
        cross += (big[i] - big_mean) * (small[i] - mean);
    EXPECT_FLOAT_EQ(static_cast<float>(cross / 99), row[1]);
}

TEST_F(LinearMaps, CovarRefusals)
{
    add_floats("F", "a", {1, 2, 3});
    add_floats("one", "a", {1});
    add_floats("", "C2", {1});
    const struct {
        const char *line;
        int code;
        texts printed;
    } cases[] = {
        {"covar", ERR_BAD_PARAMETERS, {"Missing input data frame (-d)."}},
        {"covar -d F", ERR_BAD_PARAMETERS, {"Missing output data frame (-dout)."}},
        {"covar -d nothing -dout C", ERR_NOT_FOUND, {"Can't find data frame 'nothing'."}},
        // "-d" found inside "-dout": no value, so no frame.
        {"covar -dout C -d F", ERR_NOT_FOUND, {"Can't find data frame ''."}},
        {"covar -d one -dout C", ERR_BAD_PARAMETERS, {}},  // one record: divisor 0
        {"covar -d F -dout C2", ERR_ENTRY_EXISTS, {}},
    };
    for (const auto &c : cases) {
        answer a = run_printing(c.line);
        EXPECT_EQ(c.code, a.code) << c.line;
        EXPECT_EQ(c.printed, a.printed) << c.line;
    }
    EXPECT_FALSE(exists("C"));
}

TEST_F(LinearMaps, PcaFlagsAndDim)
{
    add_floats("C", "a", {2, 1});
    add_floats("C", "b", {1, 2});
    const float r = sqrtf(0.5f);
    const struct {
        const char *line;
        texts members;
        int records;
        texts printed;
    } cases[] = {
        {"pca -d C -dout P -e", {"eigens", "a", "b"}, 2, {}},
        {"pca -d C -dout P -ev", {"a", "b"}, 2, {}},
        {"pca -d C -dout P", {"a", "b"}, 2, {}},
        {"pca -d C -dout P -e -dim 1", {"eigens", "a", "b"}, 1, {}},
        {"pca -d C -dout P -e -dim 5",
         {"eigens", "a", "b"},
         2,
         {"Not so many eigenvectors available max was 2.", "Calculating maximum number of eigenvectors instead."}},
    };
    for (const auto &c : cases) {
        answer got = run_printing(c.line);
        ASSERT_EQ(0, got.code) << c.line;
        EXPECT_EQ(c.printed, got.printed) << c.line;
        EXPECT_EQ(c.members, members_of("P")) << c.line;
        if (c.members[0] == "eigens")
            expect_near(c.records == 2 ? floats{3, 1} : floats{3}, floats_at("P.eigens"), 1e-6f, c.line);
        // Record k is eigenvector k: (r, r) for 3, (-r, r) for 1.
        expect_near(c.records == 2 ? floats{r, -r} : floats{r}, floats_at("P.a"), 1e-6f, c.line);
        expect_near(c.records == 2 ? floats{r, r} : floats{r}, floats_at("P.b"), 1e-6f, c.line);
        remove_entry(sys(), "P");
    }
}

TEST_F(LinearMaps, PcaSortsBySignedValue)
{
    // Eigenvalues 2, -3 and 1 of a diagonal frame: signed order 2, 1, -3.
    add_floats("C", "x", {2, 0, 0});
    add_floats("C", "y", {0, -3, 0});
    add_floats("C", "z", {0, 0, 1});
    ASSERT_EQ(0, run("pca -d C -dout P -e"));
    EXPECT_EQ((floats{2, 1, -3}), floats_at("P.eigens"));
    EXPECT_EQ((floats{1, 0, 0}), floats_at("P.x"));
    EXPECT_EQ((floats{0, 0, 1}), floats_at("P.y"));
    EXPECT_EQ((floats{0, 1, 0}), floats_at("P.z"));
}

TEST_F(LinearMaps, PcaRefusals)
{
    add_floats("R", "a", {1, 2});
    add_floats("R", "b", {3, 4});
    add_floats("R", "c", {5, 6});
    add_floats("A", "a", {1, 2});
    add_floats("A", "b", {2.00001f, 1});
    add_floats("S", "a", {1, 2});
    add_floats("S", "b", {2.0000005f, 1});  // within 1e-6: symmetric
    const struct {
        const char *line;
        int code;
        texts printed;
    } cases[] = {
        {"pca -dout P", ERR_NOT_FOUND, {}},  // "-d" inside "-dout", no value
        {"pca -d R", ERR_BAD_PARAMETERS, {"Missing output data frame (-dout)."}},
        {"pca -d nothing -dout P", ERR_NOT_FOUND, {}},
        {"pca -d R -dout P", ERR_UNKNOWN_TYPE, {"Frame 'R' must contain square frame."}},
        {"pca -d A -dout P", ERR_UNKNOWN_TYPE, {"Frame 'A' is not symmetric."}},
    };
    for (const auto &c : cases) {
        answer a = run_printing(c.line);
        EXPECT_EQ(c.code, a.code) << c.line;
        EXPECT_EQ(c.printed, a.printed) << c.line;
        EXPECT_FALSE(exists("P")) << c.line;
    }
    EXPECT_EQ(0, run("pca -d S -dout P"));
}

TEST_F(LinearMaps, MaplinProducts)
{
    add_floats("X", "a", {1, 3});
    add_floats("X", "b", {2, 4});
    add_floats("M", "u", {1, 1});
    add_floats("M", "v", {0, 1});
    ASSERT_EQ(0, run("maplin -d X -dout R -m M"));
    EXPECT_EQ((texts{"0", "1"}), members_of("R"));
    EXPECT_EQ((floats{1, 3}), floats_at("R.0"));
    EXPECT_EQ((floats{3, 7}), floats_at("R.1"));

    // Three multiplier records of the data's two fields: three outputs.
    add_floats("M3", "u", {1, 0, 1});
    add_floats("M3", "v", {0, 1, -1});
    ASSERT_EQ(0, run("maplin -d X -dout R3 -m M3"));
    EXPECT_EQ((floats{1, 3}), floats_at("R3.0"));
    EXPECT_EQ((floats{2, 4}), floats_at("R3.1"));
    EXPECT_EQ((floats{-1, -1}), floats_at("R3.2"));

    // Two records (the data's field count) of one field: the products run
    // over that one field.
    add_floats("M1", "u", {2, 10});
    ASSERT_EQ(0, run("maplin -d X -dout R1 -m M1"));
    EXPECT_EQ((floats{2, 6}), floats_at("R1.0"));
    EXPECT_EQ((floats{10, 30}), floats_at("R1.1"));
}

// Each value of R is its record's products with a multiplier record added
// in field order, as one float sum does, on every vector path: 37 records
// (tails short of every vector width), an int field, five multiplier
// records (a tile of four and one more).
TEST_F(LinearMaps, MaplinSumsEachValueInFieldOrder)
{
    const int records = 37, fields = 7, outputs = 5;
    std::vector<floats> x(fields, floats(records)), mult(fields, floats(outputs));
    uint32_t seed = 17;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>(seed >> 8) / 65536.0f - 128.0f;
    };
    for (int k = 0; k < fields; k++) {
        const std::string name = "f" + std::to_string(k);
        for (float &v : x[static_cast<size_t>(k)])
            v = k == 2 ? std::round(next()) : next();
        for (float &v : mult[static_cast<size_t>(k)])
            v = next() / 100.0f;
        if (k == 2) {
            add_ints("X", name.c_str(), std::vector<int32_t>(x[2].begin(), x[2].end()));
        } else {
            add_floats("X", name.c_str(), x[static_cast<size_t>(k)]);
        }
        add_floats("M", name.c_str(), mult[static_cast<size_t>(k)]);
    }
    std::vector<floats> expected(outputs, floats(records));
    for (int b = 0; b < outputs; b++)
        for (int i = 0; i < records; i++) {
            float sum = 0.0f;
            for (int k = 0; k < fields; k++)
                sum += x[static_cast<size_t>(k)][static_cast<size_t>(i)] * mult[static_cast<size_t>(k)][static_cast<size_t>(b)];
            expected[static_cast<size_t>(b)][static_cast<size_t>(i)] = sum;
        }
    on_every_simd_path([&](simd_path path) {
        ASSERT_EQ(0, run("maplin -d X -dout R -m M"));
        for (int b = 0; b < outputs; b++)
            EXPECT_EQ(expected[static_cast<size_t>(b)], floats_at(("R." + std::to_string(b)).c_str()))
                << "field " << b << " " << on_path(path);
        ASSERT_EQ(0, KernelHost::run("rm -r R").result);
    });
}

TEST_F(LinearMaps, MaplinRefusals)
{
    add_floats("X", "a", {1, 3});
    add_floats("X", "b", {2, 4});
    add_floats("T", "u", {1, 2});  // two records of three fields: the transpose
    add_floats("T", "v", {1, 2});
    add_floats("T", "w", {1, 2});
    add_floats("Q", "u", {1, 2, 3});  // three records of one field
    const struct {
        const char *line;
        int code;
        texts printed;
    } cases[] = {
        {"maplin -m M", ERR_BAD_PARAMETERS, {"Missing input data frame (-d)."}},
        {"maplin -d X -m M", ERR_BAD_PARAMETERS, {"Missing output data frame (-dout)."}},
        {"maplin -d X -dout R", ERR_BAD_PARAMETERS, {"Missing multiplier frame (-m)."}},
        {"maplin -d X -dout R -m nothing", ERR_NOT_FOUND, {}},
        {"maplin -d nothing -dout R -m X", ERR_NOT_FOUND, {}},
        {"maplin -d X -dout R -m T", ERR_BAD_PARAMETERS, {"Dimensions do not match."}},
        {"maplin -d X -dout R -m Q", ERR_BAD_PARAMETERS, {"Dimensions do not match."}},
    };
    for (const auto &c : cases) {
        answer a = run_printing(c.line);
        EXPECT_EQ(c.code, a.code) << c.line;
        EXPECT_EQ(c.printed, a.printed) << c.line;
        EXPECT_FALSE(exists("R")) << c.line;
    }
}

TEST_F(LinearMaps, WhiteningGivesUnitVariances)
{
    // Uncorrelated fields whose variances are 4 : 1 (16/7 and 4/7), the
    // smaller first.
    add_floats("X", "v", {0, 0, 0, 0, 1, -1, 1, -1});
    add_floats("X", "u", {2, -2, 2, -2, 0, 0, 0, 0});
    ASSERT_EQ(0, run("whitening -d X -dout W"));
    EXPECT_EQ((texts{"0", "1"}), members_of("W"));
    EXPECT_NEAR(1.0f, variance("W.0"), 1e-5);
    EXPECT_NEAR(1.0f, variance("W.1"), 1e-5);
    // The first output follows the larger variance: u / sqrt(16/7), up to
    // the axis's sign; the second v / sqrt(4/7).
    const floats u = floats_at("X.u"), v = floats_at("X.v");
    const floats w0 = floats_at("W.0"), w1 = floats_at("W.1");
    for (size_t i = 0; i < u.size(); i++) {
        EXPECT_NEAR(fabsf(u[i]) / sqrtf(16.0f / 7.0f), fabsf(w0[i]), 1e-6) << i;
        EXPECT_NEAR(fabsf(v[i]) / sqrtf(4.0f / 7.0f), fabsf(w1[i]), 1e-6) << i;
    }
}

TEST_F(LinearMaps, WhiteningDecorrelates)
{
    add_floats("X", "a", {1, 2, 3, 4, 5, 6.5f});
    add_ints("X", "b", {2, 1, 4, 3, 7, 5});
    add_floats("X", "c", {0, 1, 0, 2, 1, 3});
    ASSERT_EQ(0, run("whitening -d X -dout W"));
    const char *out[] = {"W.0", "W.1", "W.2"};
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            floats x = floats_at(out[i]), y = floats_at(out[j]);
            double sum = 0;
            for (size_t r = 0; r < x.size(); r++)
                sum += static_cast<double>(x[r]) * y[r];  // the outputs have mean 0
            EXPECT_NEAR(i == j ? 1.0 : 0.0, sum / 5.0, 1e-4) << i << "," << j;
        }
    }
}

TEST_F(LinearMaps, WhiteningRefusalsCreateNothing)
{
    add_bad_inputs();
    add_floats("K", "a", {1, 2, 3});
    add_floats("K", "k", {5, 5, 5});  // a constant field: eigenvalue 0
    add_floats("one", "a", {1});
    add_floats("", "taken", {1});
    add_floats("X", "a", {1, 2, 4});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"whitening -d X", ERR_BAD_PARAMETERS},
        {"whitening", ERR_BAD_PARAMETERS},
        {"whitening -d nothing -dout W", ERR_NOT_FOUND},
        {"whitening -d loose -dout W", ERR_TYPE_OR_USAGE},
        {"whitening -d empty -dout W", ERR_NO_FIELDS},
        {"whitening -d short -dout W", ERR_LENGTH_MISMATCH},
        {"whitening -d one -dout W", ERR_BAD_PARAMETERS},
        {"whitening -d K -dout W", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases) {
        answer a = run_printing(c.line);
        EXPECT_EQ(c.code, a.code) << c.line;
        EXPECT_EQ(texts{}, a.printed) << c.line;
        EXPECT_FALSE(exists("W")) << c.line;
    }
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("whitening -d X -dout taken"));
}

// A variance beyond the float range would whiten its field to 0 in every
// record: one value 1e30, undeclared netCDF fill values, values near 3e37
// are refused with a line naming the field, as is a value that is no
// number.
TEST_F(LinearMaps, WhiteningRefusesVariancesBeyondTheFloatRange)
{
    floats plain(200), one_big, fill, near_top(200);
    for (size_t i = 0; i < plain.size(); i++) {
        plain[i] = static_cast<float>(i % 13) - 6;
        near_top[i] = 3e37f + 1e35f * static_cast<float>(i % 17);
    }
    one_big = plain;
    one_big[50] = 1e30f;
    fill = plain;
    for (size_t i = 0; i < 5; i++)
        fill[i * 40] = 9.96921e36f;
    floats with_nan = plain;
    with_nan[1] = NAN;
    const struct {
        const char *name;
        const floats &a;
        int code;
        const char *detail;
    } cases[] = {
        {"B1", one_big, ERR_BAD_PARAMETERS, "The variance of field a of B1 is inf: its values lie too far apart for floats"},
        {"B2", fill, ERR_BAD_PARAMETERS, "The variance of field a of B2 is inf: its values lie too far apart for floats"},
        {"B3", near_top, ERR_BAD_PARAMETERS, "The variance of field a of B3 is inf: its values lie too far apart for floats"},
        {"B4", with_nan, ERR_BAD_FIELD_VALUE, "Field a holds nan in its 2nd record: whitening needs numbers"},
    };
    for (const auto &c : cases) {
        add_floats(c.name, "a", c.a);
        add_floats(c.name, "b", plain);
        EXPECT_EQ(c.code, run(("whitening -d " + std::string(c.name) + " -dout W").c_str())) << c.name;
        EXPECT_EQ(c.detail, take_error_detail(c.code)) << c.name;
        EXPECT_FALSE(exists("W")) << c.name;
    }
}

}  // namespace
}  // namespace ril
