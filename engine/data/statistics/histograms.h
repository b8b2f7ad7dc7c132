// Equal-width histograms of one field (fldhisto) and of one field per class
// of a class data (clhisto).
//
// Bounds of n bins: the minimum and maximum of the values (from the first
// that is a number; +-1e32 when every value is NaN), width w = (max - min)
// / n (0 when they are equal); bin i begins at min + i w, worked out in
// double, and ends where the next begins, the last at the maximum: the
// bins numpy's histogram makes of the same values.
// Counting: a value goes into the first bin i, in bin order, with
// lower_i <= x and either x < upper_i or i = n - 1; a value that meets no bin
// (below the first bound, or NaN) is not counted. The output's bin centres
// and bounds are these bounds rounded to floats.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

void histogram_bounds(const int32_t *values, int count, int bins, double *lower, double *upper);
void histogram_bounds(const float *values, int count, int bins, double *lower, double *upper);

// Zeroes counts[0..bins-1], then counts every value into its bin.
void histogram_counts(const int32_t *values, int count, int bins, const double *lower,
                      const double *upper, int32_t *counts);
void histogram_counts(const float *values, int count, int bins, const double *lower,
                      const double *upper, int32_t *counts);

// fldhisto: a data frame at output with float field "x" (bin centres), with
// bounds set also "low" and "up", and int field "N" (counts, running sums
// with cumulative set). The old output entry is removed first; bins <= 0
// then answers 0. -209 for a field that is not int or float, -203 for one
// without items.
int field_histogram(root_handle root, const char *field, int bins, const char *output,
                    int cumulative, int bounds);

// clhisto: the data frame output with the bin centres "x" and the data frame
// "<output>.data" with one int field per bin ("0", "1", ...) holding one count
// per class. A class member outside the field counts as the value 0. A field
// that is missing, or not int or float, gives -209; one without items -203.
int class_histograms(root_handle root, const char *cldata, const char *field, int bins,
                     const char *output);

}  // namespace ril
