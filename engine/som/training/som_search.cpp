// Best-match searches: the tree search of complete records, the full scan of
// a layer, and the missing-aware search with its candidate lists and caches.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>

#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

const float *weights_of(const som_tree &tree, int32_t neuron) { return tree.neurons[neuron].weights; }

int width_of(const som_training_state *state) { return state->field_count; }

// Asks for the first fields of every candidate's weights before any is
// compared: on a large layer they lie outside the nearer caches, and the
// loads then overlap instead of following one another.
void prefetch_weights(const som_tree &tree, const int32_t *candidates, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        __builtin_prefetch(weights_of(tree, candidates[i]));
}

// Scratch [0], sized for the tree and the options (single-threaded callers).
som_search_scratch &main_scratch(som_training_state *state, const som_tree *tree)
{
    if (state->scratch.empty())
        state->scratch.resize(1);
    som_search_scratch &s = state->scratch[0];
    const size_t total = static_cast<size_t>(tree->total);
    const size_t k = state->options && state->options->candidates > 0
                         ? static_cast<size_t>(state->options->candidates) : 4;
    const size_t width = static_cast<size_t>(state->field_count > 0 ? state->field_count : 1);
    if (s.score.size() != total || s.seen.size() != total || s.list.size() != k || s.mask.size() != width ||
        s.keep.size() != width || s.clean.size() != width || s.missing.size() != width)
        size_search_scratch(s, total, k, width);
    return s;
}

// The options' candidate list into s.list (as much of it as fits).
void load_candidates(const som_options &o, som_search_scratch &s)
{
    s.count = 0;
    for (int32_t i = 0; i < o.candidate_count && i < static_cast<int32_t>(s.list.size()); i++)
        s.list[s.count++] = o.candidate_list[i];
}

// s.list back into the options' candidate list, each neuron with its score.
void store_candidates(som_options &o, som_tree *tree, const som_search_scratch &s)
{
    for (int32_t i = 0; i < s.count; i++) {
        o.candidate_list[i] = s.list[i];
        tree->neurons[s.list[i]].score = s.score[s.list[i]];
    }
    o.candidate_count = s.count;
}

}  // namespace

// ---- Distances ------------------------------------------------------------

float partial_sq_distance(const float *a, const float *b, int count, float bound, int *below)
{
    return sq_distance(a, b, count, bound, below);
}

float missing_aware_distance(const float *weights, const float *record, int count, float bound,
                             int *below, float missing_code)
{
    const double code = missing_code;
    const bool full = *below != 0;
    int missing = 0;
    float sum = 0.0f;
    for (int i = 0; i < count; i++) {
        if (std::fabs(static_cast<double>(record[i]) - code) < 1e-10) {
            missing++;
            continue;
        }
        const float d = weights[i] - record[i];
        sum += d * d;
        // Scaling only raises the sum, so a partial sum at the bound decides.
        if (!full && sum >= bound)
            return bound;
    }
    if (missing >= count) {
        // Nothing to compare: distance 0, which beats only a positive bound,
        // so among equally empty comparisons the first candidate stays best.
        if (full)
            return 0.0f;
        if (0.0f < bound) {
            *below = 1;
            return 0.0f;
        }
        return bound;
    }
    const float scaled = sum * (static_cast<float>(count) / static_cast<float>(count - missing));
    if (full)
        return scaled;
    if (scaled < bound) {
        *below = 1;
        return scaled;
    }
    return bound;
}

// ---- Complete records -----------------------------------------------------

int32_t best_candidate(const som_tree &tree, const int32_t *candidates, int32_t count,
                       const float *x, int width, float *score)
{
    prefetch_weights(tree, candidates, count);
    int32_t best = candidates[0];
    int full = 1;
    float best_distance = sq_distance(weights_of(tree, best), x, width, 0.0f, &full);
    for (int32_t i = 1; i < count; i++) {
        const float d = candidate_distance(weights_of(tree, candidates[i]), x, width, best_distance);
        if (d < best_distance) {
            best = candidates[i];
            best_distance = d;
        }
    }
    *score = best_distance;
    return best;
}

int32_t descend_tree(const som_training_state &state, const som_tree &tree, const int32_t *candidates,
                     int32_t count, int target, const float *x, int32_t *lookup_entry, float *score)
{
    const int width = state.field_count;
    const bool keep_entry = lookup_entry && state.use_lookup == 1 && state.correction_layers < target;
    for (;;) {
        if (count < 1)
            return -1;
        const int32_t best = best_candidate(tree, candidates, count, x, width, score);
        const som_neuron &neuron = tree.neurons[best];
        if (neuron.layer >= target || neuron.search_count < 1)
            return best;
        if (keep_entry)
            *lookup_entry = best;
        candidates = neuron.search_set;
        count = neuron.search_count;
    }
}

int32_t search_from_neuron(const som_training_state &state, const som_tree &tree, int32_t start,
                           int target, const float *x, int32_t *lookup_entry, float *score)
{
    if (start < 0 || start >= tree.total || tree.neurons[start].layer > target)
        start = 0;
    if (tree.neurons[start].layer == target) {
        int full = 1;
        *score = sq_distance(weights_of(tree, start), x, state.field_count, 0.0f, &full);
        return start;
    }
    const som_neuron &from = tree.neurons[start];
    return descend_tree(state, tree, from.search_set, from.search_count, target, x, lookup_entry, score);
}

int32_t scan_layer(const som_tree &tree, int layer, const float *x, int width, float *score)
{
    const int32_t first = tree.layer_first[layer];
    const int32_t size = tree.layer_size[layer];
    int32_t best = first;
    int full = 1;
    float best_distance = sq_distance(weights_of(tree, first), x, width, 0.0f, &full);
    for (int32_t n = first + 1; n < first + size; n++) {
        int below = 0;
        const float d = sq_distance(weights_of(tree, n), x, width, best_distance, &below);
        if (below) {
            best = n;
            best_distance = d;
        }
    }
    *score = best_distance;
    return best;
}

int32_t tree_search(som_training_state *state, som_tree *tree, int target_layer,
                    const int32_t *candidates, int32_t count, int32_t record, const float *x)
{
    int32_t *entry = record >= 0 && static_cast<size_t>(record) < tree->lookup.size()
                         ? &tree->lookup[static_cast<size_t>(record)] : nullptr;
    float score = 0.0f;
    const int32_t best = descend_tree(*state, *tree, candidates, count, target_layer, x, entry, &score);
    if (best >= 0)
        tree->neurons[best].score = score;
    return best;
}

int32_t full_layer_search(som_training_state *state, som_tree *tree, int layer, const float *x)
{
    float score = 0.0f;
    const int32_t best = scan_layer(*tree, layer, x, width_of(state), &score);
    tree->neurons[best].score = score;
    return best;
}

// ---- Incomplete records ---------------------------------------------------

score_context make_score_context(const som_training_state &state, const som_options &options)
{
    return score_context{options, state.score_factor.data(), state.score_totals.data(), state.field_count};
}

int fill_missing_mask(const som_options &options, const float *x, int width, som_search_scratch &s)
{
    s.missing_count = 0;
    // The test of som_value_missing, with the options read once.
    const bool mode = options.missing_mode != 0;
    const double code = options.md_code;
    for (int k = 0; k < width; k++) {
        const bool gone = mode && std::fabs(static_cast<double>(x[k]) - code) < 1e-10;
        s.mask[k] = gone ? 1 : 0;
        s.keep[k] = gone ? 0.0f : 1.0f;
        s.clean[k] = gone ? 0.0f : x[k];
        if (gone)
            s.missing[s.missing_count++] = k;
    }
    return s.missing_count;
}

void fill_from_mask(const float *x, const int32_t *mask, int width, som_search_scratch &s)
{
    s.missing_count = 0;
    for (int k = 0; k < width; k++) {
        const bool gone = mask && mask[k] == 1;
        s.mask[k] = gone ? 1 : 0;
        s.keep[k] = gone ? 0.0f : 1.0f;
        s.clean[k] = gone ? 0.0f : x[k];
        if (gone)
            s.missing[s.missing_count++] = k;
    }
}

// A lower bound of 0.5 ln(y) for a positive y, within 0.04 of it: with
// y = m 2^e (m in [1, 2)), ln m lies above the chord (m - 1) ln 2.
double log_lower_bound(float y)
{
    if (!(y > 0.0f) || !std::isfinite(y))
        return -std::numeric_limits<double>::infinity();
    uint32_t bits = 0;
    std::memcpy(&bits, &y, sizeof bits);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    if (exponent == -127)
        return -std::numeric_limits<double>::infinity();  // subnormal: no bound needed
    const uint32_t mantissa_bits = (bits & 0x7FFFFFu) | 0x3F800000u;
    float m = 0.0f;
    std::memcpy(&m, &mantissa_bits, sizeof m);
    const double ln2 = 0.69314718055994531;
    return 0.5 * ((exponent + (static_cast<double>(m) - 1.0)) * ln2) - 1e-4;
}

// Q = sum over present fields of ((x - w)^2 + 0.01) f and S = sum of s^2,
// with f = 1 / (2 s^2 + 0.01): the squares are summed over every field with
// the missing ones zeroed, the constant parts come from the neuron's totals
// less the missing fields.
//
// With a bound, the sum stops once the score can no longer come out below
// it, and the bound is answered: the partial sums only grow, and the margin
// keeps rounding from ever letting a stopped score be one that would have
// been below the bound.
float neuron_score(const som_tree &tree, const score_context &c, int32_t neuron,
                   const som_search_scratch &s, float bound)
{
    const som_neuron &n = tree.neurons[neuron];
    const float *w = n.weights;
    const float *factor = c.factor + static_cast<size_t>(neuron) * static_cast<size_t>(c.width);
    const float *clean = s.clean.data();
    const float *keep = s.keep.data();

    double factor_sum = c.totals[2 * static_cast<size_t>(neuron)];
    double spread_sum = c.totals[2 * static_cast<size_t>(neuron) + 1];
    for (int32_t i = 0; i < s.missing_count; i++) {
        const int32_t m = s.missing[i];
        factor_sum -= factor[m];
        spread_sum -= static_cast<double>(n.spread[m]) * n.spread[m];
    }
    const double constant = 0.01 * (factor_sum > 0.0 ? factor_sum : 0.0);
    // The score adds -ln(1 / sqrt(6.283 S)) = 0.5 ln(6.283 S) when S > 0.00001.
    const bool has_log = spread_sum > 0.00001;
    const float log_argument = static_cast<float>(6.283 * spread_sum);
    const som_options &o = c.options;
    const bool avoided = o.lim_active == 1 && static_cast<int64_t>(n.prev_hits) < static_cast<int64_t>(o.lim) + 1;

    // The largest sum of squares that can still give a score below the bound,
    // found from a lower bound of the logarithm (no logarithm is taken for a
    // neuron the bound rules out), with margins far above float rounding.
    double limit = std::numeric_limits<double>::infinity();
    if (!avoided && bound < std::numeric_limits<float>::infinity()) {
        const double room = static_cast<double>(bound) - (has_log ? log_lower_bound(log_argument) : 0.0);
        if (room <= 0.0)
            return bound;
        const double reach = room + 1e-4 * (room + std::fabs(static_cast<double>(bound)) + 1.0);
        limit = reach * reach - constant;
    }

    som_lanes low = {0, 0, 0, 0};
    som_lanes high = {0, 0, 0, 0};
    int k = 0;
    for (; k + 8 <= c.width; k += 8) {
        som_lanes d = load_lanes(keep + k) * (load_lanes(clean + k) - load_lanes(w + k));
        low += d * d * load_lanes(factor + k);
        d = load_lanes(keep + k + 4) * (load_lanes(clean + k + 4) - load_lanes(w + k + 4));
        high += d * d * load_lanes(factor + k + 4);
        if (static_cast<double>(combine_lanes(low, high)) >= limit)
            return bound;
    }
    if (k + 4 <= c.width) {
        const som_lanes d = load_lanes(keep + k) * (load_lanes(clean + k) - load_lanes(w + k));
        low += d * d * load_lanes(factor + k);
        k += 4;
    }
    for (int j = k % 8; k < c.width; k++, j++) {
        const float d = keep[k] * (clean[k] - w[k]);
        if (j < 4)
            low[j] += d * d * factor[k];
        else
            high[j - 4] += d * d * factor[k];
    }
    const double squares = combine_lanes(low, high);
    if (squares >= limit)
        return bound;
    const double sum_q = squares + constant;
    float score = std::sqrt(static_cast<float>(sum_q));
    if (has_log)
        score += 0.5f * std::log(log_argument);
    if (avoided)
        score = static_cast<float>(std::fabs(static_cast<double>(score) + 1.0) * 999999.9999);
    return score;
}

void size_expansion(som_search_scratch &s, size_t total)
{
    s.seen.assign(total, 0);
    s.members.assign(total, 0);
    s.expansion = 0;
}

void size_search_scratch(som_search_scratch &s, size_t total, size_t k, size_t width)
{
    width = std::max<size_t>(width, 1);
    s.score.assign(total, 0.0f);
    s.mark.assign(total, 0.0f);
    size_expansion(s, total);
    s.list.assign(k, 0);
    s.start.assign(k, 0);
    s.count = 0;
    s.mask.assign(width, 0);
    s.keep.assign(width, 1.0f);
    s.clean.assign(width, 0.0f);
    s.missing.assign(width, 0);
}

int32_t expand_list(const som_tree &tree, const score_context &c, som_search_scratch &s)
{
    const int32_t k = static_cast<int32_t>(s.list.size());
    for (int32_t i = 0; i < s.count; i++)
        s.start[i] = s.list[i];
    s.start_count = s.count;

    // The distinct members in visit order. A later visit of a member changes
    // nothing: the best and the largest score of a full list only fall, and
    // the member was taken at its first visit or could not be.
    if (++s.expansion <= 0) {
        std::fill(s.seen.begin(), s.seen.end(), 0);
        s.expansion = 1;
    }
    int32_t distinct = 0;
    for (int32_t i = 0; i < s.start_count; i++) {
        const som_neuron &from = tree.neurons[s.start[i]];
        for (int32_t m = 0; m < from.search_count; m++) {
            const int32_t member = from.search_set[m];
            s.score[member] = -1.0f;
            s.mark[member] = -1.0f;
            if (s.seen[member] != s.expansion) {
                s.seen[member] = s.expansion;
                s.members[distinct++] = member;
            }
        }
    }
    // Members in list order, each scored once; the new list keeps the K
    // smallest scores in member order.
    int32_t best = -1;
    float best_score = 0.0f;
    int32_t taken = 0;
    int32_t largest = 0;
    for (int32_t i = 0; i < distinct; i++) {
        const int32_t member = s.members[i];
        // Once the list is full a member must beat its largest score; one
        // that cannot keeps that score as its own, which no best would take.
        const float score = neuron_score(tree, c, member, s,
                                         taken == k ? s.score[s.list[largest]]
                                                    : std::numeric_limits<float>::infinity());
        s.score[member] = score;
        if (best < 0 || score < best_score) {
            best = member;
            best_score = score;
        }
        if (taken < k) {
            s.list[taken++] = member;
            s.mark[member] = 0.0f;
        } else if (score < s.score[s.list[largest]]) {
            s.list[largest] = member;
            s.mark[member] = 0.0f;
        } else {
            continue;
        }
        if (taken == k) {
            largest = 0;
            for (int32_t j = 1; j < k; j++)
                if (s.score[s.list[j]] > s.score[s.list[largest]])
                    largest = j;
        }
    }
    s.count = taken;
    return best;
}

int32_t search_missing(const som_tree &tree, const score_context &c, som_search_scratch &s,
                       int target, int32_t *cache, int32_t *cache_count)
{
    const int32_t k = static_cast<int32_t>(s.list.size());
    bool from_cache = false;
    if (cache && *cache_count >= 1 && *cache_count <= k && cache[0] >= 0 && cache[0] < tree.total &&
        tree.neurons[cache[0]].layer < target) {
        for (int32_t i = 0; i < *cache_count; i++)
            s.list[i] = cache[i];
        s.count = *cache_count;
        from_cache = true;
    }
    if (s.count < 1) {
        s.list[0] = 0;
        s.count = 1;
    }
    int32_t best = -1;
    bool last_from_cache = false;
    bool first = true;
    while (tree.neurons[s.list[0]].layer < target) {
        last_from_cache = first && from_cache;
        first = false;
        best = expand_list(tree, c, s);
        if (best < 0 || s.count < 1)
            return best;
    }
    if (best < 0)
        return s.list[0];
    if (cache && !last_from_cache) {
        for (int32_t i = 0; i < s.start_count; i++)
            cache[i] = s.start[i];
        *cache_count = s.start_count;
    }
    return best;
}

float missing_aware_score(const som_training_state *state, const som_tree *tree, int32_t neuron)
{
    const som_options &o = *state->options;
    const score_context c = make_score_context(*state, o);
    som_search_scratch &s = main_scratch(const_cast<som_training_state *>(state), tree);
    fill_from_mask(tree->record.data(), o.field_mask.data(), width_of(state), s);
    return neuron_score(*tree, c, neuron, s, std::numeric_limits<float>::infinity());
}

int32_t expand_candidates(som_training_state *state, som_tree *tree)
{
    som_options &o = *state->options;
    som_search_scratch &s = main_scratch(state, tree);
    load_candidates(o, s);
    if (s.count < 1)
        return -1;
    const score_context c = make_score_context(*state, o);
    fill_from_mask(tree->record.data(), o.field_mask.data(), width_of(state), s);
    const int32_t best = expand_list(*tree, c, s);
    store_candidates(o, tree, s);
    return best;
}

int32_t missing_aware_search(som_training_state *state, som_tree *tree, int target_layer,
                             int use_cache)
{
    som_options &o = *state->options;
    som_search_scratch &s = main_scratch(state, tree);
    if (o.candidate_list.size() != s.list.size())
        o.candidate_list.assign(s.list.size(), 0);
    load_candidates(o, s);
    int32_t *cache = nullptr;
    int32_t *cache_count = nullptr;
    const int32_t slot = o.current_slot;
    const size_t k = s.list.size();
    if (use_cache && slot >= 0 && static_cast<size_t>(slot) < o.cache_counts.size() &&
        (static_cast<size_t>(slot) + 1) * k <= o.cache_neurons.size()) {
        cache = &o.cache_neurons[static_cast<size_t>(slot) * k];
        cache_count = &o.cache_counts[static_cast<size_t>(slot)];
    }
    const score_context c = make_score_context(*state, o);
    fill_from_mask(tree->record.data(), o.field_mask.data(), width_of(state), s);
    const int32_t best = search_missing(*tree, c, s, target_layer, cache, cache_count);
    store_candidates(o, tree, s);
    return best;
}

}  // namespace ril
