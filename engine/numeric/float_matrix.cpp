// Float matrices and the numeric helpers of the analysis methods.
#include "numeric/float_matrix.h"

#include <math.h>
#include <stddef.h>

#include <new>
#include <utility>
#include <vector>

#include "kernel/platform/large_blocks.h"

namespace ril {

// One deleter serves both members because it takes an untyped block; it matches the
// alloc_sized_block calls below, so neither array may come from new[].
void float_matrix::block_release::operator()(void *block) const
{
    large_block_free(block);
}

float_matrix alloc_float_matrix(int rows, int cols)
{
    float_matrix m;
    if (rows < 1 || cols < 0)
        return m;
    // Both factors are widened before multiplying: 50000 x 50000 is 2.5e9 elements, beyond a
    // 32-bit int.
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    std::unique_ptr<float *[], float_matrix::block_release> row_array(
        static_cast<float **>(alloc_sized_block(static_cast<size_t>(rows) * sizeof(float *))));
    if (!row_array)
        return m;
    std::unique_ptr<float[], float_matrix::block_release> block(
        static_cast<float *>(alloc_sized_block(count * sizeof(float))));
    if (!block)
        return m;
    // The row pointers stay valid after the moves below, since moving a unique_ptr hands over the
    // address and leaves the floats where they are. Until then the locals own both arrays, so an
    // early return frees whatever was made.
    for (int i = 0; i < rows; i++)
        row_array[i] = block.get() + static_cast<size_t>(i) * static_cast<size_t>(cols);
    m.block_ = std::move(block);
    m.rows_ = std::move(row_array);
    return m;
}

void free_float_matrix(float_matrix &matrix)
{
    matrix = float_matrix();
}

void column_means(const float_matrix &matrix, double *mean, int rows, int cols)
{
    for (int j = 0; j < cols; j++)
        mean[j] = 0.0;
    for (int i = 0; i < rows; i++) {
        const float *row = matrix[i];
        for (int j = 0; j < cols; j++)
            mean[j] += row[j];
    }
    // The rows test sits in the loop condition so that without rows the means stay 0 instead of
    // becoming 0 / 0.
    for (int j = 0; j < cols && rows > 0; j++)
        mean[j] /= rows;
}

int matrix_column_mean(const float_matrix &matrix, float *mean, int rows, int cols)
{
    std::vector<double> exact(static_cast<size_t>(cols > 0 ? cols : 0));
    column_means(matrix, exact.data(), rows, cols);
    for (int j = 0; j < cols; j++)
        mean[j] = static_cast<float>(exact[static_cast<size_t>(j)]);
    return 0;
}

float euclidean_distance(const float *a, const float *b, int n)
{
    return sqrtf(squared_distance(a, b, n));
}

float squared_distance(const float *a, const float *b, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; i++) {
        const float d = a[i] - b[i];
        sum += d * d;
    }
    return sum;
}

float dot_product(const float *a, const float *b, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; i++)
        sum += a[i] * b[i];
    return sum;
}

int matrix_vector_product(const float_matrix &matrix, const float *vector, float *out, int rows, int n)
{
    for (int i = 0; i < rows; i++)
        out[i] = dot_product(matrix[i], vector, n);
    return 0;
}

namespace {

// row j -= factor * row i, in the input and in the output alike.
void subtract_row(float_matrix &a, float_matrix &inverse, int j, int i, int n)
{
    // The factor is copied first because the loop overwrites a[j][i] when c reaches i. With the
    // pivot already scaled to 1, that element becomes factor - factor * 1 = 0.
    const float factor = a[j][i];
    for (int c = 0; c < n; c++) {
        a[j][c] -= factor * a[i][c];
        inverse[j][c] -= factor * inverse[i][c];
    }
}

}  // namespace

// The forward pass scales each pivot to 1 and clears below it; the backward pass clears above. For
// rows (2, 4) and (1, 3), the forward pass leaves (1, 2), (0, 1) in a and (0.5, 0), (-0.5, 1) in
// inverse; subtracting 2 times the second row gives (1.5, -2) on top.
int invert_matrix(float_matrix &a, float_matrix &inverse, int n)
{
    for (int i = 0; i < n; i++) {
        for (int c = 0; c < n; c++)
            inverse[i][c] = i == c ? 1.0f : 0.0f;
    }
    for (int i = 0; i < n; i++) {
        // Held in a local because the loop sets a[i][i] to 1 partway, and later columns and
        // inverse still need the old value.
        const float pivot = a[i][i];
        for (int c = 0; c < n; c++) {
            a[i][c] /= pivot;
            inverse[i][c] /= pivot;
        }
        for (int j = i + 1; j < n; j++)
            subtract_row(a, inverse, j, i, n);
    }
    for (int i = n - 1; i >= 1; i--) {
        for (int j = i - 1; j >= 0; j--)
            subtract_row(a, inverse, j, i, n);
    }
    return 0;
}

}  // namespace ril
