// Covariance of the columns of a float matrix.
//
// Two passes: the column means in double, then the products of the rows
// centred on them. The products of a block of rows go into float sums, in
// vector registers, which are then added into double sums: a block's
// products are of the data's spread, whatever the means, and a float sum
// of block_rows of them keeps them to a few parts in 10^6, where a float
// sum over all rows of values far from zero would lose their digits.
#include "numeric/covariance.h"

#include <stddef.h>

#include <new>

#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

constexpr int block_rows = 64;

struct centred_products {
    const float_matrix &matrix;
    int rows;
    size_t n;
    const float *centre;  // the means as floats: a value near its mean less it is exact
    float *centred;       // work: n
    float *block;         // work: n x n
    double *sums;         // n x n, upper half: the sums over rows of the centred products
};

void add_products(float *__restrict out, const float *__restrict d, float dj, size_t from, size_t n)
{
    for (size_t k = from; k < n; k++)
        out[k] += d[k] * dj;
}

// sums[j * n + k] += d[j] d[k] for k >= j over every row, d the row less
// the centre.
__attribute__((always_inline)) inline void add_centred_products(const centred_products &a)
{
    const size_t n = a.n;
    float *const d = a.centred, *const block = a.block;
    for (int first = 0; first < a.rows; first += block_rows) {
        const int last = first + block_rows < a.rows ? first + block_rows : a.rows;
        for (size_t k = 0; k < n * n; k++)
            block[k] = 0.0f;
        for (int i = first; i < last; i++) {
            const float *row = a.matrix[i];
            for (size_t j = 0; j < n; j++)
                d[j] = row[j] - a.centre[j];
            for (size_t j = 0; j < n; j++)
                add_products(block + j * n, d, d[j], j, n);
        }
        for (size_t k = 0; k < n * n; k++)
            a.sums[k] += block[k];
    }
}

// The same eight floats at a time (the same sums, bit for bit).
__attribute__((target("avx2"))) void add_centred_products_avx2(const centred_products &a)
{
    add_centred_products(a);
}

// The float products of values beyond about 1e19 from their mean overflow,
// and a block's sum of them is then inf or, where products of both signs
// meet, NaN: such data have their sums taken again in double, centred on
// the double means, where every product and sum is finite. The float
// covariance of such data holds inf (or -inf) where the double one exceeds
// the float range, and its own value elsewhere.
bool sums_finite(const double *sums, size_t n)
{
    double check = 0.0;
    for (size_t j = 0; j < n; j++)
        for (size_t k = j; k < n; k++)
            check += sums[j * n + k] * 0.0;
    return check == 0.0;
}

void centred_products_in_double(const float_matrix &matrix, int rows, size_t n, const double *mean, double *sums)
{
    for (size_t k = 0; k < n * n; k++)
        sums[k] = 0.0;
    for (int i = 0; i < rows; i++) {
        const float *row = matrix[i];
        for (size_t j = 0; j < n; j++) {
            const double dj = row[j] - mean[j];
            for (size_t k = j; k < n; k++)
                sums[j * n + k] += dj * (row[k] - mean[k]);
        }
    }
}

}  // namespace

int symmetric_covariance(const float_matrix &matrix, float_matrix &covariance, int rows, int cols)
{
    const size_t n = static_cast<size_t>(cols > 0 ? cols : 0);
    std::unique_ptr<double[]> mean(new (std::nothrow) double[n]);
    std::unique_ptr<double[]> sums(new (std::nothrow) double[n * n]);
    std::unique_ptr<float[]> centre(new (std::nothrow) float[n]);
    std::unique_ptr<float[]> centred(new (std::nothrow) float[n]);
    std::unique_ptr<float[]> block(new (std::nothrow) float[n * n]);
    if (!mean || !sums || !centre || !centred || !block)
        return 1;
    column_means(matrix, mean.get(), rows, cols);
    for (size_t j = 0; j < n; j++)
        centre[j] = static_cast<float>(mean[j]);
    for (size_t k = 0; k < n * n; k++)
        sums[k] = 0.0;
    const centred_products work{matrix, rows, n, centre.get(), centred.get(), block.get(), sums.get()};
    if (active_simd_path() == simd_path::scalar)
        add_centred_products(work);
    else
        add_centred_products_avx2(work);
    const bool in_double = !sums_finite(sums.get(), n);
    if (in_double)
        centred_products_in_double(matrix, rows, n, mean.get(), sums.get());
    // The float centre c is off the mean m by a rounding: the sum of
    // (x - m)(y - m) is that of (x - c)(y - c) less rows (m - c)(m - c).
    const double divisor = static_cast<double>(rows - 1);
    for (size_t j = 0; j < n; j++) {
        for (size_t k = j; k < n; k++) {
            const double offsets = in_double ? 0.0 : (mean[j] - centre[j]) * (mean[k] - centre[k]) * rows;
            const float value = static_cast<float>((sums[j * n + k] - offsets) / divisor);
            covariance[static_cast<int>(j)][k] = value;
            covariance[static_cast<int>(k)][j] = value;
        }
    }
    return 0;
}

}  // namespace ril
