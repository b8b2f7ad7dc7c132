// The numbers of the Sammon mapping: the table of input distances, one
// pseudo-Newton step and the error of a configuration, all in 32-bit floats.
//
// Pairs of records at distance 0 take no part (they would divide by zero); a
// distance between configuration points is taken as at least machine_epsilon;
// a component whose second derivative is 0 does not move.
#pragma once

#include <stddef.h>

#include <vector>

#include "numeric/float_matrix.h"

namespace ril {

// d*(i,k) for every pair k > i, row i after row i - 1: N(N-1)/2 floats.
struct sammon_targets {
    int n = 0;
    std::vector<float> upper;
    float c = 0.0f;  // the sum of d* over all pairs (row by row, then the rows)

    const float *row(int i) const { return upper.data() + row_start(i); }
    size_t row_start(int i) const
    {
        const size_t si = static_cast<size_t>(i);
        return si * static_cast<size_t>(n) - si * (si + 1) / 2;
    }
};

// Euclidean distances between the n rows of m columns, and their sum c.
void compute_sammon_targets(const float_matrix &rows, int n, int m, sammon_targets &out);

// n points of p components, stored by component: component j of point i at
// values[j * n + i].
struct sammon_config {
    int n = 0;
    int p = 0;
    std::vector<float> values;

    float *component(int j) { return values.data() + static_cast<size_t>(j) * static_cast<size_t>(n); }
    const float *component(int j) const { return values.data() + static_cast<size_t>(j) * static_cast<size_t>(n); }
};

// Buffers a step reuses, sized on first use.
struct sammon_work {
    std::vector<float> gradient, curvature;  // by component, as sammon_config
    std::vector<float> row_error;
    std::vector<float> dist, weight, inverse, slope, diff, terms;
};

// One step: next := y - magic * G / |H|, G and H the first and second
// derivatives of the error at y (each pair's term added to both its points
// in the order a row-by-row sum over all other points gives). Answers the
// error of next: sum over ordered pairs of (d* - d')^2 / c. With c = 0 the
// step is not defined; callers take none.
float sammon_step(const sammon_targets &targets, const sammon_config &y, sammon_config &next, float magic,
                  sammon_work &work);

// The error of a configuration as sammon_step answers it.
float sammon_error(const sammon_targets &targets, const sammon_config &y, sammon_work &work);

}  // namespace ril
