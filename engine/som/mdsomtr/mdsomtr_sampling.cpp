// Imputation from a sampled neuron (estep 4 and 5): every record with a
// present value draws a neuron of the layer with probability proportional to
// (members + 1) / records times the product of the neurons' per-field normal
// densities at the record's values (at most 1), and takes that neuron's
// weights, with estep 5 plus a normal draw scaled by the neuron's variance.
//
// The density product of 30 or more fields underflows a float for every
// neuron, so it is taken as a sum of logarithms in double and normalised
// with the largest term (log-sum-exp); wherever nothing underflows the
// probabilities are the same.
//
// Random draws: one uniform draw per record with a present value, then, with
// noise, twelve per value to fill, in record and field order. The draws of a
// block of records are taken first, in that order; then the records of the
// block are filled on the worker threads, each from its own draws, so every
// result is the same on any number of threads.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <vector>

#include "kernel/numbers/random.h"
#include "som/mdsomtr/mdsomtr.h"
#include "survey/normal_model.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace ril {

namespace {

constexpr int32_t block_records = 4096;
constexpr int32_t chunk_records = 64;
constexpr double min_variance = 0.0001;  // fields of smaller variance leave the density out

// The normal densities of one layer, neuron-major: per neuron and field the
// weight, 1 / (2v) and log(1 / sqrt(2 pi v)) (both 0 for a variance of at
// most min_variance), and per neuron the log of its prior weight.
struct layer_model {
    int32_t first = 0;
    int32_t size = 0;
    int width = 0;
    std::vector<double> weight;
    std::vector<double> half_precision;
    std::vector<double> log_norm;
    std::vector<double> log_prior;
};

// Per neuron of the layer and field: the mean squared difference between the
// present values of its members and its weight (over all its members).
void layer_variances(const som_training_state *state, const som_tree *tree, int layer, mdsomtr_state *md)
{
    const int width = state->field_count;
    const int32_t first = tree->layer_first[layer];
    const int32_t size = tree->layer_size[layer];
    std::vector<double> sums(static_cast<size_t>(size) * width, 0.0);
    for (int32_t r = 0; r < state->record_count; r++) {
        const int32_t n = md->best_match[static_cast<size_t>(r)];
        const float *w = tree->neurons[n].weights;
        const float *x = md->vector_of(r, width);
        const uint8_t *mask = md->mask_of(r, width);
        double *sum = sums.data() + static_cast<size_t>(n - first) * width;
        for (int k = 0; k < width; k++) {
            if (md->present_for_imputation(mask[k])) {
                const double d = static_cast<double>(x[k]) - w[k];
                sum[k] += d * d;
            }
        }
    }
    for (int32_t i = 0; i < size; i++) {
        const int32_t members = md->member_count[static_cast<size_t>(first + i)];
        float *v = md->variances.data() + static_cast<size_t>(first + i) * width;
        const double *sum = sums.data() + static_cast<size_t>(i) * width;
        for (int k = 0; k < width; k++)
            v[k] = static_cast<float>(members >= 1 ? sum[k] / members : sum[k]);
    }
}

void build_model(const som_training_state *state, const som_tree *tree, int layer, const mdsomtr_state *md,
                 layer_model &model)
{
    const int width = state->field_count;
    model.first = tree->layer_first[layer];
    model.size = tree->layer_size[layer];
    model.width = width;
    const size_t values = static_cast<size_t>(model.size) * width;
    model.weight.resize(values);
    model.half_precision.resize(values);
    model.log_norm.resize(values);
    model.log_prior.resize(static_cast<size_t>(model.size));
    const double pi = 4.0 * std::atan(1.0);
    for (int32_t i = 0; i < model.size; i++) {
        const int32_t n = model.first + i;
        const float *w = tree->neurons[n].weights;
        const float *v = md->variances.data() + static_cast<size_t>(n) * width;
        for (int k = 0; k < width; k++) {
            const size_t at = static_cast<size_t>(i) * width + k;
            model.weight[at] = w[k];
            const double variance = v[k];
            if (variance > min_variance) {
                model.half_precision[at] = 1.0 / (2.0 * variance);
                model.log_norm[at] = -0.5 * std::log(2.0 * pi * variance);
            } else {
                model.half_precision[at] = 0.0;
                model.log_norm[at] = 0.0;
            }
        }
        model.log_prior[static_cast<size_t>(i)] =
            std::log((static_cast<double>(md->member_count[static_cast<size_t>(n)]) + 1.0) / state->record_count);
    }
}

// Work vectors of one thread.
struct sampling_scratch {
    std::vector<double> x;
    std::vector<double> in;  // 1 where the field takes part in the densities
    std::vector<double> p;
};

// The neuron (counted from the layer's first) drawn by u for record r.
int32_t draw_neuron(const layer_model &model, const mdsomtr_state *md, int32_t r, double u,
                    sampling_scratch &s)
{
    const int width = model.width;
    const float *x = md->vectors.data() + static_cast<size_t>(r) * width;
    const uint8_t *mask = md->mask_of(r, width);
    const bool missing_counts = 0.0f >= md->mask_threshold;
    const bool present_counts = 1.0f >= md->mask_threshold;
    for (int k = 0; k < width; k++) {
        s.x[static_cast<size_t>(k)] = x[k];
        s.in[static_cast<size_t>(k)] = (mask[k] ? present_counts : missing_counts) ? 1.0 : 0.0;
    }
    double largest = -HUGE_VAL;
    for (int32_t i = 0; i < model.size; i++) {
        const size_t at = static_cast<size_t>(i) * width;
        const double *w = model.weight.data() + at;
        const double *h = model.half_precision.data() + at;
        const double *c = model.log_norm.data() + at;
        double log_density = 0.0;
        for (int k = 0; k < width; k++) {
            const double d = w[k] - s.x[static_cast<size_t>(k)];
            log_density += s.in[static_cast<size_t>(k)] * (c[k] - h[k] * d * d);
        }
        // The density product counts as at most 1.
        const double lp = model.log_prior[static_cast<size_t>(i)] + std::min(log_density, 0.0);
        s.p[static_cast<size_t>(i)] = lp;
        largest = std::max(largest, lp);
    }
    double total = 0.0;
    for (int32_t i = 0; i < model.size; i++) {
        s.p[static_cast<size_t>(i)] = std::exp(s.p[static_cast<size_t>(i)] - largest);
        total += s.p[static_cast<size_t>(i)];
    }
    if (!(total > 0.0))
        total = 1.0;
    // The first neuron when u <= c_0, the last when u >= c_last, else i + 1
    // for c_i < u <= c_(i+1).
    double cumulative = s.p[0] / total;
    if (u <= cumulative)
        return 0;
    double last = 0.0;
    for (int32_t i = 0; i < model.size; i++)
        last += s.p[static_cast<size_t>(i)] / total;
    if (u >= last)
        return model.size - 1;
    for (int32_t i = 1; i < model.size; i++) {
        const double next = cumulative + s.p[static_cast<size_t>(i)] / total;
        if (cumulative < u && u <= next)
            return i;
        cumulative = next;
    }
    return model.size - 1;
}

// The draws of one block of records, in the order the records use them.
struct block_draws {
    std::vector<double> u;              // per record of the block
    std::vector<int32_t> noise_first;   // per record: its first deviate
    std::vector<double> noise;          // per value to fill, in field order
};

void draw_block(const mdsomtr_state *md, int width, int32_t from, int32_t to, bool noise, block_draws &d)
{
    d.u.assign(static_cast<size_t>(to - from), 0.0);
    d.noise_first.assign(static_cast<size_t>(to - from), 0);
    d.noise.clear();
    for (int32_t r = from; r < to; r++) {
        const size_t i = static_cast<size_t>(r - from);
        d.noise_first[i] = static_cast<int32_t>(d.noise.size());
        if (!md->any_present[static_cast<size_t>(r)])
            continue;
        d.u[i] = next_random() / 32768.0;
        if (!noise || !md->fillable[static_cast<size_t>(r)])
            continue;
        const uint8_t *mask = md->mask_of(r, width);
        for (int k = 0; k < width; k++)
            if (!md->present_for_imputation(mask[k]))
                d.noise.push_back(normal_deviate());
    }
}

void fill_record(const layer_model &model, mdsomtr_state *md, int32_t r, int32_t chosen,
                 const double *noise)
{
    const int width = model.width;
    const int32_t n = model.first + chosen;
    const double *w = model.weight.data() + static_cast<size_t>(chosen) * width;
    const float *v = md->variances.data() + static_cast<size_t>(n) * width;
    float *x = md->vector_of(r, width);
    const uint8_t *mask = md->mask_of(r, width);
    for (int k = 0; k < width; k++) {
        if (md->present_for_imputation(mask[k]))
            continue;
        x[k] = static_cast<float>(noise ? w[k] + *noise++ * v[k] : w[k]);
    }
}

}  // namespace

int impute_sampled_neuron(const som_training_state *state, const som_tree *tree, int layer,
                          mdsomtr_state *md, bool noise)
{
    const int width = state->field_count;
    const int32_t records = state->record_count;
    if (records < 1)
        return 0;
    layer_variances(state, tree, layer, md);
    layer_model model;
    build_model(state, tree, layer, md, model);

    const int threads = md->pool ? md->pool->size() : 1;
    std::vector<sampling_scratch> scratch(static_cast<size_t>(threads));
    for (sampling_scratch &s : scratch) {
        s.x.resize(static_cast<size_t>(width));
        s.in.resize(static_cast<size_t>(width));
        s.p.resize(static_cast<size_t>(model.size));
    }
    block_draws draws;
    for (int32_t from = 0; from < records; from += block_records) {
        const int32_t to = std::min(records, from + block_records);
        draw_block(md, width, from, to, noise, draws);
        std::atomic<int32_t> next{from};
        const std::function<void(int)> job = [&](int worker) {
            sampling_scratch &s = scratch[static_cast<size_t>(worker)];
            for (;;) {
                const int32_t start = next.fetch_add(chunk_records);
                if (start >= to)
                    break;
                const int32_t end = std::min(to, start + chunk_records);
                for (int32_t r = start; r < end; r++) {
                    if (!md->to_impute(r))
                        continue;
                    const size_t i = static_cast<size_t>(r - from);
                    const int32_t chosen = draw_neuron(model, md, r, draws.u[i], s);
                    fill_record(model, md, r, chosen, noise ? draws.noise.data() + draws.noise_first[i] : nullptr);
                }
            }
        };
        if (md->pool && to - from > chunk_records)
            md->pool->run(job);
        else
            job(0);
    }
    return 0;
}

}  // namespace ril
