// Radix-2 transform: decimation in time with twiddle factors from a
// three-term recurrence, so a block size costs four sines and cosines.
#include "image/fourier.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "kernel/interpreter/messages.h"

namespace ril {
namespace {

constexpr double two_pi = 6.283185307179586476925286766559;

// The transform behind fft_float, for lengths already checked: n a power of
// two of at least 2, k = log2 n, the arrays present and distinct from each
// other.
void transform(uint32_t n, int k, int inverse, const float *real_in, const float *imag_in, float *real,
               float *imag)
{
    // The recurrence turns cos(-d), cos(-2d) into cos(m d): with the numerator
    // negative for the forward transform the factors are e^(-2 pi i m / b),
    // the usual forward sign.
    const double angle_numerator = inverse ? two_pi : -two_pi;
    // Puts each sample at the index with its k bits reversed, the order in which the passes below
    // can combine neighbouring blocks. For n = 8, sample 1 (001) lands at 4 (100). Writing into
    // the input arrays would overwrite samples not yet read, hence the need for distinct arrays. A
    // null imag_in stands for a purely real input.
    for (uint32_t i = 0; i < n; i++) {
        const uint32_t r = reverse_bits(i, k);
        real[r] = real_in[i];
        imag[r] = imag_in ? imag_in[i] : 0.0f;
    }
    // Half of the current block size b: the length of the two finished sub-transforms that a pass
    // joins.
    uint32_t block_end = 1;
    for (uint32_t b = 2; b <= n; b <<= 1) {
        const double delta = angle_numerator / static_cast<double>(b);
        const double sm2 = sin(-2 * delta), sm1 = sin(-delta);
        const double cm2 = cos(-2 * delta), cm1 = cos(-delta);
        const double w = 2 * cm1;
        for (uint32_t i = 0; i < n; i += b) {
            // Seeds the recurrence two steps early, so the first ar0 and ai0 come out as cos 0 = 1
            // and sin 0 = 0. Reseeding for each block is required, since every block starts again
            // at factor 1, and it also keeps rounding errors from carrying over.
            double ar2 = cm2, ar1 = cm1, ai2 = sm2, ai1 = sm1;
            for (uint32_t j = i; j < i + block_end; j++) {
                const double ar0 = w * ar1 - ar2;
                ar2 = ar1;
                ar1 = ar0;
                const double ai0 = w * ai1 - ai2;
                ai2 = ai1;
                ai1 = ai0;
                const uint32_t kk = j + block_end;
                // The butterfly: the upper element times the factor is subtracted for kk and added
                // for j. Both products are taken before real[kk] and imag[kk] are overwritten, and
                // kk is written before j because it needs the old values at j. With n = 2, the
                // inputs 3 and 1 become 4 and 2.
                const double tr = ar0 * real[kk] - ai0 * imag[kk];
                const double ti = ar0 * imag[kk] + ai0 * real[kk];
                real[kk] = static_cast<float>(real[j] - tr);
                imag[kk] = static_cast<float>(imag[j] - ti);
                real[j] = static_cast<float>(real[j] + tr);
                imag[j] = static_cast<float>(imag[j] + ti);
            }
        }
        block_end = b;
    }
    // Only the inverse is divided by n, so a forward and then an inverse transform give back the
    // input up to rounding. fft_2d relies on this split for its own scaling.
    if (inverse) {
        const double denom = static_cast<double>(n);
        for (uint32_t i = 0; i < n; i++) {
            real[i] = static_cast<float>(real[i] / denom);
            imag[i] = static_cast<float>(imag[i] / denom);
        }
    }
}

// One sequence in place through the out arrays.
void transform_in_place(float *real, float *imag, uint32_t n, int k, int inverse, float *out_real, float *out_imag)
{
    // transform cannot write over its input, so the result goes through the out arrays and is
    // copied back.
    transform(n, k, inverse, real, imag, out_real, out_imag);
    memcpy(real, out_real, n * sizeof(float));
    memcpy(imag, out_imag, n * sizeof(float));
}

// Columns are gathered this many at a time, so every row's cache line is
// read once per group rather than once per column.
constexpr uint32_t column_group = 16;

// The work of one fft_2d call, allocated once: the gathered columns of a
// group and their transforms (column_group x N each, real and imaginary),
// and one transformed row (M, real and imaginary).
struct work_block {
    // Null until allocate succeeds, so the destructor is harmless after a failure. The struct owns
    // this block and must be passed by reference: a copy would free it twice.
    float *block = nullptr;
    // Pointers into block, not separate allocations; they hold no valid value before allocate
    // returns true.
    float *in_real, *in_imag, *out_real, *out_imag, *row_real, *row_imag;

    // To be called once per object, as a second call would lose the first block. For 256 rows and
    // 512 columns a tile is 16 * 256 = 4096 floats, and the block holds 4 * 4096 + 2 * 512 =
    // 17408.
    bool allocate(uint32_t rows, uint32_t columns)
    {
        // Widened first, since 16 times the largest row count, 2^30, does not fit in 32 bits.
        const size_t tile = static_cast<size_t>(column_group) * rows;
        block = static_cast<float *>(malloc((4 * tile + 2 * static_cast<size_t>(columns)) * sizeof(float)));
        if (!block)
            return false;
        in_real = block;
        in_imag = in_real + tile;
        out_real = in_imag + tile;
        out_imag = out_real + tile;
        row_real = out_imag + tile;
        row_imag = row_real + columns;
        return true;
    }
    ~work_block() { free(block); }
};

// Each row must hold the full padded number of columns. The one row buffer in w is reused for
// every row.
void transform_rows(float **real, float **imag, uint32_t rows, uint32_t columns, int inverse, work_block &w)
{
    const int k = bits_needed(columns);
    for (uint32_t i = 0; i < rows; i++)
        transform_in_place(real[i], imag[i], columns, k, inverse, w.row_real, w.row_imag);
}

// Gathers up to 16 columns into the tile, where column t lies contiguously from t * rows,
// transforms each there, and scatters the results back to the same places.
void transform_columns(float **real, float **imag, uint32_t rows, uint32_t columns, int inverse, work_block &w)
{
    const int k = bits_needed(rows);
    for (uint32_t c0 = 0; c0 < columns; c0 += column_group) {
        // Column counts from fft_2d are powers of two, so a group falls short of 16 only when the
        // whole matrix has fewer columns, such as 8.
        const uint32_t group = columns - c0 < column_group ? columns - c0 : column_group;
        for (uint32_t i = 0; i < rows; i++) {
            const float *re = real[i] + c0, *im = imag[i] + c0;
            for (uint32_t t = 0; t < group; t++) {
                w.in_real[t * rows + i] = re[t];
                w.in_imag[t * rows + i] = im[t];
            }
        }
        for (uint32_t t = 0; t < group; t++)
            transform(rows, k, inverse, w.in_real + t * rows, w.in_imag + t * rows, w.out_real + t * rows,
                      w.out_imag + t * rows);
        for (uint32_t i = 0; i < rows; i++) {
            float *re = real[i] + c0, *im = imag[i] + c0;
            for (uint32_t t = 0; t < group; t++) {
                re[t] = w.out_real[t * rows + i];
                im[t] = w.out_imag[t * rows + i];
            }
        }
    }
}

}  // namespace

// n & (n - 1) clears the lowest set bit, which leaves 0 only for a power of two: 8 & 7 is 0, 12 &
// 11 is 8. 1 is refused because the transform needs at least one pass.
int is_power_of_two(uint32_t n)
{
    return n >= 2 && (n & (n - 1)) == 0 ? 1 : 0;
}

// The smallest power of two not below n, and at least 2: 5 gives 8, 8 stays 8, and 1, 0 or a
// negative n gives 2.
int32_t next_power_of_two(int64_t n)
{
    // Beyond 2^30 the doubling would overflow int32_t.
    if (n > (int64_t{1} << 30))
        return -1;
    int32_t p = 2;
    while (p < n)
        p *= 2;
    return p;
}

// Finds the position of the lowest set bit, which is log2 n only for powers of two: 8 gives 3, but
// 12 gives 2. The check for n below 2 also keeps 0, which has no set bit, out of the loop.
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
    // With k = 0 the final shift would be by 32 bits, which is undefined for this type.
    if (k <= 0)
        return 0;
    // Reverses all 32 bits by swapping neighbours, then pairs, nibbles, bytes and halves; the last
    // shift brings the k wanted bits down. For i = 1 and k = 3 the reversal gives 0x80000000, and
    // shifting by 29 gives 4.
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
    // imag_in is absent from the list because null is allowed there. That the outputs differ from
    // the inputs is not checked and is left to the caller.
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
    if (n < 0 || !is_power_of_two(static_cast<uint32_t>(n)))
        return fft_float(static_cast<uint32_t>(n), 0, real, imag, real, imag);  // reports the length
    const size_t count = static_cast<size_t>(n);
    float *out_real = static_cast<float *>(malloc((count > 0 ? count : 1) * sizeof(float)));
    float *out_imag = static_cast<float *>(malloc((count > 0 ? count : 1) * sizeof(float)));
    // Stands unless both buffers were obtained; freeing the one that is null does nothing.
    int rc = ERR_NO_MEMORY;
    if (out_real && out_imag) {
        // Any direction that is not negative, 0 included, means forward here, unlike in fft_2d.
        // The caller's arrays are overwritten only after success.
        rc = fft_float(static_cast<uint32_t>(n), direction < 0, real, imag, out_real, out_imag);
        if (rc == 0) {
            memcpy(real, out_real, count * sizeof(float));
            memcpy(imag, out_imag, count * sizeof(float));
        }
    }
    free(out_real);
    free(out_imag);
    return rc;
}

int fft_2d(float **real, float **imag, int direction, int32_t width, int32_t height)
{
    // Any other direction counts as success and leaves the matrices untouched.
    if (direction != 1 && direction != -1)
        return 0;
    // The sizes are rounded up, so both matrices must already have the padded size: width 100 and
    // height 60 work on 64 rows of 128 floats.
    const int32_t m = next_power_of_two(width), n = next_power_of_two(height);
    if (m < 0 || n < 0)
        return ERR_NO_MEMORY;
    const uint32_t columns = static_cast<uint32_t>(m), rows = static_cast<uint32_t>(n);
    work_block w;
    if (!w.allocate(rows, columns))
        return ERR_NO_MEMORY;
    const size_t cells = static_cast<size_t>(rows) * columns;
    if (direction == 1) {
        transform_rows(real, imag, rows, columns, 0, w);
        transform_columns(real, imag, rows, columns, 0, w);
        // transform leaves the forward direction unscaled, so the division by the number of cells
        // happens here. A matrix of ones with no imaginary part becomes 1 in the first cell and 0
        // elsewhere.
        const float scale = static_cast<float>(cells);
        for (uint32_t i = 0; i < rows; i++)
            for (uint32_t j = 0; j < columns; j++) {
                real[i][j] /= scale;
                imag[i][j] /= scale;
            }
    } else {
        transform_columns(real, imag, rows, columns, 1, w);
        transform_rows(real, imag, rows, columns, 1, w);
        // The two inverse passes have together divided by rows * columns. Multiplying takes that
        // back, because the forward direction has already divided once, and the round trip
        // restores the input up to rounding.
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
