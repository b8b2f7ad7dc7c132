// Grey-level threshold selection: each method turns a 256-level histogram
// into one level L. imfindthreshold (and the volume threshold word) store it
// on the toolbox's 24-bit threshold scale as L << 16 | 0x7fff.
//
// Every method answers L = 0 for a histogram without pixels (n = 0). Mean,
// median, iterative (isodata) and otsu compute what they are named for, in
// double, and answer the top level of the lower class (scikit-image's
// thresholds: the upper class is the levels above L); imthreshold at L's
// stored value puts level L itself with the upper class. The entropy,
// moment and minimum-error searches keep their sums in 32-bit floats
// (logarithms natural) and take, among the levels whose value equals the
// best one, the level nearest 128, then the lower one.
#pragma once

#include <stdint.h>

namespace ril {

constexpr int threshold_levels = 256;

// The methods by their command-line word; threshold_unknown for any other word.
enum class threshold_method : uint8_t {
    absolut,
    max,
    percent,
    mean,
    median,
    mode,
    iterative,
    otsu,
    entropy,
    entropy2,
    moment,
    minerror,
    unknown,
};

threshold_method threshold_method_of(const char *word);

// The level of a histogram method (percent reads `percent`); 0 for absolut,
// max and unknown, which read no histogram.
int32_t threshold_level(threshold_method method, const int64_t h[threshold_levels], int64_t n, int32_t percent);

// A level on the 24-bit threshold scale: the level in the top 8 bits with
// half a step below.
inline int32_t threshold_scale_of(int32_t level)
{
    return static_cast<int32_t>(static_cast<uint32_t>(level) << 16 | 0x7fffu);
}

// One function per method.
int32_t level_percent(const int64_t h[threshold_levels], int64_t n, int32_t percent);
int32_t level_mean(const int64_t h[threshold_levels], int64_t n);
int32_t level_median(const int64_t h[threshold_levels], int64_t n);
int32_t level_mode(const int64_t h[threshold_levels], int64_t n);
int32_t level_iterative(const int64_t h[threshold_levels], int64_t n);
int32_t level_otsu(const int64_t h[threshold_levels], int64_t n);
int32_t level_entropy(const int64_t h[threshold_levels], int64_t n);
int32_t level_entropy2(const int64_t h[threshold_levels], int64_t n);
int32_t level_moment(const int64_t h[threshold_levels], int64_t n);
int32_t level_minerror(const int64_t h[threshold_levels], int64_t n);

}  // namespace ril
