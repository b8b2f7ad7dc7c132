// The engine's radix-2 fast Fourier transform: complex sequences whose length
// is a power of two, held as separate real and imaginary float arrays, and
// the two-dimensional transform over the rows and columns of nested row
// arrays. Butterflies compute in double; every array store is a float store.
// fft_2d transforms many rows or columns side by side in vector registers,
// with the same arithmetic per value as the one-dimensional transform.
//
// Scaling: the one-dimensional forward transform is unscaled and its inverse
// divides by n; the two-dimensional forward transform divides by N x M and
// its inverse is unscaled. Either way a forward then an inverse transform
// gives the input back.
#pragma once

#include <stdint.h>

namespace ril {

// 1 when n is at least 2 and a power of two, else 0.
int is_power_of_two(uint32_t n);

// The smallest power of two that is at least n and at least 2 (0, 1 and 2
// give 2); -1 for n above 2^30.
int32_t next_power_of_two(int64_t n);

// The number of the lowest set bit of n: log2 n for a power of two. For n
// below 2 it prints an internal error and answers -1.
int bits_needed(uint32_t n);

// The lowest k bits of i in reverse order.
uint32_t reverse_bits(uint32_t i, int k);

// Transforms one sequence of n values (a power of two, at least 2) into the
// output arrays; no imaginary input reads as zeros. The inverse divides by n.
// 0, or -1 after printing an internal error (n not a power of two, a
// required array missing).
int fft_float(uint32_t n, int inverse, const float *real_in, const float *imag_in, float *real_out,
              float *imag_out);

// Transforms real and imag (n values each) in place: the inverse when
// direction is negative. 0; fft_float's -1; -2 when its work arrays cannot
// be had.
int fft_complex(float *real, float *imag, int32_t n, int direction);

// The two-dimensional transform in place over N = next_power_of_two(height)
// rows of M = next_power_of_two(width) values: direction 1 forward (rows,
// columns, then divided by N x M), -1 inverse (columns, rows, then
// multiplied by N x M). Any other direction changes nothing and answers 0.
// -2, with nothing changed, when the sizes are too large or the work arrays
// cannot be had. The butterflies run in the registers of the engine's
// vector path (kernel/platform/simd_path.h: AVX-512, AVX or SSE2), with the
// same results on each.
int fft_2d(float **real, float **imag, int direction, int32_t width, int32_t height);

// fft_2d for an input with no imaginary part: real holds the input, imag
// is written only. The same transform within float roundings for half the
// butterflies: two real rows go through one complex transform and are told
// apart by the symmetry of a real sequence's spectrum, and the columns past
// M / 2 are the mirrored conjugates of those before it. Answers as fft_2d.
int fft_2d_real(float **real, float **imag, int direction, int32_t width, int32_t height);

}  // namespace ril
