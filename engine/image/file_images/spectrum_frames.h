// Spectrum frames: frames whose members "real", "imag", "spec" and "angle"
// are two-dimensional float matrices of one size (real part, imaginary part,
// magnitude, phase). The look-ups the Fourier words and the spectrum
// features share, the writer of such frames, and the nested float row arrays
// they are made of.
//
// Matrices are read in any layout; everything written here is a row block
// (alloc_float_row_block): row pointers into one block of values.
#pragma once

#include <stdint.h>

#include "kernel/matrices/matrix.h"
#include "ril.h"

namespace ril {

// Bits of the parts a spectrum frame is written with.
constexpr int spectrum_real = 1;
constexpr int spectrum_imag = 2;
constexpr int spectrum_angle = 4;
constexpr int spectrum_magnitude = 8;  // the member "spec"

// The angle where the real part is 0.
constexpr float right_angle = 1.570796f;

// The size of the matrix at path. 0; the look-up's code; -209 unless a
// structure of usage 150; -1702 unless two-dimensional; -120 unless float.
int matrix_2d_size(root_handle root, const char *path, int32_t *columns, int32_t *rows);

// The frame at path (of any usage). 0 or -105 when there is no frame there.
int find_spectrum_frame(root_handle root, const char *path, name_entry **frame);

// The size of a spectrum frame: that of its first member named "real" or
// "spec". 0; -105 no frame; -104 neither member; -209 unless that member is a
// two-dimensional float matrix.
int spectrum_size(root_handle root, const char *frame, int32_t *columns, int32_t *rows);

// The float matrix of a frame's member. 0; -105 no frame; -104 no such
// member; -1700 unless a float matrix (usage 150). Read its elements with
// copy_matrix_block or matrix_element: it may be flat.
int matrix_member_rows(root_handle root, const char *frame, const char *member, const matrix_record **matrix);

// 0 when m is two-dimensional of rows x columns, else -203.
int check_matrix_size(const matrix_record *m, int32_t columns, int32_t rows);

// Copies the first rows x columns elements of a float matrix of either
// layout (at least that large) into to[row_offset + r][column_offset + c].
void copy_matrix_block(const matrix_record *m, int32_t rows, int32_t columns, float **to, int32_t row_offset,
                       int32_t column_offset);

// Whether the first rows x columns elements of a float matrix of either
// layout all equal 0 (-0 too; a NaN is no zero).
bool matrix_block_is_zero(const matrix_record *m, int32_t rows, int32_t columns);

// Makes the data frame `frame` (usage 100), then its members by the bits of
// parts, in this order: "real" and "imag" from the row arrays, "angle" =
// atan(imag / real) (right_angle where real is 0), "spec" = the magnitude;
// each `rows` x `columns`. Takes over both row arrays: they become members or
// are freed. 0; the frame's code (-100 when it exists); a member's code, the
// members made before it staying; -2.
int write_spectrum_frame(root_handle root, float **real, float **imag, const char *frame, int parts,
                         int32_t columns, int32_t rows);

}  // namespace ril
