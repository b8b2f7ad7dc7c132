// The matrix kernels in every vector path the machine has (AVX-512, AVX2,
// plain code): the float product, the QR kernels' dot products and the
// decomposition of a tall matrix give the same bits on each, at lengths that
// end short of a vector, of a tile and of a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "numeric/matrix_algebra.h"
#include "numeric/qr_kernels.h"
#include "numeric/singular_values.h"
#include "testing/simd_paths.h"

namespace ril {
namespace {

template <class T>
std::vector<T> random_values(size_t count, uint32_t seed)
{
    std::vector<T> v(count);
    for (T &x : v) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<T>(static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return v;
}

template <class T>
bool same_bits(const std::vector<T> &a, const std::vector<T> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// c = a b with b's and c's rows apart, on every path: the plain loop's sum
// in k order to the bit. Rows 1 .. 9 (whole tiles of four and the rest),
// columns across the vector widths and the tiles of 16 and 64.
TEST(VectorPaths, ProductIsThePlainSumOnEveryPath)
{
    const int inner = 13;
    for (const int rows : {1, 4, 9})
        for (const int columns : {1, 7, 8, 15, 16, 17, 33, 64, 70}) {
            const std::vector<float> a = random_values<float>(static_cast<size_t>(rows) * inner, 3);
            std::vector<std::vector<float>> b(inner);
            std::vector<const float *> b_rows;
            for (int k = 0; k < inner; k++) {
                b[static_cast<size_t>(k)] = random_values<float>(static_cast<size_t>(columns), 100u + static_cast<uint32_t>(k));
                b_rows.push_back(b[static_cast<size_t>(k)].data());
            }
            std::vector<float> plain(static_cast<size_t>(rows) * columns);
            for (int i = 0; i < rows; i++)
                for (int j = 0; j < columns; j++) {
                    float sum = 0.0f;
                    for (int k = 0; k < inner; k++)
                        sum += a[static_cast<size_t>(i) * inner + k] * b[static_cast<size_t>(k)][static_cast<size_t>(j)];
                    plain[static_cast<size_t>(i) * columns + j] = sum;
                }
            on_every_simd_path([&](simd_path path) {
                std::vector<std::vector<float>> c(rows, std::vector<float>(static_cast<size_t>(columns), -1.0f));
                std::vector<float *> c_rows;
                for (std::vector<float> &row : c)
                    c_rows.push_back(row.data());
                multiply_matrix_rows(a.data(), rows, inner, b_rows.data(), columns, c_rows.data());
                std::vector<float> got;
                for (const std::vector<float> &row : c)
                    got.insert(got.end(), row.begin(), row.end());
                EXPECT_TRUE(same_bits(plain, got)) << rows << " x " << columns << " " << on_path(path);
            });
        }
}

// The dot products' sixteen partial sums and their fold are the same on
// every path; the values span magnitudes, so another order of the sums
// would round otherwise.
TEST(VectorPaths, DotsAreTheSameOnEveryPath)
{
    std::vector<double> a = random_values<double>(300, 7), b = random_values<double>(300 * 3, 8);
    for (size_t k = 0; k < a.size(); k += 5)
        a[k] *= 1e8;
    for (const int count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 255, 256, 257, 300}) {
        std::vector<double> first;
        on_every_simd_path([&](simd_path path) {
            std::vector<double> dots(5);
            // Five columns: a group of four and one alone (AVX-512), pairs
            // and one (AVX2).
            fixed_dots(a.data(), b.data(), 150, 5, count, dots.data());
            dots.push_back(fixed_dot(a.data(), b.data() + 150, count));
            EXPECT_EQ(dots[1], dots[5]) << count;
            if (first.empty())
                first = dots;
            else
                EXPECT_TRUE(same_bits(first, dots)) << count << " " << on_path(path);
        });
    }
}

// The decomposition of a tall matrix (the QR by row blocks and its kernels)
// is the same on every path.
TEST(VectorPaths, TallDecompositionIsTheSameOnEveryPath)
{
    const int m = 531, n = 17;
    const std::vector<float> a = random_values<float>(static_cast<size_t>(m) * n, 9);
    std::vector<float> first;
    on_every_simd_path([&](simd_path path) {
        std::vector<float> u(a.size()), w(static_cast<size_t>(n) * n), v(w.size());
        ASSERT_EQ(0, svd_decompose(a.data(), m, n, u.data(), w.data(), v.data()));
        u.insert(u.end(), w.begin(), w.end());
        u.insert(u.end(), v.begin(), v.end());
        if (first.empty())
            first = u;
        else
            EXPECT_TRUE(same_bits(first, u)) << on_path(path);
    });
}

}  // namespace
}  // namespace ril
