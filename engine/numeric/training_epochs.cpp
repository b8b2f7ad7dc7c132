// The epochs of the gradient trainers and the step operations they share.
#include "numeric/training_epochs.h"

#include "kernel/platform/flushed_denormals.h"

namespace ril {
namespace {

// Calls rule(index) for every weight index of every layer.
template <class Rule>
void each_layer_weight(mlp_network &network, Rule rule)
{
    // The rule receives the layer and k, and the same k addresses one weight in weights, gradient,
    // step and the other per-weight arrays.
    for (mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        for (int64_t k = 0; k < count; k++)
            rule(layer, k);
    }
}

// Steps 1 to 3 of every epoch: G averaged over the training records, and the
// three error sums on the weights as they were.
epoch_sums gradient_pass(mlp_network &network, const epoch_sets &sets)
{
    // G has to start at zero because the record loop below adds to it record by record.
    for (mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        float *gradient = layer.gradient.get();
        for (int64_t k = 0; k < count; k++)
            gradient[k] = 0.0f;
    }
    epoch_sums sums;
    const record_set &train = sets.train;
    const float records = static_cast<float>(train.count);
    record_pass pass;
    begin_record_pass(network, pass);
    for (int r = 0; r < train.count; r++) {
        // The forward pass comes first: the backward pass works from the outputs it leaves in the
        // network, and the gradient from the deltas after that.
        sums.train += forward_error(network, pass, train.inputs[r], train.targets[r]) / 2.0f;
        backward_deltas(network, train.targets[r]);
        add_record_gradient(network, records, pass);
    }
    end_record_pass(network, pass);
    // Both sums are taken here, before the caller changes a weight, so all three errors describe
    // the same weights.
    sums.test = set_error_sum(network, sets.test);
    sums.valid = set_error_sum(network, sets.valid);
    return sums;
}

// Takes the step back when the training sum grew by more than accept.
int acceptance_test(mlp_network &network, const record_set &train, float old_sum, float accept)
{
    // A second forward pass over the training records, now on the changed weights. Both sums cover
    // the same records, so their ratio needs no division by the count: with accept 1.04, going
    // from 2.0 to 2.1 gives 1.05 and the step is taken back.
    const float new_sum = set_error_sum(network, train);
    if (new_sum / old_sum > accept) {
        undo_step(network);
        return 0;
    }
    keep_step(network);
    return 1;
}

// Zero of either sign gives 0, so a weight without gradient gets no step in epoch_rprop.
float sign_of(float x)
{
    if (x > 0.0f)
        return 1.0f;
    if (x < 0.0f)
        return -1.0f;
    return 0.0f;
}

}  // namespace

void apply_step(mlp_network &network, float a, float penalty)
{
    // The decay uses w as it was before the addition: w = 1, a = 0.1, D = -2 and penalty = 0.01
    // give 1 + 0.1 * (-2.01) = 0.799.
    each_layer_weight(network, [=](mlp_layer &layer, int64_t k) {
        float &w = layer.weights[k];
        w += a * (layer.step[k] - penalty * w);
    });
}

void undo_step(mlp_network &network)
{
    each_layer_weight(network, [](mlp_layer &layer, int64_t k) { layer.weights[k] -= layer.step[k]; });
}

void keep_step(mlp_network &network)
{
    // Runs only for an accepted step, so after a refusal epoch_mlbp builds its next D from the
    // last accepted one.
    each_layer_weight(network, [](mlp_layer &layer, int64_t k) {
        layer.previous_step[k] = layer.step[k];
        layer.previous_gradient[k] = layer.gradient[k];
    });
}

void set_step_sizes(mlp_network &network, float value)
{
    // epoch_sabp only multiplies S, so a value of 0 would stay 0 there.
    each_layer_weight(network, [=](mlp_layer &layer, int64_t k) { layer.step_size[k] = value; });
}

float set_error_sum(mlp_network &network, const record_set &set)
{
    if (set.count == 0)
        return 0.0f;
    record_pass pass;
    begin_record_pass(network, pass);
    float sum = 0.0f;
    for (int r = 0; r < set.count; r++)
        sum += forward_error(network, pass, set.inputs[r], set.targets[r]) / 2.0f;
    return sum;
}

void set_epoch_errors(const epoch_sets &sets, const epoch_sums &sums, epoch_errors &errors)
{
    // The sums date from before the step, so the reported errors lag the weights by one update.
    // The count test avoids 0 / 0.
    if (sets.train.count > 0)
        errors.train = sums.train / static_cast<float>(sets.train.count);
    if (sets.test.count > 0)
        errors.test = sums.test / static_cast<float>(sets.test.count);
    if (sets.valid.count > 0)
        errors.valid = sums.valid / static_cast<float>(sets.valid.count);
}

int epoch_bp(mlp_network &network, const epoch_sets &sets, float bs, float penalty, epoch_errors &errors)
{
    // Declared first so that it covers the whole epoch, the weight update included.
    const flushed_denormals flushed;
    const epoch_sums sums = gradient_pass(network, sets);
    // From D = 0, gradients of 0.5 and then 0.25 make D -0.5 and then -0.75, so the second update
    // is the larger one.
    each_layer_weight(network, [](mlp_layer &layer, int64_t k) { layer.step[k] -= layer.gradient[k]; });
    apply_step(network, bs, penalty);
    set_epoch_errors(sets, sums, errors);
    return 0;
}

int epoch_mbp(mlp_network &network, const epoch_sets &sets, float bs, float momentum, float penalty,
              epoch_errors &errors)
{
    const flushed_denormals flushed;
    const epoch_sums sums = gradient_pass(network, sets);
    each_layer_weight(network, [=](mlp_layer &layer, int64_t k) {
        layer.step[k] = -bs * layer.gradient[k] + momentum * layer.previous_step[k];
    });
    apply_step(network, bs, penalty);
    // This rule never reads Gp, so only P is saved.
    each_layer_weight(network, [](mlp_layer &layer, int64_t k) { layer.previous_step[k] = layer.step[k]; });
    set_epoch_errors(sets, sums, errors);
    return 0;
}

int epoch_mlbp(mlp_network &network, const epoch_sets &sets, float bs, float momentum, float accept,
               float penalty, epoch_errors &errors)
{
    const flushed_denormals flushed;
    const epoch_sums sums = gradient_pass(network, sets);
    each_layer_weight(network, [=](mlp_layer &layer, int64_t k) {
        // Here momentum weighs the gradient, unlike in epoch_mbp: 0.9 keeps a tenth of P, and 1
        // drops P altogether.
        layer.step[k] = (1.0f - momentum) * layer.previous_step[k] - bs * momentum * layer.gradient[k];
    });
    apply_step(network, bs, penalty);
    const int kept = acceptance_test(network, sets.train, sums.train, accept);
    set_epoch_errors(sets, sums, errors);
    return kept;
}

int epoch_abp(mlp_network &network, const epoch_sets &sets, float bs, float accept, float penalty,
              epoch_errors &errors)
{
    const flushed_denormals flushed;
    const epoch_sums sums = gradient_pass(network, sets);
    each_layer_weight(network, [](mlp_layer &layer, int64_t k) { layer.step[k] -= layer.gradient[k]; });
    apply_step(network, bs, penalty);
    // sums.train still holds the sum from before apply_step, which makes it the old side of the
    // ratio.
    const int kept = acceptance_test(network, sets.train, sums.train, accept);
    set_epoch_errors(sets, sums, errors);
    return kept;
}

int epoch_rprop(mlp_network &network, const epoch_sets &sets, float mup, float mdn, float smin, float smax,
                float penalty, epoch_errors &errors)
{
    const flushed_denormals flushed;
    const epoch_sums sums = gradient_pass(network, sets);
    // Each weight reads only its own Gp before its row is copied, so the
    // row-wise Gp <- G is the same as the element-wise one.
    each_layer_weight(network, [=](mlp_layer &layer, int64_t k) {
        float &g = layer.gradient[k];
        float &s = layer.step_size[k];
        float &d = layer.step[k];
        const float product = g * layer.previous_gradient[k];
        if (product > 0.0f) {
            // With mup 1.2 and smax 50, an S of 40 grows to 48, then is held at 50 instead of
            // 57.6.
            const float grown = s * mup;
            s = grown < smax ? grown : smax;
            d = -sign_of(g) * s;
        } else if (product < 0.0f) {
            const float shrunk = s * mdn;
            s = shrunk > smin ? shrunk : smin;
            // Clearing g also stores 0 in Gp below, so the next product is 0 and the weight moves
            // by the shrunk S without a second change of S.
            g = 0.0f;
            d = 0.0f;
        } else {
            d = -sign_of(g) * s;
        }
        layer.previous_gradient[k] = g;
    });
    // S already carries the step length, hence the factor 1. The penalty still shrinks weights
    // whose D is 0.
    apply_step(network, 1.0f, penalty);
    set_epoch_errors(sets, sums, errors);
    return 0;
}

int epoch_sabp(mlp_network &network, const epoch_sets &sets, float mup, float mdn, float penalty,
               epoch_errors &errors)
{
    const flushed_denormals flushed;
    const epoch_sums sums = gradient_pass(network, sets);
    each_layer_weight(network, [=](mlp_layer &layer, int64_t k) {
        const float g = layer.gradient[k];
        float &s = layer.step_size[k];
        // A product of 0 counts as agreement and grows S, where epoch_rprop would keep it. S has
        // no bounds here.
        s = g * layer.previous_gradient[k] >= 0.0f ? s * mup : s * mdn;
        // The step scales with the gradient, not just its sign: S = 0.1, mup = 1.1 and g = 0.5
        // give S = 0.11 and D = -0.055.
        layer.step[k] = -s * g;
        layer.previous_gradient[k] = g;
    });
    apply_step(network, 1.0f, penalty);
    set_epoch_errors(sets, sums, errors);
    return 0;
}

}  // namespace ril
