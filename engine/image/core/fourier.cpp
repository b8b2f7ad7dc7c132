// Radix-2 transform: decimation in time with twiddle factors from a
// three-term recurrence, so a block size costs four sines and cosines.
#include "image/core/fourier.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "kernel/interpreter/messages.h"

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

void divide_by_length(uint32_t n, float *real, float *imag)
{
    const double denom = static_cast<double>(n);
    for (uint32_t i = 0; i < n; i++) {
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
        divide_by_length(n, real, imag);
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
        divide_by_length(n, real, imag);
}

// Columns are gathered this many at a time, so every row's cache line is
// read once per group rather than once per column. Each gathered column
// lies column_pad floats beyond the last one's end: with a stride of a
// power of two the group's writes would all fall into one cache set.
constexpr uint32_t column_group = 16;
constexpr uint32_t column_pad = 16;

// The factor tables of one length (n - 1 doubles each).
struct twiddle_table {
    double *re = nullptr, *im = nullptr;
};

// The work of one fft_2d call, allocated once: the factor tables of the row
// length M and the column length N for one direction, the gathered columns
// of a group and their transforms (column_group x N each, real and
// imaginary), and one transformed row (M, real and imaginary).
struct work_block {
    double *tables = nullptr;
    float *block = nullptr;
    twiddle_table row_factors, column_factors;
    float *in_real, *in_imag, *out_real, *out_imag, *row_real, *row_imag;

    bool allocate(uint32_t rows, uint32_t columns, int inverse)
    {
        const size_t tile = static_cast<size_t>(column_group) * (rows + column_pad);
        block = static_cast<float *>(malloc((4 * tile + 2 * static_cast<size_t>(columns)) * sizeof(float)));
        tables = static_cast<double *>(malloc(2 * (static_cast<size_t>(rows) + columns) * sizeof(double)));
        if (!block || !tables)
            return false;
        in_real = block;
        in_imag = in_real + tile;
        out_real = in_imag + tile;
        out_imag = out_real + tile;
        row_real = out_imag + tile;
        row_imag = row_real + columns;
        row_factors = {tables, tables + columns};
        column_factors = {tables + 2 * static_cast<size_t>(columns), tables + 2 * static_cast<size_t>(columns) + rows};
        fill_twiddles(columns, inverse, row_factors.re, row_factors.im);
        fill_twiddles(rows, inverse, column_factors.re, column_factors.im);
        return true;
    }
    ~work_block()
    {
        free(block);
        free(tables);
    }
};

void transform_rows(float **real, float **imag, uint32_t rows, uint32_t columns, int inverse, work_block &w)
{
    const int k = bits_needed(columns);
    for (uint32_t i = 0; i < rows; i++) {
        transform_with_table(columns, k, inverse, real[i], imag[i], w.row_real, w.row_imag, w.row_factors.re,
                             w.row_factors.im);
        memcpy(real[i], w.row_real, columns * sizeof(float));
        memcpy(imag[i], w.row_imag, columns * sizeof(float));
    }
}

void transform_columns(float **real, float **imag, uint32_t rows, uint32_t columns, int inverse, work_block &w)
{
    const int k = bits_needed(rows);
    const size_t stride = static_cast<size_t>(rows) + column_pad;
    for (uint32_t c0 = 0; c0 < columns; c0 += column_group) {
        const uint32_t group = columns - c0 < column_group ? columns - c0 : column_group;
        for (uint32_t i = 0; i < rows; i++) {
            const float *re = real[i] + c0, *im = imag[i] + c0;
            for (uint32_t t = 0; t < group; t++) {
                w.in_real[t * stride + i] = re[t];
                w.in_imag[t * stride + i] = im[t];
            }
        }
        for (uint32_t t = 0; t < group; t++)
            transform_with_table(rows, k, inverse, w.in_real + t * stride, w.in_imag + t * stride,
                                 w.out_real + t * stride, w.out_imag + t * stride, w.column_factors.re,
                                 w.column_factors.im);
        for (uint32_t i = 0; i < rows; i++) {
            float *re = real[i] + c0, *im = imag[i] + c0;
            for (uint32_t t = 0; t < group; t++) {
                re[t] = w.out_real[t * stride + i];
                im[t] = w.out_imag[t * stride + i];
            }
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
    const size_t cells = static_cast<size_t>(rows) * columns;
    if (direction == 1) {
        transform_rows(real, imag, rows, columns, 0, w);
        transform_columns(real, imag, rows, columns, 0, w);
        const float scale = static_cast<float>(cells);
        for (uint32_t i = 0; i < rows; i++)
            for (uint32_t j = 0; j < columns; j++) {
                real[i][j] /= scale;
                imag[i][j] /= scale;
            }
    } else {
        transform_columns(real, imag, rows, columns, 1, w);
        transform_rows(real, imag, rows, columns, 1, w);
        const float scale = static_cast<float>(cells);
        for (uint32_t i = 0; i < rows; i++)
            for (uint32_t j = 0; j < columns; j++) {
                real[i][j] *= scale;
                imag[i][j] *= scale;
            }
    }
    return 0;
}

}  // namespace ril
