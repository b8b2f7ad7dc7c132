// The kernels of the matrix algebra on plain row-major arrays: Crout's
// decomposition, the inverse by complete-pivoting elimination with iterative
// refinement and the difference (the product is in matrix_product.cpp).
#include <math.h>
#include <stddef.h>

#include <new>
#include <utility>
#include <vector>

#include "numeric/matrix_algebra.h"
#include "ril.h"

namespace ril {
namespace {

// A pivot at most this share of the matrix's largest element counts as
// none: singularity is judged at the matrix's own scale, so that the same
// matrix in other units (variances of shares, of concentrations) is judged
// alike.
constexpr double pivot_share = 1e-6;
constexpr double residual_limit = 1e-6;
constexpr int refinement_passes = 100;

inline size_t at(int i, int j, int n) { return static_cast<size_t>(i) * n + j; }

// The largest magnitude of the matrix's elements (NaN when one is NaN).
double largest_element(const float *a, int n)
{
    double largest = 0.0;
    for (size_t k = 0; k < static_cast<size_t>(n) * n; k++) {
        const double v = fabs(static_cast<double>(a[k]));
        if (!(v <= largest))
            largest = v;
    }
    return largest;
}

// Whether a pivot is one at the scale of the matrix: above pivot_share of
// its largest element (never for a zero matrix, or for NaN).
bool is_pivot(double pivot, double scale)
{
    return fabs(pivot) > pivot_share * scale;
}

// Crout's factors of a in lower and upper (each n x n, upper's diagonal 1),
// column after column until a pivot before the last is none (*stopped).
void crout_factors(const float *a, int n, double scale, std::vector<double> &lower, std::vector<double> &upper,
                   bool *stopped)
{
    lower.assign(static_cast<size_t>(n) * n, 0.0);
    upper.assign(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; i++)
        upper[at(i, i, n)] = 1.0;
    *stopped = false;
    for (int k = 0; k < n; k++) {
        for (int row = k; row < n; row++) {
            float sum = 0.0f;
            for (int m = 0; m < k; m++)
                sum = static_cast<float>(sum + lower[at(row, m, n)] * upper[at(m, k, n)]);
            lower[at(row, k, n)] = a[at(row, k, n)] - static_cast<double>(sum);
        }
        if (k == n - 1)
            break;
        const double diagonal = lower[at(k, k, n)];
        if (!is_pivot(diagonal, scale)) {
            *stopped = true;
            break;
        }
        for (int column = k + 1; column < n; column++) {
            float sum = 0.0f;
            for (int m = 0; m < k; m++)
                sum = static_cast<float>(sum + lower[at(k, m, n)] * upper[at(m, column, n)]);
            upper[at(k, column, n)] = (a[at(k, column, n)] - static_cast<double>(sum)) / diagonal;
        }
    }
}

// Solves A X = I in double with complete pivoting; x receives X (n x n).
int eliminate(const float *a, int n, double scale, std::vector<double> &x)
{
    std::vector<double> m(static_cast<size_t>(n) * n);
    std::vector<double> rhs(static_cast<size_t>(n) * n, 0.0);
    std::vector<int> column_of(n);
    for (int i = 0; i < n; i++) {
        column_of[i] = i;
        rhs[at(i, i, n)] = 1.0;
        for (int j = 0; j < n; j++)
            m[at(i, j, n)] = a[at(i, j, n)];
    }
    for (int i = 0; i < n; i++) {
        int pivot_row = i, pivot_column = i;
        double largest = 0.0;
        for (int r = i; r < n; r++)
            for (int c = i; c < n; c++)
                if (fabs(m[at(r, c, n)]) > largest) {
                    largest = fabs(m[at(r, c, n)]);
                    pivot_row = r;
                    pivot_column = c;
                }
        if (!is_pivot(largest, scale))
            return ERR_PIVOT_TOO_SMALL;
        if (pivot_row != i)
            for (int c = 0; c < n; c++) {
                std::swap(m[at(i, c, n)], m[at(pivot_row, c, n)]);
                std::swap(rhs[at(i, c, n)], rhs[at(pivot_row, c, n)]);
            }
        if (pivot_column != i) {
            for (int r = 0; r < n; r++)
                std::swap(m[at(r, i, n)], m[at(r, pivot_column, n)]);
            std::swap(column_of[i], column_of[pivot_column]);
        }
        const double pivot = m[at(i, i, n)];
        for (int c = i; c < n; c++)
            m[at(i, c, n)] /= pivot;
        for (int c = 0; c < n; c++)
            rhs[at(i, c, n)] /= pivot;
        for (int r = i + 1; r < n; r++) {
            const double f = m[at(r, i, n)];
            if (f == 0.0)
                continue;
            for (int c = i; c < n; c++)
                m[at(r, c, n)] -= f * m[at(i, c, n)];
            for (int c = 0; c < n; c++)
                rhs[at(r, c, n)] -= f * rhs[at(i, c, n)];
        }
    }
    for (int i = n - 1; i > 0; i--)
        for (int r = 0; r < i; r++) {
            const double f = m[at(r, i, n)];
            if (f != 0.0)
                for (int c = 0; c < n; c++)
                    rhs[at(r, c, n)] -= f * rhs[at(i, c, n)];
        }
    // The column exchanges permuted the unknowns: row i of the solution
    // belongs to the unknown that column i held at the end.
    x.assign(static_cast<size_t>(n) * n, 0.0);
    for (int i = 0; i < n; i++)
        for (int c = 0; c < n; c++)
            x[at(column_of[i], c, n)] = rhs[at(i, c, n)];
    return 0;
}

// One pass of X := X + X (I - A X); answers the Frobenius norm of I - A X.
double refine_once(const float *a, int n, std::vector<double> &x, std::vector<double> &r,
                   std::vector<double> &next)
{
    double squares = 0.0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double ax = 0.0;
            for (int k = 0; k < n; k++)
                ax += static_cast<double>(a[at(i, k, n)]) * x[at(k, j, n)];
            const double residual = (i == j ? 1.0 : 0.0) - ax;
            r[at(i, j, n)] = residual;
            squares += residual * residual;
        }
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double xr = 0.0;
            for (int k = 0; k < n; k++)
                xr += x[at(i, k, n)] * r[at(k, j, n)];
            next[at(i, j, n)] = x[at(i, j, n)] + xr;
        }
    x.swap(next);
    return sqrt(squares);
}

int invert(const float *a, int n, float *inverse)
{
    // Singular at its own scale: a Crout pivot, the last one too, that is
    // none beside the largest element.
    const double scale = largest_element(a, n);
    std::vector<double> lower, upper;
    bool stopped = false;
    crout_factors(a, n, scale, lower, upper, &stopped);
    if (stopped || (n > 0 && !is_pivot(lower[at(n - 1, n - 1, n)], scale)))
        return ERR_DETERMINANT_ZERO;
    std::vector<double> x;
    int rc = eliminate(a, n, scale, x);
    if (rc != 0)
        return rc;
    std::vector<double> r(x.size()), next(x.size());
    bool converged = false;
    for (int pass = 0; pass < refinement_passes && !converged; pass++)
        converged = refine_once(a, n, x, r, next) <= residual_limit;
    if (!converged)
        return ERR_NO_CONVERGENCE;
    for (size_t k = 0; k < x.size(); k++)
        inverse[k] = static_cast<float>(x[k]);
    return 0;
}

}  // namespace

int crout_decompose(const float *a, float *l, float *u, int n, float *determinant)
{
    try {
        std::vector<double> lower, upper;
        bool stopped = false;
        crout_factors(a, n, largest_element(a, n), lower, upper, &stopped);
        float product = 1.0f;
        if (stopped)
            product = 0.0f;
        else
            for (int k = 0; k < n; k++)
                product = static_cast<float>(product * lower[at(k, k, n)]);
        *determinant = product;
        for (size_t k = 0; k < lower.size(); k++) {
            if (l)
                l[k] = static_cast<float>(lower[k]);
            if (u)
                u[k] = static_cast<float>(upper[k]);
        }
        return 0;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

int refined_inverse(const float *a, int n, float *inverse)
{
    try {
        return invert(a, n, inverse);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

void subtract_matrices(const float *a, const float *b, int64_t count, float *c)
{
    for (int64_t k = 0; k < count; k++)
        c[k] = static_cast<float>(static_cast<double>(a[k]) - static_cast<double>(b[k]));
}

}  // namespace ril
