// The distribution of a field's values on an even grid: the histogram of the
// grid cells and one of six estimates over it, normalised to sum 1.
#pragma once

#include <stdint.h>

#include <vector>

#include "ril.h"

namespace ril {

struct smoothing_options {
    int32_t size = 0;    // grid points S, at least 2
    int32_t method = 0;  // 0 histogram, 1 window count, 2 Gaussian on the histogram,
                         // 3 nearest-neighbour count, 4 kernel means, 5 windowed kernel means
    int32_t neighbours = 3;   // K of methods 3 and 5
    double a = 0, b = 0;      // grid range; equal values take the data's range
    double variance = 0.1;    // V of the Gaussian
    double half_width = 0.1;  // W of method 1
};

struct smoothed_values {
    std::vector<float> x;     // the grid
    std::vector<int32_t> px;  // values per cell
    std::vector<float> fx;    // the estimate
};

// NaN values are missing and skipped. 0; -3 for no values (or only NaN), S
// below 2 or a method outside 0..5.
int smooth_values(const float *values, int32_t count, const smoothing_options &options, smoothed_values &out);

}  // namespace ril
