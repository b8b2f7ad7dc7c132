// Covariance of the columns of a float matrix.
#include "numeric/covariance.h"

#include <stddef.h>

#include <new>

namespace ril {

int symmetric_covariance(const float_matrix &matrix, float_matrix &covariance, int rows, int cols)
{
    const size_t n = static_cast<size_t>(cols > 0 ? cols : 0);
    std::unique_ptr<double[]> mean(new (std::nothrow) double[n]);
    std::unique_ptr<double[]> centred(new (std::nothrow) double[n]);
    std::unique_ptr<double[]> sums(new (std::nothrow) double[n * n]);
    if (!mean || !centred || !sums)
        return 1;
    column_means(matrix, mean.get(), rows, cols);
    for (size_t k = 0; k < n * n; k++)
        sums[k] = 0.0;
    double *d = centred.get();
    for (int i = 0; i < rows; i++) {
        const float *row = matrix[i];
        for (size_t j = 0; j < n; j++)
            d[j] = static_cast<double>(row[j]) - mean[j];
        // The upper half, row j from column j on.
        for (size_t j = 0; j < n; j++) {
            double *out = &sums[j * n];
            const double dj = d[j];
            for (size_t k = j; k < n; k++)
                out[k] += d[k] * dj;
        }
    }
    const double divisor = static_cast<double>(rows - 1);
    for (size_t j = 0; j < n; j++) {
        for (size_t k = j; k < n; k++) {
            const float value = static_cast<float>(sums[j * n + k] / divisor);
            covariance[static_cast<int>(j)][k] = value;
            covariance[static_cast<int>(k)][j] = value;
        }
    }
    return 0;
}

}  // namespace ril
