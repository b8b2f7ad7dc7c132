// The singular value decomposition by Golub and Reinsch, in double, on a
// column-order working copy: the heavy loops (Householder columns, the
// accumulations, the rotations) then run down contiguous columns; a tall
// matrix's through the triangle of its QR factorisation. Its
// pseudo-inverse.
#include "numeric/singular_values.h"

#include <math.h>
#include <stddef.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ril.h"
#include "numeric/block_qr.h"
#include "numeric/matrix_algebra.h"

namespace ril {
namespace {

constexpr int max_sweeps = 30;
// The fewest columns that take the way through the QR triangle.
constexpr int triangle_columns = 4;

// sqrt(a^2 + b^2), scaled by the larger magnitude so that neither square
// overflows or underflows.
double hypotenuse(double a, double b)
{
    const double abs_a = fabs(a), abs_b = fabs(b);
    if (abs_a > abs_b) {
        const double q = abs_b / abs_a;
        return abs_a * sqrt(1.0 + q * q);
    }
    if (abs_b == 0.0)
        return 0.0;
    const double q = abs_a / abs_b;
    return abs_b * sqrt(1.0 + q * q);
}

// |a| with the sign of b; a b of zero counts as positive.
double with_sign_of(double a, double b)
{
    return b >= 0.0 ? fabs(a) : -fabs(a);
}

// The working state: A turns into U in place, the bidiagonal form lives in
// w (diagonal) and e (superdiagonal, e[0] always 0).
struct svd_work {
    int m = 0, n = 0;
    std::vector<double> block;  // one allocation for all arrays below
    double *a = nullptr;        // m x n, column order
    double *v = nullptr;        // n x n, column order
    double *w = nullptr;        // n
    double *e = nullptr;        // n
    double *dots = nullptr;     // m: the row dots of a Householder step
    double norm = 0.0;          // the scale of the negligibility tests

    svd_work(int rows, int columns) : m(rows), n(columns)
    {
        const size_t mn = static_cast<size_t>(m) * n, nn = static_cast<size_t>(n) * n;
        block.assign(mn + nn + 2 * static_cast<size_t>(n) + static_cast<size_t>(m), 0.0);
        a = block.data();
        v = a + mn;
        w = v + nn;
        e = w + n;
        dots = e + n;
    }
    double *a_column(int j) { return a + static_cast<size_t>(j) * m; }
    double *v_column(int j) { return v + static_cast<size_t>(j) * n; }
    double &a_at(int i, int j) { return a_column(j)[i]; }
    double &v_at(int i, int j) { return v_column(j)[i]; }
};

// x is negligible beside the matrix's norm.
bool negligible(double x, double norm)
{
    return fabs(x) + norm == norm;
}

// p := p c + q s, q := q c - p s over count values (a plane rotation of two
// columns).
void rotate_columns(double *p, double *q, int count, double c, double s)
{
    for (int k = 0; k < count; k++) {
        const double x = p[k], z = q[k];
        p[k] = x * c + z * s;
        q[k] = z * c - x * s;
    }
}

// Householder reflections from the left on column i (rows i..m-1), applied
// to the columns right of it; answers the new diagonal element before
// scaling back (g).
double reflect_column(svd_work &s, int i)
{
    const int m = s.m, n = s.n;
    double *col_i = s.a_column(i);
    double scale = 0.0;
    for (int k = i; k < m; k++)
        scale += fabs(col_i[k]);
    if (scale == 0.0)
        return 0.0;
    double sum = 0.0;
    for (int k = i; k < m; k++) {
        col_i[k] /= scale;
        sum += col_i[k] * col_i[k];
    }
    const double f = col_i[i];
    const double g = -with_sign_of(sqrt(sum), f);
    const double h = f * g - sum;
    col_i[i] = f - g;
    for (int j = i + 1; j < n; j++) {
        double *col_j = s.a_column(j);
        double dot = 0.0;
        for (int k = i; k < m; k++)
            dot += col_i[k] * col_j[k];
        const double factor = dot / h;
        for (int k = i; k < m; k++)
            col_j[k] += factor * col_i[k];
    }
    for (int k = i; k < m; k++)
        col_i[k] *= scale;
    return scale * g;
}

// The reflection from the right on row i (columns i+1..n-1), applied to the
// rows below it; e[i+1..] keep the reflection's vector for the moment.
// Answers the new superdiagonal element (scale times g).
double reflect_row(svd_work &s, int i)
{
    const int m = s.m, n = s.n, l = i + 1;
    double scale = 0.0;
    for (int k = l; k < n; k++)
        scale += fabs(s.a_at(i, k));
    if (scale == 0.0)
        return 0.0;
    double sum = 0.0;
    for (int k = l; k < n; k++) {
        double &x = s.a_at(i, k);
        x /= scale;
        sum += x * x;
    }
    const double f = s.a_at(i, l);
    const double g = -with_sign_of(sqrt(sum), f);
    const double h = f * g - sum;
    s.a_at(i, l) = f - g;
    for (int k = l; k < n; k++)
        s.e[k] = s.a_at(i, k) / h;
    // Each row j below: row j += (row j . row i) e. The dots first, column
    // by column, then the updates; every dot sums in k order as row by row.
    for (int j = l; j < m; j++)
        s.dots[j] = 0.0;
    for (int k = l; k < n; k++) {
        const double a_ik = s.a_at(i, k);
        const double *col_k = s.a_column(k);
        for (int j = l; j < m; j++)
            s.dots[j] += col_k[j] * a_ik;
    }
    for (int k = l; k < n; k++) {
        const double e_k = s.e[k];
        double *col_k = s.a_column(k);
        for (int j = l; j < m; j++)
            col_k[j] += s.dots[j] * e_k;
    }
    for (int k = l; k < n; k++)
        s.a_at(i, k) *= scale;
    return scale * g;
}

// Householder reduction to bidiagonal form.
void bidiagonalise(svd_work &s)
{
    double g = 0.0;
    for (int i = 0; i < s.n; i++) {
        s.e[i] = g;
        s.w[i] = i < s.m ? reflect_column(s, i) : 0.0;
        g = i < s.m && i != s.n - 1 ? reflect_row(s, i) : 0.0;
        s.norm = std::max(s.norm, fabs(s.w[i]) + fabs(s.e[i]));
    }
}

// V from the right-hand reflections, the last first.
void accumulate_right(svd_work &s)
{
    const int n = s.n;
    double g = 0.0;
    int l = n;
    for (int i = n - 1; i >= 0; i--) {
        if (i < n - 1) {
            // g is 0 for rows that had no reflection (i >= m among them).
            if (g != 0.0 && i < s.m) {
                double *v_i = s.v_column(i);
                for (int j = l; j < n; j++)
                    v_i[j] = (s.a_at(i, j) / s.a_at(i, l)) / g;  // two divisions: no underflow
                for (int j = l; j < n; j++) {
                    double *v_j = s.v_column(j);
                    double dot = 0.0;
                    for (int k = l; k < n; k++)
                        dot += s.a_at(i, k) * v_j[k];
                    for (int k = l; k < n; k++)
                        v_j[k] += dot * v_i[k];
                }
            }
            for (int j = l; j < n; j++)
                s.v_at(i, j) = s.v_at(j, i) = 0.0;
        }
        s.v_at(i, i) = 1.0;
        g = s.e[i];
        l = i;
    }
}

// U from the left-hand reflections, in place of A.
void accumulate_left(svd_work &s)
{
    const int m = s.m, n = s.n;
    for (int i = std::min(m, n) - 1; i >= 0; i--) {
        const int l = i + 1;
        double *col_i = s.a_column(i);
        for (int j = l; j < n; j++)
            s.a_at(i, j) = 0.0;
        double g = s.w[i];
        if (g != 0.0) {
            g = 1.0 / g;
            for (int j = l; j < n; j++) {
                double *col_j = s.a_column(j);
                double dot = 0.0;
                for (int k = l; k < m; k++)
                    dot += col_i[k] * col_j[k];
                const double f = (dot / col_i[i]) * g;
                for (int k = i; k < m; k++)
                    col_j[k] += f * col_i[k];
            }
            for (int k = i; k < m; k++)
                col_i[k] *= g;
        } else {
            for (int k = i; k < m; k++)
                col_i[k] = 0.0;
        }
        col_i[i] += 1.0;
    }
}

// w[l-1] is negligible: rotations zero the superdiagonal e[l..k].
void cancel_superdiagonal(svd_work &s, int l, int k)
{
    const int before = l - 1;
    double c = 0.0, sn = 1.0;
    for (int i = l; i <= k; i++) {
        const double f = sn * s.e[i];
        s.e[i] = c * s.e[i];
        if (negligible(f, s.norm))
            break;
        const double g = s.w[i];
        double h = hypotenuse(f, g);
        s.w[i] = h;
        h = 1.0 / h;
        c = g * h;
        sn = -f * h;
        rotate_columns(s.a_column(before), s.a_column(i), s.m, c, sn);
    }
}

// One QR sweep with an implicit shift over the block l..k of the
// bidiagonal form.
void qr_sweep(svd_work &s, int l, int k)
{
    const int last = k - 1;
    double x = s.w[l];
    double y = s.w[last];
    double z = s.w[k];
    double g = s.e[last];
    double h = s.e[k];
    // The shift: the eigenvalue of the trailing 2 x 2 block nearer w[k]^2.
    double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
    g = hypotenuse(f, 1.0);
    f = ((x - z) * (x + z) + h * ((y / (f + with_sign_of(g, f))) - h)) / x;
    double c = 1.0, sn = 1.0;
    for (int j = l; j <= last; j++) {
        const int i = j + 1;
        g = s.e[i];
        y = s.w[i];
        h = sn * g;
        g = c * g;
        z = hypotenuse(f, h);
        s.e[j] = z;
        c = f / z;
        sn = h / z;
        f = x * c + g * sn;
        g = g * c - x * sn;
        h = y * sn;
        y *= c;
        rotate_columns(s.v_column(j), s.v_column(i), s.n, c, sn);
        z = hypotenuse(f, h);
        s.w[j] = z;
        if (z != 0.0) {
            z = 1.0 / z;
            c = f * z;
            sn = h * z;
        }
        f = c * g + sn * y;
        x = c * y - sn * g;
        rotate_columns(s.a_column(j), s.a_column(i), s.m, c, sn);
    }
    s.e[l] = 0.0;
    s.e[k] = f;
    s.w[k] = x;
}

// The block l..k that ends at k: l is the first index after a negligible
// superdiagonal element; *cancel tells that w[l-1] was negligible instead.
int split_point(const svd_work &s, int k, bool *cancel)
{
    for (int l = k; l > 0; l--) {
        if (negligible(s.e[l], s.norm)) {
            *cancel = false;
            return l;
        }
        if (negligible(s.w[l - 1], s.norm)) {
            *cancel = true;
            return l;
        }
    }
    *cancel = false;  // e[0] is 0: the block starts at the top
    return 0;
}

// Diagonalises the bidiagonal form, singular value by singular value from
// the last. 0 or -1301.
int diagonalise(svd_work &s)
{
    for (int k = s.n - 1; k >= 0; k--) {
        for (int sweep = 0;; sweep++) {
            bool cancel = false;
            const int l = split_point(s, k, &cancel);
            if (cancel)
                cancel_superdiagonal(s, l, k);
            if (l == k) {
                if (s.w[k] < 0.0) {
                    s.w[k] = -s.w[k];
                    double *v_k = s.v_column(k);
                    for (int j = 0; j < s.n; j++)
                        v_k[j] = -v_k[j];
                }
                break;
            }
            if (sweep == max_sweeps)
                return ERR_SVD_CONVERGENCE;
            qr_sweep(s, l, k);
        }
    }
    return 0;
}

// Singular values in descending order by the plain exchange loop: values
// gets them sorted, and column[i] is the column whose value is now at i.
std::vector<int> descending_columns(const double *w, int n, std::vector<double> &values)
{
    values.assign(w, w + n);
    std::vector<int> column(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        column[static_cast<size_t>(i)] = i;
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            if (values[static_cast<size_t>(j)] > values[static_cast<size_t>(i)]) {
                std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(j)]);
                std::swap(column[static_cast<size_t>(i)], column[static_cast<size_t>(j)]);
            }
    return column;
}

// Column i of to := column column[i] of from, columns of `rows` values.
void store_columns(const double *from, int rows, const std::vector<int> &column, float *to)
{
    for (size_t i = 0; i < column.size(); i++) {
        const double *c = from + static_cast<size_t>(column[i]) * rows;
        float *out = to + i * static_cast<size_t>(rows);
        for (int r = 0; r < rows; r++)
            out[r] = static_cast<float>(c[r]);
    }
}

// w (n x n) := the diagonal matrix of the values.
void store_diagonal(const std::vector<double> &values, float *w)
{
    const size_t n = values.size();
    for (size_t i = 0; i < n; i++) {
        float *w_i = w + i * n;
        for (size_t r = 0; r < n; r++)
            w_i[r] = 0.0f;
        w_i[i] = static_cast<float>(values[i]);
    }
}

// Golub-Reinsch on the working copy: U in place of A, V and the singular
// values. 0 or -1301.
int golub_reinsch(svd_work &s)
{
    bidiagonalise(s);
    accumulate_right(s);
    accumulate_left(s);
    return diagonalise(s);
}

int decompose(const float *a, int m, int n, float *u, float *w, float *v)
{
    svd_work s(m, n);
    const size_t count = static_cast<size_t>(m) * n;
    for (size_t k = 0; k < count; k++)
        s.a[k] = a[k];
    int rc = golub_reinsch(s);
    if (rc != 0)
        return rc;
    std::vector<double> values;
    const std::vector<int> column = descending_columns(s.w, n, values);
    store_columns(s.a, m, column, u);
    store_columns(s.v, n, column, v);
    store_diagonal(values, w);
    return 0;
}

// A = Q R, R = U_R W V': Golub-Reinsch works on the n x n triangle, so its
// rotations turn columns of n values instead of m, and U = Q U_R is made
// once at the end.
int decompose_through_triangle(const float *a, int m, int n, float *u, float *w, float *v)
{
    block_qr qr;
    factor_by_row_blocks(a, m, n, qr);
    svd_work s(n, n);
    std::copy(qr.r.begin(), qr.r.end(), s.a);
    int rc = golub_reinsch(s);
    if (rc != 0)
        return rc;
    std::vector<double> values;
    const std::vector<int> column = descending_columns(s.w, n, values);
    // U_R's columns in their order, as the rows of a row-order block.
    std::vector<double> u_triangle(static_cast<size_t>(n) * n);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < n; c++)
            u_triangle[static_cast<size_t>(r) * n + c] = s.a[static_cast<size_t>(column[static_cast<size_t>(c)]) * n + r];
    store_columns(s.v, n, column, v);
    store_diagonal(values, w);
    multiply_by_q(qr, u_triangle.data(), u);
    return 0;
}

// At least twice as many rows as columns, and four columns or more: the
// triangle's way is the quicker there. The coordinate matrices of the blob
// features (two or three columns, often of a few pixels, where the plain
// way is as quick) keep the plain way and its results.
bool through_triangle(int m, int n)
{
    return m >= 2 * n && n >= triangle_columns;
}

}  // namespace

int svd_decompose(const float *a, int m, int n, float *u, float *w, float *v)
{
    if (m < 1 || n < 1)
        return ERR_MATRIX_DIMENSIONS;
    try {
        if (through_triangle(m, n))
            return decompose_through_triangle(a, m, n, u, w, v);
        return decompose(a, m, n, u, w, v);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    } catch (const std::length_error &) {
        return ERR_NO_MEMORY;
    }
}

int pseudo_inverse(const float *a, float *result, int m, int n)
{
    if (m < 1 || n < 1)
        return ERR_MATRIX_DIMENSIONS;
    try {
        const size_t mn = static_cast<size_t>(m) * n, nn = static_cast<size_t>(n) * n;
        std::vector<float> u(mn), w(nn), v(nn);
        int rc = svd_decompose(a, m, n, u.data(), w.data(), v.data());
        if (rc != 0)
            return rc;
        for (int i = 0; i < n; i++) {
            float &s = w[static_cast<size_t>(i) * n + i];
            s = static_cast<double>(s) > 0.01 ? 1.0f / s : 0.0f;
        }
        std::vector<float> p(nn), u_transposed(mn);
        multiply_columns(v.data(), w.data(), n, n, n, p.data());
        for (int c = 0; c < n; c++)
            for (int r = 0; r < m; r++)
                u_transposed[static_cast<size_t>(r) * n + c] = u[static_cast<size_t>(c) * m + r];
        multiply_columns(p.data(), u_transposed.data(), n, n, m, result);
        return 0;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    } catch (const std::length_error &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace ril
