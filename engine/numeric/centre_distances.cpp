// Record-to-centre distances in vector registers: SSE2 (part of every
// x86-64), and AVX or AVX-512 on the vector path the engine runs
// (kernel/platform/simd_path.h). All do per lane what the scalar loop does,
// subtract, square and add in field order, with no fused multiply-add, so
// every distance is the same to the bit.
#include "numeric/centre_distances.h"

#include <immintrin.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "kernel/platform/simd_path.h"

namespace ril {
namespace {

// Up to this many blocks of centres share one pass over the record's fields.
constexpr int tile_blocks = 4;

// The AVX tiles run on the AVX2 path (whose processors all have AVX).
bool use_avx()
{
    return active_simd_path() != simd_path::scalar;
}

bool use_avx512()
{
    return active_simd_path() == simd_path::avx512;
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

// Two blocks a 16-lane register, an odd block in an 8-lane one.
template <int blocks>
__attribute__((target("avx512f"))) void tile_avx512(const float *record, const float *by_field, int fields,
                                                     size_t stride, float *out)
{
    constexpr int wide = blocks / 2;
    constexpr bool odd = blocks % 2 != 0;
    __m512 sum[wide > 0 ? wide : 1];
    __m256 rest = _mm256_setzero_ps();
    for (int v = 0; v < wide; v++)
        sum[v] = _mm512_setzero_ps();
    for (int f = 0; f < fields; f++) {
        const float *centre = by_field + static_cast<size_t>(f) * stride;
        const __m512 value = _mm512_set1_ps(record[f]);
        for (int v = 0; v < wide; v++) {
            const __m512 d = _mm512_sub_ps(value, _mm512_loadu_ps(centre + 16 * v));
            sum[v] = _mm512_add_ps(sum[v], _mm512_mul_ps(d, d));
        }
        if (odd) {
            const __m256 d = _mm256_sub_ps(_mm256_set1_ps(record[f]), _mm256_loadu_ps(centre + 16 * wide));
            rest = _mm256_add_ps(rest, _mm256_mul_ps(d, d));
        }
    }
    for (int v = 0; v < wide; v++)
        _mm512_storeu_ps(out + 16 * v, sum[v]);
    if (odd)
        _mm256_storeu_ps(out + 16 * wide, rest);
}

using tile_function = void (*)(const float *, const float *, int, size_t, float *);

// tiles[b - 1] handles b blocks.
constexpr tile_function sse2_tiles[tile_blocks] = {tile_sse2<1>, tile_sse2<2>, tile_sse2<3>, tile_sse2<4>};
constexpr tile_function avx_tiles[tile_blocks] = {tile_avx<1>, tile_avx<2>, tile_avx<3>, tile_avx<4>};
constexpr tile_function avx512_tiles[tile_blocks] = {tile_avx512<1>, tile_avx512<2>, tile_avx512<3>,
                                                     tile_avx512<4>};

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
    const tile_function *tiles = use_avx512() ? avx512_tiles : use_avx() ? avx_tiles : sse2_tiles;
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

// The nearest of the k squared distances in scratch (padded). The smallest
// is found first and rooted once: the answer is that of comparing the
// roots, without a root per centre.
int nearest_of_squares(float *scratch, int k)
{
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

}  // namespace

int nearest_centre(const float *record, const float *by_field, int fields, int k, float *scratch)
{
    squared_distances(record, by_field, fields, k, scratch);
    return nearest_of_squares(scratch, k);
}

namespace {

// The clear winner of a record's squared distances, when there is one: no
// NaN among them, and no other within the smallest's rounding interval of
// its root (the bound first_with_root looks under), so the smallest is the
// nearest centre and the second smallest the runner-up. The padding past k
// counts as +infinity. Answers the winner, or -1 for the full way. The
// lanes keep their two smallest side by side and are merged at the end; the
// winner's place comes from a bit mask, without a branch per block.
inline bool is_clear(float smallest, float second)
{
    return second > smallest * (1.0f + 0x1p-20f);
}

// All ones for the lanes of real centres: loaded from `real_lanes` places
// before the zeros, lanes 0 .. real_lanes - 1 are ones.
alignas(32) const int32_t real_lane_masks[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0};

// Each lane's two smallest merged across the four lanes of l and n.
inline void merge_lanes(__m128 &l, __m128 &n)
{
    __m128 other_low = _mm_shuffle_ps(l, l, _MM_SHUFFLE(1, 0, 3, 2));
    __m128 other_next = _mm_shuffle_ps(n, n, _MM_SHUFFLE(1, 0, 3, 2));
    n = _mm_min_ps(_mm_max_ps(l, other_low), _mm_min_ps(n, other_next));
    l = _mm_min_ps(l, other_low);
    other_low = _mm_shuffle_ps(l, l, _MM_SHUFFLE(2, 3, 0, 1));
    other_next = _mm_shuffle_ps(n, n, _MM_SHUFFLE(2, 3, 0, 1));
    n = _mm_min_ps(_mm_max_ps(l, other_low), _mm_min_ps(n, other_next));
    l = _mm_min_ps(l, other_low);
}

int clear_winner_sse2(const float *squares, int k, float *smallest, float *second)
{
    const int stride = static_cast<int>(padded_centres(k));
    const __m128 infinity = _mm_set1_ps(INFINITY);
    __m128 low = infinity, next = infinity, unordered = _mm_setzero_ps();
    for (int g = 0; g < stride; g += 4) {
        const int real = k - g < 0 ? 0 : k - g > 4 ? 4 : k - g;
        const __m128 keep = _mm_loadu_ps(reinterpret_cast<const float *>(real_lane_masks + 8 - real));
        const __m128 v = _mm_or_ps(_mm_and_ps(keep, _mm_loadu_ps(squares + g)), _mm_andnot_ps(keep, infinity));
        unordered = _mm_or_ps(unordered, _mm_cmpunord_ps(v, v));
        next = _mm_min_ps(next, _mm_max_ps(low, v));
        low = _mm_min_ps(low, v);
    }
    if (_mm_movemask_ps(unordered) != 0)
        return -1;
    merge_lanes(low, next);
    *smallest = _mm_cvtss_f32(low);
    *second = _mm_cvtss_f32(next);
    if (!is_clear(*smallest, *second))
        return -1;
    const __m128 wanted = _mm_shuffle_ps(low, low, 0);
    for (int g = 0;; g += 4)
        if (int m = _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(squares + g), wanted)))
            return g + __builtin_ctz(static_cast<unsigned>(m));
}

__attribute__((target("avx"))) int clear_winner_avx(const float *squares, int k, float *smallest, float *second)
{
    const int stride = static_cast<int>(padded_centres(k));
    const __m256 infinity = _mm256_set1_ps(INFINITY);
    // Every block but the last holds real centres only.
    __m256 low = infinity, next = infinity, unordered = _mm256_setzero_ps();
    for (int g = 0; g < stride; g += 8) {
        __m256 v = _mm256_loadu_ps(squares + g);
        if (g + 8 == stride) {
            const __m256 keep = _mm256_loadu_ps(reinterpret_cast<const float *>(real_lane_masks + stride - k));
            v = _mm256_blendv_ps(infinity, v, keep);
        }
        unordered = _mm256_or_ps(unordered, _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
        next = _mm256_min_ps(next, _mm256_max_ps(low, v));
        low = _mm256_min_ps(low, v);
    }
    if (_mm256_movemask_ps(unordered) != 0)
        return -1;
    // The halves first, then the lanes of one half.
    __m128 l = _mm256_castps256_ps128(low), n = _mm256_castps256_ps128(next);
    const __m128 high_low = _mm256_extractf128_ps(low, 1), high_next = _mm256_extractf128_ps(next, 1);
    n = _mm_min_ps(_mm_max_ps(l, high_low), _mm_min_ps(n, high_next));
    l = _mm_min_ps(l, high_low);
    merge_lanes(l, n);
    *smallest = _mm_cvtss_f32(l);
    *second = _mm_cvtss_f32(n);
    if (!is_clear(*smallest, *second))
        return -1;
    // The smallest is a real centre's, before any padding.
    const __m256 wanted = _mm256_set_m128(l, l);
    const __m256 all = _mm256_permute_ps(wanted, 0);
    uint64_t equal = 0;
    for (int g = 0; g < stride && g < 64; g += 8)
        equal |= static_cast<uint64_t>(
                     _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(squares + g), all, _CMP_EQ_OQ)))
                 << g;
    if (equal != 0)
        return __builtin_ctzll(equal);
    for (int g = 64;; g += 8)
        if (int m = _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(squares + g), all, _CMP_EQ_OQ)))
            return g + __builtin_ctz(static_cast<unsigned>(m));
}

}  // namespace

int nearest_centre_and_runner_up(const float *record, const float *by_field, int fields, int k, float *scratch,
                                 float *nearest_square, float *runner_up_square)
{
    squared_distances(record, by_field, fields, k, scratch);
    // Most records have one clear nearest centre, found in one walk; near
    // ties, NaN and infinite distances take the full way.
    const int winner = use_avx() ? clear_winner_avx(scratch, k, nearest_square, runner_up_square)
                                 : clear_winner_sse2(scratch, k, nearest_square, runner_up_square);
    if (winner >= 0)
        return winner;
    const int best = nearest_of_squares(scratch, k);
    *nearest_square = scratch[best];
    // The smallest of the others: the winner and the padding out of the way.
    const size_t stride = padded_centres(k);
    for (size_t g = static_cast<size_t>(k); g < stride; g++)
        scratch[g] = INFINITY;
    scratch[best] = INFINITY;
    *runner_up_square = smallest_of(scratch, stride, INFINITY);
    return best;
}


}  // namespace ril
