// The QR factorisation by row blocks. Each step reflects one column of a
// block: the reflection folds the column's values below row j into row j,
// which is the block's own row j for the first block and row j of R for the
// later ones. Applying Q to y runs the blocks backwards: a later block's
// reflections turn y (the rows of R) into new rows of R plus the block's rows
// of the result; with the products of the block's vectors (kept with the
// factorisation) the reflections come down to n x n work and one product of
// the block's vectors with an n x n matrix.
#include "numeric/block_qr.h"

#include <math.h>
#include <stddef.h>

#include <algorithm>
#include <new>

#include "kernel/platform/large_blocks.h"
#include "numeric/qr_kernels.h"

namespace ril {
namespace {

// Rows of a later block: enough that the n x n work per block is small
// beside the block's, few enough that a block of doubles stays in the cache
// for n up to a hundred or so; a whole number of 16s.
int later_block_rows(int n)
{
    const int twice = (2 * n + 15) / 16 * 16;
    return std::max(256, twice);
}

size_t at(int row, int column, int rows) { return static_cast<size_t>(column) * static_cast<size_t>(rows) + row; }

// Rows start .. start + rows - 1 of a (m x n, column order) into block
// (rows x n, column order), in double.
void copy_rows(const float *a, int m, int n, int start, int rows, double *block)
{
    for (int c = 0; c < n; c++) {
        const float *from = a + at(start, c, m);
        double *to = block + at(0, c, rows);
        for (int r = 0; r < rows; r++)
            to[r] = from[r];
    }
}

// One Householder step on column j: top + c * top_stride is the value of row
// j in column c, tail + c * tail_stride the `length` values below it that
// the reflection folds into it. Row j and the tails of columns j + 1 .. n - 1
// are updated, column j's tail is replaced by the reflection's vector v (the
// reflection is I - tau (1, v)(1, v)'), and tau is answered: 0 (no
// reflection) when the tail is already 0.
double reflect_column(double *top, size_t top_stride, double *tail, size_t tail_stride, int length, int j, int n,
                      double *scratch)
{
    double *x = tail + j * tail_stride;
    const double xx = fixed_dot(x, x, length);
    if (xx == 0.0)
        return 0.0;
    const double alpha = top[j * top_stride];
    const double norm = sqrt(alpha * alpha + xx);
    const double beta = alpha >= 0.0 ? -norm : norm;
    const double tau = (beta - alpha) / beta;
    const double scale = 1.0 / (alpha - beta);
    for (int k = 0; k < length; k++)
        x[k] *= scale;
    top[j * top_stride] = beta;
    const int rest = n - j - 1;
    if (rest == 0)
        return tau;
    fixed_dots(x, tail + (j + 1) * tail_stride, tail_stride, rest, length, scratch);
    for (int c = 0; c < rest; c++) {
        double &t = top[(j + 1 + c) * top_stride];
        const double s = tau * (t + scratch[c]);
        t -= s;
        scratch[c] = s;
    }
    subtract_scaled_columns(tail + (j + 1) * tail_stride, tail_stride, rest, scratch, x, length);
    return tau;
}

// gram (n x n, column order) := v_i . v_j at (i, j) for i < j, v_j column j
// of the block.
void block_gram(const double *block, int rows, int n, double *gram, double *scratch)
{
    for (int i = 0; i + 1 < n; i++) {
        fixed_dots(block + at(0, i, rows), block + at(0, i + 1, rows), static_cast<size_t>(rows), n - i - 1, rows,
                   scratch);
        for (int j = i + 1; j < n; j++)
            gram[at(i, j, n)] = scratch[j - i - 1];
    }
}

// Rows start .. start + rows - 1 of out (m x n, column order) := sign * z
// (rows x n, column order).
void store_rows(const double *z, int rows, int n, double sign, int m, int start, float *out)
{
    for (int c = 0; c < n; c++) {
        const double *from = z + at(0, c, rows);
        float *to = out + at(start, c, m);
        for (int r = 0; r < rows; r++)
            to[r] = static_cast<float>(sign * from[r]);
    }
}

// A later block's reflections, the last first, on (y; 0): y (n x n, row
// order) keeps the rows of R's place, z (rows x n) gets the block's rows
// with their sign turned. Reflection j changes row j of y alone, and the
// block's rows so far are the sum of -v_i s_i over the reflections i > j
// done, so their product with v_j comes from the products v_j . v_i; rows s_j
// (row order) are the reflections' factors times their dots.
void apply_later_block(const block_qr &qr, int b, double *y, double *s, double *z)
{
    const int n = qr.n, rows = qr.rows_of(b);
    const double *tau = qr.taus.data() + static_cast<size_t>(b) * n;
    const double *gram = qr.grams.get() + static_cast<size_t>(b - 1) * n * n;
    for (int j = n - 1; j >= 0; j--) {
        double *s_j = s + static_cast<size_t>(j) * n, *y_j = y + static_cast<size_t>(j) * n;
        for (int c = 0; c < n; c++)
            s_j[c] = y_j[c];
        for (int i = j + 1; i < n; i++) {
            const double g = gram[at(j, i, n)];
            const double *s_i = s + static_cast<size_t>(i) * n;
            for (int c = 0; c < n; c++)
                s_j[c] -= g * s_i[c];
        }
        for (int c = 0; c < n; c++) {
            s_j[c] *= tau[j];
            y_j[c] -= s_j[c];
        }
    }
    const double *vectors = qr.vectors.get() + static_cast<size_t>(qr.block_start(b)) * n;
    combine_columns(vectors, rows, n, s, n, z);
}

// The first block's reflections, the last first, on z = (y; 0).
void apply_first_block(const block_qr &qr, const double *y, double *z, double *scratch)
{
    const int n = qr.n, rows = qr.first_rows;
    for (int c = 0; c < n; c++)
        for (int r = 0; r < rows; r++)
            z[at(r, c, rows)] = r < n ? y[static_cast<size_t>(r) * n + c] : 0.0;
    for (int j = n - 1; j >= 0; j--) {
        const double tau = qr.taus[static_cast<size_t>(j)];
        if (tau == 0.0)
            continue;
        const double *v = qr.vectors.get() + at(j + 1, j, rows);
        const int length = rows - j - 1;
        fixed_dots(v, z + at(j + 1, 0, rows), static_cast<size_t>(rows), n, length, scratch);
        for (int c = 0; c < n; c++) {
            double &t = z[at(j, c, rows)];
            const double s = tau * (t + scratch[c]);
            t -= s;
            scratch[c] = s;
        }
        subtract_scaled_columns(z + at(j + 1, 0, rows), static_cast<size_t>(rows), n, scratch, v, length);
    }
}

large_doubles new_large_doubles(size_t count)
{
    void *block = alloc_sized_block(count * sizeof(double));
    if (!block)
        throw std::bad_alloc();
    return large_doubles(static_cast<double *>(block));
}

}  // namespace

void large_doubles_release::operator()(double *block) const
{
    large_block_free(block);
}

int block_qr::rows_of(int b) const
{
    return b == 0 ? first_rows : std::min(block_rows, m - block_start(b));
}

void factor_by_row_blocks(const float *a, int m, int n, block_qr &qr)
{
    qr.m = m;
    qr.n = n;
    qr.block_rows = later_block_rows(n);
    qr.first_rows = std::min(m, std::max(qr.block_rows, n));
    const int blocks = qr.blocks();
    const size_t nn = static_cast<size_t>(n) * n;
    qr.vectors = new_large_doubles(static_cast<size_t>(m) * n);
    qr.grams = new_large_doubles(std::max(static_cast<size_t>(blocks - 1) * nn, size_t{1}));
    qr.taus.assign(static_cast<size_t>(blocks) * n, 0.0);
    qr.r.assign(nn, 0.0);
    std::vector<double> scratch(static_cast<size_t>(n));

    double *first = qr.vectors.get();
    const int h0 = qr.first_rows;
    copy_rows(a, m, n, 0, h0, first);
    for (int j = 0; j < n; j++)
        qr.taus[static_cast<size_t>(j)] =
            reflect_column(first + j, h0, first + j + 1, h0, h0 - j - 1, j, n, scratch.data());
    for (int c = 0; c < n; c++)
        for (int i = 0; i <= c; i++)
            qr.r[at(i, c, n)] = first[at(i, c, h0)];

    for (int b = 1; b < blocks; b++) {
        const int rows = qr.rows_of(b);
        double *block = qr.vectors.get() + static_cast<size_t>(qr.block_start(b)) * n;
        copy_rows(a, m, n, qr.block_start(b), rows, block);
        double *tau = qr.taus.data() + static_cast<size_t>(b) * n;
        for (int j = 0; j < n; j++)
            tau[j] = reflect_column(qr.r.data() + j, static_cast<size_t>(n), block, static_cast<size_t>(rows), rows, j,
                                    n, scratch.data());
        block_gram(block, rows, n, qr.grams.get() + static_cast<size_t>(b - 1) * nn, scratch.data());
    }
}

void multiply_by_q(const block_qr &qr, const double *y, float *out)
{
    const int n = qr.n, m = qr.m;
    const size_t nn = static_cast<size_t>(n) * n;
    std::vector<double> top(y, y + nn), s(nn);
    std::vector<double> z(static_cast<size_t>(std::max(qr.first_rows, qr.block_rows)) * n);
    for (int b = qr.blocks() - 1; b >= 1; b--) {
        apply_later_block(qr, b, top.data(), s.data(), z.data());
        store_rows(z.data(), qr.rows_of(b), n, -1.0, m, qr.block_start(b), out);
    }
    apply_first_block(qr, top.data(), z.data(), s.data());
    store_rows(z.data(), qr.first_rows, n, 1.0, m, 0, out);
}

}  // namespace ril
