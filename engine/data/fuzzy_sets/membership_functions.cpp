// The four membership functions. Each rule list is tried in its order; the
// first rule that holds gives the degree, and a value no rule takes (NaN)
// gets 0.
#include <cmath>

#include "data/fuzzy_sets/fuzzy_sets.h"

namespace ril {
namespace {

// A fraction whose width is 0 counts as whole.
double part(double offset, double width)
{
    return width != 0 ? offset / width : 1.0;
}

}  // namespace

int mf_gauss(float x, const float *p, float *out)
{
    const double centre = p[0], width = p[1];
    // A width of 0 puts every x infinitely far away: degree 0.
    const double z = width != 0 ? (x - centre) / width : 1e30;
    *out = static_cast<float>(std::exp(-z * z / 2));
    return 0;
}

int mf_triangle(float x, const float *p, float *out)
{
    const double v = x, a = p[0], b = p[1], e = p[2];
    double degree = 0;
    if (v < a || v > e)
        degree = 0;
    else if (a <= v && v <= b)
        degree = part(v - a, b - a);
    else if (b <= v && v <= e)
        degree = e != b ? 1 - (v - b) / (e - b) : 1.0;
    *out = static_cast<float>(degree);
    return 0;
}

int mf_trapezoid(float x, const float *p, float *out)
{
    const double v = x, a = p[0], b = p[1], e = p[2], f = p[3];
    double degree = 0;
    if (v < a || v > f)
        degree = 0;
    else if (b <= v && v <= e)
        degree = 1;
    else if (a <= v && v <= b)
        degree = part(v - a, b - a);
    else if (e <= v && v <= f)
        degree = f != e ? 1 - (v - e) / (f - e) : 1.0;
    *out = static_cast<float>(degree);
    return 0;
}

// 0 at p0, h at p1, 1 - h at p2, 1 at p3, 1 - h at p4, h at p5, 0 at p6,
// linear in between.
int mf_smoothed_trapezoid(float x, const float *p, float *out)
{
    const double v = x, p0 = p[0], p1 = p[1], p2 = p[2], p3 = p[3], p4 = p[4], p5 = p[5],
                 p6 = p[6], h = p[7];
    double degree = 0;
    if (p0 == p1 && p1 == p2 && v <= p3)
        degree = 1;
    else if (p4 == p5 && p5 == p6 && v > p3)
        degree = 1;
    else if (v <= p0)
        degree = 0;
    else if (v <= p1)
        degree = h * part(v - p0, p1 - p0);
    else if (v > p6)
        degree = 0;
    else if (v >= p5)
        degree = h * (1 - part(v - p5, p6 - p5));
    else if (p2 <= v && v <= p3)
        degree = (1 - h) + h * part(v - p2, p3 - p2);
    else if (p3 <= v && v < p4)
        degree = 1 - h * part(v - p3, p4 - p3);
    else if (p1 <= v && v <= p2)
        degree = h + (1 - 2 * h) * part(v - p1, p2 - p1);
    else if (p4 <= v && v <= p5)
        degree = 1 - (1 - 2 * h) * part(v - p4, p5 - p4) - h;
    *out = static_cast<float>(degree);
    return 0;
}

}  // namespace ril
