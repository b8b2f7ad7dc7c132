// Covariance of the columns of a float matrix.
#include "numeric/covariance.h"

#include <stddef.h>

#include <new>

namespace ril {

int symmetric_covariance(const float_matrix &matrix, float_matrix &covariance, int rows, int cols)
{
    const size_t n = static_cast<size_t>(cols > 0 ? cols : 0);
    std::unique_ptr<float[]> mean(new (std::nothrow) float[n]);
    std::unique_ptr<float[]> centred(new (std::nothrow) float[n]);
    if (!mean || !centred)
        return 1;
    matrix_column_mean(matrix, mean.get(), rows, cols);
    for (int j = 0; j < cols; j++) {
        for (int k = j; k < cols; k++)
            covariance[j][k] = 0.0f;
    }
    const float divisor = static_cast<float>(rows - 1);
    float *d = centred.get();
    for (int i = 0; i < rows; i++) {
        const float *row = matrix[i];
        for (int j = 0; j < cols; j++)
            d[j] = row[j] - mean[j];
        // The upper half, row j from column j on; the terms of one element
        // still come in row order.
        for (int j = 0; j < cols; j++) {
            float *out = covariance[j];
            const float dj = d[j];
            for (int k = j; k < cols; k++)
                out[k] += d[k] * dj / divisor;
        }
    }
    for (int j = 0; j < cols; j++) {
        for (int k = 0; k < j; k++)
            covariance[j][k] = covariance[k][j];
    }
    return 0;
}

}  // namespace ril
