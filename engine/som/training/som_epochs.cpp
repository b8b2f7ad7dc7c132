// Training layer by layer: start neurons, layer initialisation, batch epochs
// with their accumulation and smoothing, the stop test and the training
// curves.
//
// An epoch walks the records in blocks. For each block the searches run
// first, on every thread (each record reads only the layer's fixed weights
// and spreads and writes only its own lookup entry and cache). Then the
// block is added into the neurons' sums; on several threads that happens in
// the same job as the next block's searches, which take their records in
// chunks as they come and so even out the threads' shares of the adding.
// The adding is shared in one of two ways: on a layer of many neurons each
// thread owns a range of neurons for the whole epoch (ranges of about equal
// hits in the epoch before) and adds the block's records that fall into it,
// in record order; on a layer of few neurons each thread adds its own share
// of the fields of every record into sums of its own, copied into the
// neurons when the epoch ends. The hits and error sums follow record order
// too. Every sum thus grows in record order on any number of threads, so the
// result never depends on it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "som/map/som_allocation.h"
#include "som/training/som_outputs.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace ril {

namespace {

constexpr int32_t chunk_records = 128;  // records a thread takes at a time
constexpr int32_t split_neurons = 16;   // per thread: a layer up to this size is split by fields
constexpr int32_t prefetch_ahead = 4;   // records whose neurons are asked for before their turn

// Scores need an options record; trainings without one never score.
const som_options &no_options()
{
    static const som_options none;
    return none;
}

enum record_kind : int32_t {
    kind_complete = 0,   // all fields into the best neuron
    kind_single = 1,     // present fields into the best neuron (layer smaller than K)
    kind_candidates = 2  // present fields into each candidate
};

struct epoch_entry {
    int32_t best;
    int32_t kind;
    int32_t count;     // candidates (kind_candidates)
    double error_add;  // what error_avg grows by
    double error_cmp;  // what error_max is compared with
};

// A block of records and what their searches found.
struct record_block {
    int32_t first = 0;  // the block's first record
    int32_t count = 0;
    std::vector<epoch_entry> entries;
    std::vector<int32_t> candidates;  // block_records x k
};

// Everything one training run shares between its phases and threads.
struct run_context {
    som_training_state &state;
    som_tree &tree;
    const som_options *options;
    score_context scores;
    int32_t k = 4;
    int width = 0;
    std::unique_ptr<som_worker_pool> pool;
    int32_t block_records = 0;  // records searched before they are accumulated
    record_block blocks[2];     // the second only on several threads

    // Accumulation by ranges of neurons.
    std::vector<int32_t> range_first;  // per thread: the first neuron of its range (and the layer's end)
    std::vector<int32_t> owned;        // threads x block_records: the block's records of each range

    // Accumulation by fields: each thread's slice of the fields.
    struct field_sums {
        int from = 0;
        int to = 0;
        std::vector<double> count, mean, spread;  // neuron-major over the slice
    };
    std::vector<field_sums> slices;  // one per thread
    std::vector<double> slice_hits;  // per neuron of the layer
    int32_t slice_neurons = 0;       // the largest layer that is split by fields
    bool by_fields = false;

    // The phase being run.
    int layer = 0;
    int epoch = 0;
    record_block *searched = nullptr;  // the block being searched, if any
    record_block *added = nullptr;     // the block being added, if any
    std::atomic<int32_t> next_chunk{0};

    run_context(som_training_state &s, som_tree &t)
        : state(s), tree(t), options(s.options.get()),
          scores(make_score_context(s, s.options ? *s.options : no_options()))
    {
    }

    int threads() const { return pool ? pool->size() : 1; }
    void run(const std::function<void(int)> &job)
    {
        if (pool)
            pool->run(job);
        else
            job(0);
    }
};

// One value x of field k into the sums of a neuron with weight w and spread
// s there, in epoch e with weight v (the table of robust cases); answers the
// field's deviation |w - x|.
double accumulate_value(double &count, double &mean, double &spread_sum, float weight, float spread, float x,
                        int k, int epoch, double v, const som_options *options)
{
    const double w = weight;
    const double value = x;
    const double d = std::fabs(w - value);
    if (epoch < 2) {
        count += v;
        mean += w * v;
        spread_sum += d * v;
        return d;
    }
    if (!options || !options->fstat_given || options->robust_factor.size() <= static_cast<size_t>(k)) {
        count += v;
        mean += value * v;
        spread_sum += d * v;
        return d;
    }
    const bool categorial = options->edit_codes[k] == EDIT_CATEGORIAL;
    const double cut = categorial ? options->robust_factor[k] : static_cast<double>(options->robust_factor[k]) * spread;
    if (d < cut || (categorial && epoch < 4)) {
        count += v;
        mean += value * v;
        spread_sum += d * v;
    } else if (options->robust_h && !categorial && spread >= 0.0001f && spread <= 100.0f) {
        count += v;
        mean += (value >= w ? w + cut : w - cut) * v;
        spread_sum += cut * v;
    }
    return d;
}

int32_t truncate_to_int(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

const float *row_of(const som_training_state &state, int32_t record)
{
    return state.rows.data() + static_cast<size_t>(record) * static_cast<size_t>(state.field_count);
}

bool missing_mode_on(const run_context &c)
{
    return c.options && c.options->missing_mode && !c.options->record_slot.empty();
}

int32_t slot_of(const run_context &c, int32_t record)
{
    return missing_mode_on(c) ? c.options->record_slot[static_cast<size_t>(record)] : -1;
}

// The record's candidate cache, or null when the training keeps none.
int32_t *cache_of(run_context &c, int32_t slot, int32_t **count)
{
    som_options *o = c.state.options.get();
    const size_t k = static_cast<size_t>(c.k);
    if (!o || slot < 0 || static_cast<size_t>(slot) >= o->cache_counts.size() ||
        (static_cast<size_t>(slot) + 1) * k > o->cache_neurons.size())
        return nullptr;
    *count = &o->cache_counts[static_cast<size_t>(slot)];
    return &o->cache_neurons[static_cast<size_t>(slot) * k];
}

som_lanes absolute(som_lanes v)
{
    return v < 0.0f ? -v : v;
}

// A record's error on a neuron: the sum of |w - x| over its fields, each
// multiplied by `keep` (0 for a missing value) when given. Eight lanes in
// fixed order, as the distances.
double deviation_sum(const run_context &c, int32_t neuron, const float *x, const float *keep)
{
    const float *w = c.tree.neurons[neuron].weights;
    som_lanes low = {0, 0, 0, 0};
    som_lanes high = {0, 0, 0, 0};
    int k = 0;
    if (keep) {
        for (; k + 8 <= c.width; k += 8) {
            low += load_lanes(keep + k) * absolute(load_lanes(w + k) - load_lanes(x + k));
            high += load_lanes(keep + k + 4) * absolute(load_lanes(w + k + 4) - load_lanes(x + k + 4));
        }
    } else {
        for (; k + 8 <= c.width; k += 8) {
            low += absolute(load_lanes(w + k) - load_lanes(x + k));
            high += absolute(load_lanes(w + k + 4) - load_lanes(x + k + 4));
        }
    }
    for (int j = 0; k < c.width; k++, j++) {
        const float d = (keep ? keep[k] : 1.0f) * std::fabs(w[k] - x[k]);
        if (j < 4)
            low[j] += d;
        else
            high[j - 4] += d;
    }
    return combine_lanes(low, high);
}

void size_block(const run_context &c, record_block &b)
{
    b.entries.assign(static_cast<size_t>(c.block_records), epoch_entry{});
    b.candidates.assign(static_cast<size_t>(c.block_records) * static_cast<size_t>(c.k), 0);
}

// Sizes the per-thread scratch and the block buffers before any epoch runs.
int prepare_context(run_context &c)
{
    c.width = c.state.field_count;
    c.k = c.options && c.options->candidates > 0 ? c.options->candidates : 4;
    int threads = som_thread_count();
    const int32_t per_thread = std::max(1, som_min_records_per_thread());
    const int32_t useful = std::max(1, c.state.record_count / per_thread);
    threads = std::max(1, std::min(threads, useful));
    int code = allocation_step(ERR_SOM_DATA, [&] {
        c.state.scratch.resize(static_cast<size_t>(threads));
        for (som_search_scratch &s : c.state.scratch)
            size_search_scratch(s, static_cast<size_t>(c.tree.total), static_cast<size_t>(c.k),
                                static_cast<size_t>(std::max(0, c.width)));
        c.block_records = som_block_records();
        size_block(c, c.blocks[0]);
        if (threads > 1) {
            c.pool = std::make_unique<som_worker_pool>(threads);
            // A worker that could not start leaves its share to the others.
            threads = c.pool->size();
            if (threads < 2)
                c.pool.reset();
        }
        if (threads > 1) {
            c.slice_neurons = split_neurons * threads - 1;
            size_block(c, c.blocks[1]);
            c.range_first.assign(static_cast<size_t>(threads) + 1, 0);
            c.owned.assign(static_cast<size_t>(threads) * static_cast<size_t>(c.block_records), 0);
            c.slices.resize(static_cast<size_t>(threads));
            for (int t = 0; t < threads; t++) {
                run_context::field_sums &f = c.slices[static_cast<size_t>(t)];
                f.from = static_cast<int>(static_cast<int64_t>(c.width) * t / threads);
                f.to = static_cast<int>(static_cast<int64_t>(c.width) * (t + 1) / threads);
                const size_t values = static_cast<size_t>(c.slice_neurons) * static_cast<size_t>(f.to - f.from);
                f.count.assign(values, 0.0);
                f.mean.assign(values, 0.0);
                f.spread.assign(values, 0.0);
            }
            c.slice_hits.assign(static_cast<size_t>(c.slice_neurons), 0.0);
        }
    });
    return code;
}

// ---- Start neurons --------------------------------------------------------

// The K neurons of layer P with the smallest scores for the record in s, in one pass in number
// order: the first K fill the cache, a later one below the largest replaces it.
void nearest_cache(run_context &c, som_search_scratch &s, int layer, int32_t *cache, int32_t *count)
{
    const int32_t first = c.tree.layer_first[layer];
    const int32_t size = c.tree.layer_size[layer];
    const int32_t k = std::min(c.k, size);
    int32_t taken = 0;
    int32_t largest = 0;
    for (int32_t n = first; n < first + size; n++) {
        const float score = neuron_score(c.tree, c.scores, n, s, std::numeric_limits<float>::infinity());
        s.score[n] = score;
        if (taken < k) {
            cache[taken++] = n;
        } else if (score < s.score[cache[largest]]) {
            cache[largest] = n;
        } else {
            continue;
        }
        if (taken == k) {
            largest = 0;
            for (int32_t j = 1; j < k; j++)
                if (s.score[cache[j]] > s.score[cache[largest]])
                    largest = j;
        }
    }
    *count = taken;
}

void correct_record(run_context &c, som_search_scratch &s, int layer, int32_t record)
{
    const float *x = row_of(c.state, record);
    const int32_t slot = slot_of(c, record);
    if (slot < 0) {
        float score = 0.0f;
        c.tree.lookup[static_cast<size_t>(record)] = scan_layer(c.tree, layer, x, c.width, &score);
        return;
    }
    int32_t *count = nullptr;
    int32_t *cache = cache_of(c, slot, &count);
    if (!cache)
        return;
    fill_missing_mask(*c.options, x, c.width, s);
    nearest_cache(c, s, layer, cache, count);
}

int correct_lookup_in(run_context &c, int layer)
{
    if (layer <= 0 || layer >= c.state.correction_layers || c.state.use_lookup != 1)
        return 0;
    if (c.tree.lookup.size() != static_cast<size_t>(c.state.record_count))
        return 0;
    c.next_chunk = 0;
    const int32_t records = c.state.record_count;
    c.run([&c, layer, records](int worker) {
        som_search_scratch &s = c.state.scratch[static_cast<size_t>(worker)];
        for (;;) {
            const int32_t from = c.next_chunk.fetch_add(chunk_records);
            if (from >= records)
                break;
            const int32_t to = std::min(records, from + chunk_records);
            for (int32_t r = from; r < to; r++)
                correct_record(c, s, layer, r);
        }
    });
    return 0;
}

// ---- One epoch: searches --------------------------------------------------

void search_record(run_context &c, som_search_scratch &s, int32_t record, epoch_entry &e,
                   int32_t *candidates)
{
    const int layer = c.layer;
    const float *x = row_of(c.state, record);
    const int32_t slot = slot_of(c, record);
    const bool lookup = c.state.use_lookup == 1 && !c.tree.lookup.empty();
    e.count = 0;
    if (slot < 0) {
        float score = 0.0f;
        int32_t best;
        if (c.state.full_search == 1) {
            best = scan_layer(c.tree, layer, x, c.width, &score);
        } else if (layer == 0) {
            best = 0;
        } else {
            int32_t *entry = lookup ? &c.tree.lookup[static_cast<size_t>(record)] : nullptr;
            best = search_from_neuron(c.state, c.tree, entry ? *entry : 0, layer, x, entry, &score);
        }
        if (best < 0)
            best = c.tree.layer_first[layer];
        e.best = best;
        e.kind = kind_complete;
        e.error_add = e.error_cmp = deviation_sum(c, best, x, nullptr);
        return;
    }

    fill_missing_mask(*c.options, x, c.width, s);
    s.list[0] = 0;
    s.count = 1;
    int32_t best = 0;
    if (layer > 0) {
        int32_t *count = nullptr;
        int32_t *cache = lookup ? cache_of(c, slot, &count) : nullptr;
        best = search_missing(c.tree, c.scores, s, layer, cache, count);
        if (best < 0)
            best = c.tree.layer_first[layer];
    }
    e.best = best;
    if (c.tree.layer_size[layer] < c.k || layer == 0) {
        e.kind = kind_single;
        e.error_add = e.error_cmp = deviation_sum(c, best, s.clean.data(), s.keep.data());
        return;
    }
    e.kind = kind_candidates;
    e.count = s.count;
    const double n = static_cast<double>(s.count);
    double sum = 0.0;
    double add = 0.0;
    for (int32_t j = 0; j < s.count; j++) {
        candidates[j] = s.list[j];
        const double error = deviation_sum(c, s.list[j], s.clean.data(), s.keep.data());
        add += error / n;
        sum += error;
    }
    e.error_add = add;
    e.error_cmp = sum / n;
}

void search_block(run_context &c, int worker)
{
    som_search_scratch &s = c.state.scratch[static_cast<size_t>(worker)];
    record_block &b = *c.searched;
    for (;;) {
        const int32_t from = c.next_chunk.fetch_add(chunk_records);
        if (from >= b.count)
            break;
        const int32_t to = std::min(b.count, from + chunk_records);
        for (int32_t i = from; i < to; i++) {
            search_record(c, s, b.first + i, b.entries[static_cast<size_t>(i)],
                          &b.candidates[static_cast<size_t>(i) * static_cast<size_t>(c.k)]);
        }
    }
}

// ---- One epoch: accumulation ----------------------------------------------

bool value_missing(const som_options *o, float x)
{
    return o && o->missing_mode &&
           std::fabs(static_cast<double>(x) - static_cast<double>(o->md_code)) < 1e-10;
}

// All fields of a complete record into its neuron. Kept out of line: inlined
// into its callers, GCC 12 vectorises the float-to-double loads through the
// stack and the loop runs about 8 % slower.
[[gnu::noinline]] void accumulate_complete(const run_context &c, som_neuron &n, const float *x, double v)
{
    if (c.epoch >= 2 && c.options && c.options->fstat_given) {
        for (int k = 0; k < c.width; k++)
            accumulate_field(&n, x[k], k, c.epoch, v, c.options);
        return;
    }
    const bool early = c.epoch < 2;
    for (int k = 0; k < c.width; k++) {
        const double w = n.weights[k];
        const double value = early ? w : static_cast<double>(x[k]);
        n.count_sum[k] += v;
        n.mean_sum[k] += value * v;
        n.spread_sum[k] += std::fabs(w - static_cast<double>(x[k])) * v;
    }
}

// The present fields of an incomplete record into `count` neurons, field by
// field, so each value is tested once; every sum still takes the record's
// values in field order.
void accumulate_present(const run_context &c, som_neuron *const *neurons, int32_t count, const float *x, double v)
{
    const bool robust = c.epoch >= 2 && c.options && c.options->fstat_given;
    const bool early = c.epoch < 2;
    for (int k = 0; k < c.width; k++) {
        if (value_missing(c.options, x[k]))
            continue;
        for (int32_t j = 0; j < count; j++) {
            som_neuron &n = *neurons[j];
            if (robust) {
                accumulate_field(&n, x[k], k, c.epoch, v, c.options);
                continue;
            }
            const double w = n.weights[k];
            const double value = x[k];
            n.count_sum[k] += v;
            n.mean_sum[k] += (early ? w : value) * v;
            n.spread_sum[k] += std::fabs(w - value) * v;
        }
    }
}

bool in_range(int32_t neuron, int32_t from, int32_t to)
{
    return neuron >= from && neuron < to;
}

// Record i into its neurons in [from, to), in the order it adds to them.
// A record that is not a candidate record has one neuron, in the range.
void add_record_to_range(run_context &c, int32_t i, int32_t from, int32_t to)
{
    const int32_t record = c.added->first + i;
    const epoch_entry &e = c.added->entries[static_cast<size_t>(i)];
    const float *x = row_of(c.state, record);
    const double v = record_weight(&c.state, record);
    if (e.kind != kind_candidates) {
        som_neuron *n = &c.tree.neurons[e.best];
        n->hits += v;
        if (e.kind == kind_complete)
            accumulate_complete(c, *n, x, v);
        else
            accumulate_present(c, &n, 1, x, v);
        return;
    }
    if (in_range(e.best, from, to))
        c.tree.neurons[e.best].hits += 0.5 * v;
    const int32_t *list = &c.added->candidates[static_cast<size_t>(i) * static_cast<size_t>(c.k)];
    const double share = v / (0.5 * static_cast<double>(e.count));
    // The candidates in batches of up to `batch`, in list order.
    constexpr int32_t batch = 8;
    som_neuron *chosen[batch];
    int32_t taken = 0;
    for (int32_t j = 0; j < e.count; j++) {
        if (!in_range(list[j], from, to))
            continue;
        som_neuron &n = c.tree.neurons[list[j]];
        n.hits += share;
        chosen[taken++] = &n;
        if (taken == batch) {
            accumulate_present(c, chosen, taken, x, v);
            taken = 0;
        }
    }
    if (taken > 0)
        accumulate_present(c, chosen, taken, x, v);
}

void add_errors(run_context &c, const epoch_entry &e)
{
    c.tree.error_avg += e.error_add;
    if (e.error_cmp > c.tree.error_max)
        c.tree.error_max = e.error_cmp;
}

// Asks for the sums, weights and spreads of one neuron a few records ahead
// of their use: on a large layer they are spread over more memory than the
// nearer caches hold, and record order makes each access a random one.
void prefetch_neuron(const run_context &c, int32_t neuron)
{
    const som_neuron &n = c.tree.neurons[neuron];
    const size_t bytes = static_cast<size_t>(c.width) * sizeof(double);
    for (size_t at = 0; at < bytes; at += 64) {
        __builtin_prefetch(reinterpret_cast<const char *>(n.count_sum) + at, 1);
        __builtin_prefetch(reinterpret_cast<const char *>(n.mean_sum) + at, 1);
        __builtin_prefetch(reinterpret_cast<const char *>(n.spread_sum) + at, 1);
    }
    for (size_t at = 0; at < bytes / 2; at += 64) {
        __builtin_prefetch(reinterpret_cast<const char *>(n.weights) + at);
        __builtin_prefetch(reinterpret_cast<const char *>(n.spread) + at);
    }
}

void prefetch_record_neurons(const run_context &c, int32_t i)
{
    const epoch_entry &e = c.added->entries[static_cast<size_t>(i)];
    if (e.kind != kind_candidates) {
        prefetch_neuron(c, e.best);
        return;
    }
    const int32_t *list = &c.added->candidates[static_cast<size_t>(i) * static_cast<size_t>(c.k)];
    for (int32_t j = 0; j < e.count; j++)
        prefetch_neuron(c, list[j]);
}

void prefetch_row(const run_context &c, int32_t record)
{
    const char *row = reinterpret_cast<const char *>(row_of(c.state, record));
    const size_t bytes = static_cast<size_t>(c.width) * sizeof(float);
    for (size_t at = 0; at < bytes; at += 64)
        __builtin_prefetch(row + at);
}

// Ranges of neurons, one per thread, with about equal hits in the epoch
// before (prev_hits; equal numbers of neurons while a layer has none yet):
// the records a thread adds are then about as many as the others', and each
// range's sums stay in its thread's caches all epoch.
void split_layer(run_context &c)
{
    const int threads = c.threads();
    const int32_t first = c.tree.layer_first[c.layer];
    const int32_t end = first + c.tree.layer_size[c.layer];
    double total = 0.0;
    for (int32_t n = first; n < end; n++)
        total += c.tree.neurons[n].prev_hits;
    std::fill(c.range_first.begin(), c.range_first.end(), end);
    c.range_first[0] = first;
    double seen = 0.0;
    int t = 1;
    for (int32_t n = first; n < end && t < threads; n++) {
        seen += c.tree.neurons[n].prev_hits;
        while (t < threads && seen >= total * t / threads)
            c.range_first[static_cast<size_t>(t++)] = n + 1;
    }
}

bool adds_to_range(const run_context &c, int32_t i, int32_t from, int32_t to)
{
    const epoch_entry &e = c.added->entries[static_cast<size_t>(i)];
    const bool best_in = in_range(e.best, from, to);
    if (e.kind != kind_candidates || best_in)
        return best_in;
    const int32_t *list = &c.added->candidates[static_cast<size_t>(i) * static_cast<size_t>(c.k)];
    for (int32_t j = 0; j < e.count; j++)
        if (in_range(list[j], from, to))
            return true;
    return false;
}

// The block's records that add to this thread's range, in record order, into
// their neurons there; the first thread also adds the error sums.
void accumulate_range(run_context &c, int worker)
{
    const int32_t from = c.range_first[static_cast<size_t>(worker)];
    const int32_t to = c.range_first[static_cast<size_t>(worker) + 1];
    int32_t *owned = &c.owned[static_cast<size_t>(worker) * static_cast<size_t>(c.block_records)];
    // Whether a record falls into the range is a coin toss to the branch
    // predictor: the list grows without a branch.
    int32_t count = 0;
    for (int32_t i = 0; i < c.added->count; i++) {
        owned[count] = i;
        count += adds_to_range(c, i, from, to) ? 1 : 0;
    }
    if (worker == 0)
        for (int32_t i = 0; i < c.added->count; i++)
            add_errors(c, c.added->entries[static_cast<size_t>(i)]);
    // The records lie scattered over the block: their rows are asked for a
    // few records ahead, as the single thread asks for neurons.
    for (int32_t at = 0; at < count; at++) {
        if (at + prefetch_ahead < count)
            prefetch_row(c, c.added->first + owned[at + prefetch_ahead]);
        add_record_to_range(c, owned[at], from, to);
    }
}

// Fields [f.from, f.to) of record i's neurons into this thread's own sums.
void add_record_fields(run_context &c, run_context::field_sums &f, int32_t i)
{
    const int32_t record = c.added->first + i;
    const epoch_entry &e = c.added->entries[static_cast<size_t>(i)];
    const float *x = row_of(c.state, record);
    const double v = record_weight(&c.state, record);
    const int32_t first = c.tree.layer_first[c.layer];
    const size_t width = static_cast<size_t>(f.to - f.from);
    const bool present_only = e.kind != kind_complete;
    const int32_t *list = e.kind == kind_candidates
                              ? &c.added->candidates[static_cast<size_t>(i) * static_cast<size_t>(c.k)] : &e.best;
    const int32_t count = e.kind == kind_candidates ? e.count : 1;
    const bool robust = c.epoch >= 2 && c.options && c.options->fstat_given;
    if (e.kind == kind_complete && !robust) {
        // accumulate_complete's loop over the slice: the same sums, without
        // the per-field tests that keep it from running in vector registers.
        const som_neuron &n = c.tree.neurons[e.best];
        const size_t row = static_cast<size_t>(e.best - first) * width;
        double *const count_sum = &f.count[row], *const mean_sum = &f.mean[row], *const spread_sum = &f.spread[row];
        const bool early = c.epoch < 2;
        for (int k = f.from; k < f.to; k++) {
            const double w = n.weights[k];
            const double value = early ? w : static_cast<double>(x[k]);
            const size_t at = static_cast<size_t>(k - f.from);
            count_sum[at] += v;
            mean_sum[at] += value * v;
            spread_sum[at] += std::fabs(w - static_cast<double>(x[k])) * v;
        }
        return;
    }
    for (int32_t j = 0; j < count; j++) {
        const som_neuron &n = c.tree.neurons[list[j]];
        const size_t row = static_cast<size_t>(list[j] - first) * width;
        for (int k = f.from; k < f.to; k++) {
            if (present_only && value_missing(c.options, x[k]))
                continue;
            const size_t at = row + static_cast<size_t>(k - f.from);
            accumulate_value(f.count[at], f.mean[at], f.spread[at], n.weights[k], n.spread[k], x[k], k, c.epoch, v,
                             c.options);
        }
    }
}

// The block in record order into this thread's fields; the first thread also
// adds the hits and the error sums.
void accumulate_fields_block(run_context &c, int worker)
{
    run_context::field_sums &f = c.slices[static_cast<size_t>(worker)];
    if (f.from < f.to)
        for (int32_t i = 0; i < c.added->count; i++)
            add_record_fields(c, f, i);
    if (worker != 0)
        return;
    const int32_t first = c.tree.layer_first[c.layer];
    for (int32_t i = 0; i < c.added->count; i++) {
        const epoch_entry &e = c.added->entries[static_cast<size_t>(i)];
        const double v = record_weight(&c.state, c.added->first + i);
        if (e.kind == kind_candidates) {
            c.slice_hits[static_cast<size_t>(e.best - first)] += 0.5 * v;
            const int32_t *list = &c.added->candidates[static_cast<size_t>(i) * static_cast<size_t>(c.k)];
            const double share = v / (0.5 * static_cast<double>(e.count));
            for (int32_t j = 0; j < e.count; j++)
                c.slice_hits[static_cast<size_t>(list[j] - first)] += share;
        } else {
            c.slice_hits[static_cast<size_t>(e.best - first)] += v;
        }
        add_errors(c, e);
    }
}

void start_field_sums(run_context &c)
{
    for (run_context::field_sums &f : c.slices) {
        std::fill(f.count.begin(), f.count.end(), 0.0);
        std::fill(f.mean.begin(), f.mean.end(), 0.0);
        std::fill(f.spread.begin(), f.spread.end(), 0.0);
    }
    std::fill(c.slice_hits.begin(), c.slice_hits.end(), 0.0);
}

void end_field_sums(run_context &c)
{
    const int32_t first = c.tree.layer_first[c.layer];
    for (int32_t n = 0; n < c.tree.layer_size[c.layer]; n++) {
        som_neuron &neuron = c.tree.neurons[first + n];
        neuron.hits = c.slice_hits[static_cast<size_t>(n)];
        for (const run_context::field_sums &f : c.slices) {
            const size_t row = static_cast<size_t>(n) * static_cast<size_t>(f.to - f.from);
            for (int k = f.from; k < f.to; k++) {
                neuron.count_sum[k] = f.count[row + static_cast<size_t>(k - f.from)];
                neuron.mean_sum[k] = f.mean[row + static_cast<size_t>(k - f.from)];
                neuron.spread_sum[k] = f.spread[row + static_cast<size_t>(k - f.from)];
            }
        }
    }
}

// One thread: each block searched, then added in record order into all
// its records' neurons.
void map_records_alone(run_context &c)
{
    const int32_t first = c.tree.layer_first[c.layer];
    const int32_t end = first + c.tree.layer_size[c.layer];
    const std::function<void(int)> search = [&c](int worker) { search_block(c, worker); };
    record_block &b = c.blocks[0];
    c.searched = c.added = &b;
    for (b.first = 0; b.first < c.state.record_count; b.first += c.block_records) {
        b.count = std::min(c.block_records, c.state.record_count - b.first);
        c.next_chunk = 0;
        c.run(search);
        for (int32_t i = 0; i < b.count; i++) {
            if (i + prefetch_ahead < b.count)
                prefetch_record_neurons(c, i + prefetch_ahead);
            add_record_to_range(c, i, first, end);
            add_errors(c, b.entries[static_cast<size_t>(i)]);
        }
    }
}

// Several threads: each job adds the block the job before searched and then
// searches the next one, into the other buffer. The searches read nothing
// the adding writes (the weights and spreads stay fixed all epoch), and each
// block is added whole before the next one starts.
void map_records_shared(run_context &c)
{
    c.by_fields = c.tree.layer_size[c.layer] <= c.slice_neurons;
    const std::function<void(int)> step = [&c](int worker) {
        if (c.added && c.by_fields)
            accumulate_fields_block(c, worker);
        else if (c.added)
            accumulate_range(c, worker);
        if (c.searched)
            search_block(c, worker);
    };
    if (c.by_fields)
        start_field_sums(c);
    else
        split_layer(c);
    c.added = nullptr;
    for (int32_t from = 0, next = 0; from < c.state.record_count || c.added; from += c.block_records, next ^= 1) {
        c.searched = nullptr;
        if (from < c.state.record_count) {
            c.searched = &c.blocks[next];
            c.searched->first = from;
            c.searched->count = std::min(c.block_records, c.state.record_count - from);
        }
        c.next_chunk = 0;
        c.run(step);
        c.added = c.searched;
    }
    if (c.by_fields)
        end_field_sums(c);
}

void map_records(run_context &c)
{
    if (c.pool)
        map_records_shared(c);
    else
        map_records_alone(c);
}

// Step 3 of an epoch: the accumulated sums become means.
void finish_means(run_context &c, int layer)
{
    const int32_t first = c.tree.layer_first[layer];
    for (int32_t n = first; n < first + c.tree.layer_size[layer]; n++) {
        som_neuron &neuron = c.tree.neurons[n];
        if (neuron.hits == 0.0) {
            for (int k = 0; k < c.width; k++) {
                neuron.mean_sum[k] = neuron.weights[k];
                neuron.spread_sum[k] = neuron.spread[k];
            }
        }
        for (int k = 0; k < c.width; k++) {
            if (neuron.count_sum[k] <= 0.00001) {
                neuron.mean_sum[k] = neuron.weights[k];
                neuron.spread_sum[k] = neuron.spread[k];
            } else {
                neuron.mean_sum[k] /= neuron.count_sum[k];
                neuron.spread_sum[k] /= neuron.count_sum[k];
            }
        }
    }
}

double curve_value(double m)
{
    return std::log10(std::log10(std::log(m + 1.0) + 1.0) + 1.0);
}

int record_curve(root_handle root, run_context &c, som_training_info *info, int epoch)
{
    if (!info || !c.options || !c.options->record_curves || info->epochs >= training_curve_capacity)
        return 0;
    som_tree &tree = c.tree;
    tree.move_avg = curve_value(tree.move_avg);
    tree.move_max = curve_value(tree.move_max);
    const size_t at = static_cast<size_t>(info->epochs);
    if (info->error_avg.size() < static_cast<size_t>(training_curve_capacity))
        return ERR_LENGTH_MISMATCH;
    info->error_avg[at] = static_cast<float>(tree.error_avg);
    info->error_max[at] = static_cast<float>(tree.error_max);
    info->move_avg[at] = static_cast<float>(tree.move_avg);
    info->move_max[at] = static_cast<float>(tree.move_max);
    info->epoch[at] = epoch;
    info->largest_error_avg = std::max(info->largest_error_avg, tree.error_avg);
    info->largest_error_max = std::max(info->largest_error_max, tree.error_max);
    info->largest_move_avg = std::max(info->largest_move_avg, tree.move_avg);
    info->largest_move_max = std::max(info->largest_move_max, tree.move_max);
    info->epochs++;
    return update_curve_frame(root, &c.state);
}

int train_layer(root_handle root, run_context &c, int layer, som_training_info *info, int *epochs)
{
    som_tree &tree = c.tree;
    double reference = 0.0;
    *epochs = 0;
    for (int e = 0;; e++) {
        tree.error_avg = tree.error_max = tree.move_avg = tree.move_max = 0.0;
        reset_layer_accumulators(&c.state, &tree, layer);
        c.layer = layer;
        c.epoch = e;
        map_records(c);
        finish_means(c, layer);
        if (c.state.record_count > 0)
            tree.error_avg /= static_cast<double>(c.state.record_count);
        int code = smooth_layer(&c.state, &tree, layer);
        if (code != 0)
            return code;
        bool stop = false;
        if ((layer == 0 && e < 4) || (layer >= 1 && e < 2))
            reference += 0.5 * tree.move_max;
        else
            stop = e > c.state.max_epochs || tree.move_max < reference * c.state.stop_criterion;
        code = record_curve(root, c, info, e);
        if (code != 0)
            return code;
        if (stop) {
            *epochs = e + 1;
            return 0;
        }
    }
}

int father_of(const som_tree &tree, int32_t neuron)
{
    const som_neuron &n = tree.neurons[neuron];
    if (n.layer < 1)
        return -1;
    const int32_t sons = tree.layer_size.size() > 1 ? tree.layer_size[1] : 1;
    return (neuron - tree.layer_first[n.layer]) / sons + tree.layer_first[n.layer - 1];
}

// The sons of layer 1 start from their father moved by (0.5 - u) times
// 0.001 w (0.001 below w = 0.01), u a draw in [0, 1). Beside the spread
// of the records in the father's cell that move is small, so the sons part
// the records by the direction they moved in; far from zero (w 1e6 with a
// spread of 1) it is not, and whichever son moved least takes every
// record. So the move is at most this share of the spread (a field whose
// records are all equal gives the sons no move), and yet at least four
// float steps of w, which the son's float weight must keep. A field in
// which no record has a value (spread NaN here) is measured by no
// distance: the rule stands.
constexpr double son_move_share = 0.1;
constexpr double son_move_float_steps = 4.0;

float moved_son_weight(float w, double u, double spread)
{
    const double value = w;
    const double rule = value >= 0.01 ? 0.001 * value : 0.001;
    const double steps =
        son_move_float_steps * static_cast<double>(std::nextafter(std::fabs(w), INFINITY) - std::fabs(w));
    if (std::isnan(spread) || (rule <= son_move_share * spread && rule >= steps))
        return static_cast<float>(value >= 0.01 ? value + (0.5 - u) * 0.001 * value : value + (0.5 - u) * 0.001);
    if (!(spread > 0.0))
        return w;
    const double bound = std::max(std::min(rule, son_move_share * spread), steps);
    return static_cast<float>(value + (0.5 - u) * bound);
}

// The root's spread per field, NaN where no record had a value in its last
// epoch (or where the root keeps no sums).
std::vector<float> measured_root_spread(const som_neuron &root, int width)
{
    std::vector<float> spread(static_cast<size_t>(width), std::numeric_limits<float>::quiet_NaN());
    if (!root.spread || !root.count_sum)
        return spread;
    for (int k = 0; k < width; k++)
        if (root.count_sum[k] > 0.00001)
            spread[static_cast<size_t>(k)] = root.spread[k];
    return spread;
}

}  // namespace

// ---- Entry points ---------------------------------------------------------

double accumulate_field(som_neuron *neuron, float x, int k, int epoch, double v,
                        const som_options *options)
{
    som_neuron &n = *neuron;
    return accumulate_value(n.count_sum[k], n.mean_sum[k], n.spread_sum[k], n.weights[k], n.spread[k], x, k,
                            epoch, v, options);
}

void reset_layer_accumulators(som_training_state *state, som_tree *tree, int layer)
{
    const int width = state->field_count;
    const int32_t first = tree->layer_first[layer];
    for (int32_t n = first; n < first + tree->layer_size[layer]; n++) {
        som_neuron &neuron = tree->neurons[n];
        for (int k = 0; k < width; k++) {
            neuron.mean_sum[k] = 0.0;
            neuron.count_sum[k] = 0.0;
            neuron.spread_sum[k] = 0.0;
        }
        const int32_t truncated = truncate_to_int(neuron.hits);
        neuron.prev_hits = truncated == std::numeric_limits<int32_t>::max() ? truncated : truncated + 1;
        neuron.hits = 0.0;
    }
}

int smooth_layer(som_training_state *state, som_tree *tree, int layer)
{
    if (state->rule != 0 && state->rule != 1)
        return ERR_SOM_TRAINING;
    const int width = state->field_count;
    const double g = static_cast<double>(state->weighting) * (layer < 2 ? 0.1 : 1.0);
    const int32_t first = tree->layer_first[layer];
    const int32_t size = tree->layer_size[layer];
    for (int32_t number = first; number < first + size; number++) {
        som_neuron &n = tree->neurons[number];
        const double own = state->rule == 1 ? 1.0 : n.hits;
        double total = own > 0.0 ? own : 1.0;
        const bool lateral = g > 0.0 && layer > 0;
        if (lateral)
            for (int s = 0; s < n.neighbour_count; s++)
                if (n.neighbours[s] >= 0)
                    total += g * (state->rule == 1 ? 1.0 : tree->neurons[n.neighbours[s]].hits);
        double move = 0.0;
        for (int k = 0; k < width; k++) {
            double weight = own > 0.0 ? own * n.mean_sum[k] : n.weights[k];
            double spread = own > 0.0 ? own * n.spread_sum[k] : n.spread[k];
            if (lateral)
                for (int s = 0; s < n.neighbour_count; s++) {
                    if (n.neighbours[s] < 0)
                        continue;
                    const som_neuron &m = tree->neurons[n.neighbours[s]];
                    const double b = g * (state->rule == 1 ? 1.0 : m.hits);
                    weight += b * m.mean_sum[k];
                    spread += b * m.spread_sum[k];
                }
            const float updated = static_cast<float>(weight / total);
            const double change = static_cast<double>(updated) - static_cast<double>(n.weights[k]);
            move += change * change;
            n.weights[k] = updated;
            n.spread[k] = static_cast<float>(spread / total);
        }
        move = std::sqrt(move);
        tree->move_avg += move / static_cast<double>(size);
        if (move > tree->move_max)
            tree->move_max = move;
    }
    update_score_factors(state, tree, layer);
    return 0;
}

void update_score_factors(som_training_state *state, const som_tree *tree, int layer)
{
    const size_t width = static_cast<size_t>(state->field_count);
    if (state->score_factor.size() != static_cast<size_t>(tree->total) * width ||
        state->score_totals.size() != 2 * static_cast<size_t>(tree->total))
        return;
    const int32_t first = tree->layer_first[layer];
    for (int32_t n = first; n < first + tree->layer_size[layer]; n++) {
        const float *spread = tree->neurons[n].spread;
        float *factor = &state->score_factor[static_cast<size_t>(n) * width];
        double factor_sum = 0.0;
        double spread_sum = 0.0;
        for (size_t k = 0; k < width; k++) {
            factor[k] = 1.0f / (2.0f * spread[k] * spread[k] + 0.01f);
            factor_sum += factor[k];
            spread_sum += static_cast<double>(spread[k]) * spread[k];
        }
        state->score_totals[2 * static_cast<size_t>(n)] = factor_sum;
        state->score_totals[2 * static_cast<size_t>(n) + 1] = spread_sum;
    }
}

int init_layer_from_fathers(som_training_state *state, som_tree *tree, int layer, const float *cell_spread)
{
    if (layer < 1)
        return 0;
    const int width = state->field_count;
    const int32_t first = tree->layer_first[layer];
    const int32_t size = tree->layer_size[layer];
    for (int32_t n = first; n < first + size; n++) {
        const int32_t father = father_of(*tree, n);
        if (father < 0 || !tree->neurons[n].weights || !tree->neurons[father].weights)
            return ERR_SOM_SON_INIT;
        std::copy(tree->neurons[father].weights, tree->neurons[father].weights + width, tree->neurons[n].weights);
    }
    if (layer == 1) {
        // Layer 1 has one father, the root: its cell holds every record.
        const std::vector<float> root_spread = measured_root_spread(tree->neurons[father_of(*tree, first)], width);
        const float *spread = cell_spread ? cell_spread : root_spread.data();
        for (int32_t n = first; n < first + size; n++) {
            float *w = tree->neurons[n].weights;
            for (int k = 0; k < width; k++)
                w[k] = moved_son_weight(w[k], next_random() / 32768.0, spread[k]);
        }
    }
    const double own_share = state->topology == SOM_RING ? 0.5 : 0.9;
    for (int32_t n = first; n < first + size; n++) {
        som_neuron &son = tree->neurons[n];
        const int slots = son.neighbour_count;
        for (int k = 0; k < width; k++) {
            double sum = 0.0;
            for (int s = 0; s < slots; s++)
                sum += son.neighbours[s] >= 0 ? tree->neurons[son.neighbours[s]].weights[k] : son.weights[k];
            tree->saved_weights[k] = static_cast<float>(sum / (slots > 0 ? slots : 1));
        }
        for (int k = 0; k < width; k++)
            son.weights[k] = static_cast<float>(own_share * son.weights[k] +
                                                (1.0 - own_share) * tree->saved_weights[k]);
    }
    return 0;
}

int correct_lookup(som_training_state *state, som_tree *tree, int layer)
{
    run_context c(*state, *tree);
    const int code = prepare_context(c);
    return code != 0 ? code : correct_lookup_in(c, layer);
}

int train_layer_epochs(root_handle root, som_training_state *state, som_tree *tree, int layer,
                       som_training_info *info, int *epochs)
{
    run_context c(*state, *tree);
    const int code = prepare_context(c);
    return code != 0 ? code : train_layer(root, c, layer, info, epochs);
}

int tssom_train(root_handle root, som_training_state *state, som_tree *tree, som_training_info *info)
{
    const auto started = std::chrono::steady_clock::now();
    som_options *o = state->options.get();
    const bool stepwise = o && o->stepwise;
    const int first = stepwise ? o->layers_done : 0;
    const int last = stepwise ? std::min(o->stop_layer, state->layers) - 1 : state->layers - 1;
    run_context c(*state, *tree);
    int code = prepare_context(c);
    if (code != 0)
        return code;
    for (int layer = first; layer <= last; layer++) {
        if (layer > 0) {
            code = correct_lookup_in(c, layer - 1);
            if (code == 0)
                code = init_layer_from_fathers(state, tree, layer);
            if (code != 0)
                return code;
        }
        int epochs = 0;
        code = train_layer(root, c, layer, info, &epochs);
        if (code == 0 && o && o->edata_given)
            code = layer_external_statistics(root, state, tree, layer);
        if (code != 0)
            return code;
        if (stepwise)
            o->layers_done++;
        if (o)
            o->last_layer = layer;
        msg_printf(" Trained layer %d - epochs %d", layer, epochs);
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    msg_printf(" Training time: %.1f s", static_cast<double>(ms / 1000) + static_cast<double>(ms % 1000) * 0.001);
    return 0;
}

}  // namespace ril
