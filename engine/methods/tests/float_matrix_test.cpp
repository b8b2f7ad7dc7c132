// Float matrices, their conversions from and to data frames through the
// checked frame reader, and the numeric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "numeric/covariance.h"
#include "numeric/float_matrix.h"
#include "methods/family/frame_matrix.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

using rows_of = std::vector<std::vector<float>>;

// Checks matrix allocation and numeric helpers on small values worked out by hand, then the
// conversions between matrices and data frames in a kernel namespace. Literal rows go into a
// matrix through matrix_of and come back through rows_from, so whole results compare as nested
// vectors. The numeric tests need no kernel; the frame tests use a fixture that stores fields by
// path, converts the frame and records its rows and its printed text. Checks with exact equality
// rely on values that floats hold exactly or on an expected value rounded in the same way.
float_matrix matrix_of(const rows_of &values)
{
    // The first row sets the width, so there must be at least one row, and no later row may be
    // shorter.
    const int cols = static_cast<int>(values[0].size());
    float_matrix m = alloc_float_matrix(static_cast<int>(values.size()), cols);
    for (size_t i = 0; i < values.size(); i++)
        for (int j = 0; j < cols; j++)
            m[static_cast<int>(i)][j] = values[i][static_cast<size_t>(j)];
    return m;
}

// Copies the values out, so the result outlives the matrix. The caller supplies both sizes, which
// must lie within the allocated ones.
rows_of rows_from(const float_matrix &m, int rows, int cols)
{
    rows_of out(static_cast<size_t>(rows));
    for (int i = 0; i < rows; i++)
        out[static_cast<size_t>(i)].assign(m[i], m[i] + cols);
    return out;
}

TEST(FloatMatrix, RowsLieInOneBlock)
{
    float_matrix m = alloc_float_matrix(3, 4);
    ASSERT_TRUE(m);
    // Row i begins 4 * i floats after the start of the data, with no gap, so the block can also be
    // walked as one array of 12.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(m.data() + 4 * i, m[i]);
    EXPECT_EQ(m.row_pointers()[2], m[2]);
    free_float_matrix(m);
    // Freeing empties the caller's own handle, which is what makes the second call harmless.
    EXPECT_FALSE(m);
    free_float_matrix(m);  // none: nothing happens
    EXPECT_FALSE(alloc_float_matrix(0, 4));
    EXPECT_FALSE(alloc_float_matrix(-1, 4));
    // Zero columns still count as a matrix, unlike zero or negative rows.
    EXPECT_TRUE(alloc_float_matrix(2, 0));
}

TEST(FloatMatrix, MeanAndCovariance)
{
    const float_matrix m = matrix_of({{1, 2}, {3, 4}});
    float mean[2];
    EXPECT_EQ(0, matrix_column_mean(m, mean, 2, 2));
    EXPECT_EQ(2.0f, mean[0]);
    EXPECT_EQ(3.0f, mean[1]);
    float_matrix cov = alloc_float_matrix(2, 2);
    // A leftover value in the output would show up as 101 if the sums were added to it.
    cov[0][0] = 99;  // cleared first
    EXPECT_EQ(0, symmetric_covariance(m, cov, 2, 2));
    // Both columns deviate from their means by -1 and 1, so each sum of products is 2, and
    // dividing by rows - 1 = 1 leaves 2 everywhere.
    EXPECT_EQ((rows_of{{2, 2}, {2, 2}}), rows_from(cov, 2, 2));

    // The sums are double, divided once and rounded once: three times 0.1f
    // has the mean 0.1f (0.1f / 3 added three times in floats is
    // 0.100000009f).
    const float_matrix thirds = matrix_of({{0.1f}, {0.1f}, {0.1f}});
    float third_mean = 0;
    matrix_column_mean(thirds, &third_mean, 3, 1);
    EXPECT_EQ(0.1f, third_mean);
    float_matrix third_cov = alloc_float_matrix(1, 1);
    const float_matrix spread = matrix_of({{0.1f}, {0.2f}, {0.6f}});
    EXPECT_EQ(0, symmetric_covariance(spread, third_cov, 3, 1));
    // The expected value is built the same way, in double with a single rounding at the end, so
    // exact equality is a fair demand. Doing any of this in float could change the last bit.
    double m3 = 0.0, c3 = 0.0;
    for (float v : {0.1f, 0.2f, 0.6f})
        m3 += v;
    m3 /= 3;
    for (float v : {0.1f, 0.2f, 0.6f})
        c3 += (v - m3) * (v - m3);
    EXPECT_EQ(static_cast<float>(c3 / 2), third_cov[0][0]);

    // One row divides by zero: non-finite, no error.
    const float_matrix one = matrix_of({{1, 2}});
    // With one row the deviations are 0 and the divisor is 0 too, and 0 / 0 is NaN.
    EXPECT_EQ(0, symmetric_covariance(one, cov, 1, 2));
    EXPECT_FALSE(std::isfinite(cov[0][0]));
}

TEST(FloatMatrix, DistancesAndProducts)
{
    const float a[] = {0, 0, 1}, b[] = {3, 4, 1};
    // The first two coordinates differ by 3 and 4 and the third not at all: 9 + 16 = 25, whose
    // root is 5.
    EXPECT_EQ(5.0f, euclidean_distance(a, b, 3));
    EXPECT_EQ(25.0f, squared_distance(a, b, 3));
    const float u[] = {1, 2, 3}, v[] = {4, 5, 6};
    // 1 * 4 + 2 * 5 + 3 * 6 = 32; with length 0 no element is read and the sum is 0.
    EXPECT_EQ(32.0f, dot_product(u, v, 3));
    EXPECT_EQ(0.0f, dot_product(u, v, 0));
    const float_matrix m = matrix_of({{1, 0, 1}, {0, 2, 0}});
    float out[2] = {-1, -1};
    // Row by row, 1 * 1 + 1 * 3 = 4 and 2 * 2 = 4. The -1 put in beforehand would spoil both if
    // the output were not reset.
    EXPECT_EQ(0, matrix_vector_product(m, u, out, 2, 3));
    EXPECT_EQ(4.0f, out[0]);
    EXPECT_EQ(4.0f, out[1]);
    EXPECT_EQ(0, matrix_vector_product(m, u, out, 2, 1));  // the first n columns only
    EXPECT_EQ(1.0f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
}

TEST(FloatMatrix, InverseWithoutPivoting)
{
    float_matrix a = matrix_of({{2, 0}, {0, 4}});
    float_matrix inverse = alloc_float_matrix(2, 2);
    EXPECT_EQ(0, invert_matrix(a, inverse, 2));
    EXPECT_EQ((rows_of{{0.5f, 0}, {0, 0.25f}}), rows_from(inverse, 2, 2));
    EXPECT_EQ((rows_of{{1, 0}, {0, 1}}), rows_from(a, 2, 2)) << "the input becomes the identity";

    // The literal rows are kept apart from b because inversion overwrites its input, and the check
    // below needs the original values.
    const rows_of values = {{4, 7, 2}, {3, 6, 1}, {2, 5, 3}};
    float_matrix b = matrix_of(values);
    float_matrix b_inverse = alloc_float_matrix(3, 3);
    EXPECT_EQ(0, invert_matrix(b, b_inverse, 3));
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            float sum = 0;
            for (int k = 0; k < 3; k++)
                sum += values[static_cast<size_t>(i)][static_cast<size_t>(k)] * b_inverse[k][j];
            // Original times inverse should be the identity; the tolerance allows for rounding in
            // the elimination and in this sum.
            EXPECT_NEAR(i == j ? 1.0f : 0.0f, sum, 1e-5f) << i << "," << j;
        }

    // A matrix that needs its rows exchanged: a zero pivot, non-finite output.
    float_matrix swap = matrix_of({{0, 1}, {1, 0}});
    // The code is 0 even here, so the outcome has to be read from the output values.
    EXPECT_EQ(0, invert_matrix(swap, inverse, 2));
    bool any_non_finite = false;
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            any_non_finite = any_non_finite || !std::isfinite(inverse[i][j]);
    EXPECT_TRUE(any_non_finite);
}

// Release function handed over together with a malloc'ed block, so the memory must be given back
// with free and not with delete.
int free_record(void *record)
{
    std::free(record);
    return 0;
}

class FrameMatrix : public KernelHost {
protected:
    void floats(const std::string &path, const std::vector<float> &values)
    {
        // A fatal assertion in a helper leaves just the helper; the test that called it goes on,
        // so the path is printed to help find the cause.
        ASSERT_EQ(0, put_float_field(sys(), path, values)) << path;
    }
    void frame(const char *path) { ASSERT_EQ(0, create_data_frame(sys(), path)); }

    // frame_to_matrix, its rows and what it printed.
    struct converted {
        bool made;
        rows_of rows;
        std::string printed;
    };
    converted convert(const char *path)
    {
        clear_printed();
        // The -7 marks the sizes as untouched. A failed conversion must leave the row count alone,
        // which is checked below.
        int rows = -7, cols = -7;
        float_matrix m = frame_to_matrix(sys(), path, &rows, &cols);
        converted c{static_cast<bool>(m), {}, printed_text()};
        if (m)
            c.rows = rows_from(m, rows, cols);
        else
            EXPECT_EQ(-7, rows);
        return c;
    }
    // Gives just the reader's return code; the opened frame is dropped on return.
    int open(const char *path)
    {
        data_frame v;
        return open_data_frame(sys(), path, method_frame_checks, v);
    }
};

TEST_F(FrameMatrix, IntAndFloatFields)
{
    frame("d");
    // 16777217 is 2^24 + 1, the first positive integer a float cannot hold. It lies halfway
    // between two floats and rounds to the even one, 16777216.
    ASSERT_EQ(0, put_int_field(sys(), "d.i", {1, -2, 16777217}));
    floats("d.f", {0.5f, 1.5f, 2.5f});
    converted c = convert("d");
    ASSERT_TRUE(c.made);
    EXPECT_EQ((rows_of{{1, 0.5f}, {-2, 1.5f}, {16777216.0f, 2.5f}}), c.rows);
    EXPECT_EQ("", c.printed);
}

TEST_F(FrameMatrix, FramesThatGiveNone)
{
    frame("s");
    floats("s.f", {1, 2});
    // The string field comes after a good float field, so one unsuitable member is enough to
    // refuse the whole frame, and with a text.
    ASSERT_EQ(0, put_string_field(sys(), "s.t", {"a", "b"}));
    frame("empty");
    frame("norecords");
    floats("norecords.f", {});
    ASSERT_EQ(0, create_cldata(sys(), "cl"));
    floats("loose", {1, 2});

    const struct {
        const char *path;
        const char *printed;
    } cases[] = {
        {"s", "Invalid field type."},
        {"missing", ""},
        {"cl", ""},     // usage 200
        {"loose", ""},  // a field, not a frame
        {"empty", ""},
        {"norecords", ""},
    };
    for (const auto &c : cases) {
        converted got = convert(c.path);
        EXPECT_FALSE(got.made) << c.path;
        EXPECT_EQ(c.printed, got.printed) << c.path;
    }
}

TEST_F(FrameMatrix, CheckedReader)
{
    frame("d");
    floats("d.a", {1, 2, 3, 4, 5});
    floats("x", {1, 2});
    floats("y", {3, 4});
    frame("empty");
    EXPECT_EQ(0, open("d"));
    // The reader accepts a frame without members; turning that same frame into a matrix gives
    // none.
    EXPECT_EQ(0, open("empty"));
    EXPECT_EQ(ERR_NOT_FOUND, open("nothing"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, open("x"));

    // The arithmetic puts a 2-value result into the 5-record frame: the
    // frame now reads as broken, never past the short member.
    EXPECT_EQ(0, KernelHost::run("plus x y d.z").result);
    // The first member has 5 records and d.z has 2, so the lengths disagree and the frame is
    // refused as a whole.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, open("d"));
    EXPECT_FALSE(convert("d").made);
    EXPECT_EQ("", convert("d").printed);

    // A member that is no vector at all.
    frame("w");
    floats("w.a", {1});
    // The entry carries a made-up type number and its own release function, so it is a member
    // without being a vector.
    ASSERT_EQ(0, insert_struct(sys(), "w.s", 77, std::malloc(8), free_record));
    EXPECT_EQ(ERR_DATA_TYPES, open("w"));
    converted c = convert("w");
    EXPECT_FALSE(c.made);
    // A wrong type is reported in print, while the unequal lengths above fail silently.
    EXPECT_EQ("Invalid field type.", c.printed);
}

TEST_F(FrameMatrix, MatrixToFrame)
{
    const float_matrix m = matrix_of({{1, 2}, {3, 4}, {5, 6}});
    ASSERT_EQ(0, matrix_to_frame(sys(), m, 3, 2, "res"));
    data_frame v;
    ASSERT_EQ(0, open_data_frame(sys(), "res", method_frame_checks, v));
    // Each column becomes a field named by its index, and each row becomes a record.
    ASSERT_EQ(2, v.count());
    EXPECT_STREQ("0", v.fields[0]->name);
    EXPECT_STREQ("1", v.fields[1]->name);
    EXPECT_TRUE(exists("res.0"));
    converted back = convert("res");
    EXPECT_EQ((rows_of{{1, 2}, {3, 4}, {5, 6}}), back.rows);

    // An existing path: -100, the entry as it was.
    floats("taken", {9});
    EXPECT_EQ(ERR_ENTRY_EXISTS, matrix_to_frame(sys(), m, 3, 2, "taken"));
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    // Type, count and value are all read back, since the refused call must not have replaced or
    // resized the entry.
    ASSERT_EQ(0, get_entry_data(sys(), "taken", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_FLOAT, type);
    EXPECT_EQ(1, count);
    EXPECT_EQ(9.0f, *static_cast<float *>(data));
    // A frame made by an earlier call is refused as well; results are not overwritten.
    EXPECT_EQ(ERR_ENTRY_EXISTS, matrix_to_frame(sys(), m, 3, 2, "res"));
}

}  // namespace
}  // namespace ril
