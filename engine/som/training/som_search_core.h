// The searches of the training as pure functions over the tree, with the
// per-thread scratch passed in: the training runs them on several threads,
// and the entry points of som_training.h wrap them for single callers.
#pragma once

#include <cstdint>
#include <cstring>

#include "som/training/som_training.h"

namespace ril {

// Four float lanes in one vector register (a compiler extension of GCC and
// Clang): the distance kernels below keep eight lanes in two of them, field k
// in lane k mod 8, so the summation order is the same in every build.
typedef float som_lanes __attribute__((vector_size(16)));

inline som_lanes load_lanes(const float *p)
{
    som_lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Lanes 0..3 in `low`, 4..7 in `high`, added pairwise.
inline float combine_lanes(som_lanes low, som_lanes high)
{
    return ((low[0] + low[1]) + (low[2] + low[3])) + ((high[0] + high[1]) + (high[2] + high[3]));
}

// Adds fields i..count-1 of the squared differences to the lanes, each field
// in the lane of its position modulo 8, as the eight-field blocks do.
inline void add_remainder(const float *a, const float *b, int i, int count, som_lanes &low,
                          som_lanes &high)
{
    if (i + 4 <= count) {
        const som_lanes d = load_lanes(a + i) - load_lanes(b + i);
        low += d * d;
        i += 4;
    }
    for (int j = i % 8; i < count; i++, j++) {
        const float d = a[i] - b[i];
        if (j < 4)
            low[j] += d * d;
        else
            high[j - 4] += d * d;
    }
}

// Squared distance with early stop (see partial_sq_distance). Inline: it is
// the innermost loop of every search. -ffp-contract=off keeps multiply and
// add apart.
inline float sq_distance(const float *a, const float *b, int count, float bound, int *below)
{
    som_lanes low = {0, 0, 0, 0};
    som_lanes high = {0, 0, 0, 0};
    const bool full = *below != 0;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        som_lanes d = load_lanes(a + i) - load_lanes(b + i);
        low += d * d;
        d = load_lanes(a + i + 4) - load_lanes(b + i + 4);
        high += d * d;
        d = load_lanes(a + i + 8) - load_lanes(b + i + 8);
        low += d * d;
        d = load_lanes(a + i + 12) - load_lanes(b + i + 12);
        high += d * d;
        if (!full && combine_lanes(low, high) >= bound)
            return bound;
    }
    if (i + 8 <= count) {
        som_lanes d = load_lanes(a + i) - load_lanes(b + i);
        low += d * d;
        d = load_lanes(a + i + 4) - load_lanes(b + i + 4);
        high += d * d;
        i += 8;
    }
    add_remainder(a, b, i, count, low, high);
    const float sum = combine_lanes(low, high);
    if (full)
        return sum;
    if (sum < bound) {
        *below = 1;
        return sum;
    }
    return bound;
}

// The squared distance of a candidate against the best so far: the full sum
// when it is below `bound`, else some value not below it. The bound is
// checked once, after the first 16 fields, and only for long records: a
// check costs a horizontal sum and a branch that mispredicts whenever
// candidates are close, which on short records costs more than the fields it
// would skip. The lanes take their fields in the order of sq_distance, so a
// sum below the bound is that of sq_distance.
inline float candidate_distance(const float *a, const float *b, int count, float bound)
{
    som_lanes low = {0, 0, 0, 0};
    som_lanes high = {0, 0, 0, 0};
    int i = 0;
    if (count >= 32) {
        for (; i < 16; i += 8) {
            som_lanes d = load_lanes(a + i) - load_lanes(b + i);
            low += d * d;
            d = load_lanes(a + i + 4) - load_lanes(b + i + 4);
            high += d * d;
        }
        if (combine_lanes(low, high) >= bound)
            return bound;
    }
    for (; i + 8 <= count; i += 8) {
        som_lanes d = load_lanes(a + i) - load_lanes(b + i);
        low += d * d;
        d = load_lanes(a + i + 4) - load_lanes(b + i + 4);
        high += d * d;
    }
    add_remainder(a, b, i, count, low, high);
    return combine_lanes(low, high);
}

// Best of `count` candidates for x (first in full, the rest against the best
// so far; ties keep the earlier one). *score receives the best's distance.
int32_t best_candidate(const som_tree &tree, const int32_t *candidates, int32_t count,
                       const float *x, int width, float *score);

// Descends from the candidates to `target`; see tree_search. lookup_entry
// (may be null) is the record's lookup slot.
int32_t descend_tree(const som_training_state &state, const som_tree &tree, const int32_t *candidates,
                     int32_t count, int target, const float *x, int32_t *lookup_entry, float *score);

// Best of `target` for x starting from neuron `start` (its search set), or
// `start` itself when it lies on the target layer; a start below the target
// restarts at the root.
int32_t search_from_neuron(const som_training_state &state, const som_tree &tree, int32_t start,
                           int target, const float *x, int32_t *lookup_entry, float *score);

// Best neuron of a layer by scanning it.
int32_t scan_layer(const som_tree &tree, int layer, const float *x, int width, float *score);

// What the missing-aware searches read besides the tree.
struct score_context {
    const som_options &options;
    const float *factor;   // the state's score_factor
    const double *totals;  // the state's score_totals
    int width;
};

score_context make_score_context(const som_training_state &state, const som_options &options);

// missing_aware_score for the record in s (clean, keep and missing, as
// filled by fill_missing_mask): branch-free over the fields, so it vectorises.
// With a finite bound it may stop early and answer the bound when the score
// could not be below it.
float neuron_score(const som_tree &tree, const score_context &c, int32_t neuron,
                   const som_search_scratch &s, float bound);

// Sizes the per-neuron expansion arrays of s for a tree of `total` neurons.
void size_expansion(som_search_scratch &s, size_t total);
// Sizes all of s, emptied, for a tree of `total` neurons, lists of k
// neurons and records of `width` fields (at least 1).
void size_search_scratch(som_search_scratch &s, size_t total, size_t k, size_t width);

// One layer down from s.list; s.start receives the list it started from.
// The best, or -1 when the list has no sons.
int32_t expand_list(const som_tree &tree, const score_context &c, som_search_scratch &s);

// missing_aware_search for the record in s.clean and s.keep: s.list holds
// the start list (the root alone). With `cache` (K neurons) and
// `cache_count` the record's cache is used and kept.
int32_t search_missing(const som_tree &tree, const score_context &c, som_search_scratch &s,
                       int target, int32_t *cache, int32_t *cache_count);

// Fills s.mask, s.keep and s.clean from x with the one missing-value test;
// answers how many values are missing.
int fill_missing_mask(const som_options &options, const float *x, int width, som_search_scratch &s);
// The same from a given mask (1 = missing).
void fill_from_mask(const float *x, const int32_t *mask, int width, som_search_scratch &s);

}  // namespace ril
