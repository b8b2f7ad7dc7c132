// The QR kernels in AVX-512, AVX2 and plain code. A dot product's sixteen
// partial sums are two AVX-512 registers, four AVX2 registers or an array;
// the last values short of sixteen go through a mask that leaves the other
// partial sums as they are, and the fold adds the same pairs in the same
// order on every path.
#include "numeric/qr_kernels.h"

#include <immintrin.h>

#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

// Value k of a dot product goes to partial sum k mod 16 on every path, so this count decides how
// the result rounds. The vector code relies on it as two registers of eight or four of four, and
// fold halves it step by step; none of these can change alone.
constexpr int partial_sums = 16;

// Halves sixteen sums to eight, four, two and one. Floating-point addition is not associative, so
// this grouping is part of the result: r[0] is (p[0] + p[8]) + (p[4] + p[12]), and the vector
// folds must form the same pairs.
double fold(const double *p)
{
    double q[8], r[4];
    for (int l = 0; l < 8; l++)
        q[l] = p[l] + p[l + 8];
    for (int l = 0; l < 4; l++)
        r[l] = q[l] + q[l + 4];
    return (r[0] + r[2]) + (r[1] + r[3]);
}

double dot_plain(const double *a, const double *b, int count)
{
    double p[partial_sums] = {};
    int k = 0;
    for (; k + partial_sums <= count; k += partial_sums)
        for (int l = 0; l < partial_sums; l++)
            p[l] += a[k + l] * b[k + l];
    // The tail starts again at partial sum 0. With count 19 the main loop ends at k = 16, and
    // values 16, 17 and 18 go to sums 0, 1 and 2. With count 0 neither loop runs and the fold of
    // zeros gives 0.
    for (int l = 0; k + l < count; l++)
        p[l] += a[k + l] * b[k + l];
    return fold(p);
}

// ---- AVX-512: lanes 0..7 of the partial sums in lo, 8..15 in hi ----------

// The fold by exchanges of halves within the register, each step adding the
// same pairs as the array fold; the result is in lane 0. (The zero-masked
// forms: the plain ones warn falsely in GCC 12's headers.)
__attribute__((target("avx512f"))) double fold_avx512(__m512d lo, __m512d hi)
{
    const __m512d q = _mm512_add_pd(lo, hi);
    // 0x4E swaps the two 256-bit halves, so lane l meets lane l + 4 and lanes 0..3 hold r[0..3] of
    // the array fold. The upper lanes only repeat them.
    const __m512d r = _mm512_add_pd(q, _mm512_maskz_shuffle_f64x2(0xFF, q, q, 0x4E));
    // 0xB1 swaps neighbouring 128-bit blocks, which puts r[0] + r[2] in lane 0 and r[1] + r[3] in
    // lane 1; the last line brings lane 1 down and adds the two.
    const __m512d t = _mm512_add_pd(r, _mm512_maskz_shuffle_f64x2(0xFF, r, r, 0xB1));
    return _mm512_cvtsd_f64(t) + _mm512_cvtsd_f64(_mm512_maskz_unpackhi_pd(0xFF, t, t));
}

// The dots of a with N columns.
template <int N>
__attribute__((target("avx512f"))) void dots_avx512(const double *a, const double *first, size_t stride, int count,
                                                     double *out)
{
    // Each column has its own pair of registers, so N affects speed but not the result; the
    // columns share just the loads of a.
    __m512d lo[N], hi[N];
    for (int c = 0; c < N; c++)
        lo[c] = hi[c] = _mm512_setzero_pd();
    int k = 0;
    for (; k + partial_sums <= count; k += partial_sums) {
        const __m512d a_lo = _mm512_loadu_pd(a + k), a_hi = _mm512_loadu_pd(a + k + 8);
        for (int c = 0; c < N; c++) {
            const double *b = first + c * stride + k;
            // Multiply and add are written as two steps, because a fused one would round once
            // instead of twice and could change the last bits.
            lo[c] = _mm512_add_pd(lo[c], _mm512_mul_pd(a_lo, _mm512_loadu_pd(b)));
            hi[c] = _mm512_add_pd(hi[c], _mm512_mul_pd(a_hi, _mm512_loadu_pd(b + 8)));
        }
    }
    const int rest = count - k;
    if (rest > 0) {
        // rest is 1 to 15 here. With 11 left, m_lo is 0xFF and m_hi is 0x07; with 5 left, m_lo is
        // 0x1F and m_hi is 0, so the upper register stays untouched.
        const __mmask8 m_lo = static_cast<__mmask8>(rest >= 8 ? 0xFF : (1u << rest) - 1);
        const __mmask8 m_hi = static_cast<__mmask8>(rest > 8 ? (1u << (rest - 8)) - 1 : 0);
        // Masked-out lanes are not read from memory, so the loads may reach past the end of a or
        // of a column without faulting.
        const __m512d a_lo = _mm512_maskz_loadu_pd(m_lo, a + k), a_hi = _mm512_maskz_loadu_pd(m_hi, a + k + 8);
        for (int c = 0; c < N; c++) {
            const double *b = first + c * stride + k;
            lo[c] = _mm512_mask_add_pd(lo[c], m_lo, lo[c], _mm512_mul_pd(a_lo, _mm512_maskz_loadu_pd(m_lo, b)));
            hi[c] = _mm512_mask_add_pd(hi[c], m_hi, hi[c], _mm512_mul_pd(a_hi, _mm512_maskz_loadu_pd(m_hi, b + 8)));
        }
    }
    for (int c = 0; c < N; c++)
        out[c] = fold_avx512(lo[c], hi[c]);
}

// Takes four columns per pass over a, then the remainder singly: 7 columns are one block of four
// and three single ones. A column's result does not depend on which block it falls in.
void fixed_dots_avx512(const double *a, const double *first, size_t stride, int columns, int count, double *out)
{
    int c = 0;
    for (; c + 4 <= columns; c += 4)
        dots_avx512<4>(a, first + c * stride, stride, count, out + c);
    for (; c < columns; c++)
        dots_avx512<1>(a, first + c * stride, stride, count, out + c);
}

// ---- AVX2: partial sums 4q .. 4q + 3 in register q -----------------------

__attribute__((target("avx2"))) double fold_avx2(const __m256d *p)
{
    // p[0] + p[2] pairs sums 0..3 with 8..11 and p[1] + p[3] pairs 4..7 with 12..15, which are
    // q[0..3] and q[4..7] of the array fold; their sum is r.
    const __m256d r = _mm256_add_pd(_mm256_add_pd(p[0], p[2]), _mm256_add_pd(p[1], p[3]));
    const __m128d t = _mm_add_pd(_mm256_castpd256_pd128(r), _mm256_extractf128_pd(r, 1));
    return _mm_cvtsd_f64(t) + _mm_cvtsd_f64(_mm_unpackhi_pd(t, t));
}

template <int N>
__attribute__((target("avx2"))) void dots_avx2(const double *a, const double *first, size_t stride, int count,
                                                double *out)
{
    // With N = 2 this makes eight running sums, which leaves room among the sixteen AVX2 registers
    // for the loaded values and products.
    __m256d p[N][4];
    for (int c = 0; c < N; c++)
        for (int q = 0; q < 4; q++)
            p[c][q] = _mm256_setzero_pd();
    int k = 0;
    for (; k + partial_sums <= count; k += partial_sums) {
        __m256d a_q[4];
        for (int q = 0; q < 4; q++)
            a_q[q] = _mm256_loadu_pd(a + k + 4 * q);
        for (int c = 0; c < N; c++) {
            const double *b = first + c * stride + k;
            for (int q = 0; q < 4; q++)
                p[c][q] = _mm256_add_pd(p[c][q], _mm256_mul_pd(a_q[q], _mm256_loadu_pd(b + 4 * q)));
        }
    }
    const int rest = count - k;
    if (rest > 0) {
        // Stops at the first register that would have no values. With rest = 6, q = 0 takes four
        // values, q = 1 takes two, and q = 2 is never loaded.
        for (int q = 0; q < 4 && 4 * q < rest; q++) {
            const __m256i lanes = _mm256_setr_epi64x(4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3);
            // A lane is on where its index is below rest. The comparison sets all bits of such a
            // lane, and both the masked load and the blend test its top bit.
            const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(rest), lanes);
            const __m256d a_q = _mm256_maskload_pd(a + k + 4 * q, mask);
            for (int c = 0; c < N; c++) {
                const __m256d b_q = _mm256_maskload_pd(first + c * stride + k + 4 * q, mask);
                const __m256d sum = _mm256_add_pd(p[c][q], _mm256_mul_pd(a_q, b_q));
                // The add has run over all four lanes; the blend takes the new sum where the mask
                // is set and keeps the old one elsewhere, as the plain tail does by not visiting
                // those sums.
                p[c][q] = _mm256_blendv_pd(p[c][q], sum, _mm256_castsi256_pd(mask));
            }
        }
    }
    for (int c = 0; c < N; c++)
        out[c] = fold_avx2(p[c]);
}

void fixed_dots_avx2(const double *a, const double *first, size_t stride, int columns, int count, double *out)
{
    int c = 0;
    for (; c + 2 <= columns; c += 2)
        dots_avx2<2>(a, first + c * stride, stride, count, out + c);
    for (; c < columns; c++)
        dots_avx2<1>(a, first + c * stride, stride, count, out + c);
}

// ---- Element by element: one loop, vectorised by the compiler for the
// target of the function it is inlined into ---------------------------------

[[gnu::always_inline]] inline void subtract_scaled_loop(double *first, size_t stride, int columns,
                                                        const double *scale, const double *x, int count)
{
    // Column c becomes y - scale[c] * x. Each element depends on no other element of its column,
    // so the vector width changes no grouping. x is read again for every column and must not
    // overlap the columns written, or later ones would use changed values.
    for (int c = 0; c < columns; c++) {
        double *y = first + c * stride;
        const double s = scale[c];
        for (int k = 0; k < count; k++)
            y[k] -= s * x[k];
    }
}

// The width preference matters because the compiler may otherwise choose 256-bit vectors even when
// AVX-512 is enabled.
__attribute__((target("avx512f,prefer-vector-width=512"))) void subtract_scaled_avx512(
    double *first, size_t stride, int columns, const double *scale, const double *x, int count)
{
    subtract_scaled_loop(first, stride, columns, scale, x, count);
}

__attribute__((target("avx2"))) void subtract_scaled_avx2(double *first, size_t stride, int columns,
                                                           const double *scale, const double *x, int count)
{
    subtract_scaled_loop(first, stride, columns, scale, x, count);
}

// ---- The product v s: a tile of C columns of z, rows r0 .. r0 + 8 Q - 1
// (AVX-512: the last vector through the mask) -----------------------------

template <int C, int Q>
__attribute__((target("avx512f"))) void combine_tile_avx512(const double *v, int rows, int inner, const double *s,
                                                             int columns, double *z, int r0, int c0, __mmask8 last)
{
    // The sums stay in local registers over the whole j loop and z is written once at the end, so
    // z's old contents never enter the result. The largest tile, 4 by 4, needs 16 sums, 4 vectors
    // of v and one broadcast value, within the 32 registers.
    __m512d sum[C][Q];
    for (int c = 0; c < C; c++)
        for (int q = 0; q < Q; q++)
            sum[c][q] = _mm512_setzero_pd();
    for (int j = 0; j < inner; j++) {
        // v is stored column by column with rows values each, while s is stored row by row with
        // columns values each, so one step of j takes a column of v and a run of neighbouring
        // values from row j of s.
        const double *v_j = v + static_cast<size_t>(j) * rows + r0;
        __m512d v_q[Q];
        for (int q = 0; q < Q; q++)
            v_q[q] = q == Q - 1 ? _mm512_maskz_loadu_pd(last, v_j + 8 * q) : _mm512_loadu_pd(v_j + 8 * q);
        for (int c = 0; c < C; c++) {
            const __m512d s_jc = _mm512_set1_pd(s[static_cast<size_t>(j) * columns + c0 + c]);
            for (int q = 0; q < Q; q++)
                sum[c][q] = _mm512_add_pd(sum[c][q], _mm512_mul_pd(v_q[q], s_jc));
        }
    }
    for (int c = 0; c < C; c++)
        for (int q = 0; q < Q; q++) {
            double *out = z + static_cast<size_t>(c0 + c) * rows + r0 + 8 * q;
            // The columns of z lie directly behind one another, so a full store at the bottom of
            // one would run into the top rows of the next, or past the end of z after the last.
            if (q == Q - 1)
                _mm512_mask_storeu_pd(out, last, sum[c][q]);
            else
                _mm512_storeu_pd(out, sum[c][q]);
        }
}

template <int C>
__attribute__((target("avx512f"))) void combine_columns_avx512(const double *v, int rows, int inner, const double *s,
                                                                int columns, double *z, int c0)
{
    int r = 0;
    for (; r + 32 <= rows; r += 32)
        combine_tile_avx512<C, 4>(v, rows, inner, s, columns, z, r, c0, 0xFF);
    // The remaining rows go eight at a time, the last group through a mask. With 77 rows, two
    // tiles of 32 reach row 64, then row 64 gets mask 0xFF and row 72, with 5 rows left, gets
    // 0x1F.
    for (; r < rows; r += 8) {
        const int rest = rows - r;
        const __mmask8 last = static_cast<__mmask8>(rest >= 8 ? 0xFF : (1u << rest) - 1);
        combine_tile_avx512<C, 1>(v, rows, inner, s, columns, z, r, c0, last);
    }
}

void combine_avx512(const double *v, int rows, int inner, const double *s, int columns, double *z)
{
    int c = 0;
    for (; c + 4 <= columns; c += 4)
        combine_columns_avx512<4>(v, rows, inner, s, columns, z, c);
    for (; c < columns; c++)
        combine_columns_avx512<1>(v, rows, inner, s, columns, z, c);
}

// z's rows r0 .. r1 - 1 of columns c0 .. c1 - 1, in plain code.
void combine_plain(const double *v, int rows, int inner, const double *s, int columns, double *z, int r0, int r1,
                   int c0, int c1)
{
    // Starts from 0 and adds the terms in the order j = 0 .. inner - 1, as the tiles do, which
    // lets the AVX2 path hand its leftover rows to this loop. z is cleared before v and s are
    // read, so it must not overlap them.
    for (int c = c0; c < c1; c++) {
        double *z_c = z + static_cast<size_t>(c) * rows;
        for (int r = r0; r < r1; r++)
            z_c[r] = 0.0;
        for (int j = 0; j < inner; j++) {
            const double s_jc = s[static_cast<size_t>(j) * columns + c];
            const double *v_j = v + static_cast<size_t>(j) * rows;
            for (int r = r0; r < r1; r++)
                z_c[r] += v_j[r] * s_jc;
        }
    }
}

template <int C, int Q>
__attribute__((target("avx2"))) void combine_tile_avx2(const double *v, int rows, int inner, const double *s,
                                                        int columns, double *z, int r0, int c0)
{
    // At most 4 columns by 2 vectors, eight sums, since AVX2 has sixteen registers where AVX-512
    // has 32.
    __m256d sum[C][Q];
    for (int c = 0; c < C; c++)
        for (int q = 0; q < Q; q++)
            sum[c][q] = _mm256_setzero_pd();
    for (int j = 0; j < inner; j++) {
        const double *v_j = v + static_cast<size_t>(j) * rows + r0;
        __m256d v_q[Q];
        for (int q = 0; q < Q; q++)
            v_q[q] = _mm256_loadu_pd(v_j + 4 * q);
        for (int c = 0; c < C; c++) {
            const __m256d s_jc = _mm256_set1_pd(s[static_cast<size_t>(j) * columns + c0 + c]);
            for (int q = 0; q < Q; q++)
                sum[c][q] = _mm256_add_pd(sum[c][q], _mm256_mul_pd(v_q[q], s_jc));
        }
    }
    for (int c = 0; c < C; c++)
        for (int q = 0; q < Q; q++)
            _mm256_storeu_pd(z + static_cast<size_t>(c0 + c) * rows + r0 + 4 * q, sum[c][q]);
}

template <int C>
void combine_columns_avx2(const double *v, int rows, int inner, const double *s, int columns, double *z, int c0)
{
    int r = 0;
    for (; r + 8 <= rows; r += 8)
        combine_tile_avx2<C, 2>(v, rows, inner, s, columns, z, r, c0);
    for (; r + 4 <= rows; r += 4)
        combine_tile_avx2<C, 1>(v, rows, inner, s, columns, z, r, c0);
    // One to three rows can remain, fewer than a vector. With 15 rows, a tile of eight and one of
    // four cover rows 0 to 11, and the plain loop does 12 to 14 for these C columns only.
    if (r < rows)
        combine_plain(v, rows, inner, s, columns, z, r, rows, c0, c0 + C);
}

void combine_avx2(const double *v, int rows, int inner, const double *s, int columns, double *z)
{
    int c = 0;
    for (; c + 4 <= columns; c += 4)
        combine_columns_avx2<4>(v, rows, inner, s, columns, z, c);
    for (; c < columns; c++)
        combine_columns_avx2<1>(v, rows, inner, s, columns, z, c);
}

}  // namespace

double fixed_dot(const double *a, const double *b, int count)
{
    double out = 0.0;
    // The stride can be 0 because the single column has index 0. Going through fixed_dots makes a
    // lone dot product use the same path and rounding as a block of them.
    fixed_dots(a, b, 0, 1, count, &out);
    return out;
}

// Column c starts at first + c * stride and its dot with a goes to out[c], so out needs room for
// columns values. A count of 0 writes zeros; no columns writes nothing.
void fixed_dots(const double *a, const double *first, size_t stride, int columns, int count, double *out)
{
    switch (active_simd_path()) {
    case simd_path::avx512:
        fixed_dots_avx512(a, first, stride, columns, count, out);
        break;
    case simd_path::avx2:
        fixed_dots_avx2(a, first, stride, columns, count, out);
        break;
    case simd_path::scalar:
        for (int c = 0; c < columns; c++)
            out[c] = dot_plain(a, first + c * stride, count);
        break;
    }
}

void subtract_scaled_columns(double *first, size_t stride, int columns, const double *scale, const double *x,
                             int count)
{
    switch (active_simd_path()) {
    case simd_path::avx512:
        subtract_scaled_avx512(first, stride, columns, scale, x, count);
        break;
    case simd_path::avx2:
        subtract_scaled_avx2(first, stride, columns, scale, x, count);
        break;
    case simd_path::scalar:
        // The same loop as in the vector versions, here compiled for the build's default target.
        subtract_scaled_loop(first, stride, columns, scale, x, count);
        break;
    }
}

void combine_columns(const double *v, int rows, int inner, const double *s, int columns, double *z)
{
    // Only the row count is checked here: with no columns the loops write nothing, and with inner
    // = 0 the sums stay at their start and z is filled with zeros.
    if (rows < 1)
        return;
    switch (active_simd_path()) {
    case simd_path::avx512:
        combine_avx512(v, rows, inner, s, columns, z);
        break;
    case simd_path::avx2:
        combine_avx2(v, rows, inner, s, columns, z);
        break;
    case simd_path::scalar:
        combine_plain(v, rows, inner, s, columns, z, 0, rows, 0, columns);
        break;
    }
}

}  // namespace ril
