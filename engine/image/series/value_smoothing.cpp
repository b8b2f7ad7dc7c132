// Distribution estimates on an even grid.
#include "image/series/value_smoothing.h"

#include <math.h>
#include <stddef.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "image/core/integer_part.h"

namespace ril {
namespace {

// Counts floats into the cells of an even grid and derives from them an estimate per grid point,
// scaled to sum 1. The entry function drops NaN values, settles the range, fills the cell counts
// and then hands a zeroed array of doubles to the estimator of the chosen method. Some estimators
// see just the counts, so that a value stands at the grid point of its cell; the kernel means read
// the values themselves. The counts must be complete before an estimator runs, and a range of no
// width has to be turned away earlier, because finding a cell divides by the step.
struct grid {
    double a, h;
    int32_t size;
    double at(int64_t i) const { return a + static_cast<double>(i) * h; }
    // The cell of a value; may lie outside 0..size-1.
    int64_t cell(double v) const { return integer_part(floor((v - a) / h)); }
};

// The Gaussian of the estimates; 6.283 is the constant the stored plots were
// made with, kept so they reproduce.
double gaussian(double d, double variance)
{
    return exp(-d * d / (2 * variance)) / sqrt(6.283 * variance);
}

void window_count(const grid &g, const smoothed_values &s, double half_width, std::vector<double> &fx)
{
    for (int32_t j = 0; j < g.size; j++)
        for (int32_t k = 0; k < g.size; k++)
            if (s.px[static_cast<size_t>(k)] != 0 && fabs(g.at(j) - g.at(k)) < half_width)
                fx[static_cast<size_t>(j)] += s.px[static_cast<size_t>(k)];
}

// A value contributes by the distance of its cell's grid point, so the cost is size squared
// whatever the number of values.
void histogram_gaussian(const grid &g, const smoothed_values &s, double variance, std::vector<double> &fx)
{
    for (int32_t j = 0; j < g.size; j++)
        for (int32_t k = 0; k < g.size; k++)
            fx[static_cast<size_t>(j)] += s.px[static_cast<size_t>(k)] * gaussian(g.at(j) - g.at(k), variance);
}

// Cell j itself is counted twice once j > 0 (its mirror 2j - k is j at k = j):
// the stored estimates carry that count.
void neighbour_count(const grid &g, const smoothed_values &s, int32_t count, int32_t neighbours,
                     std::vector<double> &fx)
{
    for (int32_t j = 0; j < g.size; j++) {
        int64_t cnt = 0;
        int64_t k = j;
        while (cnt < neighbours && k < g.size) {
            cnt += s.px[static_cast<size_t>(k)];
            const int64_t mirror = 2 * static_cast<int64_t>(j) - k;
            if (mirror > 0 && mirror < g.size)
                cnt += s.px[static_cast<size_t>(mirror)];
            k++;
        }
        // k already stands one past the last cell counted, so one pass gives a distance of one
        // step, not 0. With step 1, count 10, 3 neighbours and 2 values in cell 5, j = 5 counts 4,
        // k ends at 6 and the estimate is 5 / 21.
        fx[static_cast<size_t>(j)] =
            static_cast<double>(cnt + 1) / (2.0 * count * fabs(g.at(j) - g.at(k)) + 1);
    }
}

// Counts the cell of a kernel mean, inner cells only.
void count_mean(const grid &g, double weighted, double weights, std::vector<double> &fx)
{
    // Far from the values the Gaussians underflow to 0, and the mean would be 0 / 0. Written as a
    // negation, the test turns away a NaN too.
    if (!(weights > 0))
        return;
    const int64_t i = g.cell(weighted / weights);
    if (i > 0 && i < g.size - 1)
        fx[static_cast<size_t>(i)] += 1;
}

// Each grid point moves to the Gaussian-weighted mean of the values, and the cell it lands in
// gains 1. The result therefore counts grid points, not values, and piles up where the values are
// dense.
void kernel_means(const grid &g, const float *values, int32_t count, double variance, std::vector<double> &fx)
{
    for (int32_t j = 0; j < g.size; j++) {
        const double xj = g.at(j);
        double weighted = 0, weights = 0;
        for (int32_t i = 0; i < count; i++) {
            const double w = gaussian(xj - values[i], variance);
            weighted += values[i] * w;
            weights += w;
        }
        count_mean(g, weighted, weights, fx);
    }
}

// Kernel means over a window of cells symmetric about each grid point, grown
// until it holds K values or covers the grid: the cost is bounded by the window.
void windowed_kernel_means(const grid &g, const smoothed_values &s, const float *values, int32_t count,
                           int32_t neighbours, double variance, std::vector<double> &fx)
{
    // The values of each cell, cell after cell.
    std::vector<size_t> first(static_cast<size_t>(g.size) + 1, 0);
    // Running totals: counts 2, 0, 3 give 0, 2, 2, 5, so the values of cell c occupy first[c] up
    // to first[c + 1].
    for (int32_t c = 0; c < g.size; c++)
        first[static_cast<size_t>(c) + 1] = first[static_cast<size_t>(c)] + static_cast<size_t>(s.px[static_cast<size_t>(c)]);
    std::vector<float> by_cell(first.back());
    // A moving write position per cell; `first` itself must stay intact for the reads below.
    std::vector<size_t> fill(first.begin(), first.end() - 1);
    for (int32_t i = 0; i < count; i++) {
        // Has to be the same cell test that filled px, or a cell would overrun its share of
        // by_cell.
        const int64_t c = g.cell(values[i]);
        if (c >= 0 && c < g.size)
            by_cell[fill[static_cast<size_t>(c)]++] = values[i];
    }
    for (int32_t j = 0; j < g.size; j++) {
        int64_t lo = j, hi = j;
        int64_t cnt = s.px[static_cast<size_t>(j)];
        while (cnt < neighbours && (lo > 0 || hi < g.size - 1)) {
            if (hi < g.size - 1)
                cnt += s.px[static_cast<size_t>(++hi)];
            if (lo > 0)
                cnt += s.px[static_cast<size_t>(--lo)];
        }
        const double xj = g.at(j);
        double weighted = 0, weights = 0;
        // Cells lo to hi lie next to each other in by_cell, so one range covers the window.
        for (size_t k = first[static_cast<size_t>(lo)]; k < first[static_cast<size_t>(hi) + 1]; k++) {
            const double w = gaussian(xj - by_cell[k], variance);
            weighted += by_cell[k] * w;
            weights += w;
        }
        count_mean(g, weighted, weights, fx);
    }
}

// The answer where no step can be formed: every grid point is `a`, with one count and an equal
// share.
void fill_flat(smoothed_values &out, int32_t size, double a)
{
    out.x.assign(static_cast<size_t>(size), static_cast<float>(a));
    out.px.assign(static_cast<size_t>(size), 1);
    out.fx.assign(static_cast<size_t>(size), 1.0f / static_cast<float>(size));
}

}  // namespace

// On bad parameters `out` is left untouched.
int smooth_values(const float *field, int32_t field_count, const smoothing_options &o, smoothed_values &out)
{
    // A NaN value is missing: it counts in no cell, no range and no mean.
    std::vector<float> present;
    present.reserve(static_cast<size_t>(std::max(field_count, 0)));
    std::copy_if(field, field + std::max(field_count, 0), std::back_inserter(present), [](float v) { return v == v; });
    const float *values = present.data();
    const int32_t count = static_cast<int32_t>(present.size());
    if (count <= 0 || o.size < 2 || o.method < 0 || o.method > 5)
        return ERR_BAD_PARAMETERS;
    const size_t size = static_cast<size_t>(o.size);
    // A lone value is answered from the options' `a`, not from the value.
    if (count == 1) {
        fill_flat(out, o.size, o.a);
        return 0;
    }
    double a = o.a, b = o.b;
    if (a == b) {
        a = *std::min_element(values, values + count);
        b = *std::max_element(values, values + count);
    }
    // Also catches data whose values are all equal, and keeps the step away from 0.
    if (fabs(b - a) < 1e-10) {
        fill_flat(out, o.size, a);
        return 0;
    }
    // Cells start at their grid points, so the last one begins at b. A range of 0 to 10 with 11
    // points has step 1, and 10.5 still counts in cell 10.
    const grid g{a, (b - a) / (o.size - 1), o.size};
    out.x.resize(size);
    out.px.assign(size, 0);
    for (int32_t i = 0; i < o.size; i++)
        out.x[static_cast<size_t>(i)] = static_cast<float>(g.at(i));
    // Values outside the grid enter no cell, yet `count` still includes them for the
    // nearest-neighbour estimate.
    for (int32_t i = 0; i < count; i++) {
        const int64_t c = g.cell(values[i]);
        if (c >= 0 && c < o.size)
            out.px[static_cast<size_t>(c)]++;
    }
    std::vector<double> fx(size, 0.0);
    switch (o.method) {
    case 0:
        std::copy(out.px.begin(), out.px.end(), fx.begin());
        break;
    case 1:
        window_count(g, out, o.half_width, fx);
        break;
    case 2:
        histogram_gaussian(g, out, o.variance, fx);
        break;
    case 3:
        neighbour_count(g, out, count, o.neighbours, fx);
        break;
    case 4:
        kernel_means(g, values, count, o.variance, fx);
        break;
    default:
        windowed_kernel_means(g, out, values, count, o.neighbours, o.variance, fx);
        break;
    }
    double sum = 0;
    for (double f : fx)
        sum += f;
    out.fx.resize(size);
    // The sum is 0 when, say, no value fell in the grid; each point then gets an equal share
    // instead of a division by 0.
    for (size_t i = 0; i < size; i++)
        out.fx[i] = static_cast<float>(sum > 0 ? fx[i] / sum : 1.0 / static_cast<double>(o.size));
    return 0;
}

}  // namespace ril
