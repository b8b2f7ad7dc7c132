// Threshold Jacobi rotations on a packed symmetric matrix.
//
// Every quantity is a 32-bit float and every formula keeps its written order,
// so a decomposition repeats bit for bit on any build.
#include "numeric/jacobi_eigen.h"

#include <math.h>

#include <utility>

namespace ril {
namespace {

// Passes at one threshold before it gives up. Finite input needs a handful;
// only non-finite or overflowing values (whose rotations change nothing)
// come near it.
constexpr int max_passes_per_threshold = 100;

struct packed_matrix {
    float *a;
    int n;

    float &at(int r, int c) { return a[packed_index(r, c)]; }
};

size_t column_start(int c) { return static_cast<size_t>(c) * static_cast<size_t>(c + 1) / 2; }

// The off-diagonal elements of rows j and k under the rotation: for every l
// other than j and k, a(l,k) := sn p + cn q and a(l,j) := cn p - sn q with
// p = a(l,j), q = a(l,k). Three runs of l so each index is one add.
void rotate_off_diagonal(packed_matrix &m, int j, int k, float sn, float cn)
{
    float *a = m.a;
    const size_t col_j = column_start(j), col_k = column_start(k);
    auto turn = [sn, cn](float &lj, float &lk) {
        const float p = lj, q = lk;
        lk = sn * p + cn * q;
        lj = cn * p - sn * q;
    };
    for (int l = 0; l < j; l++)  // (l, j) and (l, k) in columns j and k
        turn(a[col_j + static_cast<size_t>(l)], a[col_k + static_cast<size_t>(l)]);
    for (int l = j + 1; l < k; l++)  // (j, l) in column l, (l, k) in column k
        turn(a[column_start(l) + static_cast<size_t>(j)], a[col_k + static_cast<size_t>(l)]);
    for (int l = k + 1; l < m.n; l++) {  // (j, l) and (k, l) in column l
        const size_t col_l = column_start(l);
        turn(a[col_l + static_cast<size_t>(j)], a[col_l + static_cast<size_t>(k)]);
    }
}

void rotate_vectors(float *vectors, int n, int j, int k, float sn, float cn)
{
    float *vj = vectors + static_cast<size_t>(j) * static_cast<size_t>(n);
    float *vk = vectors + static_cast<size_t>(k) * static_cast<size_t>(n);
    for (int l = 0; l < n; l++) {
        const float p = vj[l], q = vk[l];
        vj[l] = p * cn - q * sn;
        vk[l] = p * sn + q * cn;
    }
}

// One rotation that zeroes a(j,k) (up to rounding).
void rotate_pair(packed_matrix &m, float *vectors, int j, int k)
{
    const float a = m.at(j, k);
    const float x = (m.at(j, j) - m.at(k, k)) / 2.0f;
    float y = -a / sqrtf(a * a + x * x);
    if (x < 0.0f)
        y = -y;
    const float sn = y / sqrtf(2.0f * (1.0f + sqrtf(1.0f - y * y)));
    const float sn2 = sn * sn;
    const float cn = sqrtf(1.0f - sn2);
    const float cn2 = cn * cn;
    const float sc = sn * cn;
    rotate_off_diagonal(m, j, k, sn, cn);
    rotate_vectors(vectors, m.n, j, k, sn, cn);
    const float g = m.at(j, j), h = m.at(k, k);
    const float u = 2.0f * a * sc;
    m.at(j, j) = g * cn2 + h * sn2 - u;
    m.at(k, k) = g * sn2 + h * cn2 + u;
    m.at(j, k) = (g - h) * sc + a * (cn2 - sn2);
}

// One pass over all pairs; whether it rotated any.
bool rotation_pass(packed_matrix &m, float *vectors, float threshold)
{
    bool rotated = false;
    for (int j = 0; j < m.n - 1; j++) {
        for (int k = j + 1; k < m.n; k++) {
            if (fabsf(m.at(j, k)) >= threshold) {
                rotate_pair(m, vectors, j, k);
                rotated = true;
            }
        }
    }
    return rotated;
}

float off_diagonal_squares(packed_matrix &m)
{
    float s = 0.0f;
    for (int j = 0; j < m.n; j++) {
        for (int k = 0; k < m.n; k++) {
            if (k != j) {
                const float v = m.at(j, k);
                s += v * v;
            }
        }
    }
    return s;
}

}  // namespace

void pack_lower_triangle(const float *const *rows, float *packed, int n)
{
    for (int i = 0; i < n; i++) {
        const size_t col = column_start(i);
        for (int j = 0; j <= i; j++)
            packed[col + static_cast<size_t>(j)] = rows[i][j];
    }
}

int jacobi_eigen(float *packed, float *vectors, float *values, int n)
{
    packed_matrix m{packed, n};
    const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n);
    for (size_t i = 0; i < nn; i++)
        vectors[i] = 0.0f;
    for (int i = 0; i < n; i++)
        vectors[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(i)] = 1.0f;
    const float s = off_diagonal_squares(m);
    if (s > 0.0f) {
        const float size = static_cast<float>(n);
        const float n0 = sqrtf(2.0f * s);
        const float final_threshold = n0 * 1e-6f / size;
        float threshold = n0;
        do {
            threshold = threshold / size;
            for (int pass = 0; pass < max_passes_per_threshold; pass++) {
                if (!rotation_pass(m, vectors, threshold))
                    break;
            }
        } while (threshold > final_threshold);
    }
    for (int j = 0; j < n; j++)
        values[j] = m.at(j, j);
    return 0;
}

namespace {

void swap_eigen(float *values, float *vectors, int n, int i, int j)
{
    std::swap(values[i], values[j]);
    float *vi = vectors + static_cast<size_t>(i) * static_cast<size_t>(n);
    float *vj = vectors + static_cast<size_t>(j) * static_cast<size_t>(n);
    for (int l = 0; l < n; l++)
        std::swap(vi[l], vj[l]);
}

template <class Beats>
void exchange_sort(float *values, float *vectors, int n, Beats beats)
{
    for (int i = 0; i < n - 1; i++) {
        for (int j = i + 1; j < n; j++) {
            if (beats(values[j], values[i]))
                swap_eigen(values, vectors, n, i, j);
        }
    }
}

}  // namespace

void sort_eigen_by_value(float *values, float *vectors, int n)
{
    exchange_sort(values, vectors, n, [](float a, float b) { return a > b; });
}

void sort_eigen_by_magnitude(float *values, float *vectors, int n)
{
    exchange_sort(values, vectors, n, [](float a, float b) { return fabsf(a) > fabsf(b); });
}

}  // namespace ril
