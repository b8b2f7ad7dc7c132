// Per-neuron statistics of external fields ("-edata"): a robust mean, a mean
// absolute deviation and a weight per field and neuron, computed after each
// trained layer from the records mapped to the layer.
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "som/training/som_outputs.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// Running sums of one pass over the records, kept in double so that many small additions are not
// lost to float rounding. They cover just the layer in work: the entry of neuron n and field f is
// (n - first) * fields + f, while the arrays of the state are indexed by the neuron's number in
// the whole tree. The mean and deviation entries hold weighted sums until the pass ends and they
// are divided by the weight.
struct external_sums {
    std::vector<double> mean;
    std::vector<double> deviation;
    std::vector<double> weight;
};

// Index into the tree-wide arrays, one row of fields per neuron: with 3 fields, neuron 2 and field
// 1 give 7. The factors are widened before multiplying so that a large tree cannot overflow 32
// bits.
size_t at(const som_training_state &state, int32_t neuron, int f)
{
    return static_cast<size_t>(neuron) * static_cast<size_t>(state.external_count) + static_cast<size_t>(f);
}

// Limits a value to mean - reach .. mean + reach. A reach of 0 returns the mean itself, so a field
// without deviation lets no record move its estimate.
double clip(double value, double mean, double reach)
{
    return std::min(std::max(value, mean - reach), mean + reach);
}

// Layer 0: weighted mean and deviation of the present values, then one robust
// pass with values clipped at s3 deviations.
void root_statistics(som_training_state &state, std::vector<float> &values, std::vector<int32_t> &missing)
{
    // Three passes over the records: the mean, the deviation around it, then both again with
    // clipped values. With s3 = 3 and equal weights, nine values 0 and one 10 give mean 1 and
    // deviation 1.8; the 10 is clipped to 1 + 5.4 = 6.4, and the final mean is 0.64 and deviation
    // 1.44.
    const int fields = state.external_count;
    const double s3 = state.options->s3;
    std::vector<double> sum_w(fields, 0.0), sum_x(fields, 0.0), sum_d(fields, 0.0);
    std::vector<double> mean(fields, 0.0), deviation(fields, 0.0);
    float v = 1.0f;
    for (int32_t r = 0; r < state.record_count; r++) {
        read_external_record(&state, r, values.data(), missing.data(), &v);
        for (int f = 0; f < fields; f++)
            if (!missing[f]) {
                sum_w[f] += v;
                sum_x[f] += static_cast<double>(values[f]) * v;
            }
    }
    // A field with practically no weight, such as one missing in every record, gets mean 0 instead
    // of a division by zero.
    for (int f = 0; f < fields; f++)
        mean[f] = sum_w[f] > 1e-7 ? sum_x[f] / sum_w[f] : 0.0;
    // The deviation needs the finished mean, hence a second reading of the records.
    for (int32_t r = 0; r < state.record_count; r++) {
        read_external_record(&state, r, values.data(), missing.data(), &v);
        for (int f = 0; f < fields; f++)
            if (!missing[f])
                sum_d[f] += std::fabs(mean[f] - values[f]) * v;
    }
    for (int f = 0; f < fields; f++)
        deviation[f] = sum_w[f] > 1e-7 ? sum_d[f] / sum_w[f] : 0.0;

    // Just the sums start again; mean and deviation keep the first estimates, which the next pass
    // uses as centre and reach of the clipping.
    std::fill(sum_w.begin(), sum_w.end(), 0.0);
    std::fill(sum_x.begin(), sum_x.end(), 0.0);
    std::fill(sum_d.begin(), sum_d.end(), 0.0);
    for (int32_t r = 0; r < state.record_count; r++) {
        read_external_record(&state, r, values.data(), missing.data(), &v);
        for (int f = 0; f < fields; f++)
            if (!missing[f]) {
                const double x = clip(values[f], mean[f], s3 * deviation[f]);
                sum_w[f] += v;
                sum_x[f] += x * v;
                // Measured from the first mean, since the new one is not known until the pass
                // ends.
                sum_d[f] += std::fabs(x - mean[f]) * v;
            }
    }
    som_external_stats &s = state.external;
    for (int f = 0; f < fields; f++) {
        if (sum_w[f] > 1e-7) {
            mean[f] = sum_x[f] / sum_w[f];
            deviation[f] = sum_d[f] / sum_w[f];
        }
        s.mean[at(state, 0, f)] = static_cast<float>(mean[f]);
        s.deviation[at(state, 0, f)] = static_cast<float>(deviation[f]);
        s.weight[at(state, 0, f)] = static_cast<float>(sum_w[f]);
        // The previous estimates of the root start equal to the current ones.
        s.prev_mean[at(state, 0, f)] = s.mean[at(state, 0, f)];
        s.prev_deviation[at(state, 0, f)] = s.deviation[at(state, 0, f)];
    }
}

// Moves every record's start neurons down to layer L: a complete record's
// lookup entry to its best neuron, an incomplete record's cache to the
// candidate list of its missing-aware search.
void move_records_down(som_training_state &state, som_tree &tree, int layer)
{
    // Must run before the records of a layer are summed, because the summing takes its neurons
    // from the lookup and the caches written here.
    som_options &o = *state.options;
    som_search_scratch &s = state.scratch[0];
    const int width = state.field_count;
    // The candidate list's capacity is also the stride of the cache: slot i owns the k entries
    // from i * k on.
    const size_t k = s.list.size();
    const bool missing = o.missing_mode && !o.record_slot.empty();
    const score_context c = make_score_context(state, o);
    for (int32_t r = 0; r < state.record_count; r++) {
        const float *x = state.rows.data() + static_cast<size_t>(r) * static_cast<size_t>(width);
        // A slot of -1 marks a complete record, which has one lookup entry; a record with a slot
        // has a candidate list in the cache instead.
        const int32_t slot = missing ? o.record_slot[static_cast<size_t>(r)] : -1;
        if (slot < 0) {
            int32_t &entry = tree.lookup[static_cast<size_t>(r)];
            float score = 0.0f;
            // The search starts at the record's present entry and is also given its address. A
            // negative result is not stored as a neuron number.
            const int32_t best = search_from_neuron(state, tree, entry, layer, x, &entry, &score);
            if (best >= 0)
                entry = best;
            continue;
        }
        if (static_cast<size_t>(slot) >= o.cache_counts.size())
            continue;
        int32_t *cache = &o.cache_neurons[static_cast<size_t>(slot) * k];
        int32_t *count = &o.cache_counts[static_cast<size_t>(slot)];
        fill_missing_mask(o, x, width, s);
        // The list is seeded with the root as its single candidate before the search takes it
        // over.
        s.list[0] = 0;
        s.count = 1;
        // A failed search skips the copy below, so its working list does not reach the cache.
        if (search_missing(tree, c, s, layer, cache, count) < 0)
            continue;
        for (int32_t i = 0; i < s.count; i++)
            cache[i] = s.list[i];
        *count = s.count;
    }
}

// Adds one record's values to neuron n with weight w, clipped around the
// previous estimates.
void add_record(som_training_state &state, external_sums &sums, int32_t first, int32_t n,
                const float *values, const int32_t *missing, double w)
{
    const som_external_stats &s = state.external;
    const double s3 = state.options->s3;
    for (int f = 0; f < state.external_count; f++) {
        if (missing[f])
            continue;
        // Two indices for the same neuron and field: i in the tree-wide arrays, j in the sums,
        // which start at the layer's first neuron. The caller must therefore pass a neuron of this
        // layer.
        const size_t i = at(state, n, f);
        const size_t j = static_cast<size_t>(n - first) * static_cast<size_t>(state.external_count) +
                         static_cast<size_t>(f);
        // The centre and reach come from the previous estimates, which stay fixed during a pass,
        // so the clipping does not depend on the order of the records.
        const double x = clip(values[f], s.prev_mean[i], s3 * s.prev_deviation[i]);
        sums.mean[j] += x * w;
        sums.deviation[j] += std::fabs(x - s.prev_mean[i]) * w;
        sums.weight[j] += w;
    }
}

// Replaces every neuron's estimates by the weighted mean with its lateral
// neighbours, neuron by neuron in number order, in place.
void smooth_statistics(som_training_state &state, const som_tree &tree, int layer)
{
    // With smooth 0.1, a neuron of mean 2 and weight 10 beside one neighbour of mean 4 and weight
    // 20 becomes (20 + 8) / (10 + 2) = 2.33. Being in place, later neurons see the already
    // smoothed values of earlier ones. The weights themselves are not changed.
    const double smooth = state.options->smooth;
    som_external_stats &s = state.external;
    const int32_t first = tree.layer_first[layer];
    for (int32_t n = first; n < first + tree.layer_size[layer]; n++) {
        const som_neuron &neuron = tree.neurons[n];
        for (int f = 0; f < state.external_count; f++) {
            const size_t i = at(state, n, f);
            double mean = s.mean[i] * static_cast<double>(s.weight[i]);
            double deviation = s.deviation[i] * static_cast<double>(s.weight[i]);
            double total = s.weight[i];
            for (int slot = 0; slot < neuron.neighbour_count; slot++) {
                const int32_t m = neuron.neighbours[slot];
                // A negative number is an empty neighbour slot.
                if (m < 0)
                    continue;
                const size_t j = at(state, m, f);
                mean += smooth * s.mean[j] * s.weight[j];
                deviation += smooth * s.deviation[j] * s.weight[j];
                total += smooth * s.weight[j];
            }
            if (total > 0.0) {
                s.mean[i] = static_cast<float>(mean / total);
                s.deviation[i] = static_cast<float>(deviation / total);
            }
        }
    }
}

// Statistics of one layer below the root: each neuron starts from its father's estimates, then
// passes over the records refine them until they settle. The layer above must be finished first,
// and layer must be at least 1, as layer - 1 is read. Returns 0, or ERR_SOM_DATA when the sums
// cannot be allocated.
int layer_statistics(som_training_state &state, som_tree &tree, int layer, std::vector<float> &values,
                     std::vector<int32_t> &missing)
{
    const som_options &o = *state.options;
    som_external_stats &s = state.external;
    const int fields = state.external_count;
    const int32_t first = tree.layer_first[layer];
    const int32_t size = tree.layer_size[layer];
    const size_t span = static_cast<size_t>(size) * static_cast<size_t>(fields);
    external_sums sums;
    // Allocated before the records move, so a shortage of memory here leaves lookup and caches as
    // they were.
    try {
        sums.mean.assign(span, 0.0);
        sums.deviation.assign(span, 0.0);
        sums.weight.assign(span, 0.0);
    } catch (const std::bad_alloc &) {
        return ERR_SOM_DATA;
    }

    move_records_down(state, tree, layer);
    const int32_t sons = tree.layer_size.size() > 1 ? tree.layer_size[1] : 1;
    for (int32_t n = first; n < first + size; n++) {
        // Sons are numbered in blocks under their fathers. With 4 sons, layer 1 starting at 1 and
        // layer 2 at 5, neuron 11 has father (11 - 5) / 4 + 1 = 2.
        const int32_t father = (n - first) / sons + tree.layer_first[layer - 1];
        for (int f = 0; f < fields; f++) {
            s.mean[at(state, n, f)] = s.mean[at(state, father, f)];
            s.deviation[at(state, n, f)] = s.deviation[at(state, father, f)];
            // A placeholder that the first pass replaces before smoothing reads the weights.
            s.weight[at(state, n, f)] = 1e-10f;
        }
    }

    const bool incomplete_lists = o.missing_mode && !o.record_slot.empty();
    const size_t k = state.scratch[0].list.size();
    for (int iteration = 0;; iteration++) {
        for (int32_t n = first; n < first + size; n++)
            for (int f = 0; f < fields; f++) {
                const size_t i = at(state, n, f);
                const size_t j = static_cast<size_t>(n - first) * static_cast<size_t>(fields) + static_cast<size_t>(f);
                s.prev_mean[i] = s.mean[i];
                s.prev_deviation[i] = s.deviation[i];
                // The previous estimate enters the sums as one observation of weight 1. A neuron
                // without records thus keeps its inherited values, and one with few records is
                // held near them: estimate 5 and a single unclipped value 8 of weight 1 give 6.5.
                // This 1 is also part of the stored weight.
                sums.mean[j] = s.mean[i];
                sums.deviation[j] = s.deviation[i];
                sums.weight[j] = 1.0;
            }
        float v = 1.0f;
        for (int32_t r = 0; r < state.record_count; r++) {
            read_external_record(&state, r, values.data(), missing.data(), &v);
            const int32_t slot = incomplete_lists ? o.record_slot[static_cast<size_t>(r)] : -1;
            if (slot < 0) {
                const int32_t n = tree.lookup[static_cast<size_t>(r)];
                // A record whose entry lies outside the layer is left out; its index into the sums
                // would be out of range.
                if (n >= first && n < first + size)
                    add_record(state, sums, first, n, values.data(), missing.data(), v);
                continue;
            }
            const int32_t count = o.cache_counts[static_cast<size_t>(slot)];
            const int32_t *cache = &o.cache_neurons[static_cast<size_t>(slot) * k];
            // An incomplete record shares its weight equally among its candidates: weight 1 and 4
            // candidates add 0.25 to each. Shares of candidates outside the layer are dropped, and
            // with a count of 0 the division is never reached.
            for (int32_t c = 0; c < count; c++)
                if (cache[c] >= first && cache[c] < first + size)
                    add_record(state, sums, first, cache[c], values.data(), missing.data(),
                               static_cast<double>(v) / count);
        }
        for (int32_t n = first; n < first + size; n++)
            for (int f = 0; f < fields; f++) {
                const size_t i = at(state, n, f);
                const size_t j = static_cast<size_t>(n - first) * static_cast<size_t>(fields) + static_cast<size_t>(f);
                if (sums.weight[j] > 1e-6) {
                    s.mean[i] = static_cast<float>(sums.mean[j] / sums.weight[j]);
                    s.deviation[i] = static_cast<float>(sums.deviation[j] / sums.weight[j]);
                }
                s.weight[i] = static_cast<float>(sums.weight[j]);
            }
        // Runs after all neurons have their new means and weights, and before the change is
        // measured, so convergence is judged on the smoothed values.
        if (o.smooth > 0.0f)
            smooth_statistics(state, tree, layer);
        double change = 0.0;
        for (int32_t n = first; n < first + size; n++)
            for (int f = 0; f < fields; f++) {
                const size_t i = at(state, n, f);
                // The change is relative to the sum of new and old mean: from 1.0 to 1.1 it is 0.1
                // / 2.1, about 0.048. The largest over all neurons and fields decides.
                const double sum = static_cast<double>(s.mean[i]) + s.prev_mean[i];
                if (sum >= 1e-7)
                    change = std::max(change, std::fabs(static_cast<double>(s.mean[i]) - s.prev_mean[i]) / sum);
            }
        // At least three passes are made, whatever the limit. With a limit of 4 the loop ends at
        // the latest when iteration is 5, after the sixth pass.
        if (iteration >= 2 && (change < o.conv_threshold || iteration > o.conv_max_iter))
            return 0;
    }
}

}  // namespace

// Entry point, to be called layer by layer from 0 downwards, since each layer inherits from the
// one above. Without external data it does nothing and returns 0.
int layer_external_statistics(root_handle root, som_training_state *state, som_tree *tree, int layer)
{
    const som_options *o = state->options.get();
    if (!o || !o->edata_given || state->external_count < 1)
        return 0;
    const size_t span = static_cast<size_t>(tree->total) * static_cast<size_t>(state->external_count);
    som_external_stats &s = state->external;
    // The helpers index these arrays without checks of their own, so wrong sizes are refused here.
    if (s.mean.size() != span || s.deviation.size() != span || s.weight.size() != span ||
        s.prev_mean.size() != span || s.prev_deviation.size() != span || state->scratch.empty() ||
        tree->lookup.size() != static_cast<size_t>(state->record_count))
        return ERR_SOM_DATA;
    std::vector<float> values;
    std::vector<int32_t> missing;
    try {
        values.assign(static_cast<size_t>(state->external_count), 0.0f);
        missing.assign(static_cast<size_t>(state->external_count), 0);
    } catch (const std::bad_alloc &) {
        return ERR_SOM_DATA;
    }
    int code = 0;
    // Also catches a shortage of memory in the vectors that the root's statistics allocate.
    try {
        if (layer == 0)
            root_statistics(*state, values, missing);
        else
            code = layer_statistics(*state, *tree, layer, values, missing);
    } catch (const std::bad_alloc &) {
        code = ERR_SOM_DATA;
    }
    // The statistics frame is updated only after a layer succeeded; otherwise the error code is
    // returned.
    return code != 0 ? code : update_stat_frame(root, state);
}

}  // namespace ril
