// The Jacobi eigen-decomposition on packed matrices and the two exchange
// sorts of its callers.
#include <gtest/gtest.h>

#include <math.h>

#include <chrono>
#include <vector>

#include "numeric/jacobi_eigen.h"

namespace ril {
namespace {

using floats = std::vector<float>;

struct decomposition {
    floats packed, vectors, values;
};

// Decomposes the full symmetric matrix a (n x n, row-major).
decomposition decompose(const floats &a, int n)
{
    std::vector<const float *> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        rows[static_cast<size_t>(i)] = a.data() + i * n;
    decomposition d;
    d.packed.resize(packed_size(n));
    d.vectors.resize(static_cast<size_t>(n * n));
    d.values.resize(static_cast<size_t>(n));
    pack_lower_triangle(rows.data(), d.packed.data(), n);
    EXPECT_EQ(0, jacobi_eigen(d.packed.data(), d.vectors.data(), d.values.data(), n));
    return d;
}

TEST(PackedMatrix, IndexRuleForEitherOrder)
{
    EXPECT_EQ(0u, packed_index(0, 0));
    EXPECT_EQ(1u, packed_index(0, 1));
    EXPECT_EQ(2u, packed_index(1, 1));
    EXPECT_EQ(3u, packed_index(0, 2));
    EXPECT_EQ(4u, packed_index(2, 1));  // (1, 2)
    EXPECT_EQ(packed_index(3, 5), packed_index(5, 3));
    EXPECT_EQ(6u, packed_size(3));
}

TEST(JacobiEigen, TwoByTwo)
{
    decomposition d = decompose({2, 1, 1, 2}, 2);
    EXPECT_FLOAT_EQ(3.0f, d.values[0]);
    EXPECT_FLOAT_EQ(1.0f, d.values[1]);
    const float r = sqrtf(0.5f);
    EXPECT_NEAR(r, d.vectors[0], 1e-6);
    EXPECT_NEAR(r, d.vectors[1], 1e-6);
    EXPECT_NEAR(-r, d.vectors[2], 1e-6);
    EXPECT_NEAR(r, d.vectors[3], 1e-6);
    EXPECT_NEAR(0.0f, d.packed[1], 1e-6);  // the off-diagonal element is gone
}

TEST(JacobiEigen, DiagonalComesBackUnchangedAndUnsorted)
{
    const floats a = {1, 0, 0, 0, 5, 0, 0, 0, -2};
    decomposition d = decompose(a, 3);
    EXPECT_EQ((floats{1, 5, -2}), d.values);
    EXPECT_EQ((floats{1, 0, 0, 0, 1, 0, 0, 0, 1}), d.vectors);
    EXPECT_EQ((floats{1, 0, 5, 0, 0, -2}), d.packed);
}

TEST(JacobiEigen, OneByOneAndEmpty)
{
    decomposition d = decompose({7}, 1);
    EXPECT_EQ(floats{7}, d.values);
    EXPECT_EQ(floats{1}, d.vectors);
    float none = 0;
    EXPECT_EQ(0, jacobi_eigen(&none, &none, &none, 0));
}

// A = sum over j of lambda_j v_j v_j^T, with orthonormal v_j.
void expect_reconstructs(const floats &a, int n, const decomposition &d, float tolerance)
{
    for (int r = 0; r < n; r++) {
        for (int c = 0; c < n; c++) {
            float sum = 0, dot = 0;
            for (int j = 0; j < n; j++)
                sum += d.values[static_cast<size_t>(j)] * d.vectors[static_cast<size_t>(j * n + r)] *
                       d.vectors[static_cast<size_t>(j * n + c)];
            for (int l = 0; l < n; l++)
                dot += d.vectors[static_cast<size_t>(r * n + l)] * d.vectors[static_cast<size_t>(c * n + l)];
            EXPECT_NEAR(a[static_cast<size_t>(r * n + c)], sum, tolerance) << r << "," << c;
            EXPECT_NEAR(r == c ? 1.0f : 0.0f, dot, tolerance) << r << "," << c;
        }
    }
}

TEST(JacobiEigen, ReconstructsDenseMatrices)
{
    // A 4 x 4 with a repeated eigenvalue (2 twice) and one with negative ones.
    const floats repeated = {3, 1, 0, 0, 1, 3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2};
    const floats mixed = {1, 2, 3, -1, 2, -4, 0.5f, 2, 3, 0.5f, 0, 1, -1, 2, 1, 6};
    expect_reconstructs(repeated, 4, decompose(repeated, 4), 1e-5f);
    expect_reconstructs(mixed, 4, decompose(mixed, 4), 2e-5f);
    // 30 x 30: a[i][j] = 1 / (1 + |i - j|) + (i == j) i.
    const int n = 30;
    floats big(static_cast<size_t>(n * n));
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            big[static_cast<size_t>(i * n + j)] = 1.0f / static_cast<float>(1 + abs(i - j)) + (i == j ? static_cast<float>(i) : 0.0f);
    expect_reconstructs(big, n, decompose(big, n), 2e-4f);
}

TEST(JacobiEigen, NonFiniteInputEnds)
{
    // NaN and infinity in the matrix, and a diagonal whose square overflows
    // (its rotations change nothing): each returns, in well under a second.
    const floats cases[] = {
        {1, NAN, NAN, 1},
        {1, INFINITY, INFINITY, 1},
        {3e30f, 1, 0, 1, -3e30f, 1, 0, 1, 2},
    };
    for (const floats &a : cases) {
        const int n = a.size() == 4 ? 2 : 3;
        const auto begin = std::chrono::steady_clock::now();
        decompose(a, n);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    }
}

TEST(EigenSorts, ExchangeLoops)
{
    // Vectors travel with their values: vector i starts filled with i.
    const struct {
        bool by_magnitude;
        floats values;
        floats sorted;
        floats tags;  // first component of each vector after the sort
    } cases[] = {
        {false, {1, -5, 3, 2}, {3, 2, 1, -5}, {2, 3, 0, 1}},
        {true, {1, -5, 3, 2}, {-5, 3, 2, 1}, {1, 2, 3, 0}},
        // Equal magnitudes need not keep their order: 5 sends the first 4
        // to the end, and -4 comes out ahead of it.
        {true, {4, 1, -4, 5}, {5, -4, 4, 1}, {3, 2, 0, 1}},
    };
    for (const auto &c : cases) {
        floats v = c.values;
        floats vec(16);
        for (int i = 0; i < 4; i++)
            for (int l = 0; l < 4; l++)
                vec[static_cast<size_t>(i * 4 + l)] = static_cast<float>(i);
        if (c.by_magnitude)
            sort_eigen_by_magnitude(v.data(), vec.data(), 4);
        else
            sort_eigen_by_value(v.data(), vec.data(), 4);
        EXPECT_EQ(c.sorted, v);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(c.tags[static_cast<size_t>(i)], vec[static_cast<size_t>(i * 4)]);
            EXPECT_EQ(c.tags[static_cast<size_t>(i)], vec[static_cast<size_t>(i * 4 + 3)]);
        }
    }
}

}  // namespace
}  // namespace ril
