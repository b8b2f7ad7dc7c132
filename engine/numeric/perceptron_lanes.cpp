// The perceptron's layer loops in vector registers; see perceptron_lanes.h.
// Each loop is written once over the vector types of a register width and
// compiled three times: for AVX-512 (16 floats a register), for AVX2 (8)
// and for the SSE2 of every x86-64 (4).
#include "numeric/perceptron_lanes.h"

#include <float.h>
#include <immintrin.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "kernel/platform/flushed_denormals.h"
#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

// e^r: r = k ln2 + s with |s| <= ln2 / 2 (ln2 in two parts, k ln2_hi
// exact), e^s by its Taylor series to the 13th power, times 2^k made in the
// exponent's bits. Several times as fast as the library's exp side by side.
constexpr double log2_e = 1.4426950408889634;
constexpr double ln2_hi = 6.93147180369123816490e-01;  // 32 bits: k * ln2_hi is exact
constexpr double ln2_lo = 1.90821492927058770002e-10;
constexpr double round_shift = 6755399441055744.0;    // 1.5 * 2^52: adding it rounds to a whole number
constexpr double smallest_exponent = -708.0;
constexpr int taylor_terms = 14;
constexpr double taylor[taylor_terms] = {
    1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
    1.0 / 40320.0,      1.0 / 5040.0,      1.0 / 720.0,      1.0 / 120.0,     1.0 / 24.0,
    1.0 / 6.0,          0.5,               1.0,              1.0};
// Net inputs below this give the sigmoid 0 with no exponential evaluated.
constexpr float lowest_net = -700.0f;

int64_t bits_of(double v)
{
    int64_t b;
    memcpy(&b, &v, sizeof b);
    return b;
}

// The vector types of a path whose registers hold `width` floats: the floats,
// and half as many doubles (and 64-bit integers) to a register.
template <int width>
struct lanes {
    typedef float floats __attribute__((vector_size(width * sizeof(float))));
    typedef float half_floats __attribute__((vector_size(width / 2 * sizeof(float))));
    typedef double doubles __attribute__((vector_size(width / 2 * sizeof(double))));
    typedef int64_t int64s __attribute__((vector_size(width / 2 * sizeof(int64_t))));
    typedef int32_t int32s __attribute__((vector_size(width * sizeof(int32_t))));
};

}  // namespace

double sigmoid_exp(double r)
{
    if (!(r >= smallest_exponent))
        return r != r ? r : 0.0;
    const double shifted = r * log2_e + round_shift;
    const double k = shifted - round_shift;
    const double s = (r - k * ln2_hi) - k * ln2_lo;
    double p = taylor[0];
    for (int i = 1; i < taylor_terms; i++)
        p = p * s + taylor[i];
    const int64_t scale_bits = (bits_of(shifted) - bits_of(round_shift) + 1023) << 52;
    double scale;
    memcpy(&scale, &scale_bits, sizeof scale);
    return p * scale;
}

namespace {

// ---- The sigmoid ----

// Sigmoids computed side by side, in registers of width / 2 doubles: enough
// of them that the steps of one hide the latency of another's.
constexpr int sigmoid_group = 32;

// out[t] = sigmoid_activation(net[t]) for a group of values, each lane
// through sigmoid_exp's steps: e = e^-x (infinity for x below -700, so that
// the division gives 0), then 1 / (1 + e) in double, rounded to float. A
// group known to lie within -700 .. 700 skips the checks of the range.
template <int width, int values, bool within_range>
__attribute__((always_inline)) inline void sigmoid_group_of(const float *net, float *out)
{
    using half_floats = typename lanes<width>::half_floats;
    using doubles = typename lanes<width>::doubles;
    using int64s = typename lanes<width>::int64s;
    constexpr int half = width / 2;
    constexpr int registers = values / half;
    const doubles zero = {}, one = zero + 1.0, shift = zero + round_shift;
    doubles r[registers], rr[registers], shifted[registers], s[registers], p[registers];
    int64s in_range[registers];
    for (int v = 0; v < registers; v++) {
        half_floats x;
        memcpy(&x, net + v * half, sizeof x);
        r[v] = -__builtin_convertvector(x, doubles);
        rr[v] = r[v];
        if (!within_range) {
            in_range[v] = r[v] >= zero + smallest_exponent;
            rr[v] = in_range[v] ? r[v] : zero;
        }
        shifted[v] = rr[v] * log2_e + shift;
        const doubles k = shifted[v] - shift;
        s[v] = (rr[v] - k * ln2_hi) - k * ln2_lo;
        p[v] = zero + taylor[0];
    }
    // Step by step across the registers. The steps stay a loop: unrolled,
    // each register's steps would become one expression, emitted as one
    // chain after another, which the processor cannot overlap as well.
#pragma GCC unroll 1
    for (int i = 1; i < taylor_terms; i++) {
#pragma GCC unroll 16
        for (int v = 0; v < registers; v++)
            p[v] = p[v] * s[v] + taylor[i];
    }
    for (int v = 0; v < registers; v++) {
        int64s scale_bits;
        memcpy(&scale_bits, &shifted[v], sizeof scale_bits);
        scale_bits = (scale_bits - (int64s{} + bits_of(round_shift)) + 1023) << 52;
        doubles scale;
        memcpy(&scale, &scale_bits, sizeof scale);
        doubles e = p[v] * scale;
        if (!within_range) {
            const doubles below = r[v] != r[v] ? r[v] : zero;
            e = in_range[v] ? e : below;
            e = r[v] > -static_cast<double>(lowest_net) ? zero + HUGE_VAL : e;
        }
        const half_floats y = __builtin_convertvector(one / (one + e), half_floats);
        memcpy(out + v * half, &y, sizeof y);
    }
}

// Whether every value of a group lies within -700 .. 700 (a NaN does not),
// told by integer arithmetic on the values' bits: |x| <= 700 exactly when
// the bits without the sign, less those of the next float above 700, are
// negative, so that the sign bit of all of them and-ed says it for the group.
// The group is read in whole registers of floats (a group of 24 in a
// 16-lane register is read from a block of 32).
template <int width, int values>
__attribute__((always_inline)) inline bool group_within_range(const float *net)
{
    using int32s = typename lanes<width>::int32s;
    int32_t above_limit;
    const float limit = -lowest_net;
    memcpy(&above_limit, &limit, sizeof above_limit);
    above_limit += 1;
    int32s inside = int32s{} - 1;
    for (int v = 0; v < values; v += width) {
        int32s bits;
        memcpy(&bits, net + v, sizeof bits);
        inside &= (bits & 0x7fffffff) - above_limit;
    }
    int32_t all = -1;
    for (int t = 0; t < width; t++)
        all &= inside[t];
    return all < 0;
}

template <int width, int values>
__attribute__((always_inline)) inline void sigmoid_group_checked(const float *net, float *out)
{
    if (group_within_range<width, values>(net))
        sigmoid_group_of<width, values, true>(net, out);
    else
        sigmoid_group_of<width, values, false>(net, out);
}

// The last values of a layer, fewer than a group: in one group of their
// own, padded with zeros to a multiple of eight.
template <int width>
__attribute__((always_inline)) inline void last_sigmoids(const float *net, float *out, int count)
{
    float in_group[sigmoid_group] = {}, out_group[sigmoid_group];
    memcpy(in_group, net, static_cast<size_t>(count) * sizeof(float));
    switch ((count + 7) / 8) {
    case 1:
        sigmoid_group_checked<width, 8>(in_group, out_group);
        break;
    case 2:
        sigmoid_group_checked<width, 16>(in_group, out_group);
        break;
    case 3:
        sigmoid_group_checked<width, 24>(in_group, out_group);
        break;
    default:
        sigmoid_group_checked<width, sigmoid_group>(in_group, out_group);
        break;
    }
    memcpy(out, out_group, static_cast<size_t>(count) * sizeof(float));
}

template <int width>
__attribute__((always_inline)) inline void sigmoids(const float *net, float *out, int n)
{
    int j = 0;
    for (; j + sigmoid_group <= n; j += sigmoid_group)
        sigmoid_group_checked<width, sigmoid_group>(net + j, out + j);
    if (j < n)
        last_sigmoids<width>(net + j, out + j, n - j);
}

// ---- Net inputs ----

// Neurons from j0 on side by side: `blocks` registers of width lanes, then
// `quads` registers of four. Several sums at once keep the adder busy while
// each waits for its last term.
template <class floats, int blocks, int quads>
__attribute__((always_inline)) inline void net_block(const float *in, const float *by_input, size_t stride, int m,
                                                     int j0, float *net)
{
    using four_floats = lanes<4>::floats;
    constexpr int width = sizeof(floats) / sizeof(float);
    constexpr int quad_at = blocks * width;
    floats sum[blocks > 0 ? blocks : 1];
    four_floats quad_sum[quads > 0 ? quads : 1];
    for (int b = 0; b < blocks; b++)
        sum[b] = floats{};
    for (int q = 0; q < quads; q++)
        quad_sum[q] = four_floats{};
    for (int k = 0; k < m; k++) {
        const float *row = by_input + static_cast<size_t>(k) * stride + static_cast<size_t>(j0);
        const float x = in[k];
#pragma GCC unroll 8
        for (int b = 0; b < blocks; b++) {
            floats w;
            memcpy(&w, row + b * width, sizeof w);
            sum[b] += x * w;
        }
#pragma GCC unroll 2
        for (int q = 0; q < quads; q++) {
            four_floats w;
            memcpy(&w, row + quad_at + 4 * q, sizeof w);
            quad_sum[q] += x * w;
        }
    }
    // The bias last, added as it stands.
    const float *bias = by_input + static_cast<size_t>(m) * stride + static_cast<size_t>(j0);
    for (int b = 0; b < blocks; b++) {
        floats w;
        memcpy(&w, bias + b * width, sizeof w);
        sum[b] += w;
        memcpy(net + j0 + b * width, &sum[b], sizeof sum[b]);
    }
    for (int q = 0; q < quads; q++) {
        four_floats w;
        memcpy(&w, bias + quad_at + 4 * q, sizeof w);
        quad_sum[q] += w;
        memcpy(net + j0 + quad_at + 4 * q, &quad_sum[q], sizeof quad_sum[q]);
    }
}

// Neuron j the plain way.
float net_of(const float *in, const float *by_input, size_t stride, int m, int j)
{
    float sum = 0.0f;
    for (int k = 0; k < m; k++)
        sum += in[k] * by_input[static_cast<size_t>(k) * stride + static_cast<size_t>(j)];
    return sum + by_input[static_cast<size_t>(m) * stride + static_cast<size_t>(j)];
}

// The last neurons side by side: `count` full registers (fewer than
// `blocks` + 1), then a register of four when `quad`.
template <class floats, int blocks>
__attribute__((always_inline)) inline void last_net_blocks(const float *in, const float *by_input, size_t stride,
                                                           int m, int j0, int count, bool quad, float *net)
{
    if (count == blocks) {
        if (quad)
            net_block<floats, blocks, 1>(in, by_input, stride, m, j0, net);
        else if (blocks > 0)
            net_block<floats, blocks, 0>(in, by_input, stride, m, j0, net);
        return;
    }
    if constexpr (blocks > 0)
        last_net_blocks<floats, blocks - 1>(in, by_input, stride, m, j0, count, quad, net);
}

// The neurons past the last four lanes first, one by one: their sums, each
// a chain of additions, then overlap with the work that follows. Then the
// rest side by side, six registers at a time, the last few registers with
// a register of four lanes beside them where that is left.
template <int width>
__attribute__((always_inline)) inline void net_inputs(const float *in, const float *by_input, int n, int m,
                                                      float *net)
{
    using floats = typename lanes<width>::floats;
    constexpr int blocks = 6;
    const size_t stride = static_cast<size_t>(n);
    const int full = n / width * width;
    const bool quad = n - full >= 4;
    for (int j = full + (quad ? 4 : 0); j < n; j++)
        net[j] = net_of(in, by_input, stride, m, j);
    int j = 0;
    for (; full - j > blocks * width; j += blocks * width)
        net_block<floats, blocks, 0>(in, by_input, stride, m, j, net);
    last_net_blocks<floats, blocks>(in, by_input, stride, m, j, (full - j) / width, quad, net);
}

// ---- Gradient sums ----

// sum[j] += d[j] * v / records for the lanes of one register at j.
template <class floats>
__attribute__((always_inline)) inline void add_terms(float *sum, const float *d, float v, float records, int j)
{
    floats s, dv;
    memcpy(&s, sum + j, sizeof s);
    memcpy(&dv, d + j, sizeof dv);
    s += dv * v / records;
    memcpy(sum + j, &s, sizeof s);
}

// No lanes taken: every term goes through the divider.
struct divided_rows {
    int operator()(float *, const float *, float, int) const { return 0; }
};

// The neurons side by side, or, for one neuron, its inputs side by side.
// The bias term is d[j] itself, divided as d[j] * 1 would not be. A row's
// first lanes may go another way that gives the same quotients: `rows`
// answers how many lanes of row k it has added.
template <int width, class row_lanes>
__attribute__((always_inline)) inline void gradient_terms(float *__restrict sums, const float *__restrict d,
                                                          const float *__restrict in, int n, int m, float records,
                                                          row_lanes rows)
{
    using floats = typename lanes<width>::floats;
    using four_floats = lanes<4>::floats;
    if (n == 1) {
        const float d0 = d[0];
        int k = 0;
        for (; k + width <= m; k += width) {
            floats s, x;
            memcpy(&s, sums + k, sizeof s);
            memcpy(&x, in + k, sizeof x);
            s += d0 * x / records;
            memcpy(sums + k, &s, sizeof s);
        }
        for (; k < m; k++)
            sums[k] += d0 * in[k] / records;
        sums[m] += d0 / records;
        return;
    }
    for (int k = 0; k < m; k++) {
        float *sum = sums + static_cast<size_t>(k) * static_cast<size_t>(n);
        const float v = in[k];
        int j = rows(sum, d, v, n);
        for (; j + width <= n; j += width)
            add_terms<floats>(sum, d, v, records, j);
        for (; j + 4 <= n; j += 4)
            add_terms<four_floats>(sum, d, v, records, j);
        for (; j < n; j++)
            sum[j] += d[j] * v / records;
    }
    float *bias = sums + static_cast<size_t>(m) * static_cast<size_t>(n);
    for (int j = 0; j < n; j++)
        bias[j] += d[j] / records;
}

// ---- Division through the reciprocal, for the AVX2 path ----
//
// Each term is divided by the record count b, and there the divider sets
// the pace: AVX2 machines divide eight floats in several times the time of
// a multiplication. So two registers of terms in three go another way that
// gives the same quotient, on the fused multiply-adds, which do not wait
// for the divider: with y = RN(1 / b) (RN: rounded to the nearest float),
// q = RN(t y), r = t - b q (exact in the fused multiply-add) and
// q' = RN(q + r y). When |b y - 1| <= 2^-25, q is one of the two floats
// around t / b, so r is a float, and q + r y = t / b + (t / b - q)(b y - 1)
// lies within 2^-25 of an ulp from t / b; while t / b, a quotient of two
// floats of 24 bits, lies at least 2^-24 / (b's significand) of an ulp from
// any point halfway between two floats. So q' is RN(t / b), what the
// divider gives, for every t that is normal with t / b far from the
// float's limits: rows whose terms could be otherwise are divided. A term
// of zero gives +0 for -0, which changes no sum (every sum starts at +0).
// About three in four record counts have such a reciprocal (10000 has,
// 1000 has not).

// The reciprocal of the record count, when the quotients through it are
// exact.
struct exact_reciprocal {
    bool usable = false;
    float y = 0.0f;
};

exact_reciprocal reciprocal_of(float records)
{
    exact_reciprocal r;
    r.y = 1.0f / records;
    // Exact in double: two floats' product has 48 bits.
    const double apart = static_cast<double>(records) * static_cast<double>(r.y) - 1.0;
    r.usable = records >= 1.0f && fabs(apart) <= 0x1p-25;
    return r;
}

// The rows whose terms may go through the reciprocal: those whose every
// term d[j] * v is zero or lies within 2^-60 .. 2^100 in size, told by |v|
// against bounds made once a record from the smallest nonzero and the
// largest |d[j]| (none of them infinite or NaN). The bounds keep a factor
// of two in hand for their own rounding.
//
// With subnormal numbers flushed to zero, as in the training's epochs
// (kernel/platform/flushed_denormals.h), a row outside the bounds may still
// go that way scaled: with v 2^k for v, 2^k a power of two that brings
// |v| 2^k within the bounds, each term is 2^k times the term d[j] * v (or,
// where that term flushes to 0, a value below 2^k times 2^-126), its
// quotient through the reciprocal the divider's, and that quotient times
// 2^-k the divider's quotient of the term itself: the same float where it
// is normal, and 0 where it is not, as the divider flushes it. Saturated
// neurons, whose deltas are tiny, then keep the rows on the reciprocal.
struct row_bounds {
    bool any = false;
    float lowest = 0.0f;   // the least |v| but 0
    float highest = 0.0f;  // the largest |v|
    // Whether rows may be scaled, and the exponent e a scaled |v| gets:
    // 2^e .. 2^(e+1) lies within the bounds and within 2^-100 .. 2^100.
    bool scalable = false;
    int middle = 0;
};

// The exponent of a normal float.
int exponent_of(float x)
{
    int32_t bits;
    memcpy(&bits, &x, sizeof bits);
    return ((bits >> 23) & 0xff) - 127;
}

// 2^k for k within -126 .. 127.
float power_of_two(int k)
{
    const int32_t bits = (k + 127) << 23;
    float x;
    memcpy(&x, &bits, sizeof x);
    return x;
}

// The smallest nonzero and the largest |d[j]| from the bits without the
// sign, as integers: ordered as the sizes, infinity's and NaN's above every
// finite one's; eight at a time.
__attribute__((target("avx2,fma"))) row_bounds bounds_of(const float *d, int n, bool reciprocal_usable,
                                                          bool flushed)
{
    using int32s = lanes<8>::int32s;
    int32s low = int32s{} + INT32_MAX, high = {};
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        int32s bits;
        memcpy(&bits, d + j, sizeof bits);
        bits &= INT32_MAX;
        const int32s nonzero = bits == 0 ? int32s{} + INT32_MAX : bits;
        low = nonzero < low ? nonzero : low;
        high = bits > high ? bits : high;
    }
    int32_t low_bits = INT32_MAX, high_bits = 0;
    for (int t = 0; t < 8; t++) {
        low_bits = std::min(low_bits, low[t]);
        high_bits = std::max(high_bits, high[t]);
    }
    for (; j < n; j++) {
        int32_t bits;
        memcpy(&bits, d + j, sizeof bits);
        bits &= INT32_MAX;
        low_bits = std::min(low_bits, bits == 0 ? INT32_MAX : bits);
        high_bits = std::max(high_bits, bits);
    }
    row_bounds b;
    constexpr int32_t infinity_bits = 0x7f800000;
    b.any = reciprocal_usable && high_bits < infinity_bits;
    float smallest = INFINITY, largest;
    if (low_bits != INT32_MAX)
        memcpy(&smallest, &low_bits, sizeof smallest);
    memcpy(&largest, &high_bits, sizeof largest);
    b.lowest = static_cast<float>(std::min(0x1p-59 / smallest, static_cast<double>(FLT_MAX)));
    b.highest = largest > 0.0f ? static_cast<float>(std::min(0x1p99 / largest, static_cast<double>(FLT_MAX))) : FLT_MAX;
    // Four times apart or more, the bounds hold the whole binade between
    // their exponents' middle and the next.
    const float least = std::max(b.lowest, 0x1p-100f), most = std::min(b.highest, 0x1p100f);
    b.scalable = flushed && b.any && most >= 4.0f * least;
    b.middle = (exponent_of(least) + exponent_of(most)) / 2;
    return b;
}

// How a row's terms go through the reciprocal: v times `scale`, their
// quotients times `back`; a scale of 0 leaves the row to the divider.
struct row_scaling {
    float scale = 0.0f;
    float back = 0.0f;
};

row_scaling row_scaling_of(const row_bounds &b, float v)
{
    const float a = fabsf(v);
    if (!b.any || !(a <= FLT_MAX))
        return {};
    if (a == 0.0f || (a >= b.lowest && a <= b.highest))
        return {1.0f, 1.0f};
    if (!b.scalable)
        return {};
    // a is normal here: a subnormal compares equal to 0 when flushed.
    const int k = b.middle - exponent_of(a);
    if (k < -126 || k > 126)
        return {};
    return {power_of_two(k), power_of_two(-k)};
}

// The quotient of eight terms through the reciprocal.
__attribute__((target("avx2,fma"), always_inline)) inline __m256 reciprocal_quotient(__m256 t, __m256 b, __m256 y)
{
    const __m256 q = _mm256_mul_ps(t, y);
    return _mm256_fmadd_ps(_mm256_fnmadd_ps(q, b, t), y, q);
}

// The lanes a row takes through the reciprocal at a time: a layer of fewer
// neurons never does.
constexpr int reciprocal_group = 24;

// A row's registers three at a time, the first divided and the other two
// through the reciprocal: the divider and the multiply-adds then both keep
// busy, on processors whose divider is slow and on those where it is fast.
// A scaled row's reciprocal terms take v times the scale and their
// quotients back (one multiplication more, so rows within the bounds go
// without). Answers the lanes done.
template <bool scaled>
__attribute__((target("avx2,fma"), always_inline)) inline int reciprocal_row(float *sum, const float *d, float v,
                                                                              int n, float records,
                                                                              float reciprocal, row_scaling s)
{
    const __m256 b = _mm256_set1_ps(records), y = _mm256_set1_ps(reciprocal), x = _mm256_set1_ps(v);
    const __m256 x_scaled = _mm256_set1_ps(v * s.scale), back = _mm256_set1_ps(s.back);
    int j = 0;
    for (; j + reciprocal_group <= n; j += reciprocal_group) {
        const __m256 t0 = _mm256_mul_ps(_mm256_loadu_ps(d + j), x);
        const __m256 t1 = _mm256_mul_ps(_mm256_loadu_ps(d + j + 8), scaled ? x_scaled : x);
        const __m256 t2 = _mm256_mul_ps(_mm256_loadu_ps(d + j + 16), scaled ? x_scaled : x);
        __m256 q1 = reciprocal_quotient(t1, b, y), q2 = reciprocal_quotient(t2, b, y);
        if (scaled) {
            q1 = _mm256_mul_ps(q1, back);
            q2 = _mm256_mul_ps(q2, back);
        }
        _mm256_storeu_ps(sum + j, _mm256_add_ps(_mm256_loadu_ps(sum + j), _mm256_div_ps(t0, b)));
        _mm256_storeu_ps(sum + j + 8, _mm256_add_ps(_mm256_loadu_ps(sum + j + 8), q1));
        _mm256_storeu_ps(sum + j + 16, _mm256_add_ps(_mm256_loadu_ps(sum + j + 16), q2));
    }
    return j;
}

struct reciprocal_rows {
    float records;
    float reciprocal;
    row_bounds bounds;

    __attribute__((target("avx2,fma"))) int operator()(float *sum, const float *d, float v, int n) const
    {
        const row_scaling scaling = row_scaling_of(bounds, v);
        if (scaling.scale == 0.0f)
            return 0;
        if (scaling.scale == 1.0f)
            return reciprocal_row<false>(sum, d, v, n, records, reciprocal, scaling);
        return reciprocal_row<true>(sum, d, v, n, records, reciprocal, scaling);
    }
};

// ---- The three instances ----

__attribute__((target("avx512f"))) void sigmoids_avx512(const float *net, float *out, int n)
{
    sigmoids<16>(net, out, n);
}

__attribute__((target("avx2,fma"))) void sigmoids_avx2(const float *net, float *out, int n)
{
    sigmoids<8>(net, out, n);
}

void sigmoids_sse2(const float *net, float *out, int n)
{
    sigmoids<4>(net, out, n);
}

__attribute__((target("avx512f"))) void net_inputs_avx512(const float *in, const float *by_input, int n, int m,
                                                          float *net)
{
    net_inputs<16>(in, by_input, n, m, net);
}

__attribute__((target("avx2,fma"))) void net_inputs_avx2(const float *in, const float *by_input, int n, int m,
                                                         float *net)
{
    net_inputs<8>(in, by_input, n, m, net);
}

void net_inputs_sse2(const float *in, const float *by_input, int n, int m, float *net)
{
    net_inputs<4>(in, by_input, n, m, net);
}

__attribute__((target("avx512f"))) void gradient_terms_avx512(float *sums, const float *d, const float *in, int n,
                                                              int m, float records)
{
    gradient_terms<16>(sums, d, in, n, m, records, divided_rows{});
}

__attribute__((target("avx2,fma"))) void gradient_terms_avx2(float *sums, const float *d, const float *in, int n,
                                                             int m, float records)
{
    // A narrow layer's rows all go to the divider: no bounds to find.
    if (n < reciprocal_group) {
        gradient_terms<8>(sums, d, in, n, m, records, divided_rows{});
        return;
    }
    const exact_reciprocal reciprocal = reciprocal_of(records);
    const reciprocal_rows rows{records, reciprocal.y, bounds_of(d, n, reciprocal.usable, denormals_flushed())};
    gradient_terms<8>(sums, d, in, n, m, records, rows);
}

void gradient_terms_sse2(float *sums, const float *d, const float *in, int n, int m, float records)
{
    gradient_terms<4>(sums, d, in, n, m, records, divided_rows{});
}

}  // namespace

void sigmoid_lanes(const float *net, float *out, int n)
{
    switch (active_simd_path()) {
    case simd_path::avx512:
        return sigmoids_avx512(net, out, n);
    case simd_path::avx2:
        return sigmoids_avx2(net, out, n);
    default:
        return sigmoids_sse2(net, out, n);
    }
}

void net_input_lanes(const float *in, const float *by_input, int n, int m, float *net)
{
    switch (active_simd_path()) {
    case simd_path::avx512:
        return net_inputs_avx512(in, by_input, n, m, net);
    case simd_path::avx2:
        return net_inputs_avx2(in, by_input, n, m, net);
    default:
        return net_inputs_sse2(in, by_input, n, m, net);
    }
}

void gradient_term_lanes(float *sums, const float *d, const float *in, int n, int m, float records)
{
    switch (active_simd_path()) {
    case simd_path::avx512:
        return gradient_terms_avx512(sums, d, in, n, m, records);
    case simd_path::avx2:
        return gradient_terms_avx2(sums, d, in, n, m, records);
    default:
        return gradient_terms_sse2(sums, d, in, n, m, records);
    }
}

}  // namespace ril
