// The Levenberg-Marquardt epoch and its engine-wide arrays.
#include "numeric/levenberg_marquardt.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>

#include <limits>
#include <memory>
#include <new>

#include "kernel/platform/flushed_denormals.h"
#include "kernel/platform/memory_limit.h"
#include "numeric/float_matrix.h"
#include "ril.h"

namespace ril {
namespace {

struct lm_state {
    int64_t records = 0;
    int64_t weights = 0;
    float lambda = 0.0f;
    float_matrix jacobian;  // records x weights: row r is record r's gradient
    float_matrix a;         // weights x weights; after the inversion 2 * A_inv transposed
    float_matrix a_inv;     // weights x weights
    // M transposed (records x weights: row r holds M[.][r]), so that both
    // products run along contiguous rows; each element is summed in the
    // same order as M[i][r] = sum over k of A_inv[i][k] * 2 * J[r][k].
    float_matrix m_rows;
    std::unique_ptr<float[]> residual;  // records
    std::unique_ptr<float[]> step;      // weights
    std::unique_ptr<float[]> saved;     // weights before the step
};

std::unique_ptr<lm_state> lm;

// Whether rows x cols floats (and their row pointers) can be addressed.
bool addressable(int64_t rows, int64_t cols)
{
    constexpr int64_t limit = std::numeric_limits<ptrdiff_t>::max() / static_cast<int64_t>(sizeof(float));
    return rows >= 1 && cols >= 1 && rows <= std::numeric_limits<int>::max() &&
           cols <= std::numeric_limits<int>::max() && rows <= limit / cols;
}

std::unique_ptr<float[]> new_floats(int64_t count)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(count)]());
}

// Row r of J, e[r] and the training sum, record by record.
float fill_jacobian(mlp_network &network, const record_set &train, lm_state &state)
{
    float sum = 0.0f;
    const float records = static_cast<float>(train.count);
    for (int r = 0; r < train.count; r++) {
        const float error = forward_error(network, train.inputs[r], train.targets[r]);
        backward_network(network, train.targets[r]);
        float *row = state.jacobian[r];
        for (const mlp_layer &layer : network) {
            const int64_t count = layer.weight_count();
            const float *g = layer.record_gradient.get();
            for (int64_t k = 0; k < count; k++)
                *row++ = g[k];
        }
        state.residual[r] = sqrtf(error / records);
        sum += error / 2.0f;
    }
    return sum;
}

// A = J^T J, each element summed over the records in order, plus lambda on
// the diagonal. The products of (i, j) and (j, i) are equal, so one triangle
// is summed and mirrored.
void normal_matrix(lm_state &state)
{
    const int n = static_cast<int>(state.weights);
    for (int i = 0; i < n; i++) {
        float *row = state.a[i];
        for (int j = i; j < n; j++)
            row[j] = 0.0f;
    }
    for (int64_t r = 0; r < state.records; r++) {
        const float *jr = state.jacobian[static_cast<int>(r)];
        for (int i = 0; i < n; i++) {
            const float c = jr[i];
            float *row = state.a[i];
            for (int j = i; j < n; j++)
                row[j] += c * jr[j];
        }
    }
    for (int i = 0; i < n; i++) {
        for (int j = i + 1; j < n; j++)
            state.a[j][i] = state.a[i][j];
        state.a[i][i] += state.lambda;
    }
}

// step = -M e with M = 2 A_inv J^T, both products in the order of their sums.
void damped_step(lm_state &state)
{
    const int n = static_cast<int>(state.weights);
    // a[k][i] := A_inv[i][k] * 2 (A itself is spent by the inversion).
    for (int i = 0; i < n; i++) {
        for (int k = 0; k < n; k++)
            state.a[k][i] = state.a_inv[i][k] * 2.0f;
    }
    for (int64_t r = 0; r < state.records; r++) {
        float *mr = state.m_rows[static_cast<int>(r)];
        const float *jr = state.jacobian[static_cast<int>(r)];
        for (int i = 0; i < n; i++)
            mr[i] = 0.0f;
        for (int k = 0; k < n; k++) {
            const float c = jr[k];
            const float *column = state.a[k];
            for (int i = 0; i < n; i++)
                mr[i] += column[i] * c;
        }
    }
    float *step = state.step.get();
    for (int i = 0; i < n; i++)
        step[i] = 0.0f;
    for (int64_t r = 0; r < state.records; r++) {
        const float *mr = state.m_rows[static_cast<int>(r)];
        const float e = state.residual[r];
        for (int i = 0; i < n; i++)
            step[i] += mr[i] * e;
    }
    for (int i = 0; i < n; i++)
        step[i] = -step[i];
}

bool all_finite(const float *values, int64_t count)
{
    for (int64_t k = 0; k < count; k++) {
        if (!isfinite(values[k]))
            return false;
    }
    return true;
}

// Copies the step into every layer's D (zeros when it is not to be taken).
void scatter_step(mlp_network &network, const float *step)
{
    for (mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        for (int64_t k = 0; k < count; k++)
            layer.step[k] = step ? *step++ : 0.0f;
    }
}

bool lambda_too_large(float lambda) { return static_cast<double>(lambda) > 1e4; }

}  // namespace

int lm_init(int64_t n_train, int64_t n_weights, float lambda)
{
    lm_free();
    if (!addressable(n_train, n_weights) || !addressable(n_weights, n_weights))
        return ERR_NO_MEMORY;
    // J and M, A and its inverse, the residuals, the step and the saved
    // weights: sized by the typed layer counts, so held to the request limit.
    const double r = static_cast<double>(n_train), w = static_cast<double>(n_weights);
    if (!request_fits(2.0 * r * w + 2.0 * w * w + r + 2.0 * w, sizeof(float)))
        return ERR_NO_MEMORY;
    std::unique_ptr<lm_state> state(new (std::nothrow) lm_state);
    if (!state)
        return ERR_NO_MEMORY;
    const int records = static_cast<int>(n_train);
    const int weights = static_cast<int>(n_weights);
    state->records = n_train;
    state->weights = n_weights;
    state->lambda = lambda;
    state->jacobian = alloc_float_matrix(records, weights);
    state->a = alloc_float_matrix(weights, weights);
    state->a_inv = alloc_float_matrix(weights, weights);
    state->m_rows = alloc_float_matrix(records, weights);
    state->residual = new_floats(n_train);
    state->step = new_floats(n_weights);
    state->saved = new_floats(n_weights);
    if (!state->jacobian || !state->a || !state->a_inv || !state->m_rows || !state->residual || !state->step ||
        !state->saved)
        return ERR_NO_MEMORY;
    lm = std::move(state);
    return 0;
}

void lm_free() { lm.reset(); }

float lm_lambda() { return lm ? lm->lambda : 0.0f; }

int epoch_lmbp(mlp_network &network, const epoch_sets &sets, float penalty, float mup, float mdn,
               epoch_errors &errors)
{
    const flushed_denormals flushed;
    if (!lm || lm->records != sets.train.count || lm->weights != network_weight_count(network))
        return 1;
    lm_state &state = *lm;
    if (static_cast<double>(state.lambda) > 1e10)
        return 1;
    epoch_sums sums;
    sums.train = fill_jacobian(network, sets.train, state);
    sums.test = set_error_sum(network, sets.test);
    sums.valid = set_error_sum(network, sets.valid);

    normal_matrix(state);
    invert_matrix(state.a, state.a_inv, static_cast<int>(state.weights));
    damped_step(state);

    // A singular A gives a non-finite step: it is not taken, and it fails.
    if (!all_finite(state.step.get(), state.weights)) {
        scatter_step(network, nullptr);
        state.lambda *= mup;
        if (lambda_too_large(state.lambda))
            return 1;
        set_epoch_errors(sets, sums, errors);
        return 0;
    }
    scatter_step(network, state.step.get());
    copy_weights(network, state.saved.get());
    apply_step(network, 1.0f, penalty);
    const float new_sum = set_error_sum(network, sets.train);
    if (!isfinite(new_sum)) {
        // The step overflowed the weights or a layer's sums; undo_step
        // cannot take back an infinite weight.
        restore_weights(network, state.saved.get());
        state.lambda *= mup;
        if (lambda_too_large(state.lambda))
            return 1;
    } else if (new_sum >= sums.train) {
        state.lambda *= mup;
        if (lambda_too_large(state.lambda))
            return 1;
        undo_step(network);
    } else {
        state.lambda *= mdn;
        if (static_cast<double>(state.lambda) < 1e-10)
            return 1;
    }
    set_epoch_errors(sets, sums, errors);
    return 0;
}

}  // namespace ril
