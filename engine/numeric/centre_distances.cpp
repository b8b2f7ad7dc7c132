// Record-to-centre distances in vector registers: SSE2 (part of every
// x86-64), and AVX where the machine has it. Both do per lane what the scalar
// loop does, subtract, square and add in field order, with no fused
// multiply-add, so every distance is the same to the bit.
#include "numeric/centre_distances.h"

#include <immintrin.h>
#include <math.h>
#include <string.h>

namespace ril {
namespace {

// Up to this many blocks of centres share one pass over the record's fields.
constexpr int tile_blocks = 4;

bool sse2_only = false;

bool use_avx()
{
    static const bool has_avx = __builtin_cpu_supports("avx");
    return has_avx && !sse2_only;
}

// The distances of `blocks` blocks of centres starting at column g0.
template <int blocks>
void tile_sse2(const float *record, const float *by_field, int fields, size_t stride, float *out)
{
    constexpr int vectors = blocks * centre_block / 4;
    __m128 sum[vectors];
    for (int v = 0; v < vectors; v++)
        sum[v] = _mm_setzero_ps();
    for (int f = 0; f < fields; f++) {
        const __m128 value = _mm_set1_ps(record[f]);
        const float *centre = by_field + static_cast<size_t>(f) * stride;
        for (int v = 0; v < vectors; v++) {
            const __m128 d = _mm_sub_ps(value, _mm_loadu_ps(centre + 4 * v));
            sum[v] = _mm_add_ps(sum[v], _mm_mul_ps(d, d));
        }
    }
    for (int v = 0; v < vectors; v++)
        _mm_storeu_ps(out + 4 * v, sum[v]);
}

template <int blocks>
__attribute__((target("avx"))) void tile_avx(const float *record, const float *by_field, int fields, size_t stride,
                                             float *out)
{
    constexpr int vectors = blocks * centre_block / 8;
    __m256 sum[vectors];
    for (int v = 0; v < vectors; v++)
        sum[v] = _mm256_setzero_ps();
    for (int f = 0; f < fields; f++) {
        const __m256 value = _mm256_set1_ps(record[f]);
        const float *centre = by_field + static_cast<size_t>(f) * stride;
        for (int v = 0; v < vectors; v++) {
            const __m256 d = _mm256_sub_ps(value, _mm256_loadu_ps(centre + 8 * v));
            sum[v] = _mm256_add_ps(sum[v], _mm256_mul_ps(d, d));
        }
    }
    for (int v = 0; v < vectors; v++)
        _mm256_storeu_ps(out + 8 * v, sum[v]);
}

using tile_function = void (*)(const float *, const float *, int, size_t, float *);

// tiles[b - 1] handles b blocks.
constexpr tile_function sse2_tiles[tile_blocks] = {tile_sse2<1>, tile_sse2<2>, tile_sse2<3>, tile_sse2<4>};
constexpr tile_function avx_tiles[tile_blocks] = {tile_avx<1>, tile_avx<2>, tile_avx<3>, tile_avx<4>};

}  // namespace

void centres_by_field(const float_matrix &centres, int k, int fields, std::vector<float> &out)
{
    const size_t stride = padded_centres(k);
    out.assign(static_cast<size_t>(fields) * stride, 0.0f);
    for (int g = 0; g < k; g++)
        for (int f = 0; f < fields; f++)
            out[static_cast<size_t>(f) * stride + static_cast<size_t>(g)] = centres[g][f];
}

void squared_distances(const float *record, const float *by_field, int fields, int k, float *out)
{
    const size_t stride = padded_centres(k);
    const tile_function *tiles = use_avx() ? avx_tiles : sse2_tiles;
    for (size_t g = 0; g < stride; g += tile_blocks * centre_block) {
        const size_t left = (stride - g) / centre_block;
        const size_t blocks = left < tile_blocks ? left : tile_blocks;
        tiles[blocks - 1](record, by_field + g, fields, stride, out + g);
    }
}

namespace {

// The smallest of start and the first stride values (a multiple of 4).
// minps keeps its second operand when the first is NaN: the running
// minimum survives every NaN value.
inline float smallest_of(const float *values, size_t stride, float start)
{
    __m128 low = _mm_set1_ps(start);
    for (size_t g = 0; g < stride; g += 4)
        low = _mm_min_ps(_mm_loadu_ps(values + g), low);
    low = _mm_min_ps(low, _mm_shuffle_ps(low, low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_ps(low, _mm_shuffle_ps(low, low, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(low);
}

// The first g whose squared distance s has sqrtf(s) == root, root being the
// root of the smallest one, low. sqrtf is monotonic, so such an s lies
// within low's rounding interval of the root, a few parts in 2^23 above low:
// only the few s at or below `bound` are rooted; the smallest is always one.
int first_with_root(const float *squares, float low, float root)
{
    const float bound = low * (1.0f + 0x1p-20f);
    const __m128 limit = _mm_set1_ps(bound);
    for (size_t g = 0;; g += 4) {
        int near = _mm_movemask_ps(_mm_cmple_ps(_mm_loadu_ps(squares + g), limit));
        while (near != 0) {
            const int lane = __builtin_ctz(static_cast<unsigned>(near));
            if (sqrtf(squares[g + static_cast<size_t>(lane)]) == root)
                return static_cast<int>(g) + lane;
            near &= near - 1;
        }
    }
}

}  // namespace

int nearest_centre(const float *record, const float *by_field, int fields, int k, float *scratch)
{
    // The smallest squared distance is found first and rooted once: the
    // answer is that of comparing the roots, without a root per centre.
    squared_distances(record, by_field, fields, k, scratch);
    const size_t stride = padded_centres(k);
    const float first = scratch[0];
    // NaN is never nearer, so a NaN first distance stays the answer.
    if (first != first)
        return 0;
    // The padding must not win: it takes the first distance.
    for (size_t g = static_cast<size_t>(k); g < stride; g++)
        scratch[g] = first;
    // first is no NaN, so neither is the smallest.
    const float smallest = smallest_of(scratch, stride, first);
    return first_with_root(scratch, smallest, sqrtf(smallest));
}

int nearest_centre_and_runner_up(const float *record, const float *by_field, int fields, int k, float *scratch,
                                 float *nearest_square, float *runner_up_square)
{
    const int best = nearest_centre(record, by_field, fields, k, scratch);
    *nearest_square = scratch[best];
    // The smallest of the others: the winner and the padding out of the way.
    const size_t stride = padded_centres(k);
    for (size_t g = static_cast<size_t>(k); g < stride; g++)
        scratch[g] = INFINITY;
    scratch[best] = INFINITY;
    *runner_up_square = smallest_of(scratch, stride, INFINITY);
    return best;
}

void centre_distances_sse2_only(bool on)
{
    sse2_only = on;
}

}  // namespace ril
