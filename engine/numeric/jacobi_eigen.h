// The symmetric eigen-decomposition every principal-axis method uses:
// threshold Jacobi rotations on a packed triangle, in 32-bit floats, and the
// two orders its callers sort the result into.
#pragma once

#include <stddef.h>

namespace ril {

// Packed symmetric matrix: the upper triangle column by column, element
// (r, c) with r <= c at r + c(c+1)/2; (r, c) with r > c is read at
// c + r(r+1)/2. n(n+1)/2 floats.
inline size_t packed_index(int r, int c)
{
    if (r > c) {
        const int t = r;
        r = c;
        c = t;
    }
    return static_cast<size_t>(r) + static_cast<size_t>(c) * static_cast<size_t>(c + 1) / 2;
}

inline size_t packed_size(int n) { return static_cast<size_t>(n) * static_cast<size_t>(n + 1) / 2; }

// Packs the lower triangle of a full n x n row-major matrix (element j <= i
// of row i at j + i(i+1)/2) into packed.
void pack_lower_triangle(const float *const *rows, float *packed, int n);

// Diagonalises the packed matrix in place: vectors (n x n, row-major) gets
// the eigenvectors, eigenvector j in row j; values[j] = its eigenvalue, the
// diagonal of the result. Values are not sorted. Rotations run pair by pair
// (j < k in row order) at thresholds N0/n, N0/n^2, ... down to the first not
// above N0 * 1e-6 / n, N0 = sqrt(2 S), S the sum of the squared off-diagonal
// elements over ordered pairs; passes repeat at each threshold until one
// rotates nothing. Non-finite input cannot make it loop forever: a threshold
// gives up after a number of passes that finite input never needs. 0.
int jacobi_eigen(float *packed, float *vectors, float *values, int n);

// Exchange sorts of eigenvalues with their vectors (rows of n floats):
// position i takes what a later position j holds whenever j beats i, i from
// the first to the last but one. Not stable: equal values may swap places.
// By signed value, largest first (pca):
void sort_eigen_by_value(float *values, float *vectors, int n);
// By magnitude, largest first (classical scaling, whitening):
void sort_eigen_by_magnitude(float *values, float *vectors, int n);

}  // namespace ril
