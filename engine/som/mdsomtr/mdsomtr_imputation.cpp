// Imputation steps of the training with missing values that need no random
// draws: field means, the record's neuron or its father, and the
// neighbourhood mean; and the dispatch to every method.
//
// Each record is filled from the weights of the map and its own values
// only, so the records' order does not matter here. Records without a value
// to fill are passed over: they would come out unchanged.
#include <cmath>
#include <vector>

#include "som/map/lattice.h"
#include "som/mdsomtr/mdsomtr.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// Every value of record r that is not present becomes source[k].
void fill_from(mdsomtr_state *md, int32_t r, int width, const float *source)
{
    float *x = md->vector_of(r, width);
    const uint8_t *mask = md->mask_of(r, width);
    for (int k = 0; k < width; k++)
        if (!md->present_for_imputation(mask[k]))
            x[k] = source[k];
}

// |sum over the fields whose mask is at least m of (weight - value)|.
double residual(const float *weights, const float *x, const uint8_t *mask, int width, float threshold)
{
    const bool missing_counts = 0.0f >= threshold;
    const bool present_counts = 1.0f >= threshold;
    double sum = 0.0;
    for (int k = 0; k < width; k++)
        if (mask[k] ? present_counts : missing_counts)
            sum += static_cast<double>(weights[k]) - x[k];
    return std::fabs(sum);
}

}  // namespace

void fill_with_field_means(const som_training_state *state, mdsomtr_state *md)
{
    const int width = state->field_count;
    const int32_t records = state->record_count;
    std::vector<double> sums(static_cast<size_t>(width), 0.0);
    std::vector<int32_t> counts(static_cast<size_t>(width), 0);
    for (int32_t r = 0; r < records; r++) {
        const float *x = md->vector_of(r, width);
        const uint8_t *mask = md->mask_of(r, width);
        for (int k = 0; k < width; k++) {
            if (md->present_for_imputation(mask[k])) {
                sums[static_cast<size_t>(k)] += x[k];
                counts[static_cast<size_t>(k)]++;
            }
        }
    }
    std::vector<float> means(static_cast<size_t>(width), 0.0f);
    for (int k = 0; k < width; k++)
        if (counts[static_cast<size_t>(k)] > 0)
            means[static_cast<size_t>(k)] =
                static_cast<float>(sums[static_cast<size_t>(k)] / counts[static_cast<size_t>(k)]);
    for (int32_t r = 0; r < records; r++)
        if (md->fillable[static_cast<size_t>(r)])
            fill_from(md, r, width, means.data());
}

void impute_from_neurons(const som_training_state *state, const som_tree *tree, int layer,
                         mdsomtr_state *md, bool father)
{
    const int width = state->field_count;
    for (int32_t r = 0; r < state->record_count; r++) {
        if (!md->to_impute(r))
            continue;
        int32_t source = md->best_match[static_cast<size_t>(r)];
        if (father && lattice_father(source, layer, state->dim, &source) != 0)
            continue;
        fill_from(md, r, width, tree->neurons[source].weights);
    }
}

void impute_neighbourhood_mean(const som_training_state *state, const som_tree *tree, mdsomtr_state *md)
{
    const int width = state->field_count;
    const float m = md->mask_threshold;
    const int axes = state->dim;
    std::vector<int32_t> terms;
    std::vector<double> term_weights;
    for (int32_t r = 0; r < state->record_count; r++) {
        if (!md->to_impute(r))
            continue;
        const int32_t n = md->best_match[static_cast<size_t>(r)];
        const som_neuron &neuron = tree->neurons[n];
        float *x = md->vector_of(r, width);
        const uint8_t *mask = md->mask_of(r, width);
        terms.assign(1, n);
        // On each axis the nearer of the two neighbours (a missing one counts as 1e10).
        for (int i = 0; i < axes && 2 * i + 1 < neuron.neighbour_count; i++) {
            const int32_t plus = neuron.neighbours[2 * i];
            const int32_t minus = neuron.neighbours[2 * i + 1];
            if (plus < 0 && minus < 0)
                continue;
            float to_plus = 1e10f;
            float to_minus = 1e10f;
            int full = 1;
            if (plus >= 0)
                to_plus = masked_partial_distance(tree->neurons[plus].weights, x, width, mask, m, 0.0f, &full);
            full = 1;
            if (minus >= 0)
                to_minus = masked_partial_distance(tree->neurons[minus].weights, x, width, mask, m, 0.0f, &full);
            int32_t nearer = to_plus < to_minus ? plus : minus;
            if (nearer < 0)
                nearer = plus >= 0 ? plus : minus;
            terms.push_back(nearer);
        }
        term_weights.resize(terms.size());
        double total = 0.0;
        for (size_t t = 0; t < terms.size(); t++) {
            term_weights[t] = residual(tree->neurons[terms[t]].weights, x, mask, width, m);
            total += term_weights[t];
        }
        for (int k = 0; k < width; k++) {
            if (md->present_for_imputation(mask[k]))
                continue;
            double value = 0.0;
            for (size_t t = 0; t < terms.size(); t++)
                value += term_weights[t] * tree->neurons[terms[t]].weights[k];
            x[k] = static_cast<float>(total != 0.0 ? value / total : value);
        }
    }
}

int run_imputation_step(som_training_state *state, som_tree *tree, int layer, mdsomtr_state *md)
{
    if (layer >= state->layers - 1 && md->donor)
        return impute_from_donors(state, tree, layer, md);
    switch (md->estep) {
    case ESTEP_MEANS:
        fill_with_field_means(state, md);
        return 0;
    case ESTEP_OWN_NEURON:
        impute_from_neurons(state, tree, layer, md, false);
        return 0;
    case ESTEP_FATHER:
        impute_from_neurons(state, tree, layer, md, true);
        return 0;
    case ESTEP_NEIGHBOURHOOD:
        impute_neighbourhood_mean(state, tree, md);
        return 0;
    case ESTEP_SAMPLED:
        return impute_sampled_neuron(state, tree, layer, md, false);
    case ESTEP_SAMPLED_NOISE:
        return impute_sampled_neuron(state, tree, layer, md, true);
    default:
        return 0;  // no imputation
    }
}

}  // namespace ril
