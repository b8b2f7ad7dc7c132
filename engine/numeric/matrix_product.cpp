// The float matrix product in vector registers. A tile of up to four rows of
// c and a run of columns builds up in registers while k runs over the inner
// dimension: each element still gets its products one after the other in k
// order, multiply and add rounded apart (no fused multiply-add), exactly as
// the plain loop does, so every path gives the same bits. The columns of b
// that a run needs stay in the first-level cache while the row tiles take
// their turns over them.
#include <immintrin.h>
#include <stddef.h>

#include <vector>

#include "numeric/matrix_algebra.h"
#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

constexpr int tile_rows = 4;

// The plain loop over columns j0 .. j1 - 1 of rows i0 .. i0 + count - 1.
void tile_plain(const float *a, int inner, const float *const *b_rows, int j0, int j1, float *const *c_rows,
                int i0, int count)
{
    for (int i = i0; i < i0 + count; i++) {
        float *c = c_rows[i];
        const float *a_row = a + static_cast<size_t>(i) * inner;
        for (int j = j0; j < j1; j++)
            c[j] = 0.0f;
        for (int k = 0; k < inner; k++) {
            const float a_ik = a_row[k];
            const float *b = b_rows[k];
            for (int j = j0; j < j1; j++)
                c[j] += a_ik * b[j];
        }
    }
}

// Rows i0 .. i0 + R - 1, columns j .. j + 16 V - 1; a partial last vector
// (width below 16) goes through the mask.
template <int R, int V>
__attribute__((target("avx512f"))) void tile_avx512(const float *a, int inner, const float *const *b_rows, int j,
                                                     float *const *c_rows, int i0, __mmask16 last)
{
    __m512 sum[R][V];
    for (int r = 0; r < R; r++)
        for (int v = 0; v < V; v++)
            sum[r][v] = _mm512_setzero_ps();
    for (int k = 0; k < inner; k++) {
        const float *b = b_rows[k] + j;
        __m512 bv[V];
        for (int v = 0; v < V; v++)
            bv[v] = v == V - 1 ? _mm512_maskz_loadu_ps(last, b + 16 * v) : _mm512_loadu_ps(b + 16 * v);
        for (int r = 0; r < R; r++) {
            const __m512 a_rk = _mm512_set1_ps(a[static_cast<size_t>(i0 + r) * inner + k]);
            for (int v = 0; v < V; v++)
                sum[r][v] = _mm512_add_ps(sum[r][v], _mm512_mul_ps(a_rk, bv[v]));
        }
    }
    for (int r = 0; r < R; r++)
        for (int v = 0; v < V; v++) {
            float *c = c_rows[i0 + r] + j + 16 * v;
            if (v == V - 1)
                _mm512_mask_storeu_ps(c, last, sum[r][v]);
            else
                _mm512_storeu_ps(c, sum[r][v]);
        }
}

// Rows i0 .. i0 + R - 1, columns j .. j + 8 V - 1 (whole vectors only).
template <int R, int V>
__attribute__((target("avx2"))) void tile_avx2(const float *a, int inner, const float *const *b_rows, int j,
                                                float *const *c_rows, int i0)
{
    __m256 sum[R][V];
    for (int r = 0; r < R; r++)
        for (int v = 0; v < V; v++)
            sum[r][v] = _mm256_setzero_ps();
    for (int k = 0; k < inner; k++) {
        const float *b = b_rows[k] + j;
        __m256 bv[V];
        for (int v = 0; v < V; v++)
            bv[v] = _mm256_loadu_ps(b + 8 * v);
        for (int r = 0; r < R; r++) {
            const __m256 a_rk = _mm256_set1_ps(a[static_cast<size_t>(i0 + r) * inner + k]);
            for (int v = 0; v < V; v++)
                sum[r][v] = _mm256_add_ps(sum[r][v], _mm256_mul_ps(a_rk, bv[v]));
        }
    }
    for (int r = 0; r < R; r++)
        for (int v = 0; v < V; v++)
            _mm256_storeu_ps(c_rows[i0 + r] + j + 8 * v, sum[r][v]);
}

// Every row tile over the columns j .. j + 16 V - 1 (the last vector through
// the mask).
template <int V>
__attribute__((target("avx512f"))) void run_avx512(const float *a, int rows, int inner, const float *const *b_rows,
                                                    int j, float *const *c_rows, __mmask16 last)
{
    int i = 0;
    for (; i + tile_rows <= rows; i += tile_rows)
        tile_avx512<tile_rows, V>(a, inner, b_rows, j, c_rows, i, last);
    for (; i < rows; i++)
        tile_avx512<1, V>(a, inner, b_rows, j, c_rows, i, last);
}

void multiply_avx512(const float *a, int rows, int inner, const float *const *b_rows, int columns,
                     float *const *c_rows)
{
    constexpr __mmask16 all = 0xFFFF;
    int j = 0;
    for (; j + 64 <= columns; j += 64)
        run_avx512<4>(a, rows, inner, b_rows, j, c_rows, all);
    for (; j + 16 <= columns; j += 16)
        run_avx512<1>(a, rows, inner, b_rows, j, c_rows, all);
    if (j < columns)
        run_avx512<1>(a, rows, inner, b_rows, j, c_rows, static_cast<__mmask16>((1u << (columns - j)) - 1));
}

template <int V>
void run_avx2(const float *a, int rows, int inner, const float *const *b_rows, int j, float *const *c_rows)
{
    int i = 0;
    for (; i + tile_rows <= rows; i += tile_rows)
        tile_avx2<tile_rows, V>(a, inner, b_rows, j, c_rows, i);
    for (; i < rows; i++)
        tile_avx2<1, V>(a, inner, b_rows, j, c_rows, i);
}

void multiply_avx2(const float *a, int rows, int inner, const float *const *b_rows, int columns,
                   float *const *c_rows)
{
    int j = 0;
    for (; j + 16 <= columns; j += 16)
        run_avx2<2>(a, rows, inner, b_rows, j, c_rows);
    for (; j + 8 <= columns; j += 8)
        run_avx2<1>(a, rows, inner, b_rows, j, c_rows);
    if (j < columns)
        tile_plain(a, inner, b_rows, j, columns, c_rows, 0, rows);
}

// The plain loop by runs of columns, so that the runs of b stay in cache.
void multiply_plain(const float *a, int rows, int inner, const float *const *b_rows, int columns,
                    float *const *c_rows)
{
    constexpr int run = 256;
    for (int j = 0; j < columns; j += run) {
        const int end = columns - j < run ? columns : j + run;
        for (int i = 0; i < rows; i += tile_rows)
            tile_plain(a, inner, b_rows, j, end, c_rows, i, rows - i < tile_rows ? rows - i : tile_rows);
    }
}

}  // namespace

void multiply_matrix_rows(const float *a, int rows, int inner, const float *const *b_rows, int columns,
                          float *const *c_rows)
{
    if (rows < 1 || columns < 1)
        return;
    switch (active_simd_path()) {
    case simd_path::avx512:
        multiply_avx512(a, rows, inner, b_rows, columns, c_rows);
        break;
    case simd_path::avx2:
        multiply_avx2(a, rows, inner, b_rows, columns, c_rows);
        break;
    case simd_path::scalar:
        multiply_plain(a, rows, inner, b_rows, columns, c_rows);
        break;
    }
}

void multiply_matrices(const float *a, const float *b, int rows, int inner, int columns, float *c)
{
    if (rows < 1 || columns < 1)
        return;
    std::vector<const float *> b_rows(static_cast<size_t>(inner > 0 ? inner : 0));
    std::vector<float *> c_rows(static_cast<size_t>(rows));
    for (int k = 0; k < inner; k++)
        b_rows[static_cast<size_t>(k)] = b + static_cast<size_t>(k) * columns;
    for (int i = 0; i < rows; i++)
        c_rows[static_cast<size_t>(i)] = c + static_cast<size_t>(i) * columns;
    multiply_matrix_rows(a, rows, inner, b_rows.data(), columns, c_rows.data());
}

void multiply_columns(const float *a, const float *b, int rows, int inner, int columns, float *c)
{
    multiply_matrices(b, a, columns, inner, rows, c);
}

}  // namespace ril
