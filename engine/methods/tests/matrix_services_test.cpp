/*
 * Checks matrix inverse, product and difference on named entries in a test kernel, and the Crout
 * decomposition on plain arrays. The fixture's helpers turn literal rows into entries in a nested
 * or flat layout, a service reads its operands by path and writes its result to a new path, and
 * the result is read back as rows for comparison. A target must not exist before the call, so each
 * test uses fresh names or removes its entries before using a name again. Failures are checked by
 * return code and by the absence of the target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/namespace.h"
#include "methods/matrices/matrix_services.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"
#include "testing/matrix_rows.h"

namespace ril {
namespace {

using rows = matrix_rows;

class MatrixServices : public KernelHost {
protected:
    // A nested float matrix entry from its rows.
    void put(const char *path, const rows &values) { ASSERT_EQ(0, put_matrix_rows(sys(), path, values)) << path; }
    // The same as the matrix algebra's flat column-order block.
    void put_flat(const char *path, const rows &values)
    {
        // The shape comes from the first row alone, so the rows must be non-empty and of equal
        // length.
        const int32_t r = static_cast<int32_t>(values.size()), c = static_cast<int32_t>(values[0].size());
        // The block goes to the entry by pointer and is not freed here after the call.
        float *block = static_cast<float *>(malloc(sizeof(float) * r * c));
        // Row i, column j lands at j * r + i: {{1, 2, 3}, {4, 5, 6}} is stored as 1, 4, 2, 5, 3,
        // 6.
        for (int32_t i = 0; i < r; i++)
            for (int32_t j = 0; j < c; j++)
                block[j * r + i] = values[i][j];
        ASSERT_EQ(0, create_flat_matrix_entry(sys(), path, block, r, c));
    }
    // Makes a nested int entry, so that the services can be given operands that are not float.
    void put_ints(const char *path, const std::vector<std::vector<int32_t>> &values)
    {
        // The dimensions are allocated on the heap because the entry is given this pointer, as it
        // is given the storage; neither is freed here.
        int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
        dims[0] = static_cast<int32_t>(values.size());
        dims[1] = static_cast<int32_t>(values[0].size());
        void *storage = nullptr;
        ASSERT_EQ(0, alloc_matrix_values(MATRIX_INT, dims, 2, &storage));
        // Two-dimensional storage is an array of row pointers, so the values are copied row by row
        // and not as one block.
        for (int32_t i = 0; i < dims[0]; i++)
            std::memcpy(static_cast<int32_t **>(storage)[i], values[i].data(), dims[1] * sizeof(int32_t));
        ASSERT_EQ(0, create_matrix_entry(sys(), path, storage, dims, 2, MATRIX_INT));
    }
    // Reads a result back as rows. An absent entry gives no rows, which compares unequal to any
    // expected matrix.
    rows get(const char *path)
    {
        const matrix_record *m = matrix_record_at(sys(), path);
        if (!m)
            return {};
        // Results must be nested floats whatever the operands were. These are EXPECTs because
        // gtest's ASSERT macros return without a value and do not compile in a function that
        // returns one.
        EXPECT_EQ(MATRIX_FLOAT, m->value_type);
        EXPECT_EQ(MATRIX_NESTED, m->layout);
        return rows_of(m);
    }
    // Largest |A X - I| of a source and its inverse.
    double inverse_error(const rows &a, const rows &x)
    {
        double worst = 0.0;
        for (size_t i = 0; i < a.size(); i++)
            for (size_t j = 0; j < a.size(); j++) {
                // Summed in double, so that the rounding of the check itself does not blur the
                // float error being measured.
                double sum = 0.0;
                for (size_t k = 0; k < a.size(); k++)
                    sum += static_cast<double>(a[i][k]) * x[k][j];
                worst = std::max(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
            }
        return worst;
    }
};

TEST_F(MatrixServices, InverseOfWellAndIllConditionedMatrices)
{
    const rows plain = {{4, 7}, {2, 6}};
    const rows hilbert = {{1.0f, 1 / 2.0f, 1 / 3.0f}, {1 / 2.0f, 1 / 3.0f, 1 / 4.0f}, {1 / 3.0f, 1 / 4.0f, 1 / 5.0f}};
    // The covariance of four strongly correlated fields (condition about 400).
    const rows correlated = {{1.0f, 0.99f, 0.98f, 0.97f},
                             {0.99f, 1.0f, 0.99f, 0.98f},
                             {0.98f, 0.99f, 1.0f, 0.99f},
                             {0.97f, 0.98f, 0.99f, 1.0f}};
    put("plain", plain);
    put("hilbert", hilbert);
    put("correlated", correlated);
    ASSERT_EQ(0, matrix_inverse(sys(), "plain", "plain_inv"));
    const rows x = get("plain_inv");
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is {{6, -7}, {-2, 4}} / 10.
    EXPECT_FLOAT_EQ(0.6f, x[0][0]);
    EXPECT_FLOAT_EQ(-0.7f, x[0][1]);
    EXPECT_FLOAT_EQ(-0.2f, x[1][0]);
    EXPECT_FLOAT_EQ(0.4f, x[1][1]);

    // These used to stop short of the residual limit and fail with -1305.
    ASSERT_EQ(0, matrix_inverse(sys(), "hilbert", "hilbert_inv"));
    EXPECT_LT(inverse_error(hilbert, get("hilbert_inv")), 1e-4);
    // The exact inverse of the 3 x 3 Hilbert matrix has 9 in its first corner; the tolerance
    // allows for thirds that floats cannot hold exactly.
    EXPECT_NEAR(9.0, get("hilbert_inv")[0][0], 1e-3);
    ASSERT_EQ(0, matrix_inverse(sys(), "correlated", "correlated_inv"));
    EXPECT_LT(inverse_error(correlated, get("correlated_inv")), 1e-3);
}

TEST_F(MatrixServices, OperandsOfEitherLayoutAndIntValues)
{
    put_flat("flat", {{1, 2, 3}, {4, 5, 6}});
    put_ints("ints", {{1, 0}, {0, 2}, {1, 1}});
    // A flat 2 x 3 float matrix times a nested 3 x 2 int one. The first row gives 1*1 + 2*0 + 3*1
    // = 4 and 1*0 + 2*2 + 3*1 = 7.
    ASSERT_EQ(0, matrix_multiply(sys(), "flat", "ints", "product"));
    EXPECT_EQ((rows{{4, 7}, {10, 16}}), get("product"));
    // Powers of two have exact reciprocals in float, so the inverse can be compared for equality.
    put_flat("flat_square", {{2, 0}, {0, 4}});
    ASSERT_EQ(0, matrix_inverse(sys(), "flat_square", "flat_inv"));
    EXPECT_EQ((rows{{0.5f, 0}, {0, 0.25f}}), get("flat_inv"));
    // The same entry serves as both operands.
    ASSERT_EQ(0, matrix_subtract(sys(), "flat", "flat", "zero"));
    EXPECT_EQ((rows{{0, 0, 0}, {0, 0, 0}}), get("zero"));
}

TEST_F(MatrixServices, ProductSumsInFloatAndDifferenceIsElementwise)
{
    // The order of the terms matters: the 1 is lost when added to 1e8, and the last term then
    // leaves 0. A sum kept in double would give 1.
    put("row", {{1e8f, 1.0f, -1e8f}});
    put("ones", {{1}, {1}, {1}});
    ASSERT_EQ(0, matrix_multiply(sys(), "row", "ones", "sum"));
    EXPECT_EQ((rows{{0.0f}}), get("sum"));  // 1e8 + 1 is 1e8 in float

    put("a", {{5, 7}, {1.5f, -2}});
    put("b", {{1, 2}, {0.5f, 3}});
    ASSERT_EQ(0, matrix_subtract(sys(), "a", "b", "d"));
    EXPECT_EQ((rows{{4, 5}, {1, -5}}), get("d"));
}

TEST_F(MatrixServices, TargetParentsAreMadeWithUsage99)
{
    put("a", {{2}});
    // Neither work nor work.deep is made by this test beforehand; the service has to create both
    // on the way to its target.
    ASSERT_EQ(0, matrix_inverse(sys(), "a", "work.deep.inv"));
    data_frame work;
    ASSERT_EQ(0, read_frame_members(sys(), "work", USAGE_VDATA, work));
    EXPECT_EQ((rows{{0.5f}}), get("work.deep.inv"));
}

TEST_F(MatrixServices, FailuresAnswerTheirCodesAndCreateNothing)
{
    put("square", {{1, 2}, {3, 4}});
    put("wide", {{1, 2, 3}, {4, 5, 6}});
    // The second row is twice the first, so the second pivot is 4 - 2 * 2 = 0.
    put("singular", {{1, 2}, {2, 4}});
    put("zero_first", {{0, 1}, {1, 0}});                      // regular, but Crout stops at once
    put("small_pivot", {{1e4f, 0, 0}, {0, 1e4f, 0}, {0, 0, 1e-7f}});  // 1e-11 of its scale
    ASSERT_EQ(0, put_float_field(sys(), "field", {1, 2}));
    {
        // The values of the cube are not set, since its three dimensions alone must get it
        // refused.
        int32_t *dims = static_cast<int32_t *>(malloc(3 * sizeof(int32_t)));
        dims[0] = dims[1] = dims[2] = 2;
        void *storage = nullptr;
        ASSERT_EQ(0, alloc_matrix_values(MATRIX_FLOAT, dims, 3, &storage));
        ASSERT_EQ(0, create_matrix_entry(sys(), "cube", storage, dims, 3, MATRIX_FLOAT));
    }

    struct failure_case {
        const char *what;
        int code;
        int result;
    };
    // The calls run in order while this array is initialised, and the loop below only compares
    // stored codes. The first three cases also fix the order of checks: their sources are missing
    // too, so ERR_ENTRY_EXISTS shows that the target is looked at before the operands.
    const failure_case cases[] = {
        {"inverse into an existing target", ERR_ENTRY_EXISTS, matrix_inverse(sys(), "missing", "square")},
        {"product into an existing target", ERR_ENTRY_EXISTS, matrix_multiply(sys(), "missing", "missing", "wide")},
        {"difference into an existing target", ERR_ENTRY_EXISTS, matrix_subtract(sys(), "missing", "missing", "wide")},
        {"missing source", ERR_NOT_FOUND, matrix_inverse(sys(), "missing", "t1")},
        {"missing right operand", ERR_NOT_FOUND, matrix_multiply(sys(), "square", "missing", "t2")},
        {"a field", ERR_TYPE_OR_USAGE, matrix_inverse(sys(), "field", "t3")},
        {"not square", ERR_MATRIX_DIMENSIONS, matrix_inverse(sys(), "wide", "t4")},
        {"three dimensions", ERR_MATRIX_DIMENSIONS, matrix_inverse(sys(), "cube", "t5")},
        {"columns differ from rows", ERR_MATRIX_DIMENSIONS, matrix_multiply(sys(), "wide", "wide", "t6")},
        {"shapes differ", ERR_MATRIX_DIMENSIONS, matrix_subtract(sys(), "wide", "square", "t7")},
        {"singular", ERR_DETERMINANT_ZERO, matrix_inverse(sys(), "singular", "t8")},
        {"first Crout pivot zero", ERR_DETERMINANT_ZERO, matrix_inverse(sys(), "zero_first", "t9")},
        {"a pivot that is none beside the largest element", ERR_DETERMINANT_ZERO,
         matrix_inverse(sys(), "small_pivot", "t10")},
    };
    for (const failure_case &c : cases)
        EXPECT_EQ(c.code, c.result) << c.what;
    for (const char *target : {"t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10"})
        EXPECT_FALSE(exists(target)) << target;
}

// Singularity is judged at the matrix's own scale: the same matrix in other
// units (variances of shares, of thousands) inverts alike, and a singular
// one is refused at every scale.
TEST_F(MatrixServices, InverseJudgesSingularityAtTheMatrixsOwnScale)
{
    // The determinant of base is 14, but scaled by 1e-12 it shrinks with the cube of the scale to
    // about 1.4e-35, which a fixed threshold would take for zero.
    const rows base = {{4, 2, 1}, {2, 3, 0.5f}, {1, 0.5f, 2}};
    // The entries are 1, 2 and 4 times the scale, doublings that are exact in float, so this
    // matrix stays exactly singular after scaling.
    const rows flat = {{1, 2}, {2, 4}};
    for (const float scale : {1e-12f, 1e-6f, 1e-3f, 1.0f, 1e6f}) {
        SCOPED_TRACE(scale);
        rows a = base, b = flat;
        for (auto &row : a)
            for (float &v : row)
                v *= scale;
        for (auto &row : b)
            for (float &v : row)
                v *= scale;
        put("a", a);
        put("b", b);
        ASSERT_EQ(0, matrix_inverse(sys(), "a", "ai"));
        EXPECT_LT(inverse_error(a, get("ai")), 1e-5);
        EXPECT_EQ(ERR_DETERMINANT_ZERO, matrix_inverse(sys(), "b", "bi"));
        // The names are used again at the next scale, and an existing target would be refused. The
        // refused inverse bi is not in the list because a failure creates no entry.
        for (const char *entry : {"a", "ai", "b"})
            ASSERT_EQ(0, remove_entry(sys(), entry));
    }
}

TEST(MatrixKernels, CroutDecomposition)
{
    // Row order, unlike the flat entries: {{4, 3}, {6, 3}}. U has the unit diagonal, so u01 = 3 /
    // 4 = 0.75, l11 = 3 - 6 * 0.75 = -1.5, and the determinant is the product of L's diagonal, 4 *
    // -1.5 = -6.
    const float a[] = {4, 3, 6, 3};
    float l[4], u[4], determinant = 0;
    ASSERT_EQ(0, crout_decompose(a, l, u, 2, &determinant));
    EXPECT_FLOAT_EQ(-6.0f, determinant);
    EXPECT_EQ((std::vector<float>{4, 0, 6, -1.5f}), std::vector<float>(l, l + 4));
    EXPECT_EQ((std::vector<float>{1, 0.75f, 0, 1}), std::vector<float>(u, u + 4));
}

}  // namespace
}  // namespace ril
