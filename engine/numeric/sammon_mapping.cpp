// The Sammon mapping's distance table, step and error.
//
// Each pair of points is visited once (k > i). A pair's term goes to point i
// and, with the sign its own visit would give, to point k; since k's sum
// receives the terms of the points before it before its own row begins, every
// point's sums come out exactly as a loop over all other points in order
// would make them. Within a row the terms are formed in straight loops over
// k and summed after, so the forming runs in vector registers while the sums
// keep their order.
#include "numeric/sammon_mapping.h"

#include <math.h>

#include "kernel/numbers/random.h"

namespace ril {
namespace {

// dist[q] := the distance of point i to point i + 1 + q, for q < len.
void distances_from(const sammon_config &y, int i, int len, float *dist)
{
    for (int j = 0; j < y.p; j++) {
        const float *col = y.component(j);
        const float yi = col[i];
        const float *other = col + i + 1;
        if (j == 0) {
            for (int q = 0; q < len; q++) {
                const float dy = yi - other[q];
                dist[q] = dy * dy;
            }
        } else {
            for (int q = 0; q < len; q++) {
                const float dy = yi - other[q];
                dist[q] += dy * dy;
            }
        }
    }
    for (int q = 0; q < len; q++)
        dist[q] = sqrtf(dist[q]);
}

void size_work(sammon_work &work, int n, int p)
{
    const size_t all = static_cast<size_t>(n) * static_cast<size_t>(p);
    const size_t row = static_cast<size_t>(n);
    work.gradient.assign(all, 0.0f);
    work.curvature.assign(all, 0.0f);
    work.row_error.assign(row, 0.0f);
    for (std::vector<float> *v : {&work.dist, &work.weight, &work.inverse, &work.slope, &work.diff})
        v->resize(row);
    work.terms.resize(2 * row);
}

// The factors of row i's pairs that do not depend on the component.
// The factors of a row's pairs that do not depend on the component. A pair
// at distance 0 gets weights of 0: it is formed with a stand-in target of 1
// (so nothing divides by 0) and multiplied out, which keeps every division
// unconditional and the loop in vector registers.
void pair_factors(const float *__restrict target, int len, float *__restrict dist, float *__restrict weight,
                  float *__restrict inverse, float *__restrict slope, float *__restrict diff)
{
    const float floor = machine_epsilon;
    for (int q = 0; q < len; q++) {
        const bool apart = target[q] != 0.0f;
        const float ts = apart ? target[q] : 1.0f;
        const float keep = apart ? 1.0f : 0.0f;
        const float d = dist[q] < floor ? floor : dist[q];
        const float df = ts - d;
        const float prod = d * ts;
        dist[q] = d;
        weight[q] = keep * (df / prod);     // (d* - d) / (d d*)
        inverse[q] = keep * (1.0f / prod);  // 1 / (d* d)
        slope[q] = df / d + 1.0f;
        diff[q] = df;
    }
}

// One component's terms over a row's pairs: added at once to the later
// points (which see -dy), kept in g_terms and h_terms for the row's own
// sums. The arrays are distinct blocks; __restrict tells the compiler so,
// where checking each pair of them for overlap would keep the loop scalar.
void component_terms(int len, float yi, const float *__restrict other, const float *__restrict weight,
                     const float *__restrict inverse, const float *__restrict slope, const float *__restrict diff,
                     const float *__restrict dist, float *__restrict g_other, float *__restrict h_other,
                     float *__restrict g_terms, float *__restrict h_terms)
{
    for (int q = 0; q < len; q++) {
        const float dy = yi - other[q];
        const float g = weight[q] * dy;
        const float h = inverse[q] * (diff[q] - slope[q] * (dy * dy) / dist[q]);
        g_other[q] -= g;
        h_other[q] += h;
        g_terms[q] = g;
        h_terms[q] = h;
    }
}

// Row i's pair terms of component j, and point i's sums completed in order.
void row_derivatives(const sammon_config &y, int i, int j, int len, sammon_work &work)
{
    const size_t base = static_cast<size_t>(j) * static_cast<size_t>(y.n) + static_cast<size_t>(i);
    const float *col = y.component(j);
    float *g_terms = work.terms.data();
    float *h_terms = g_terms + len;
    component_terms(len, col[i], col + i + 1, work.weight.data(), work.inverse.data(), work.slope.data(),
                    work.diff.data(), work.dist.data(), work.gradient.data() + base + 1,
                    work.curvature.data() + base + 1, g_terms, h_terms);
    float g_sum = work.gradient[base], h_sum = work.curvature[base];
    for (int q = 0; q < len; q++) {
        g_sum += g_terms[q];
        h_sum += h_terms[q];
    }
    work.gradient[base] = g_sum;
    work.curvature[base] = h_sum;
}

// A row's error terms (d* - d')^2 / c, 0 for pairs at distance 0: added at
// once to the later points, kept in terms for the row's own sum.
void error_terms(int len, const float *__restrict target, const float *__restrict dist, float c,
                 float *__restrict later, float *__restrict terms)
{
    for (int q = 0; q < len; q++) {
        const float keep = target[q] != 0.0f ? 1.0f : 0.0f;
        const float df = target[q] - dist[q];
        const float term = keep * (df * df / c);
        later[q] += term;
        terms[q] = term;
    }
}

}  // namespace

void compute_sammon_targets(const float_matrix &rows, int n, int m, sammon_targets &out)
{
    out.n = n;
    const size_t pairs = n > 1 ? static_cast<size_t>(n) * static_cast<size_t>(n - 1) / 2 : 0;
    out.upper.assign(pairs, 0.0f);
    float c = 0.0f;
    for (int i = 0; i < n; i++) {
        float *row = out.upper.data() + out.row_start(i);
        float row_sum = 0.0f;
        for (int k = i + 1; k < n; k++) {
            const float d = euclidean_distance(rows[i], rows[k], m);
            row[k - i - 1] = d;
            row_sum += d;
        }
        c += row_sum;
    }
    out.c = c;
}

float sammon_step(const sammon_targets &targets, const sammon_config &y, sammon_config &next, float magic,
                  sammon_work &work)
{
    const int n = y.n, p = y.p;
    size_work(work, n, p);
    for (int i = 0; i + 1 < n; i++) {
        const int len = n - 1 - i;
        distances_from(y, i, len, work.dist.data());
        pair_factors(targets.row(i), len, work.dist.data(), work.weight.data(), work.inverse.data(),
                     work.slope.data(), work.diff.data());
        for (int j = 0; j < p; j++)
            row_derivatives(y, i, j, len, work);
    }
    next.n = n;
    next.p = p;
    next.values.resize(y.values.size());
    const float factor = -(2.0f / targets.c);
    for (size_t v = 0; v < y.values.size(); v++) {
        const float g = factor * work.gradient[v];
        const float h = factor * work.curvature[v];
        next.values[v] = h == 0.0f ? y.values[v] : y.values[v] - magic * g / fabsf(h);
    }
    return sammon_error(targets, next, work);
}

float sammon_error(const sammon_targets &targets, const sammon_config &y, sammon_work &work)
{
    const int n = y.n;
    work.row_error.assign(static_cast<size_t>(n), 0.0f);
    work.dist.resize(static_cast<size_t>(n));
    work.terms.resize(2 * static_cast<size_t>(n));
    const float c = targets.c;
    for (int i = 0; i + 1 < n; i++) {
        const int len = n - 1 - i;
        const float *target = targets.row(i);
        float *terms = work.terms.data();
        distances_from(y, i, len, work.dist.data());
        error_terms(len, target, work.dist.data(), c, work.row_error.data() + i + 1, terms);
        float sum = work.row_error[static_cast<size_t>(i)];
        for (int q = 0; q < len; q++)
            sum += terms[q];
        work.row_error[static_cast<size_t>(i)] = sum;
    }
    float e = 0.0f;
    for (int i = 0; i < n; i++)
        e += work.row_error[static_cast<size_t>(i)];
    return e;
}

}  // namespace ril
