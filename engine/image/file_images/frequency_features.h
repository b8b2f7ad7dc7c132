// Short feature vectors from spectra, vectors and fuzzy structures:
// freqstat, freqvar, freqvec, splitvec, feature, calcfuzzy, stripfirst and
// thresval, with the centre geometry that freqvec bins by.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// freqstat: column means over the upper half of the rows, C/2 items. Mode 0
// divides the sums by R/2 (-203 for fewer than 2 rows); mode 2 needs a
// square matrix (-203) and divides twice the sums by R.
int frequency_profile(root_handle root, const char *in, const char *out, int mode);

// freqvar: per column, the variance of the column's R values (divided by R:
// the mean of the squares minus the square of the mean, taken about the
// mean); C items.
int frequency_variance(root_handle root, const char *in, const char *out);

// freqvec: method 0 sums the elements into n/2 radial bins, any other method
// into 360 angular bins (n the smaller side).
int frequency_bins(root_handle root, const char *in, const char *out, int32_t method);

// splitvec: the sums of `parts` chunks of N / parts items of a float field.
// -118 unless a float field; -3 for parts of 0 or below.
int split_sums(root_handle root, const char *in, const char *out, int64_t parts);

// feature: the field weighted by the sets of the fuzzy structure over the
// range 0..top of "structure.ranges.max"; one item per set. -3 for a field
// of fewer than 2 items.
int fuzzy_feature(root_handle root, const char *structure, const char *in, const char *out);

// calcfuzzy: out[i] = x[i] times the sum of its degrees in the structure's
// sets, through the temporary data frame "field_weights" of cmd_calcfz,
// which is removed again whatever the result (one that was there before is
// refused by cmd_calcfz and stays).
int fuzzy_weighted_field(root_handle root, const char *field, const char *structure, const char *out);

// stripfirst: the first item of an int or float field becomes 0. 0 or the
// look-up's code.
int clear_first_item(root_handle root, const char *field);

// thresval: peak + |peak - last| / 2 of an int histogram, as a one-item
// int field.
int histogram_threshold(root_handle root, const char *in, const char *out);

// The distance of element (i, j) from the centre of an n x n matrix; no
// element is closer than the square root of 2.
double centre_distance(int32_t i, int32_t j, int32_t n);
// The whole-degree angle of element (i, j) around the centre.
int32_t centre_angle(int32_t i, int32_t j, int32_t n);

}  // namespace ril
