// Radix-2 transform: decimation in time with twiddle factors from a
// three-term recurrence, so a block size costs four sines and cosines.
#include "image/core/fourier.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <immintrin.h>

#include "kernel/interpreter/messages.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// The factors of the block size b = 2h: cos(-d), cos(-2d), sin(-d), sin(-2d)
// turned by the three-term recurrence into cos(m d) + i sin(m d), m = 0 ..
// h - 1. The recurrence restarts at every block start, so each block sees
// the same values. The numerator is negative for the forward transform, so
// its factors are e^(-2 pi i m / b), the usual forward sign.
struct twiddle_recurrence {
    double w, ar1, ar2, ai1, ai2;

    twiddle_recurrence(uint32_t b, int inverse)
    {
        const double delta = (inverse ? two_pi : -two_pi) / static_cast<double>(b);
        ar2 = cos(-2 * delta);
        ar1 = cos(-delta);
        ai2 = sin(-2 * delta);
        ai1 = sin(-delta);
        w = 2 * ar1;
    }
    // The next factor.
    void step(double &ar0, double &ai0)
    {
        ar0 = w * ar1 - ar2;
        ar2 = ar1;
        ar1 = ar0;
        ai0 = w * ai1 - ai2;
        ai2 = ai1;
        ai1 = ai0;
    }
};

// The factors of every block size of a length-n transform, those of b = 2h
// at h - 1 .. 2h - 2: n - 1 of each part.
void fill_twiddles(uint32_t n, int inverse, double *re, double *im)
{
    for (uint32_t h = 1; h < n; h <<= 1) {
        twiddle_recurrence t(2 * h, inverse);
        for (uint32_t j = 0; j < h; j++)
            t.step(re[h - 1 + j], im[h - 1 + j]);
    }
}

// One butterfly: products in double, float stores.
inline void butterfly(float &r0, float &i0, float &r1, float &i1, double ar, double ai)
{
    const double tr = ar * r1 - ai * i1;
    const double ti = ar * i1 + ai * r1;
    r1 = static_cast<float>(r0 - tr);
    i1 = static_cast<float>(i0 - ti);
    r0 = static_cast<float>(r0 + tr);
    i0 = static_cast<float>(i0 + ti);
}

// The input in bit-reversed order; no imaginary input reads as zeros.
void reorder(uint32_t n, int k, const float *real_in, const float *imag_in, float *real, float *imag)
{
    for (uint32_t i = 0; i < n; i++) {
        const uint32_t r = reverse_bits(i, k);
        real[r] = real_in[i];
        imag[r] = imag_in ? imag_in[i] : 0.0f;
    }
}

// The first count values divided by the length n.
void divide_by_length(uint32_t count, uint32_t n, float *real, float *imag)
{
    const double denom = static_cast<double>(n);
    for (uint32_t i = 0; i < count; i++) {
        real[i] = static_cast<float>(real[i] / denom);
        imag[i] = static_cast<float>(imag[i] / denom);
    }
}

// The transform behind fft_float, for lengths already checked (n a power of
// two of at least 2, k = log2 n, distinct arrays): the factors run by the
// recurrence block by block, so nothing is allocated.
void transform(uint32_t n, int k, int inverse, const float *real_in, const float *imag_in, float *real,
               float *imag)
{
    reorder(n, k, real_in, imag_in, real, imag);
    for (uint32_t h = 1; h < n; h <<= 1) {
        const twiddle_recurrence start(2 * h, inverse);
        for (uint32_t i = 0; i < n; i += 2 * h) {
            twiddle_recurrence t = start;
            for (uint32_t j = i; j < i + h; j++) {
                double ar, ai;
                t.step(ar, ai);
                butterfly(real[j], imag[j], real[j + h], imag[j + h], ar, ai);
            }
        }
    }
    if (inverse)
        divide_by_length(n, n, real, imag);
}

// The same transform with the factors taken from fill_twiddles' tables:
// the same values, computed once for many sequences of one length.
void transform_with_table(uint32_t n, int k, int inverse, const float *real_in, const float *imag_in, float *real,
                          float *imag, const double *tw_re, const double *tw_im)
{
    reorder(n, k, real_in, imag_in, real, imag);
    for (uint32_t h = 1; h < n; h <<= 1) {
        const double *ar = tw_re + (h - 1), *ai = tw_im + (h - 1);
        for (uint32_t i = 0; i < n; i += 2 * h) {
            float *r0 = real + i, *i0 = imag + i, *r1 = real + i + h, *i1 = imag + i + h;
            for (uint32_t j = 0; j < h; j++)
                butterfly(r0[j], i0[j], r1[j], i1[j], ar[j], ai[j]);
        }
    }
    if (inverse)
        divide_by_length(n, n, real, imag);
}

// fft_2d transforms many sequences side by side: a block holds `lanes` of
// them, element p of sequence t at p * lanes + t, so each butterfly runs on a
// vector of lanes with one twiddle factor. The arithmetic per element is
// transform_with_table's, so the results are the same to the bit.
constexpr uint32_t lanes = 16;
// The stages of blocks this long run block by block, within the L1 cache;
// the longer stages then run over the whole length.
constexpr uint32_t cached_stage_length = 64;

// The butterflies of one pair of elements across the lanes, in SSE2 (part
// of every x86-64) and in AVX or AVX-512 where the machine has it: the operations of
// butterfly() on two or four lanes at once (never a fused multiply-add), so
// the results are the same to the bit.
void lane_butterflies_sse2(float *r0, float *i0, float *r1, float *i1, double ar, double ai)
{
    const __m128d wr = _mm_set1_pd(ar), wi = _mm_set1_pd(ai);
    for (uint32_t t = 0; t < lanes; t += 4) {
        const __m128 a = _mm_loadu_ps(r0 + t), b = _mm_loadu_ps(i0 + t);
        const __m128 c = _mm_loadu_ps(r1 + t), d = _mm_loadu_ps(i1 + t);
        __m128 out[4][2];
        for (int half = 0; half < 2; half++) {
            const __m128d x0 = _mm_cvtps_pd(half ? _mm_movehl_ps(a, a) : a);
            const __m128d y0 = _mm_cvtps_pd(half ? _mm_movehl_ps(b, b) : b);
            const __m128d x1 = _mm_cvtps_pd(half ? _mm_movehl_ps(c, c) : c);
            const __m128d y1 = _mm_cvtps_pd(half ? _mm_movehl_ps(d, d) : d);
            const __m128d tr = _mm_sub_pd(_mm_mul_pd(wr, x1), _mm_mul_pd(wi, y1));
            const __m128d ti = _mm_add_pd(_mm_mul_pd(wr, y1), _mm_mul_pd(wi, x1));
            out[0][half] = _mm_cvtpd_ps(_mm_add_pd(x0, tr));
            out[1][half] = _mm_cvtpd_ps(_mm_add_pd(y0, ti));
            out[2][half] = _mm_cvtpd_ps(_mm_sub_pd(x0, tr));
            out[3][half] = _mm_cvtpd_ps(_mm_sub_pd(y0, ti));
        }
        _mm_storeu_ps(r0 + t, _mm_movelh_ps(out[0][0], out[0][1]));
        _mm_storeu_ps(i0 + t, _mm_movelh_ps(out[1][0], out[1][1]));
        _mm_storeu_ps(r1 + t, _mm_movelh_ps(out[2][0], out[2][1]));
        _mm_storeu_ps(i1 + t, _mm_movelh_ps(out[3][0], out[3][1]));
    }
}

__attribute__((target("avx"))) void lane_butterflies_avx(float *r0, float *i0, float *r1, float *i1, double ar,
                                                          double ai)
{
    const __m256d wr = _mm256_set1_pd(ar), wi = _mm256_set1_pd(ai);
    for (uint32_t t = 0; t < lanes; t += 4) {
        const __m256d x0 = _mm256_cvtps_pd(_mm_loadu_ps(r0 + t)), y0 = _mm256_cvtps_pd(_mm_loadu_ps(i0 + t));
        const __m256d x1 = _mm256_cvtps_pd(_mm_loadu_ps(r1 + t)), y1 = _mm256_cvtps_pd(_mm_loadu_ps(i1 + t));
        const __m256d tr = _mm256_sub_pd(_mm256_mul_pd(wr, x1), _mm256_mul_pd(wi, y1));
        const __m256d ti = _mm256_add_pd(_mm256_mul_pd(wr, y1), _mm256_mul_pd(wi, x1));
        _mm_storeu_ps(r1 + t, _mm256_cvtpd_ps(_mm256_sub_pd(x0, tr)));
        _mm_storeu_ps(i1 + t, _mm256_cvtpd_ps(_mm256_sub_pd(y0, ti)));
        _mm_storeu_ps(r0 + t, _mm256_cvtpd_ps(_mm256_add_pd(x0, tr)));
        _mm_storeu_ps(i0 + t, _mm256_cvtpd_ps(_mm256_add_pd(y0, ti)));
    }
}

// The same on eight lanes at once where the machine has AVX-512 (the
// conversions through their all-lanes masked forms, which GCC 12 compiles
// without reading an undefined register).
__attribute__((target("avx512f"))) void lane_butterflies_avx512(float *r0, float *i0, float *r1, float *i1,
                                                                 double ar, double ai)
{
    constexpr __mmask8 all = 0xFF;
    const __m512d wr = _mm512_set1_pd(ar), wi = _mm512_set1_pd(ai);
    for (uint32_t t = 0; t < lanes; t += 8) {
        const __m512d x0 = _mm512_maskz_cvtps_pd(all, _mm256_loadu_ps(r0 + t));
        const __m512d y0 = _mm512_maskz_cvtps_pd(all, _mm256_loadu_ps(i0 + t));
        const __m512d x1 = _mm512_maskz_cvtps_pd(all, _mm256_loadu_ps(r1 + t));
        const __m512d y1 = _mm512_maskz_cvtps_pd(all, _mm256_loadu_ps(i1 + t));
        const __m512d tr = _mm512_sub_pd(_mm512_mul_pd(wr, x1), _mm512_mul_pd(wi, y1));
        const __m512d ti = _mm512_add_pd(_mm512_mul_pd(wr, y1), _mm512_mul_pd(wi, x1));
        _mm256_storeu_ps(r1 + t, _mm512_maskz_cvtpd_ps(all, _mm512_sub_pd(x0, tr)));
        _mm256_storeu_ps(i1 + t, _mm512_maskz_cvtpd_ps(all, _mm512_sub_pd(y0, ti)));
        _mm256_storeu_ps(r0 + t, _mm512_maskz_cvtpd_ps(all, _mm512_add_pd(x0, tr)));
        _mm256_storeu_ps(i0 + t, _mm512_maskz_cvtpd_ps(all, _mm512_add_pd(y0, ti)));
    }
}

// The stages of half-length h_from up to (not including) h_to over n
// elements of `lanes` sequences. Always inlined, so that in a caller for
// AVX or AVX-512 the butterflies of that machine are inlined in turn.
template <void butterflies(float *, float *, float *, float *, double, double)>
__attribute__((always_inline)) inline void stages_with(float *re, float *im, uint32_t n, uint32_t h_from, uint32_t h_to, const double *tw_re,
                 const double *tw_im)
{
    for (uint32_t h = h_from; h < h_to; h <<= 1) {
        const double *ar = tw_re + (h - 1), *ai = tw_im + (h - 1);
        const size_t apart = static_cast<size_t>(h) * lanes;
        for (uint32_t i = 0; i < n; i += 2 * h)
            for (uint32_t j = 0; j < h; j++) {
                const size_t at = static_cast<size_t>(i + j) * lanes;
                butterflies(re + at, im + at, re + at + apart, im + at + apart, ar[j], ai[j]);
            }
    }
}

__attribute__((target("avx"))) void lane_stages_avx(float *re, float *im, uint32_t n, uint32_t h_from,
                                                     uint32_t h_to, const double *tw_re, const double *tw_im)
{
    stages_with<lane_butterflies_avx>(re, im, n, h_from, h_to, tw_re, tw_im);
}

__attribute__((target("avx512f"))) void lane_stages_avx512(float *re, float *im, uint32_t n, uint32_t h_from,
                                                           uint32_t h_to, const double *tw_re, const double *tw_im)
{
    stages_with<lane_butterflies_avx512>(re, im, n, h_from, h_to, tw_re, tw_im);
}

// The butterflies of the engine's vector path (kernel/platform/simd_path.h):
// the AVX ones on the AVX2 path, whose processors all have AVX.
void lane_stages(float *re, float *im, uint32_t n, uint32_t h_from, uint32_t h_to, const double *tw_re,
                 const double *tw_im)
{
    switch (active_simd_path()) {
    case simd_path::avx512:
        lane_stages_avx512(re, im, n, h_from, h_to, tw_re, tw_im);
        break;
    case simd_path::avx2:
        lane_stages_avx(re, im, n, h_from, h_to, tw_re, tw_im);
        break;
    default:
        stages_with<lane_butterflies_sse2>(re, im, n, h_from, h_to, tw_re, tw_im);
        break;
    }
}

// Every stage of a block of n elements (already in bit-reversed order); the
// inverse then divides by n.
void transform_lanes(float *re, float *im, uint32_t n, int inverse, const double *tw_re, const double *tw_im)
{
    const uint32_t first = n < cached_stage_length ? n : cached_stage_length;
    for (uint32_t b = 0; b < n; b += first) {
        const size_t at = static_cast<size_t>(b) * lanes;
        lane_stages(re + at, im + at, first, 1, first, tw_re, tw_im);
    }
    lane_stages(re, im, n, first, n, tw_re, tw_im);
    if (inverse)
        divide_by_length(n * lanes, n, re, im);
}

// The factor tables of one length (n - 1 doubles each).
struct twiddle_table {
    double *re = nullptr, *im = nullptr;
};

// How the values leave a block: unchanged, divided or multiplied by a scale.
enum class scaling { none, divide, multiply };

// The scale is N x M, a power of two: dividing by it is multiplying by its
// reciprocal, which is exact, to the bit, and much cheaper.
void scale_block(float *values, size_t count, scaling how, float scale)
{
    if (how == scaling::divide) {
        const float reciprocal = 1.0f / scale;
        for (size_t i = 0; i < count; i++)
            values[i] *= reciprocal;
    } else if (how == scaling::multiply) {
        for (size_t i = 0; i < count; i++)
            values[i] *= scale;
    }
}

// Rows are turned into lanes in blocks of 4 x 4 (_MM_TRANSPOSE4_PS).
constexpr uint32_t chunk = 4;

// Rows first + t (t < count) of `from` across the lanes: value c of row t to
// element order[c], lane t. Lanes from count on are zero.
void rows_to_lanes(float *const *from, uint32_t first, uint32_t count, uint32_t columns, const uint32_t *order,
                   float *to)
{
    if (count % chunk != 0 || columns % chunk != 0) {
        memset(to, 0, static_cast<size_t>(columns) * lanes * sizeof(float));
        for (uint32_t t = 0; t < count; t++)
            for (uint32_t c = 0; c < columns; c++)
                to[static_cast<size_t>(order[c]) * lanes + t] = from[first + t][c];
        return;
    }
    if (count < lanes) {
        for (uint32_t c = 0; c < columns; c++)
            memset(to + static_cast<size_t>(c) * lanes + count, 0, (lanes - count) * sizeof(float));
    }
    for (uint32_t t = 0; t < count; t += chunk)
        for (uint32_t c = 0; c < columns; c += chunk) {
            __m128 v[chunk];
            for (uint32_t q = 0; q < chunk; q++)
                v[q] = _mm_loadu_ps(from[first + t + q] + c);
            _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
            for (uint32_t q = 0; q < chunk; q++)
                _mm_storeu_ps(to + static_cast<size_t>(order[c + q]) * lanes + t, v[q]);
        }
}

// The way back: element c, lane t to value c of row first + t. Whole blocks
// of 4 x 4 go through _MM_TRANSPOSE4_PS, the columns past the last whole
// block (a half spectrum's M / 2 + 1) one by one.
void lanes_to_rows(const float *from, uint32_t first, uint32_t count, uint32_t columns, float *const *to)
{
    const uint32_t blocked = count % chunk == 0 ? columns / chunk * chunk : 0;
    for (uint32_t t = 0; blocked > 0 && t < count; t += chunk)
        for (uint32_t c = 0; c < blocked; c += chunk) {
            __m128 v[chunk];
            for (uint32_t q = 0; q < chunk; q++)
                v[q] = _mm_loadu_ps(from + static_cast<size_t>(c + q) * lanes + t);
            _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
            for (uint32_t q = 0; q < chunk; q++)
                _mm_storeu_ps(to[first + t + q] + c, v[q]);
        }
    for (uint32_t t = 0; t < count; t++)
        for (uint32_t c = blocked; c < columns; c++)
            to[first + t][c] = from[static_cast<size_t>(c) * lanes + t];
}

// The work of one fft_2d call, allocated once as one block: the factor
// tables of the row length M and the column length N for one direction, the
// bit reversals of both lengths, and the lanes (max(M, N) x lanes, real and
// imaginary). The block comes from the kept blocks, so a transform run again
// finds it mapped.
struct work_block {
    void *memory = nullptr;
    twiddle_table row_factors, column_factors;
    const uint32_t *row_order = nullptr, *column_order = nullptr;
    float *lane_re = nullptr, *lane_im = nullptr;
    // For a real input: the halves told apart (four parts of M / 2 + 1
    // elements of lanes: A's real and imaginary parts, then B's).
    float *halves = nullptr;
    int inverse = 0;

    bool allocate(uint32_t rows, uint32_t columns, int inverse_transform, bool real_input = false)
    {
        inverse = inverse_transform;
        const size_t longest = rows > columns ? rows : columns;
        const size_t cells = longest * lanes;
        const size_t lengths = static_cast<size_t>(rows) + columns;
        const size_t half_cells = real_input ? (static_cast<size_t>(columns) / 2 + 1) * lanes : 0;
        const size_t table_bytes = 2 * lengths * sizeof(double), lane_bytes = (2 * cells + 4 * half_cells) * sizeof(float);
        memory = alloc_sized_block(table_bytes + lane_bytes + lengths * sizeof(uint32_t));
        if (!memory)
            return false;
        double *tables = static_cast<double *>(memory);
        float *block = reinterpret_cast<float *>(static_cast<char *>(memory) + table_bytes);
        uint32_t *reversals = reinterpret_cast<uint32_t *>(static_cast<char *>(memory) + table_bytes + lane_bytes);
        lane_re = block;
        lane_im = block + cells;
        halves = real_input ? block + 2 * cells : nullptr;
        row_factors = {tables, tables + columns};
        column_factors = {tables + 2 * static_cast<size_t>(columns), tables + 2 * static_cast<size_t>(columns) + rows};
        fill_twiddles(columns, inverse, row_factors.re, row_factors.im);
        fill_twiddles(rows, inverse, column_factors.re, column_factors.im);
        fill_reversals(columns, reversals);
        fill_reversals(rows, reversals + columns);
        row_order = reversals;
        column_order = reversals + columns;
        return true;
    }
    static void fill_reversals(uint32_t n, uint32_t *out)
    {
        const int k = bits_needed(n);
        for (uint32_t i = 0; i < n; i++)
            out[i] = reverse_bits(i, k);
    }
    ~work_block() { large_block_free(memory); }
};

// Rows first .. first + count - 1 (count <= lanes), each as one sequence:
// gathered across the lanes in bit-reversed order, transformed, put back.
void transform_row_group(float **real, float **imag, uint32_t first, uint32_t count, uint32_t columns,
                         scaling how, float scale, work_block &w)
{
    const size_t cells = static_cast<size_t>(columns) * lanes;
    rows_to_lanes(real, first, count, columns, w.row_order, w.lane_re);
    rows_to_lanes(imag, first, count, columns, w.row_order, w.lane_im);
    transform_lanes(w.lane_re, w.lane_im, columns, w.inverse, w.row_factors.re, w.row_factors.im);
    scale_block(w.lane_re, cells, how, scale);
    scale_block(w.lane_im, cells, how, scale);
    lanes_to_rows(w.lane_re, first, count, columns, real);
    lanes_to_rows(w.lane_im, first, count, columns, imag);
}

// count values (at most lanes) of one element. A full element is a copy of
// fixed size, which compiles to a few vector moves.
void copy_lanes(float *to, const float *from, uint32_t count)
{
    if (count == lanes) {
        memcpy(to, from, lanes * sizeof(float));
        return;
    }
    memcpy(to, from, count * sizeof(float));
}

// Two real columns told apart after one complex transform (the same
// symmetry as split_packed_rows, down the column): lane 0 of the lanes
// holds W = Y0 + i Yp, Y0 goes to column 0 and Yp to column `packed`.
void split_packed_column(const float *re, const float *im, uint32_t rows, uint32_t packed, float **real,
                         float **imag)
{
    for (uint32_t r = 0; r < rows; r++) {
        const size_t at = static_cast<size_t>(r) * lanes;
        const size_t mirror = static_cast<size_t>((rows - r) & (rows - 1)) * lanes;
        const float pr = re[at], pi = im[at], qr = re[mirror], qi = im[mirror];
        real[r][0] = 0.5f * (pr + qr);
        imag[r][0] = 0.5f * (pi - qi);
        real[r][packed] = 0.5f * (pi + qi);
        imag[r][packed] = 0.5f * (qr - pr);
    }
}

// Columns first .. first + count - 1 (count <= lanes) the same way: each
// row's piece of them is one element of every lane. With a `packed` column
// (above 0), lane 0 takes column 0 as its real part and the column packed
// as its imaginary part: both must be real (see fft_2d_real).
void transform_column_group(float **real, float **imag, uint32_t first, uint32_t count, uint32_t rows,
                            scaling how, float scale, work_block &w, uint32_t packed = 0)
{
    float *re = w.lane_re, *im = w.lane_im;
    if (count < lanes) {
        memset(re, 0, static_cast<size_t>(rows) * lanes * sizeof(float));
        memset(im, 0, static_cast<size_t>(rows) * lanes * sizeof(float));
    }
    for (uint32_t i = 0; i < rows; i++) {
        const size_t at = static_cast<size_t>(w.column_order[i]) * lanes;
        copy_lanes(re + at, real[i] + first, count);
        copy_lanes(im + at, imag[i] + first, count);
        if (packed)
            im[at] = real[i][packed];
    }
    transform_lanes(re, im, rows, w.inverse, w.column_factors.re, w.column_factors.im);
    scale_block(re, static_cast<size_t>(rows) * lanes, how, scale);
    scale_block(im, static_cast<size_t>(rows) * lanes, how, scale);
    for (uint32_t i = 0; i < rows; i++) {
        const size_t at = static_cast<size_t>(i) * lanes;
        copy_lanes(real[i] + first, re + at, count);
        copy_lanes(imag[i] + first, im + at, count);
    }
    if (packed)
        split_packed_column(re, im, rows, packed, real, imag);
}

void transform_rows(float **real, float **imag, uint32_t rows, uint32_t columns, scaling how, float scale,
                    work_block &w)
{
    for (uint32_t i = 0; i < rows; i += lanes)
        transform_row_group(real, imag, i, rows - i < lanes ? rows - i : lanes, columns, how, scale, w);
}

void transform_columns(float **real, float **imag, uint32_t rows, uint32_t columns, scaling how, float scale,
                       work_block &w)
{
    for (uint32_t c = 0; c < columns; c += lanes)
        transform_column_group(real, imag, c, columns - c < lanes ? columns - c : lanes, rows, how, scale, w);
}

// ---- real input ---------------------------------------------------------------
//
// Two real rows a and b go through one complex transform as z = a + i b.
// A real row's spectrum is conjugate symmetric, so with Z = A + i B
// A[k] = (Z[k] + conj Z[-k]) / 2 and B[k] = (Z[k] - conj Z[-k]) / 2i.
// The column pass then needs columns 0 .. M / 2 alone: the others are
// Y[r][M - k] = conj Y[-r][k].

// The packed rows' transforms (element k of the lanes against element
// (M - k) mod M) told apart into A and B, elements 0 .. M / 2. The six
// blocks never overlap: said so, the compiler runs the lanes in vector
// registers, each value through the same operations.
void split_packed_rows(const float *__restrict zr, const float *__restrict zi, uint32_t columns,
                       float *__restrict ar, float *__restrict ai, float *__restrict br, float *__restrict bi)
{
    for (uint32_t k = 0; k <= columns / 2; k++) {
        const size_t at = static_cast<size_t>(k) * lanes;
        const size_t mirror = static_cast<size_t>((columns - k) & (columns - 1)) * lanes;
        for (uint32_t t = 0; t < lanes; t++) {
            const float pr = zr[at + t], pi = zi[at + t], qr = zr[mirror + t], qi = zi[mirror + t];
            ar[at + t] = 0.5f * (pr + qr);
            ai[at + t] = 0.5f * (pi - qi);
            br[at + t] = 0.5f * (pi + qi);
            bi[at + t] = 0.5f * (qr - pr);
        }
    }
}

// The rows of a real image two at a time: pairs first .. first + count - 1
// (count <= lanes), rows 2p and 2p + 1 of pair p, as one complex sequence
// each; their spectra's columns 0 .. M / 2 go back to the rows.
void transform_real_row_group(float *const *even, float *const *odd, float *const *even_im, float *const *odd_im,
                              uint32_t first, uint32_t count, uint32_t columns, work_block &w)
{
    const uint32_t half = columns / 2 + 1;
    const size_t part = static_cast<size_t>(half) * lanes;
    float *ar = w.halves, *ai = ar + part, *br = ai + part, *bi = br + part;
    rows_to_lanes(even, first, count, columns, w.row_order, w.lane_re);
    rows_to_lanes(odd, first, count, columns, w.row_order, w.lane_im);
    transform_lanes(w.lane_re, w.lane_im, columns, w.inverse, w.row_factors.re, w.row_factors.im);
    split_packed_rows(w.lane_re, w.lane_im, columns, ar, ai, br, bi);
    lanes_to_rows(ar, first, count, half, even);
    lanes_to_rows(ai, first, count, half, even_im);
    lanes_to_rows(br, first, count, half, odd);
    lanes_to_rows(bi, first, count, half, odd_im);
}

// Columns M / 2 + 1 .. M - 1 of the spectrum from the columns before them:
// Y[r][k] = conj Y[-r][M - k] (0 - x, so a zero stays +0).
void fill_mirrored_columns(float **real, float **imag, uint32_t rows, uint32_t columns)
{
    for (uint32_t r = 0; r < rows; r++) {
        const uint32_t from = (rows - r) & (rows - 1);
        const float *from_re = real[from], *from_im = imag[from];
        float *to_re = real[r], *to_im = imag[r];
        for (uint32_t k = columns / 2 + 1; k < columns; k++) {
            to_re[k] = from_re[columns - k];
            to_im[k] = 0.0f - from_im[columns - k];
        }
    }
}

}  // namespace

int is_power_of_two(uint32_t n)
{
    return n >= 2 && (n & (n - 1)) == 0 ? 1 : 0;
}

int32_t next_power_of_two(int64_t n)
{
    if (n > (int64_t{1} << 30))
        return -1;
    int32_t p = 2;
    while (p < n)
        p *= 2;
    return p;
}

int bits_needed(uint32_t n)
{
    if (n < 2) {
        msg_fprintf(stderr, ">>> Error in fftmisc: argument %d to NumberOfBitsNeeded is too small.\n",
                    static_cast<int>(n));
        return -1;
    }
    int k = 0;
    while ((n & (uint32_t{1} << k)) == 0)
        k++;
    return k;
}

uint32_t reverse_bits(uint32_t i, int k)
{
    if (k <= 0)
        return 0;
    i = ((i >> 1) & 0x55555555u) | ((i & 0x55555555u) << 1);
    i = ((i >> 2) & 0x33333333u) | ((i & 0x33333333u) << 2);
    i = ((i >> 4) & 0x0F0F0F0Fu) | ((i & 0x0F0F0F0Fu) << 4);
    i = ((i >> 8) & 0x00FF00FFu) | ((i & 0x00FF00FFu) << 8);
    i = (i >> 16) | (i << 16);
    return k >= 32 ? i : i >> (32 - k);
}

int fft_float(uint32_t n, int inverse, const float *real_in, const float *imag_in, float *real_out,
              float *imag_out)
{
    if (!is_power_of_two(n)) {
        msg_fprintf(stderr, "Error in fft():  NumSamples=%u is not power of two\n", n);
        return -1;
    }
    const struct {
        const void *array;
        const char *name;
    } required[] = {{real_in, "RealIn"}, {real_out, "RealOut"}, {imag_out, "ImagOut"}};
    for (const auto &r : required)
        if (!r.array) {
            msg_fprintf(stderr, "Error in fft_float():  %s == NULL\n", r.name);
            return -1;
        }
    transform(n, bits_needed(n), inverse, real_in, imag_in, real_out, imag_out);
    return 0;
}

int fft_complex(float *real, float *imag, int32_t n, int direction)
{
    if (n < 0 || !is_power_of_two(static_cast<uint32_t>(n)) || !real || !imag)
        return fft_float(static_cast<uint32_t>(n), 0, real, imag, real, imag);  // reports the fault
    const uint32_t length = static_cast<uint32_t>(n);
    const int inverse = direction < 0;
    // Two work arrays of n floats, and the factor tables.
    float *out = static_cast<float *>(malloc(2 * static_cast<size_t>(length) * sizeof(float)));
    double *factors = static_cast<double *>(malloc(2 * static_cast<size_t>(length) * sizeof(double)));
    int rc = ERR_NO_MEMORY;
    if (out && factors) {
        fill_twiddles(length, inverse, factors, factors + length);
        transform_with_table(length, bits_needed(length), inverse, real, imag, out, out + length, factors,
                             factors + length);
        memcpy(real, out, length * sizeof(float));
        memcpy(imag, out + length, length * sizeof(float));
        rc = 0;
    }
    free(out);
    free(factors);
    return rc;
}

int fft_2d(float **real, float **imag, int direction, int32_t width, int32_t height)
{
    if (direction != 1 && direction != -1)
        return 0;
    const int32_t m = next_power_of_two(width), n = next_power_of_two(height);
    if (m < 0 || n < 0)
        return ERR_NO_MEMORY;
    const uint32_t columns = static_cast<uint32_t>(m), rows = static_cast<uint32_t>(n);
    work_block w;
    if (!w.allocate(rows, columns, direction < 0))
        return ERR_NO_MEMORY;
    // The forward transform ends divided by N x M, the inverse multiplied by
    // it: applied as each value leaves the last pass.
    const float scale = static_cast<float>(static_cast<size_t>(rows) * columns);
    if (direction == 1) {
        transform_rows(real, imag, rows, columns, scaling::none, scale, w);
        transform_columns(real, imag, rows, columns, scaling::divide, scale, w);
    } else {
        transform_columns(real, imag, rows, columns, scaling::none, scale, w);
        transform_rows(real, imag, rows, columns, scaling::multiply, scale, w);
    }
    return 0;
}

int fft_2d_real(float **real, float **imag, int direction, int32_t width, int32_t height)
{
    if (direction != 1 && direction != -1)
        return 0;
    const int32_t m = next_power_of_two(width), n = next_power_of_two(height);
    if (m < 0 || n < 0)
        return ERR_NO_MEMORY;
    const uint32_t columns = static_cast<uint32_t>(m), rows = static_cast<uint32_t>(n), pairs = rows / 2;
    work_block w;
    if (!w.allocate(rows, columns, direction < 0, true))
        return ERR_NO_MEMORY;
    // The rows of each pair apart, real and imaginary: 2 x rows pointers.
    float **by_pair = static_cast<float **>(malloc(2 * static_cast<size_t>(rows) * sizeof(float *)));
    if (!by_pair)
        return ERR_NO_MEMORY;
    float **even = by_pair, **odd = even + pairs, **even_im = odd + pairs, **odd_im = even_im + pairs;
    for (uint32_t p = 0; p < pairs; p++) {
        even[p] = real[2 * p];
        odd[p] = real[2 * p + 1];
        even_im[p] = imag[2 * p];
        odd_im[p] = imag[2 * p + 1];
    }
    for (uint32_t p = 0; p < pairs; p += lanes)
        transform_real_row_group(even, odd, even_im, odd_im, p, pairs - p < lanes ? pairs - p : lanes, columns, w);
    free(by_pair);
    // Columns 0 and M / 2 of the row spectra are real (their imaginary
    // parts are exactly zero), so they share one transform: the column pass
    // takes M / 2 columns. As fft_2d: divided by N x M going forward,
    // multiplied by it going back, as the values leave the column pass.
    const float scale = static_cast<float>(static_cast<size_t>(rows) * columns);
    const scaling how = direction == 1 ? scaling::divide : scaling::multiply;
    const uint32_t middle = columns / 2;
    for (uint32_t c = 0; c < middle; c += lanes)
        transform_column_group(real, imag, c, middle - c < lanes ? middle - c : lanes, rows, how, scale, w,
                               c == 0 ? middle : 0);
    fill_mirrored_columns(real, imag, rows, columns);
    return 0;
}

}  // namespace ril
