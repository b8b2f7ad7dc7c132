// Student's t distribution function and its quantiles.
#include "numeric/student_t.h"

#include <math.h>

namespace ril {

const float t_table_probabilities[t_table_rows] = {0.95f, 0.975f, 0.99f, 0.995f, 0.9975f, 0.999f, 0.9995f};

const float t_quantile_table[t_table_rows][t_table_columns] = {
    {2.9200f, 2.3534f, 2.1318f, 2.0150f, 1.9432f, 1.8946f, 1.8595f, 1.8331f, 1.8125f, 1.7959f, 1.7823f},
    {4.3027f, 3.1824f, 2.7764f, 2.5706f, 2.4469f, 2.3646f, 2.3060f, 2.2622f, 2.2281f, 2.2010f, 2.1788f},
    {6.9646f, 4.5407f, 3.7469f, 3.3649f, 3.1427f, 2.9980f, 2.8965f, 2.8214f, 2.7638f, 2.7181f, 2.6810f},
    {9.9248f, 5.8409f, 4.6041f, 4.0321f, 3.7074f, 3.4995f, 3.3554f, 3.2498f, 3.1693f, 3.1058f, 3.0545f},
    {14.0890f, 7.4533f, 5.5976f, 4.7733f, 4.3168f, 4.0293f, 3.8325f, 3.6897f, 3.5814f, 3.4966f, 3.4284f},
    {22.3271f, 10.2145f, 7.1732f, 5.8934f, 5.2076f, 4.7853f, 4.5008f, 4.2968f, 4.1437f, 4.0247f, 3.9296f},
    {31.5991f, 12.9240f, 8.6103f, 6.8688f, 5.9588f, 5.4079f, 5.0413f, 4.7809f, 4.5869f, 4.4370f, 4.3178f},
};

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double step = 0.04;
constexpr double lowest_point = -30.0;
// Beyond this the kernel's remaining mass is below 1e-8 for every df >= 2.
constexpr double highest_point = 1e4;
constexpr int bisection_df_cap = 250;

double kernel(double s, double df)
{
    return pow(1.0 + s * s / df, -(df + 1.0) / 2.0);
}

// Interpolation in the table's column df (2 .. 12) for p above 0.95.
float tabulated_quantile(int df, float p)
{
    int low = 0;  // the bracket's lower row; the last segment for p >= 0.999
    while (low < t_table_rows - 2 && p >= t_table_probabilities[low + 1])
        low++;
    const float p_low = t_table_probabilities[low], p_high = t_table_probabilities[low + 1];
    const float q_low = t_quantile_table[low][df - 2], q_high = t_quantile_table[low + 1][df - 2];
    return q_low + (q_high - q_low) * (p - p_low) / (p_high - p_low);
}

float bisected_quantile(int df, float p)
{
    if (df > bisection_df_cap)
        df = bisection_df_cap;
    float lo = 0.0f, hi = 10.0f, mid = 0.0f;
    do {
        mid = (lo + hi) / 2.0f;
        const double d = (p - t_cdf(df, lo)) * (p - t_cdf(df, mid));
        if (d == 0.0)
            return mid;
        if (d > 0.0)
            lo = mid;
        else
            hi = mid;
    } while (fabsf(hi - lo) > 1e-6f);
    return mid;
}

}  // namespace

double ln_gamma(double x)
{
    static const double coefficients[6] = {76.18009172947146,     -86.50532032941677,
                                           24.01409824083091,     -1.231739572450155,
                                           0.1208650973866179e-2, -0.5395239384953e-5};
    double y = x;
    double tmp = x + 5.5;
    tmp -= (x + 0.5) * log(tmp);
    double series = 1.000000000190015;
    for (double c : coefficients)
        series += c / ++y;
    return -tmp + log(2.5066282746310005 * series / x);
}

double t_cdf(int df, float x)
{
    if (df == 1)
        return atan(static_cast<double>(x)) / pi + 0.5;
    if (x < lowest_point)
        return 0.0;
    const double top = x > highest_point ? highest_point : static_cast<double>(x);
    const double nu = df;
    double sum = 0.0, previous = kernel(top, nu);
    // Each point from the counter: repeated subtraction would stall where
    // top - 0.04 rounds back to top.
    for (long i = 1;; i++) {
        const double point = top - static_cast<double>(i) * step;
        if (!(point >= lowest_point))
            break;
        const double f = kernel(point, nu);
        sum += (previous + f) * step / 2.0;
        previous = f;
    }
    return sum * exp(ln_gamma((nu + 1.0) / 2.0) - ln_gamma(nu / 2.0)) / sqrt(nu * pi);
}

float t_quantile(int df, float p)
{
    if (df == 1)
        return static_cast<float>(tan((static_cast<double>(p) - 0.5) * pi));
    if (p < 0.5f)
        return -t_quantile(df, 1.0f - p);
    // The median by symmetry: the sum's value at 0 may exceed 0.5 by a
    // rounding, and the bisection would then run off to 10.
    if (p == 0.5f)
        return 0.0f;
    if (df <= 12 && p > 0.95f)
        return tabulated_quantile(df, p);
    return bisected_quantile(df, p);
}

bool t_quantile_defined(int df, float p)
{
    if (!(p > 0.0f && p < 1.0f))
        return false;
    return df < 2 || p >= 0.5f || 1.0f - p < 1.0f;
}

}  // namespace ril
