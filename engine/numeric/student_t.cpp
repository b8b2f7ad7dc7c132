// Student's t distribution function and its quantiles.
#include "numeric/student_t.h"

#include <math.h>

namespace ril {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double step = 0.04;
constexpr double lowest_point = -30.0;
// Beyond this the kernel's remaining mass is below 1e-8 for every df >= 2.
constexpr double highest_point = 1e4;

double kernel(double s, double df)
{
    return pow(1.0 + s * s / df, -(df + 1.0) / 2.0);
}

// ---- Quantiles -------------------------------------------------------------

// Above this many degrees of freedom the quantile comes from its expansion
// in 1/df about the normal one, whose terms beyond the fourth are then far
// below 1e-9; at and below it from the incomplete beta function, whose
// log Gamma terms would cancel ever more digits at larger df.
constexpr int expansion_from_df = 1000;

// The continued fraction of the regularized incomplete beta function
// (modified Lentz), in the half of (0, 1) where it converges quickly.
double beta_fraction(double a, double b, double x)
{
    constexpr double tiny = 1e-300, precision = 1e-16;
    const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
    double c = 1.0, d = 1.0 - qab * x / qap;
    d = 1.0 / (fabs(d) < tiny ? tiny : d);
    double h = d;
    for (int m = 1; m <= 100000; m++) {
        const int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1.0 + aa * d;
        d = 1.0 / (fabs(d) < tiny ? tiny : d);
        c = 1.0 + aa / c;
        c = fabs(c) < tiny ? tiny : c;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1.0 + aa * d;
        d = 1.0 / (fabs(d) < tiny ? tiny : d);
        c = 1.0 + aa / c;
        c = fabs(c) < tiny ? tiny : c;
        const double change = d * c;
        h *= change;
        if (fabs(change - 1.0) < precision)
            break;
    }
    return h;
}

// I_x(a, b), the regularized incomplete beta function, for 0 <= x <= 1.
double incomplete_beta(double a, double b, double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    const double front = exp(lgamma(a + b) - lgamma(a) - lgamma(b) + a * log(x) + b * log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0))
        return front * beta_fraction(a, b, x) / a;
    return 1.0 - front * beta_fraction(b, a, 1.0 - x) / b;
}

// P(T > t) for t >= 0.
double upper_tail(double df, double t)
{
    return 0.5 * incomplete_beta(df / 2.0, 0.5, df / (df + t * t));
}

// The t >= 0 with P(T > t) = q (0 < q < 0.5) by bisection, to the double's
// precision: the tail falls as t grows.
double tail_quantile(double df, double q)
{
    double lo = 0.0, hi = 1.0;
    while (upper_tail(df, hi) > q)
        lo = hi, hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; i++) {
        const double mid = (lo + hi) / 2.0;
        (upper_tail(df, mid) > q ? lo : hi) = mid;
    }
    return (lo + hi) / 2.0;
}

// The z with P(Z > z) = q for the standard normal Z, 0 < q <= 0.5: Acklam's
// rational approximation, then one Halley step on erfc.
double normal_tail_quantile(double q)
{
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01,  -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    double z;
    if (q < 0.02425) {
        const double r = sqrt(-2.0 * log(q));
        z = -(((((c[0] * r + c[1]) * r + c[2]) * r + c[3]) * r + c[4]) * r + c[5]) /
            ((((d[0] * r + d[1]) * r + d[2]) * r + d[3]) * r + 1.0);
    } else {
        const double u = 0.5 - q, r = u * u;
        z = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * u /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
    }
    const double e = 0.5 * erfc(z / sqrt(2.0)) - q;
    const double v = -e * sqrt(2.0 * pi) * exp(z * z / 2.0);
    return z - v / (1.0 + z * v / 2.0);
}

// The quantile's expansion in 1/df about the normal quantile z (Cornish
// and Fisher, its first four terms).
double expanded_quantile(double df, double q)
{
    const double z = normal_tail_quantile(q), z2 = z * z;
    const double g1 = (z2 + 1.0) * z / 4.0;
    const double g2 = ((5.0 * z2 + 16.0) * z2 + 3.0) * z / 96.0;
    const double g3 = (((3.0 * z2 + 19.0) * z2 + 17.0) * z2 - 15.0) * z / 384.0;
    const double g4 = ((((79.0 * z2 + 776.0) * z2 + 1482.0) * z2 - 1920.0) * z2 - 945.0) * z / 92160.0;
    return z + (g1 + (g2 + (g3 + g4 / df) / df) / df) / df;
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
    if (p == 0.5f)
        return 0.0f;
    const double q = 1.0 - static_cast<double>(p);  // exact
    const double t = df > expansion_from_df ? expanded_quantile(df, q) : tail_quantile(df, q);
    return static_cast<float>(t);
}

bool t_quantile_defined(int df, float p)
{
    if (!(p > 0.0f && p < 1.0f))
        return false;
    return df < 2 || p >= 0.5f || 1.0f - p < 1.0f;
}

}  // namespace ril
