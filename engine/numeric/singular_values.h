// The singular value decomposition and the pseudo-inverse on plain
// caller-owned float arrays in column order (element (r, c) of an m x n
// matrix at c * m + r). The image toolbox calls svd_decompose directly, per
// blob, so it takes no matrix records.
#pragma once

namespace ril {

// A = U W V^T for the m x n matrix a (any m, n >= 1; m < n too): u m x n, w
// n x n (the singular values on the diagonal, descending; zeros elsewhere),
// v n x n, all written as floats. Golub-Reinsch in double: Householder
// bidiagonalisation, then implicit-shift QR, at most 30 sweeps per singular
// value; a negative singular value is made positive by negating its column
// of V. A tall matrix (m >= 2n, n >= 4) is first factored as Q R by blocks
// of rows (block_qr.h); Golub-Reinsch then works on the n x n triangle R and
// U is Q times its U, so the rotations turn short columns. 0; -1301 when a
// value does not converge (the outputs are then undefined); -2; -1302 for
// m or n below 1.
int svd_decompose(const float *a, int m, int n, float *u, float *w, float *v);

// result (n x m) := the pseudo-inverse of the m x n matrix a: V W+ U^T,
// where W+ holds 1/s for each singular value s above 0.01 and 0 for the
// others; both products sum in float (multiply_columns). 0 or the codes of
// svd_decompose.
int pseudo_inverse(const float *a, float *result, int m, int n);

}  // namespace ril
