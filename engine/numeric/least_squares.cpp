// Least squares by Householder reflections.
#include "numeric/least_squares.h"

#include <float.h>
#include <math.h>
#include <stddef.h>

#include <algorithm>
#include <utility>

namespace ril {
namespace {

double *column(least_squares &ls, int k) { return &ls.a[static_cast<size_t>(k) * static_cast<size_t>(ls.rows)]; }
const double *column(const least_squares &ls, int k)
{
    return &ls.a[static_cast<size_t>(k) * static_cast<size_t>(ls.rows)];
}

double norm_from(const double *v, int first, int rows)
{
    double sum = 0.0;
    for (int r = first; r < rows; r++)
        sum += v[r] * v[r];
    return sqrt(sum);
}

// y[first..] -= beta v (v . y), v the reflection's vector from row first.
void reflect(const double *v, double beta, int first, int rows, double *y)
{
    double dot = 0.0;
    for (int r = first; r < rows; r++)
        dot += v[r] * y[r];
    const double w = beta * dot;
    for (int r = first; r < rows; r++)
        y[r] -= w * v[r];
}

}  // namespace

void factor_least_squares(std::vector<double> a, int rows, int cols, least_squares &ls)
{
    ls.rows = rows;
    ls.cols = cols;
    ls.a = std::move(a);
    ls.beta.assign(static_cast<size_t>(cols), 0.0);
    ls.diagonal.assign(static_cast<size_t>(cols), 0.0);
    ls.row_of.assign(static_cast<size_t>(cols), -1);
    // What is left of a column once the columns before it are taken out,
    // against its own length: rounding leaves about this much of a
    // dependent one.
    const double tolerance = 16.0 * DBL_EPSILON * std::max(rows, cols);
    int row = 0;
    for (int k = 0; k < cols && row < rows; k++) {
        double *v = column(ls, k);
        const double length = norm_from(v, 0, rows);
        const double sigma = norm_from(v, row, rows);
        if (!(sigma > tolerance * length))
            continue;
        // v := x + sign(x0) |x| e1, so that the reflection takes x to
        // -sign(x0) |x| e1 without cancelling.
        const double sign = v[row] < 0.0 ? -1.0 : 1.0;
        const size_t at = static_cast<size_t>(k);
        ls.diagonal[at] = -sign * sigma;
        ls.beta[at] = 1.0 / (sigma * (sigma + fabs(v[row])));
        v[row] += sign * sigma;
        ls.row_of[at] = row;
        for (int j = k + 1; j < cols; j++)
            reflect(v, ls.beta[at], row, rows, column(ls, j));
        row++;
    }
}

void solve_least_squares(const least_squares &ls, const double *b, double *x)
{
    std::vector<double> y(b, b + ls.rows);
    for (int k = 0; k < ls.cols; k++)
        if (!dependent_column(ls, k))
            reflect(column(ls, k), ls.beta[static_cast<size_t>(k)], ls.row_of[static_cast<size_t>(k)], ls.rows,
                    y.data());
    for (int k = ls.cols - 1; k >= 0; k--) {
        const int row = ls.row_of[static_cast<size_t>(k)];
        if (row < 0) {
            x[k] = 0.0;
            continue;
        }
        double sum = y[static_cast<size_t>(row)];
        for (int j = k + 1; j < ls.cols; j++)
            if (!dependent_column(ls, j))
                sum -= column(ls, j)[row] * x[j];
        x[k] = sum / ls.diagonal[static_cast<size_t>(k)];
    }
}

}  // namespace ril
