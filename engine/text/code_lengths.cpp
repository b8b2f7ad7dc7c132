// Code-length primitives of the model evaluation.
#include "text/code_lengths.h"

#include <algorithm>
#include <cmath>

namespace ril {

double log2_of(double x)
{
    return std::log(x) / std::log(2.0);
}

// Sums log2 n, log2 log2 n and so on while the terms are positive, then adds the constant log2 of
// universal_c0. For n = 16 the terms are 4, 2 and 1, so 7 plus the constant; for n of 1 or less
// the constant stands alone.
double universal_int_length(int64_t n)
{
    double t = n > 0 ? log2_of(static_cast<double>(n)) : 0.0;
    double sum = 0.0;
    while (t > 0.0) {
        sum += t;
        t = log2_of(t);
    }
    return sum + log2_of(universal_c0);
}

// Pairs the falling n with each count falling to 1, so no factorial is formed. For n = 4 and
// counts 2, 2 the factors are 4/2, 3/1, 2/2 and 1/1, whose product is 6. Counts that sum to less
// than n give -1.
double log2_multinomial(int64_t n, const int32_t *counts, int64_t m)
{
    double sum = 0.0;
    int64_t a = -1;
    int64_t i = 0;
    while (n > 0) {
        if (a <= 0) {
            while (i < m && counts[i] <= 0)
                i++;
            if (i >= m)
                return -1.0;
            a = counts[i++];
        }
        sum += log2_of(static_cast<double>(n) / static_cast<double>(a));
        n--;
        a--;
    }
    return sum;
}

double log2_binomial(int64_t n, int64_t k)
{
    if (n < k)
        return -1.0;
    // (n over k) = (n over n - k): the shorter product gives the same value.
    if (n - k < k)
        k = n - k;
    // For 5 over 3, k has become 2 and the factors are 5/2 and 4/1, giving 10.
    double sum = 0.0;
    for (; k > 0; n--, k--)
        sum += log2_of(static_cast<double>(n) / static_cast<double>(k));
    return sum;
}

double param_cost(double x, bool real)
{
    // The two real branches meet at x = 1, where both give 3. The integer form charges 3 at x = 1,
    // 7 at x = 3, and a flat 1 below 1.
    if (real)
        return x >= 1.0 ? 2.0 * log2_of(2.0 * x) + x : 3.0 * x;
    return x >= 1.0 ? 2.0 * std::floor(log2_of(2.0 * x)) + x : 1.0;
}

// Each filled bin costs its count times -log2 of its share, rounded up to whole bits unless real.
// Counts 2, 1, 1 with n = 4 get lengths 1, 2, 2 and so 6 bits; with params the integer costs 3, 6
// and 6 are added. With params an empty bin costs 1.
double histogram_code_length(int64_t n, const int32_t *hist, int64_t m, bool real, bool params)
{
    double sum = 0.0;
    for (int64_t i = 0; i < m; i++) {
        const int32_t v = hist[i];
        if (v > 0) {
            double b = -log2_of(static_cast<double>(v) / static_cast<double>(n));
            if (!real)
                b = std::ceil(b);
            sum += b * v;
            if (params)
                sum += param_cost(b, real);
        } else if (params) {
            sum += 1.0;
        }
    }
    return sum;
}

double offset_code_length(int64_t mode, const int32_t *hist, int64_t m, bool real)
{
    double sum = 0.0;
    for (int64_t i = 0; i < m; i++) {
        if (hist[i] == 0)
            continue;
        // Folds both sides of the mode into distinct integers from 1 up: the mode gives 1, one
        // below it 2, one above it 3, two below it 4.
        const int64_t offset = i < mode ? 2 * (mode - i) : 2 * (i - mode) + 1;
        double len = universal_int_length(offset);
        if (!real)
            len = std::ceil(len);
        sum += static_cast<double>(hist[i]) * len;
    }
    return sum;
}

int compare_floats(float a, float b)
{
    // A NaN on either side fails both tests and compares as equal.
    return a > b ? 1 : (a < b ? -1 : 0);
}

double accuracy_quantum(int acc)
{
    double eps = 1.0;
    // acc = 2 gives about 0.01; zero or a negative acc leaves 1.
    for (int k = 0; k < acc; k++)
        eps *= 0.1;
    return eps;
}

// ---- log2 k! --------------------------------------------------------------

namespace {
constexpr int64_t factorial_table_size = 1 << 16;
}

log2_factorials::log2_factorials() : table_(factorial_table_size)
{
    table_[0] = 0.0;
    // Each entry adds log2 k to the one before, so the table is filled in rising order from log2
    // 0! = 0.
    for (int64_t k = 1; k < factorial_table_size; k++)
        table_[static_cast<size_t>(k)] = table_[static_cast<size_t>(k - 1)] + std::log2(static_cast<double>(k));
}

double log2_factorials::beyond_table(int64_t k)
{
    // lgamma(k + 1) is the natural logarithm of k!; the division turns it into bits.
    return std::lgamma(static_cast<double>(k) + 1.0) / std::log(2.0);
}

double log2_factorials::multinomial(int64_t n, const int32_t *counts, int64_t m) const
{
    // Each category takes d = min(k, draws left) draws: a factor
    // (left! / (left - d)!) / (k! / (k - d)!); the numerators telescope.
    const double whole = (*this)(n);
    double below = 0.0;
    for (int64_t i = 0; i < m && n > 0; i++) {
        const int64_t k = counts[i];
        if (k <= 0)
            continue;
        // Counts that sum to more than n are used only in part. For n = 3 and counts 2, 2 the
        // second category gives one draw, and the result is log2 6 - 1 - 1 = log2 1.5, as
        // log2_multinomial's factors 3/2, 2/1 and 1/2 also give.
        const int64_t d = std::min(k, n);
        below += (*this)(k) - (*this)(k - d);
        n -= d;
    }
    if (n > 0)
        return -1.0;
    return whole - below;
}

double log2_factorials::binomial(int64_t n, int64_t k) const
{
    // Must come before the lookups, since n - k would be a negative argument.
    if (n < k)
        return -1.0;
    return (*this)(n) - (*this)(k) - (*this)(n - k);
}

}  // namespace ril
