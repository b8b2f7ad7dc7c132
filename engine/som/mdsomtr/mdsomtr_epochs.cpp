// Layers and epochs of the training with missing values: the masked search
// from the root, the assignment of records with their means and member
// lists, the weight update and the table of weight changes.
//
// The searches of an epoch run on the worker threads (each record reads the
// fixed weights and writes only its own best match); everything that sums
// runs on one thread in record order, so results never depend on the number
// of threads.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <system_error>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace ril {

namespace {

// Trains the map from the root downwards, one layer at a time, on vectors whose missing values are
// first filled with field means and may be imputed again between epochs. Each epoch assigns every
// record to a neuron, turns the sums into means, and moves the weights towards the means of the
// neuron and its neighbours. A layer ends when its largest move is small against those of its
// first two epochs, or at the epoch limit. Sums, counts and move figures are added to in place, so
// they must be cleared before each epoch.
constexpr int32_t chunk_records = 256;  // records a thread takes at a time

const float *weights_of(const som_tree *tree, int32_t neuron) { return tree->neurons[neuron].weights; }

// Threads for the searches: none below som_min_records_per_thread per thread.
void start_pool(const som_training_state *state, mdsomtr_state *md)
{
    const int32_t per_thread = std::max(1, som_min_records_per_thread());
    // With 8 threads allowed and 1000 records per thread, 3500 records get 3 threads. Fewer than
    // two threads means no pool, and the caller then searches alone.
    const int threads = std::min(som_thread_count(), std::max(1, state->record_count / per_thread));
    md->pool.reset();
    if (threads < 2)
        return;
    try {
        md->pool = std::make_unique<som_worker_pool>(threads);
    } catch (const std::bad_alloc &) {
        // A pool that cannot be created is no error: search_records runs the same job on the
        // calling thread when the pool is null.
        md->pool.reset();
    } catch (const std::system_error &) {
        md->pool.reset();
    }
}

// Every record's best neuron of layer L (L >= 1), searched from the root.
void search_records(const som_training_state *state, const som_tree *tree, int layer, mdsomtr_state *md)
{
    const som_neuron &root = tree->neurons[0];
    std::atomic<int32_t> next{0};
    const int32_t records = state->record_count;
    const std::function<void(int)> job = [&](int) {
        for (;;) {
            // The atomic counter hands each chunk to one thread only. With 600 records the chunks
            // start at 0, 256 and 512, the last is cut to 88 records, and a later draw of 768 ends
            // the loop.
            const int32_t from = next.fetch_add(chunk_records);
            if (from >= records)
                break;
            const int32_t to = std::min(records, from + chunk_records);
            for (int32_t r = from; r < to; r++) {
                float score = 0.0f;
                // Threshold 0 lets missing fields count as well, so the search compares the whole
                // vector, imputed values included.
                const int32_t best = masked_tree_search(state, tree, md, 0.0f, layer, root.search_set,
                                                        root.search_count, r, &score);
                // The search gives -1 when the root has no candidates; the layer's first neuron
                // then stands in, which keeps the index valid for gather_members.
                md->best_match[static_cast<size_t>(r)] = best >= 0 ? best : tree->layer_first[layer];
            }
        }
    };
    if (md->pool)
        md->pool->run(job);
    else
        job(0);
}

// Sums of the working vectors per neuron, the means, counts and member lists.
int gather_members(const som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md)
{
    const int width = state->field_count;
    const int32_t records = state->record_count;
    const int32_t first = tree->layer_first[layer];
    const int32_t size = tree->layer_size[layer];
    // The sums and counts must be zero on entry, and each best match must lie in this layer, since
    // the lists below are indexed by its offset from first.
    for (int32_t r = 0; r < records; r++) {
        const int32_t n = md->best_match[static_cast<size_t>(r)];
        double *sum = tree->neurons[n].mean_sum;
        const float *x = md->vector_of(r, width);
        for (int k = 0; k < width; k++)
            sum[k] += x[k];
        md->counts[static_cast<size_t>(n)]++;
    }
    try {
        md->member_first.assign(static_cast<size_t>(size) + 1, 0);
        md->members.resize(static_cast<size_t>(records));
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // member_first becomes a running total: counts 2, 0, 3 give 0, 2, 2, 5, so neuron i owns the
    // entries from member_first[i] up to, but not including, member_first[i + 1]. The same pass
    // turns mean_sum from a sum into a mean; an empty neuron is left undivided.
    for (int32_t i = 0; i < size; i++) {
        const int32_t n = first + i;
        const int32_t count = md->counts[static_cast<size_t>(n)];
        md->member_count[static_cast<size_t>(n)] = count;
        md->member_first[static_cast<size_t>(i) + 1] = md->member_first[static_cast<size_t>(i)] + count;
        if (count > 0) {
            double *sum = tree->neurons[n].mean_sum;
            for (int k = 0; k < width; k++)
                sum[k] /= count;
        }
    }
    // Records in ascending order fill their neurons' lists in ascending order.
    std::vector<int32_t> fill(md->member_first.begin(), md->member_first.end() - 1);
    // fill holds the next free place in each neuron's list, so it has to be a copy: advancing
    // member_first itself would destroy the offsets.
    for (int32_t r = 0; r < records; r++) {
        const int32_t i = md->best_match[static_cast<size_t>(r)] - first;
        md->members[static_cast<size_t>(fill[static_cast<size_t>(i)]++)] = r;
    }
    md->member_layer = layer;
    return 0;
}

// Per field, the mean absolute deviation of the working data from the
// root's weights: the spread of the root's cell, which bounds the start
// moves of layer 1 (this training keeps no spreads of its own).
std::vector<float> root_cell_spread(const som_training_state *state, const som_tree *tree, mdsomtr_state *md)
{
    const int width = state->field_count;
    const float *w = weights_of(tree, 0);
    std::vector<double> sum(static_cast<size_t>(width), 0.0);
    // For a root weight of 2 and values 1 and 5, the spread is (1 + 3) / 2 = 2. Without records it
    // stays 0.
    for (int32_t r = 0; r < state->record_count; r++) {
        const float *x = md->vector_of(r, width);
        for (int k = 0; k < width; k++)
            sum[static_cast<size_t>(k)] += std::fabs(static_cast<double>(x[k]) - w[k]);
    }
    std::vector<float> spread(static_cast<size_t>(width), 0.0f);
    for (int k = 0; k < width && state->record_count > 0; k++)
        spread[static_cast<size_t>(k)] = static_cast<float>(sum[static_cast<size_t>(k)] / state->record_count);
    return spread;
}

double elapsed_seconds(std::chrono::steady_clock::time_point started)
{
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Whole milliseconds are split to form the result: 12345 ms gives 12 + 0.345 s.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<double>(ms / 1000) + static_cast<double>(ms % 1000) * 0.001;
}

}  // namespace

// Squared distance over the fields whose mask reaches the threshold. On entry a nonzero below asks
// for the full sum and ignores bound; a caller that wants the bounded form must set it to 0, and
// finds it 1 afterwards only if the distance is under bound. Otherwise bound itself is returned.
float masked_partial_distance(const float *weights, const float *vector, int count, const uint8_t *mask,
                              float threshold, float bound, int *below)
{
    // A threshold of 0 or less counts all fields, one above 0 and up to 1 only the present ones,
    // and one above 1 none, which makes the sum 0.
    const bool missing_counts = 0.0f >= threshold;
    const bool present_counts = 1.0f >= threshold;
    if (missing_counts && present_counts)
        return sq_distance(weights, vector, count, bound, below);
    const bool full = *below != 0;
    float sum = 0.0f;
    if (present_counts) {
        constexpr int check_every = 16;
        for (int i = 0; i < count; i += check_every) {
            const int end = std::min(count, i + check_every);
            for (int k = i; k < end; k++) {
                const float d = weights[k] - vector[k];
                sum += mask[k] ? d * d : 0.0f;
            }
            // The terms are never negative, so a sum that has reached bound cannot fall below it
            // again. With 40 fields this is tested after 16, 32 and 40.
            if (!full && sum >= bound)
                return bound;
        }
    }
    if (full)
        return sum;
    if (sum < bound) {
        *below = 1;
        return sum;
    }
    return bound;
}

// Goes down the tree greedily: the nearest candidate on one level supplies the candidates of the
// next, until the target layer or a neuron without a search set is reached. The score is the
// distance on the last level searched. Only an empty first candidate list gives -1, as later ones
// are checked before the descent.
int32_t masked_tree_search(const som_training_state *state, const som_tree *tree,
                           const mdsomtr_state *md, float threshold, int target_layer,
                           const int32_t *candidates, int32_t count, int32_t record, float *score)
{
    const int width = state->field_count;
    const float *x = md->vectors.data() + static_cast<size_t>(record) * width;
    const uint8_t *mask = md->mask_of(record, width);
    for (;;) {
        if (count < 1)
            return -1;
        int32_t best = candidates[0];
        int full = 1;
        // The first candidate is measured in full, so that its distance can serve as the bound for
        // the others.
        float best_distance = masked_partial_distance(weights_of(tree, best), x, width, mask, threshold, 0.0f, &full);
        for (int32_t i = 1; i < count; i++) {
            int below = 0;
            const float d = masked_partial_distance(weights_of(tree, candidates[i]), x, width, mask, threshold,
                                                    best_distance, &below);
            // Only a strictly smaller distance replaces the best, so on a tie the earlier
            // candidate stays.
            if (below) {
                best = candidates[i];
                best_distance = d;
            }
        }
        *score = best_distance;
        const som_neuron &neuron = tree->neurons[best];
        if (neuron.layer >= target_layer || neuron.search_count < 1)
            return best;
        candidates = neuron.search_set;
        count = neuron.search_count;
    }
}

int assign_records_md(som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md, int epoch)
{
    // Imputation uses the best matches of the previous epoch. In epoch 0 these still belong to the
    // layer above, so the data is left as it is until this layer has been searched once.
    if (layer > 0 && epoch > 0) {
        const int code = run_imputation_step(state, tree, layer, md);
        if (code != 0)
            return code;
    }
    // The root layer needs no search, since its one neuron takes every record.
    if (layer == 0)
        std::fill(md->best_match.begin(), md->best_match.end(), 0);
    else
        search_records(state, tree, layer, md);
    return gather_members(state, tree, layer, md);
}

// Each new weight is a weighted mean of the neuron's own mean and its neighbours' means, the
// latter scaled by g. Under rule 0 a mean also counts by its records, under rule 1 once. With g
// 0.5, an own mean of 2 from 3 records and a neighbour mean of 6 from 2 records, rule 0 gives (6 +
// 6) / (3 + 1) = 3. Neighbours are read through their means, not their weights, so updating in
// place does not depend on the order of neurons.
int update_md_weights(som_training_state *state, som_tree *tree, mdsomtr_state *md, int layer)
{
    if (state->rule != 0 && state->rule != 1)
        return ERR_SOM_TRAINING;
    const int width = state->field_count;
    const int32_t first = tree->layer_first[layer];
    const int32_t size = tree->layer_size[layer];
    const double g = state->weighting;
    const bool own_hits = state->rule == 0;
    std::vector<double> &totals = md->update_totals;
    std::vector<double> &sums = md->update_sums;
    for (int32_t n = first; n < first + size; n++) {
        som_neuron &neuron = tree->neurons[n];
        const int32_t count = md->counts[static_cast<size_t>(n)];
        for (int k = 0; k < width; k++) {
            // These start values serve a neuron without records: its old weights count as one
            // term, so it stays put unless a neighbour has records, and the total is never 0.
            tree->saved_weights[k] = neuron.weights[k];
            totals[k] = 1.0;
            sums[k] = neuron.weights[k];
        }
        if (count > 0) {
            const double a = own_hits ? count : 1.0;
            for (int k = 0; k < width; k++) {
                totals[k] = a;
                sums[k] = a * neuron.mean_sum[k];
            }
        }
        if (layer > 0 && g > 0.0) {
            for (int s = 0; s < neuron.neighbour_count; s++) {
                const int32_t m = neuron.neighbours[s];
                // A negative index marks an absent neighbour, and one without records has no mean
                // to offer.
                if (m < 0 || md->counts[static_cast<size_t>(m)] == 0)
                    continue;
                const double b = g * (own_hits ? md->counts[static_cast<size_t>(m)] : 1.0);
                const double *mean = tree->neurons[m].mean_sum;
                for (int k = 0; k < width; k++) {
                    totals[k] += b;
                    sums[k] += b * mean[k];
                }
            }
        }
        double move = 0.0;
        for (int k = 0; k < width; k++) {
            neuron.weights[k] = static_cast<float>(sums[k] / totals[k]);
            // The change is taken after rounding to float, so a weight that stays the same in
            // storage counts as no move.
            const double change = static_cast<double>(neuron.weights[k]) - tree->saved_weights[k];
            move += change * change;
        }
        move = std::sqrt(move);
        // Dividing each move by the layer's size makes the running sum the average once the last
        // neuron is done.
        tree->move_avg += move / size;
        tree->move_max = std::max(tree->move_max, move);
    }
    return 0;
}

int train_md_layer(som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md, int *epochs)
{
    const int32_t first = tree->layer_first[layer];
    const int32_t size = tree->layer_size[layer];
    double reference = 0.0;
    *epochs = 0;
    for (int64_t e = 0;; e++) {
        tree->move_avg = 0.0;
        tree->move_max = 0.0;
        // gather_members adds to the sums and counts, and update_md_weights to the move figures,
        // so every epoch must start with them cleared.
        reset_layer_accumulators(state, tree, layer);
        std::fill(md->counts.begin() + first, md->counts.begin() + first + size, 0);
        int code = assign_records_md(state, tree, layer, md, static_cast<int>(std::min<int64_t>(e, INT32_MAX)));
        if (code == 0)
            code = update_md_weights(state, tree, md, layer);
        if (code != 0)
            return code;
        // Each layer's row starts at layer * max_epochs: with 10 epochs, epoch 3 of layer 2 goes
        // to slot 23. The test keeps epochs beyond the table's end from being stored or printed.
        const int64_t slot = static_cast<int64_t>(layer) * state->max_epochs + e;
        if (slot < md->table_length) {
            md->table_mean[slot] = static_cast<float>(tree->move_avg);
            md->table_max[slot] = static_cast<float>(tree->move_max);
            msg_printf_long("    (%d) mean: %f   max: %f", static_cast<int>(e), tree->move_avg, tree->move_max);
        }
        bool stop = false;
        // The reference is the mean of the first two largest moves, so a layer runs at least three
        // epochs. Moves of 4 and 2 give 3, and a criterion of 0.1 then stops once the largest move
        // is below 0.3. A reference of 0 can never exceed a move, which leaves the epoch limit to
        // end the layer.
        if (e < 2)
            reference += 0.5 * tree->move_max;
        else
            stop = e > state->max_epochs || reference * state->stop_criterion > tree->move_max;
        if (stop) {
            *epochs = static_cast<int>(std::min<int64_t>(e + 1, INT32_MAX));
            return 0;
        }
    }
}

int train_md_layers(som_training_state *state, som_tree *tree, mdsomtr_state *md)
{
    const auto started = std::chrono::steady_clock::now();
    const int width = state->field_count;
    md->table_length = state->layers * state->max_epochs;
    // At least one slot is requested, because calloc may return null for a size of zero and that
    // would be taken for lack of memory. Slots of epochs that are not reached keep the 0 from
    // calloc.
    const size_t slots = static_cast<size_t>(md->table_length > 0 ? md->table_length : 1);
    md->table_mean.reset(static_cast<float *>(std::calloc(slots, sizeof(float))));
    md->table_max.reset(static_cast<float *>(std::calloc(slots, sizeof(float))));
    if (!md->table_mean || !md->table_max)
        return ERR_NO_MEMORY;
    try {
        md->update_totals.assign(static_cast<size_t>(width), 0.0);
        md->update_sums.assign(static_cast<size_t>(width), 0.0);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    // The gaps must be filled before the root is trained, as gather_members sums every field
    // without looking at the masks and would otherwise add the missing code into the means.
    fill_with_field_means(state, md);
    start_pool(state, md);
    for (int layer = 0; layer < state->layers; layer++) {
        std::vector<float> spread;
        // The spread is measured only now because it needs the root's trained weights, which exist
        // once layer 0 has finished.
        if (layer == 1)
            spread = root_cell_spread(state, tree, md);
        int code = init_layer_from_fathers(state, tree, layer, layer == 1 ? spread.data() : nullptr);
        if (code != 0)
            return code;
        int epochs = 0;
        code = train_md_layer(state, tree, layer, md, &epochs);
        if (code != 0)
            return code;
        msg_printf(" Trained layer %d - epochs %d", layer, epochs);
    }
    // The threads are released as soon as the last search is done; after an early return above,
    // the pool remains with md.
    md->pool.reset();
    msg_printf(" Training time: %.1f s", elapsed_seconds(started));
    return 0;
}

}  // namespace ril
