// Description lengths in bits: universal integer codes, histograms of
// quantised values and the counting terms of their two-part codes. All in
// double precision.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ril {

// Normalising constant of the universal prior for integers.
constexpr double universal_c0 = 2.865064;

double log2_of(double x);
// log2(c0) + log2 n + log2 log2 n + ... while the terms stay above 0.
double universal_int_length(int64_t n);
// log2 of N! / (k1! k2! ...) over the positive counts, drawn in order; -1
// when the counts run out before N draws.
double log2_multinomial(int64_t n, const int32_t *counts, int64_t m);
// log2 of (n over k); -1 when n < k.
double log2_binomial(int64_t n, int64_t k);
// Bits to state one code length x (real: fractional bits; else whole bits).
double param_cost(double x, bool real);
// The code length of the n values of a histogram of m bins; with params each
// bin's length is stated too (an empty bin costs 1).
double histogram_code_length(int64_t n, const int32_t *hist, int64_t m, bool real, bool params);
// Bin of v among m bins of `width` from lo, clamped to 0..m-1. A width of 0
// or one that is not finite (all values equal) puts every value into bin 0.
// Inline: histograms call it once per value.
inline int64_t bin_index(double v, double lo, double width, int64_t m)
{
    if (!(width != 0.0) || !std::isfinite(width))
        return 0;
    const double q = (v - lo) / width;
    if (!(q >= 1.0))  // below the first bin's end, or NaN
        return 0;
    if (q >= static_cast<double>(m))
        return m - 1;
    return std::min(static_cast<int64_t>(q), m - 1);
}
// Every value's bin written as a universal-coded offset from the mode bin.
double offset_code_length(int64_t mode, const int32_t *hist, int64_t m, bool real);
// 1, 0 or -1 for a above, equal to or below b.
int compare_floats(float a, float b);

// 0.1 multiplied acc times, starting from 1.
double accuracy_quantum(int acc);

// log2 k! for k = 0, 1, ...: a table for small k, lgamma beyond it. The
// histogram searches use it to take multinomials and binomials in one step
// per bin instead of one per value.
class log2_factorials {
public:
    log2_factorials();
    // Inline: the histogram lengths look up a factorial for every bin.
    double operator()(int64_t k) const
    {
        return k < static_cast<int64_t>(table_.size()) ? table_[static_cast<size_t>(k)] : beyond_table(k);
    }
    // log2_multinomial of n draws over the counts (same -1 rule).
    double multinomial(int64_t n, const int32_t *counts, int64_t m) const;
    // log2_binomial(n, k).
    double binomial(int64_t n, int64_t k) const;

private:
    static double beyond_table(int64_t k);

    std::vector<double> table_;
};

}  // namespace ril
