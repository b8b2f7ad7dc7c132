// The double-precision kernels of the QR factorisation by row blocks
// (block_qr.h), in the vector registers kernel/platform/simd_path.h chooses. Dot products
// keep one fixed order of partial sums whatever the register width, and the
// other kernels work element by element with multiply and add rounded apart,
// so every path gives the same bits. Columns are column-order blocks: column
// c of a block starts at first + c * stride.
#pragma once

#include <stddef.h>

namespace ril {

// The dot product of a and b over count values: sixteen partial sums, sum l
// adding the products of k = l, l + 16, l + 32, ... in that order, then
// folded pairwise: l with l + 8, then with l + 4, l + 2 and l + 1.
double fixed_dot(const double *a, const double *b, int count);

// out[c] := fixed_dot(a, first + c * stride, count) for c < columns.
void fixed_dots(const double *a, const double *first, size_t stride, int columns, int count, double *out);

// Column c of the block (c < columns) -= scale[c] * x, over count values.
void subtract_scaled_columns(double *first, size_t stride, int columns, const double *scale, const double *x,
                             int count);

// z (rows x columns, column order) := v (rows x inner, column order) times s
// (inner x columns, row order: s(j, c) at j * columns + c): each value the
// sum over j < inner, in j order from 0, of v(r, j) * s(j, c).
void combine_columns(const double *v, int rows, int inner, const double *s, int columns, double *z);

}  // namespace ril
