// timewarplines: two series and their alignment path as segment frames for
// the graphics, in the unit square (0.9999 keeps the drawing just below its
// top edge).
#include <math.h>
#include <stdint.h>

#include <algorithm>

#include "image/core/analysis_entries.h"
#include "image/series/time_warp_words.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

constexpr double top = 0.9999;

struct warp_drawing {
    warp_series a, b;
    warp_pairs pairs;
    double lo = 0, range = 1;

    double ax(int32_t i) const { return i / static_cast<double>(a.count - 1); }
    double bx(int32_t k) const { return k / static_cast<double>(b.count - 1); }
    double ay(int32_t i) const { return (a.values[i] - lo) * top / range; }
    double by(int32_t k) const { return (b.values[k] - lo) * top / range; }
};

// The six fields of a segment frame, filled in place and then handed over.
struct segments {
    float *field[6] = {};  // x1, y1, z1, x2, y2, z2; z stays 0
    int32_t count = 0;

    void set(int32_t s, double x1, double y1, double x2, double y2)
    {
        field[0][s] = static_cast<float>(x1);
        field[1][s] = static_cast<float>(y1);
        field[3][s] = static_cast<float>(x2);
        field[4][s] = static_cast<float>(y2);
    }
};

int new_segments(int64_t count, segments &out)
{
    out.count = static_cast<int32_t>(count);
    for (float *&f : out.field) {
        int rc = new_float_vector(static_cast<uint64_t>(count), &f);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int insert_segments(root_handle root, const char *frame, const segments &s)
{
    static const char *const names[6] = {"x1", "y1", "z1", "x2", "y2", "z2"};
    for (int f = 0; f < 6; f++) {
        int rc = insert_field(root, frame, names[f], TYPE_FLOAT, USAGE_FIELD, s.count, s.field[f]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// A data frame of segments, each written by draw(s, segment).
template <typename Draw>
int segment_frame(root_handle root, const char *frame, int64_t count, Draw draw)
{
    int rc = create_data_frame(root, frame);
    if (rc != 0)
        return rc;
    segments s;
    if ((rc = new_segments(count, s)) != 0)
        return rc;
    for (int32_t k = 0; k < s.count; k++)
        draw(s, k);
    return insert_segments(root, frame, s);
}

// Connecting lines every `step` pairs along the path. The float sums of
// step may reach the pair count, so the pair index stops at the last pair.
int connecting_lines(root_handle root, const char *frame, const warp_drawing &d, int64_t count, double step)
{
    const int32_t last = d.pairs.count - 1;
    double t = 0;
    return segment_frame(root, frame, count, [&](segments &s, int32_t k) {
        const int32_t i = std::min(static_cast<int32_t>(t), last);
        const int32_t ia = d.pairs.a[i], ib = d.pairs.b[i];
        s.set(k, d.ax(ia), d.ay(ia), d.bx(ib), d.by(ib));
        t += step;
    });
}

// "f0" the signed distance of each pair from the diagonal, "f1" its change
// per path step (none before the third pair), "f2" a copy of f0.
int deviation_frame(root_handle root, const char *frame, const warp_drawing &d)
{
    const int32_t n = d.pairs.count;
    int rc = create_data_frame(root, frame);
    if (rc != 0)
        return rc;
    float *f[3] = {};
    for (float *&v : f)
        if ((rc = new_float_vector(static_cast<uint64_t>(n), &v)) != 0)
            return rc;
    for (int32_t i = 0; i < n; i++) {
        const int32_t ia = d.pairs.a[i], ib = d.pairs.b[i];
        const double sign = ib >= ia ? 1 : -1;
        f[0][i] = static_cast<float>(sign * fabs(d.ax(ia) - d.bx(ib)) / sqrt(2.0));
        f[2][i] = f[0][i];
    }
    if (n >= 2) {
        const double unit = sqrt(2.0) / (n - 1);
        for (int32_t i = 0; i < n; i++) {
            const double r = i < 2 ? 0 : f[0][i - 1];
            f[1][i] = static_cast<float>((f[0][i] - r) / unit);
        }
    }
    static const char *const names[3] = {"f0", "f1", "f2"};
    for (int k = 0; k < 3; k++)
        if ((rc = insert_field(root, frame, names[k], TYPE_FLOAT, USAGE_FIELD, n, f[k])) != 0)
            return rc;
    return 0;
}

int draw_outputs(root_handle root, const command_args &a, const warp_drawing &d, int64_t connections, double step)
{
    const int32_t n = d.a.count, m = d.b.count, pairs = d.pairs.count;
    int rc = 0;
    if (const char *c1 = a.text("-c1"))
        if ((rc = segment_frame(root, c1, n - 1, [&](segments &s, int32_t i) {
                 s.set(i, d.ax(i), d.ay(i), d.ax(i + 1), d.ay(i + 1));
             })) != 0)
            return rc;
    if (const char *c2 = a.text("-c2"))
        if ((rc = segment_frame(root, c2, m - 1, [&](segments &s, int32_t k) {
                 s.set(k, d.bx(k), d.by(k), d.bx(k + 1), d.by(k + 1));
             })) != 0)
            return rc;
    if (const char *conn = a.text("-conn"))
        if ((rc = connecting_lines(root, conn, d, connections, step)) != 0)
            return rc;
    if (const char *corr = a.text("-corr"))
        if ((rc = segment_frame(root, corr, std::max(pairs - 1, 0), [&](segments &s, int32_t i) {
                 s.set(i, d.ax(d.pairs.a[i]), d.bx(d.pairs.b[i]) * top, d.ax(d.pairs.a[i + 1]),
                       d.bx(d.pairs.b[i + 1]) * top);
             })) != 0)
            return rc;
    if (const char *cfunc = a.text("-cfunc"))
        if ((rc = deviation_frame(root, cfunc, d)) != 0)
            return rc;
    if (const char *border = a.text("-border")) {
        static const double corner[5][2] = {{0, 0}, {1, 0}, {1, top}, {0, top}, {0, 0}};
        if ((rc = segment_frame(root, border, 4, [&](segments &s, int32_t k) {
                 s.set(k, corner[k][0], corner[k][1], corner[k + 1][0], corner[k + 1][1]);
             })) != 0)
            return rc;
    }
    return 0;
}

}  // namespace

int cmd_timewarplines(const module_call &call, const command_args &a)
{
    const double step = a.real("-step");
    if (!(step > 0))
        return ERR_BAD_PARAMETERS;
    warp_drawing d;
    int rc = read_warp_series(call.root, a.text("-fa"), d.a);
    if (rc == 0)
        rc = read_warp_series(call.root, a.text("-fb"), d.b);
    if (rc != 0)
        return rc;
    if (d.a.count < 2 || d.b.count < 2)
        return ERR_BAD_PARAMETERS;
    double lo = d.a.values[0], hi = lo;
    for (const warp_series *s : {&d.a, &d.b})
        for (int32_t i = 0; i < s->count; i++)
            lo = std::min(lo, static_cast<double>(s->values[i])), hi = std::max(hi, static_cast<double>(s->values[i]));
    if (!(hi > lo))
        return ERR_BAD_PARAMETERS;
    d.lo = lo;
    d.range = hi - lo;
    if ((rc = read_warp_pairs(call.root, a.text("-pairs"), d.a.count, d.b.count, d.pairs)) != 0)
        return rc;
    // Counted in 64 bits: a tiny step asks for more segments than a field holds.
    const double connections = floor(d.pairs.count / step);
    if (connections > static_cast<double>(INT32_MAX))
        return ERR_NO_MEMORY;
    return draw_outputs(call.root, a, d, static_cast<int64_t>(connections), step);
}

}  // namespace ril
