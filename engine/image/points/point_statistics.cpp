// The point-pattern statistics pass. Sums are doubles (a float sum over every
// pair of a large pattern drifts) and are formed in a fixed order (point i
// outer, point j inner), so results repeat exactly.
#include "image/points/point_statistics.h"

#include <cmath>

namespace ril {
namespace {

constexpr float two_pi = 6.28318530717958647692f;
constexpr float pi_f = 3.14159265358979323846f;

struct needs {
    bool K, g, k, z, Lx, gx;
};

needs needs_of(int32_t select)
{
    needs n{};
    n.K = (select & (pstat_K | pstat_L)) != 0;  // L is K's root
    n.g = (select & (pstat_g | pstat_k)) != 0;  // k divides by g
    n.k = (select & pstat_k) != 0;
    n.z = (select & pstat_z) != 0;
    n.Lx = (select & pstat_Lx) != 0;
    n.gx = (select & pstat_gx) != 0;
    return n;
}

struct radius_sums {
    double K = 0, g = 0, k = 0, z = 0, Lx = 0, gx = 0;
};

// The translation weight 1/((W - |dx|)(H - |dy|)): one over the area of the
// window and its copy moved by the pair's difference, so that a pair far
// apart, which fewer placements of the window hold, counts for more. A zero
// area (a difference as wide as the window) gives no weight rather than an
// infinite one.
float translation_weight(const stat_window &win, float dx, float dy, float dz, bool volume)
{
    float den = (win.width - std::fabs(dx)) * (win.height - std::fabs(dy));
    if (volume)
        den *= win.depth - std::fabs(dz);
    return den == 0 ? 0.0f : 1.0f / den;
}

void fixed_point_sums(const point_pattern &p, const point_stat_settings &s, const needs &n, float r, float b,
                      radius_sums &sums)
{
    for (int64_t i = 0; i < p.count; i++) {
        const float ex = p.x[i] - s.px, ey = p.y[i] - s.py;
        const float ez = p.z ? p.z[i] - s.pz : 0.0f;
        const float e = std::sqrt(ex * ex + ey * ey + ez * ez);
        if (n.Lx && e < r)
            sums.Lx += 1;
        if (n.gx && std::fabs(r - e) < b)
            sums.gx += epanechnikov_weight(b, r - e);
    }
}

// The mask sum over every third point l of the pair (i, j), on the third
// point's stored coordinates (not its offset from the pair).
float third_points(const point_pattern &p, const point_stat_settings &s, int64_t i, int64_t j, float d, float theta)
{
    float sum = 0;
    for (int64_t l = 0; l < p.count; l++) {
        if (l == i || l == j)
            continue;
        sum += mask_test(s.mask, d, theta, s.asize, s.bsize, p.x[l], p.y[l]);
    }
    return sum;
}

void pair_sums(const point_pattern &p, const stat_window &win, const point_stat_settings &s, const needs &n, float r,
               float b, radius_sums &sums)
{
    const bool volume = p.z != nullptr;
    for (int64_t i = 0; i < p.count; i++) {
        for (int64_t j = 0; j < p.count; j++) {
            if (j == i)
                continue;
            const float dx = p.x[j] - p.x[i], dy = p.y[j] - p.y[i];
            const float dz = volume ? p.z[j] - p.z[i] : 0.0f;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            const float w = translation_weight(win, dx, dy, dz, volume);
            if (n.K && d < r)
                sums.K += w;
            if (!(std::fabs(r - d) < b))
                continue;
            const float q = epanechnikov_weight(b, r - d) * w;
            sums.g += q;
            if (n.k)
                sums.k += mark_test(s.test, p.marks[i], p.marks[j]) * q;
            if (n.z) {
                float theta = std::atan2(dy, dx);
                if (theta < 0)
                    theta += two_pi;
                sums.z += third_points(p, s, i, j, d, theta) * q;
            }
        }
    }
}

double mean_mark(const point_pattern &p)
{
    double sum = 0;
    for (int64_t i = 0; i < p.count; i++)
        sum += p.marks[i];
    return p.count > 0 ? sum / static_cast<double>(p.count) : 0.0;
}

// Divisions after the sums. An empty pattern, a radius without pairs in
// the bandwidth (g = 0) or a mean mark of 0 give 0, never NaN.
void finish_radius(radius_sums &v, const point_pattern &p, const point_stat_settings &s, float r, float volume,
                   float lambda, double mbar)
{
    const double n = static_cast<double>(p.count);
    if (r > 0) {
        v.z /= two_pi * r;
        v.k /= two_pi * r;
        if (p.count > 0)
            v.gx /= two_pi * r * n;
        v.g /= two_pi * r;
    }
    v.k = v.g != 0 ? v.k / v.g : 0.0;
    if (s.test == 1)
        v.k = mbar != 0 ? v.k / (mbar * mbar) : 0.0;
    else if (s.test == 2)
        v.k *= 4 / pi_f;
    else
        v.k = 0;
    v.gx *= volume;
    v.Lx = p.count > 0 ? std::sqrt(v.Lx * volume / (n * pi_f)) : 0.0;
    if (lambda > 0) {
        v.g /= lambda * lambda;
        v.K /= lambda * lambda;
    }
    // L follows from the finished K below.
}

void size_curves(point_stat_curves &c, int32_t select, int32_t radii)
{
    const size_t count = static_cast<size_t>(radii);
    c.r.assign(count, 0);
    auto both = [&](int32_t bit, std::vector<float> &v, std::vector<float> &ref) {
        if (select & bit) {
            v.assign(count, 0);
            ref.assign(count, 0);
        }
    };
    both(pstat_K, c.K, c.ref_K);
    both(pstat_L, c.L, c.ref_L);
    both(pstat_g, c.g, c.ref_g);
    both(pstat_Lx, c.Lx, c.ref_Lx);
    both(pstat_gx, c.gx, c.ref_gx);
    both(pstat_k, c.k, c.ref_k);
    both(pstat_z, c.z, c.ref_z);
}

void store(std::vector<float> &v, size_t t, double value)
{
    if (!v.empty())
        v[t] = static_cast<float>(value);
}

}  // namespace

float epanechnikov_weight(float b, float u)
{
    if (u < -b || u > b)
        return 0;
    return 3 / (4 * b) * (1 - u * u / (b * b));
}

float mark_test(int32_t test, float a, float b)
{
    if (test == 1)
        return a * b;
    if (test == 2) {
        const float diff = std::fabs(a - b);
        return std::fmin(diff, pi_f - diff);
    }
    return 0;
}

float mask_test(int32_t mask, float d, float theta, float asize, float bsize, float x, float y)
{
    const float c = std::cos(theta), sn = std::sin(theta);
    const float X = x * c - y * sn, Y = x * sn + y * c;
    const float half = d / 2;
    if (mask == 1)
        return (half - asize * half < X && X < half + asize * half && -bsize * half < Y && Y < bsize * half) ? 1.0f
                                                                                                          : 0.0f;
    if (mask == 3)
        return std::sqrt((X - half) * (X - half) + Y * Y) < asize * d ? 1.0f : 0.0f;
    return 0;
}

point_stat_curves point_statistics(const point_pattern &p, const stat_window &win, const point_stat_settings &s)
{
    point_stat_curves c;
    const float volume = win.width * win.height * (p.z ? win.depth : 1.0f);
    c.lambda = volume != 0 ? static_cast<float>(p.count) / volume : 0.0f;
    c.bandwidth = c.lambda > 0 ? 0.15f / std::sqrt(c.lambda) : 0.0f;
    const int32_t radii = s.radii > 0 ? s.radii : 0;
    size_curves(c, s.select, radii);
    const needs n = needs_of(s.select);
    const double mbar = n.k ? mean_mark(p) : 0.0;
    const float b = c.bandwidth;

    float r = 0;
    for (size_t t = 0; t < static_cast<size_t>(radii); t++) {
        c.r[t] = r;
        store(c.ref_K, t, pi_f * r * r);
        store(c.ref_L, t, r);
        store(c.ref_g, t, 1);
        store(c.ref_Lx, t, r);
        store(c.ref_gx, t, 1);
        store(c.ref_k, t, 1);
        store(c.ref_z, t, 1);

        radius_sums v;
        if (n.Lx || n.gx)
            fixed_point_sums(p, s, n, r, b, v);
        if (n.K || n.g || n.z)
            pair_sums(p, win, s, n, r, b, v);
        finish_radius(v, p, s, r, volume, c.lambda, mbar);

        store(c.K, t, v.K);
        store(c.L, t, std::sqrt(v.K * (1 / pi_f)));
        store(c.g, t, v.g);
        store(c.Lx, t, v.Lx);
        store(c.gx, t, v.gx);
        store(c.k, t, v.k);
        store(c.z, t, v.z);
        r += s.radius_step;
    }
    return c;
}

}  // namespace ril
