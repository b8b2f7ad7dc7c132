// The searches of the training as pure functions over the tree, with the
// per-thread scratch passed in: the training runs them on several threads,
// and the entry points of som_training.h wrap them for single callers.
#pragma once

#include <cstdint>

#include "som/som_training.h"

namespace ril {

// Squared distance with early stop (see partial_sq_distance). Inline: it is
// the innermost loop of every search. The lane layout fixes the summation
// order for every build; -ffp-contract=off keeps multiply and add apart.
inline float sq_distance(const float *a, const float *b, int count, float bound, int *below)
{
    constexpr int lanes = 8;
    constexpr int check_every = 16;
    float acc[lanes] = {0, 0, 0, 0, 0, 0, 0, 0};
    const bool full = *below != 0;
    int i = 0;
    for (; i + check_every <= count; i += check_every) {
        for (int j = 0; j < lanes; j++) {
            const float d = a[i + j] - b[i + j];
            acc[j] += d * d;
        }
        for (int j = 0; j < lanes; j++) {
            const float d = a[i + lanes + j] - b[i + lanes + j];
            acc[j] += d * d;
        }
        if (!full) {
            const float partial = ((acc[0] + acc[1]) + (acc[2] + acc[3])) +
                                  ((acc[4] + acc[5]) + (acc[6] + acc[7]));
            if (partial >= bound)
                return bound;
        }
    }
    // The rest in whole blocks of 8 and 4 where they fit: field k still goes
    // to lane k mod 8.
    if (i + lanes <= count) {
        for (int j = 0; j < lanes; j++) {
            const float d = a[i + j] - b[i + j];
            acc[j] += d * d;
        }
        i += lanes;
    }
    if (i + lanes / 2 <= count) {
        for (int j = 0; j < lanes / 2; j++) {
            const float d = a[i + j] - b[i + j];
            acc[j] += d * d;
        }
        i += lanes / 2;
    }
    for (int j = i % lanes; i < count; i++, j++) {
        const float d = a[i] - b[i];
        acc[j] += d * d;
    }
    const float sum = ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
    if (full)
        return sum;
    if (sum < bound) {
        *below = 1;
        return sum;
    }
    return bound;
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
float neuron_score(const som_tree &tree, const score_context &c, int32_t neuron,
                   const som_search_scratch &s);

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
