// The Fourier words of the image module: grey images into spectrum frames
// (convmatrix), one- and two-dimensional transforms (fft, fft2), convolution
// of two spectra (conv), a grey image of a spectrum's magnitude (visualfft),
// the quadrant swap (shiftspec) and the zero-mean matrix (balance). Each
// answers 0 or a result code; look-up, creation and insertion codes are
// answered unchanged, a taken output name -100, exhausted memory -2.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// fft's parts besides "real" and "imag".
constexpr int fft_part_spec = 1;
constexpr int fft_part_angle = 2;

// Where fft2 puts the input block in the padded arrays, and which block of
// the magnitudes visualfft shows: at the end, centred, or (any other value)
// at the start.
constexpr int place_at_end = 0;
constexpr int place_centred = 1;
constexpr int place_at_start = 2;

// convmatrix: a frame `out` (usage 99) with "real" = the bytes of a grey
// image (signed -128..127 with sign, else 0..255) and "imag" = zeros, of
// height rows and width columns. -502 for an image that is not grey; -1632
// for one of no bytes per pixel.
int image_to_spectrum(root_handle root, const char *in, const char *out, int sign);

// fft: the one-dimensional transform of the 1-D float matrices "real" and
// (when present) "imag" of the frame `frame`, padded with zeros to a power of
// two: forward (direction 1) unscaled, inverse (-1) divided by the length. A
// data frame `out` with "real" and "imag", and "spec" and "angle" by parts.
// -106 when the frame cannot be read; -1701 without "real"; -209 for a member
// that is no matrix; -203 when "imag" has another value type or dimension
// count; -1702 when "real" is not 1-D or the lengths differ; -1700 for an
// int matrix.
int fft_matrices(root_handle root, const char *frame, const char *out, int direction, int parts);

// fft2: the two-dimensional transform of the spectrum frame `in`, its
// W x H members placed in zeroed arrays of the padded size N x M (see
// place_*), written to the data frame `out` with the spectrum parts. From
// "real" (and "imag", else zeros), or without "real" from "spec" and "angle"
// (the polar form). Every member read must be a 2-D float matrix of W x H
// (-203; -209 or -1700 for one that is no float matrix); -1703 with neither
// "real" nor "spec" and "angle". Once the transform has run the reply gets
// " Width: W, Height: H", whatever the writing answered.
int fft2_frame(root_handle root, const char *in, const char *out, int direction, int parts, int placement,
               ret_buffer **reply);

// conv: the circular convolution of the two zero-filled spectra, divided by
// N x M, the larger padded sizes; written as "real" and "imag" of the data
// frame `out`, and " Width: M, Height: N" put into the reply. Each input
// needs "real" (and may have "imag") of its own W x H (-203).
int convolve_spectra(root_handle root, const char *in1, const char *in2, const char *out, ret_buffer **reply);

// visualfft: a grey image `out` of height x width bytes, each the low 8 bits
// of the integer part of a magnitude of the spectrum frame `in` (sized by its
// "real"); with scale the magnitudes are 255 ln(m + 1) / ln(top + 1); with
// shift the four corners meet in the middle. A side of 0 means the whole
// spectrum. -3 for a negative side; -203 for a side beyond the spectrum or an
// "imag" of another size; -1701 without "imag" or "spec".
int spectrum_image(root_handle root, const char *in, const char *out, int32_t width, int32_t height, int shift,
                   int scale, int placement);

// shiftspec: the quadrants of a square 2-D float matrix swapped crosswise
// into the matrix `out` (missing parents made as data frames); an odd size
// keeps its last row and column. -1702 unless a 2-D float matrix; -203
// unless square.
int shift_quadrants(root_handle root, const char *in, const char *out);

// balance: the matrix less its mean (summed in double) into `out`. -1702
// unless a 2-D float matrix.
int balance_matrix(root_handle root, const char *in, const char *out);

}  // namespace ril
