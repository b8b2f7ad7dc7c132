// The array kernels of the matrix words: the singular value decomposition
// and the pseudo-inverse on column-order arrays, the products (bit for bit
// the sums in k order) and the operand reader of both orders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/matrices/matrix.h"
#include "methods/matrices/matrix_services.h"
#include "numeric/singular_values.h"

namespace ril {
namespace {

using values = std::vector<float>;

// Column-order m x n values in [-1, 1) from seed.
values random_matrix(int m, int n, uint32_t seed)
{
    values a(static_cast<size_t>(m) * n);
    for (float &x : a) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return a;
}

struct decomposition {
    int m, n;
    values u, w, v;
    double u_at(int r, int c) const { return u[static_cast<size_t>(c) * m + r]; }
    double v_at(int r, int c) const { return v[static_cast<size_t>(c) * n + r]; }
    double s(int i) const { return w[static_cast<size_t>(i) * n + i]; }
};

decomposition decompose(const values &a, int m, int n, int *rc)
{
    decomposition d{m, n, values(static_cast<size_t>(m) * n), values(static_cast<size_t>(n) * n),
                    values(static_cast<size_t>(n) * n)};
    *rc = svd_decompose(a.data(), m, n, d.u.data(), d.w.data(), d.v.data());
    return d;
}

// Largest |(U W V^T)(r, c) - A(r, c)|.
double reconstruction_error(const decomposition &d, const values &a)
{
    double worst = 0.0;
    for (int r = 0; r < d.m; r++)
        for (int c = 0; c < d.n; c++) {
            double sum = 0.0;
            for (int k = 0; k < d.n; k++)
                sum += d.u_at(r, k) * d.s(k) * d.v_at(c, k);
            worst = std::max(worst, std::fabs(sum - a[static_cast<size_t>(c) * d.m + r]));
        }
    return worst;
}

// Largest |X^T X - I| over the first `count` columns of a column-order
// rows-high matrix.
double orthonormality_error(const values &x, int rows, int count)
{
    double worst = 0.0;
    for (int i = 0; i < count; i++)
        for (int j = 0; j < count; j++) {
            double dot = 0.0;
            for (int r = 0; r < rows; r++)
                dot += static_cast<double>(x[static_cast<size_t>(i) * rows + r]) * x[static_cast<size_t>(j) * rows + r];
            worst = std::max(worst, std::fabs(dot - (i == j ? 1.0 : 0.0)));
        }
    return worst;
}

// The singular values of the m x n column-order matrix a, descending.
std::vector<double> singular_values(const values &a, int m, int n)
{
    int rc = -1;
    const decomposition d = decompose(a, m, n, &rc);
    EXPECT_EQ(0, rc);
    std::vector<double> s(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        s[static_cast<size_t>(i)] = d.s(i);
    return s;
}

// The m x n column-order matrix a as n x m.
values transposed(const values &a, int m, int n)
{
    values t(a.size());
    for (int r = 0; r < m; r++)
        for (int c = 0; c < n; c++)
            t[static_cast<size_t>(r) * n + c] = a[static_cast<size_t>(c) * m + r];
    return t;
}

// Every shape, wide and tall. Tall ones (twice as many rows as columns or
// more, four columns or more) go through the QR triangle by blocks of rows:
// one block alone, a short last block, whole blocks only, lengths short of
// the kernels' vector widths. Where the transpose is small its values must
// be the same: a tall matrix's transpose takes the plain way, and the
// reverse.
TEST(SingularValues, FactorsOfEveryShape)
{
    struct shape {
        int m, n;
    };
    const shape shapes[] = {{1, 1}, {1, 2}, {1, 3}, {2, 5}, {3, 5}, {5, 3}, {6, 1},
                            {4, 4}, {12, 7}, {7, 12}, {30, 30}, {8, 4}, {300, 5},
                            {531, 17}, {768, 16}, {600, 24}};
    uint32_t seed = 7;
    for (const shape &sh : shapes) {
        const values a = random_matrix(sh.m, sh.n, seed++);
        int rc = -1;
        const decomposition d = decompose(a, sh.m, sh.n, &rc);
        ASSERT_EQ(0, rc) << sh.m << " x " << sh.n;
        EXPECT_LT(reconstruction_error(d, a), 1e-5) << sh.m << " x " << sh.n;
        EXPECT_LT(orthonormality_error(d.v, sh.n, sh.n), 1e-5) << sh.m << " x " << sh.n;
        EXPECT_LT(orthonormality_error(d.u, sh.m, std::min(sh.m, sh.n)), 1e-5) << sh.m << " x " << sh.n;
        // (The plain way's V of a wide matrix is n x n: small ones only.)
        const std::vector<double> transpose_values =
            std::max(sh.m, sh.n) <= 100 ? singular_values(transposed(a, sh.m, sh.n), sh.n, sh.m) : std::vector<double>();
        for (int i = 0; i < std::min(sh.m, sh.n) && !transpose_values.empty(); i++)
            EXPECT_NEAR(transpose_values[static_cast<size_t>(i)], d.s(i), 1e-6 * d.s(0)) << sh.m << " x " << sh.n;
        for (int i = 0; i < sh.n; i++) {
            EXPECT_GE(d.s(i), 0.0) << sh.m << " x " << sh.n;
            if (i > 0) {
                EXPECT_LE(d.s(i), d.s(i - 1)) << sh.m << " x " << sh.n;
            }
            for (int j = 0; j < sh.n; j++) {
                if (j != i) {
                    EXPECT_EQ(0.0f, d.w[static_cast<size_t>(j) * sh.n + i]);
                }
            }
        }
        // A wide matrix has no more than m singular values.
        for (int i = sh.m; i < sh.n; i++)
            EXPECT_LT(d.s(i), 1e-6) << sh.m << " x " << sh.n;
    }
}

TEST(SingularValues, RankDeficientAndDiagonalMatrices)
{
    // The third column is the sum of the first two.
    values a = random_matrix(5, 3, 99);
    for (int r = 0; r < 5; r++)
        a[10 + r] = a[r] + a[5 + r];
    int rc = -1;
    decomposition d = decompose(a, 5, 3, &rc);
    ASSERT_EQ(0, rc);
    EXPECT_LT(d.s(2), 1e-6);
    EXPECT_GT(d.s(1), 0.1);
    EXPECT_LT(reconstruction_error(d, a), 1e-5);

    // Equal values are not exchanged: the identity keeps its column order.
    const values identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    d = decompose(identity, 3, 3, &rc);
    ASSERT_EQ(0, rc);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(1.0f, d.s(i));
        EXPECT_EQ(1.0, std::fabs(d.u_at(i, i)));
        EXPECT_EQ(d.u_at(i, i), d.v_at(i, i));
    }

    // Values that come out of order are sorted with their columns:
    // diag(1, 3, 2) gives 3, 2, 1 with U and V the matching unit columns.
    const values mixed = {1, 0, 0, 0, 3, 0, 0, 0, 2};
    d = decompose(mixed, 3, 3, &rc);
    ASSERT_EQ(0, rc);
    EXPECT_EQ(3.0, d.s(0));
    EXPECT_EQ(2.0, d.s(1));
    EXPECT_EQ(1.0, d.s(2));
    EXPECT_EQ(1.0, std::fabs(d.u_at(1, 0)));
    EXPECT_EQ(1.0, std::fabs(d.u_at(2, 1)));
    EXPECT_EQ(1.0, std::fabs(d.v_at(0, 2)));

    // A zero matrix: all values 0, no failure.
    d = decompose(values(6, 0.0f), 2, 3, &rc);
    ASSERT_EQ(0, rc);
    EXPECT_EQ(0.0, d.s(0));

    // A tall one (through the QR triangle) with a column of zeros and a
    // column repeated: two values 0, the others' columns of U orthonormal.
    const int m = 300, n = 6;
    values tall = random_matrix(m, n, 123);
    for (int r = 0; r < m; r++) {
        tall[static_cast<size_t>(2) * m + r] = 0.0f;
        tall[static_cast<size_t>(5) * m + r] = tall[r];
    }
    d = decompose(tall, m, n, &rc);
    ASSERT_EQ(0, rc);
    EXPECT_GT(d.s(3), 1.0);
    EXPECT_LT(d.s(4), 1e-5);
    EXPECT_LT(d.s(5), 1e-5);
    EXPECT_LT(reconstruction_error(d, tall), 1e-5);
    EXPECT_LT(orthonormality_error(d.u, m, 4), 1e-5);
    EXPECT_LT(orthonormality_error(d.v, n, n), 1e-5);
    for (float x : d.u)
        ASSERT_TRUE(std::isfinite(x));

    // All zeros, tall: values 0 and nothing but finite vectors.
    d = decompose(values(static_cast<size_t>(m) * n, 0.0f), m, n, &rc);
    ASSERT_EQ(0, rc);
    EXPECT_EQ(0.0, d.s(0));
    for (float x : d.u)
        ASSERT_TRUE(std::isfinite(x));
}

TEST(SingularValues, Refusals)
{
    values a = {1, NAN, 2, 3};
    int rc = 0;
    decompose(a, 2, 2, &rc);
    EXPECT_EQ(ERR_SVD_CONVERGENCE, rc);
    a = {INFINITY, 1, 2, 3};
    decompose(a, 2, 2, &rc);
    EXPECT_EQ(ERR_SVD_CONVERGENCE, rc);
    // A tall matrix through the QR triangle: the same answer, in any block.
    for (const size_t at : {size_t{3}, size_t{600 + 200}, size_t{5 * 300 - 1}}) {
        for (const float bad : {NAN, INFINITY}) {
            values tall = random_matrix(300, 5, 5);
            tall[at] = bad;
            decompose(tall, 300, 5, &rc);
            EXPECT_EQ(ERR_SVD_CONVERGENCE, rc) << at << " " << bad;
        }
    }
    float out[4];
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, svd_decompose(a.data(), 0, 2, out, out, out));
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, pseudo_inverse(a.data(), out, 2, 0));
    EXPECT_EQ(ERR_SVD_CONVERGENCE, pseudo_inverse(a.data(), out, 2, 2));
}

// c := a b on column-order arrays, double sums, for checking.
values product(const values &a, const values &b, int rows, int inner, int columns)
{
    values c(static_cast<size_t>(rows) * columns);
    for (int r = 0; r < rows; r++)
        for (int col = 0; col < columns; col++) {
            double sum = 0.0;
            for (int k = 0; k < inner; k++)
                sum += static_cast<double>(a[static_cast<size_t>(k) * rows + r]) * b[static_cast<size_t>(col) * inner + k];
            c[static_cast<size_t>(col) * rows + r] = static_cast<float>(sum);
        }
    return c;
}

double largest_difference(const values &a, const values &b)
{
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); k++)
        worst = std::max(worst, std::fabs(static_cast<double>(a[k]) - b[k]));
    return worst;
}

TEST(SingularValues, PseudoInverseMeetsItsConditions)
{
    struct shape {
        int m, n;
    };
    for (const shape sh : {shape{5, 3}, shape{3, 5}, shape{4, 4}, shape{1, 3}}) {
        const values a = random_matrix(sh.m, sh.n, 31u + static_cast<uint32_t>(sh.m));
        values p(static_cast<size_t>(sh.n) * sh.m);
        ASSERT_EQ(0, pseudo_inverse(a.data(), p.data(), sh.m, sh.n));
        // A P A = A and P A P = P.
        const values apa = product(product(a, p, sh.m, sh.n, sh.m), a, sh.m, sh.m, sh.n);
        const values pap = product(product(p, a, sh.n, sh.m, sh.n), p, sh.n, sh.n, sh.m);
        EXPECT_LT(largest_difference(apa, a), 1e-4) << sh.m << " x " << sh.n;
        EXPECT_LT(largest_difference(pap, p), 1e-3) << sh.m << " x " << sh.n;
    }
    // A rank-deficient matrix: the dropped value gives the minimum-norm
    // solution, not a blow-up.
    const values collinear = {1, 2, 3, 2, 4, 6};  // 3 x 2, second column twice the first
    values p(6);
    ASSERT_EQ(0, pseudo_inverse(collinear.data(), p.data(), 3, 2));
    const values expected = {1 / 70.0f, 2 / 70.0f, 2 / 70.0f, 4 / 70.0f, 3 / 70.0f, 6 / 70.0f};
    EXPECT_LT(largest_difference(p, expected), 1e-6);
}

TEST(MatrixProducts, SumsInKOrderBitForBit)
{
    const int rows = 7, inner = 13, columns = 5;
    const values a = random_matrix(rows, inner, 3), b = random_matrix(inner, columns, 4);
    // Row-major operands: the product as i, j, k loops with one float sum.
    values naive(static_cast<size_t>(rows) * columns), c(naive.size());
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < columns; j++) {
            float sum = 0.0f;
            for (int k = 0; k < inner; k++)
                sum += a[static_cast<size_t>(i) * inner + k] * b[static_cast<size_t>(k) * columns + j];
            naive[static_cast<size_t>(i) * columns + j] = sum;
        }
    multiply_matrices(a.data(), b.data(), rows, inner, columns, c.data());
    EXPECT_EQ(0, std::memcmp(naive.data(), c.data(), c.size() * sizeof(float)));

    // Column-order operands: the same sums.
    for (int r = 0; r < rows; r++)
        for (int col = 0; col < columns; col++) {
            float sum = 0.0f;
            for (int k = 0; k < inner; k++)
                sum += a[static_cast<size_t>(k) * rows + r] * b[static_cast<size_t>(col) * inner + k];
            naive[static_cast<size_t>(col) * rows + r] = sum;
        }
    multiply_columns(a.data(), b.data(), rows, inner, columns, c.data());
    EXPECT_EQ(0, std::memcmp(naive.data(), c.data(), c.size() * sizeof(float)));
}

// A matrix record of the value type and dimensions, values 1, 2, ... in
// row order, in the nested layout.
struct record_holder {
    matrix_record *m = nullptr;
    record_holder(int32_t type, std::vector<int32_t> shape)
    {
        m = static_cast<matrix_record *>(std::calloc(1, sizeof(matrix_record)));
        m->value_type = type;
        m->ndims = static_cast<int32_t>(shape.size());
        m->dims = static_cast<int32_t *>(std::malloc(shape.size() * sizeof(int32_t)));
        std::memcpy(m->dims, shape.data(), shape.size() * sizeof(int32_t));
        EXPECT_EQ(0, alloc_matrix_values(type, m->dims, m->ndims, &m->values));
        std::vector<int32_t> index(shape.size(), 0);
        int next = 1;
        if (matrix_value_count(m) > 0)
            do {
                void *e = matrix_element(m, index.data());
                if (type == MATRIX_INT)
                    *static_cast<int32_t *>(e) = next++;
                else
                    *static_cast<float *>(e) = static_cast<float>(next++);
            } while (advance(index, shape));
    }
    static bool advance(std::vector<int32_t> &index, const std::vector<int32_t> &shape)
    {
        for (size_t k = shape.size(); k-- > 0;) {
            if (++index[k] < shape[k])
                return true;
            index[k] = 0;
        }
        return false;
    }
    ~record_holder() { free_matrix_record(m); }
};

TEST(MatrixOperands, EveryLayoutTypeAndShape)
{
    // 2 x 3 holding 1 2 3 / 4 5 6, as floats, ints and a flat copy.
    record_holder floats(MATRIX_FLOAT, {2, 3}), ints(MATRIX_INT, {2, 3});
    matrix_record *flat = nullptr;
    ASSERT_EQ(0, matrix_to_flat(floats.m, &flat));
    for (const matrix_record *m : {floats.m, ints.m, flat}) {
        column_matrix c;
        ASSERT_EQ(0, read_column_matrix(m, c));
        EXPECT_EQ(2, c.rows);
        EXPECT_EQ(3, c.columns);
        EXPECT_EQ((values{1, 4, 2, 5, 3, 6}), c.values);
        dense_matrix d;
        ASSERT_EQ(0, read_dense_matrix(m, d));
        EXPECT_EQ((values{1, 2, 3, 4, 5, 6}), d.values);
    }
    free_matrix_record(flat);

    // Wider than a tile of the reader, both orders.
    record_holder big(MATRIX_FLOAT, {45, 70});
    column_matrix c;
    dense_matrix d;
    ASSERT_EQ(0, read_column_matrix(big.m, c));
    ASSERT_EQ(0, read_dense_matrix(big.m, d));
    for (int r = 0; r < 45; r++)
        for (int col = 0; col < 70; col++) {
            const float expected = static_cast<float>(r * 70 + col + 1);
            ASSERT_EQ(expected, c.values[static_cast<size_t>(col) * 45 + r]);
            ASSERT_EQ(expected, d.values[static_cast<size_t>(r) * 70 + col]);
        }

    // 1-D is a column; 3-D is refused.
    record_holder line(MATRIX_INT, {4}), cube(MATRIX_FLOAT, {2, 2, 2});
    ASSERT_EQ(0, read_column_matrix(line.m, c));
    EXPECT_EQ(4, c.rows);
    EXPECT_EQ(1, c.columns);
    EXPECT_EQ((values{1, 2, 3, 4}), c.values);
    ASSERT_EQ(0, read_dense_matrix(line.m, d));
    EXPECT_EQ(1, d.columns);
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, read_column_matrix(cube.m, c));
    EXPECT_EQ(ERR_MATRIX_DIMENSIONS, read_dense_matrix(cube.m, d));
}

}  // namespace
}  // namespace ril
