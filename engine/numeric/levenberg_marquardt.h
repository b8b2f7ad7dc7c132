// The Levenberg-Marquardt epoch: a damped Gauss-Newton step over all weights
// at once, with a damping factor lambda (a 32-bit float) that grows after a
// failed step and shrinks after a successful one, and that ends the training
// when it leaves its bounds.
//
// Its arrays (J: one row of weight gradients per training record, A = J^T J
// + lambda I, its inverse, M = 2 A^-1 J^T, the residuals) are one engine-wide
// state of one run: lm_init makes them and the run holds an lm_guard that
// frees them on every path. Weights are numbered layer by layer, neuron by
// neuron, inputs first and the bias last.
//
// Kept as the trainer relies on it, though textbooks differ: the residual of
// record r is sqrt(E_r / N_train), and a failed finite step is left in place
// when lambda then exceeds 1e4.
#pragma once

#include <stdint.h>

#include "numeric/training_epochs.h"

namespace ril {

// Allocates the arrays for n_train records and n_weights weights and sets
// lambda; replaces an earlier state. 0, or -2 when an array cannot be
// allocated (sizes are computed in 64 bits; a size below 1, beyond what the
// address space holds or, all arrays together, beyond the request limit is
// -2 before anything is allocated).
int lm_init(int64_t n_train, int64_t n_weights, float lambda);
// Frees the arrays.
void lm_free();
// The current lambda (0 without a state).
float lm_lambda();

struct lm_guard {
    lm_guard() = default;
    ~lm_guard() { lm_free(); }
    lm_guard(const lm_guard &) = delete;
    lm_guard &operator=(const lm_guard &) = delete;
};

// One epoch. 0 when it completed (errors set); 1 when training must stop
// (errors not set): lambda above 1e10 at the start, above 1e4 after a failed
// step, below 1e-10 after a successful one, or no state of this network's
// and training set's size. A step with a non-finite element is not applied
// and counts as failed; a step after which the training error is not finite
// counts as failed and the weights before it are restored. Subnormal
// numbers are flushed to zero meanwhile, as in every epoch (training_epochs.h).
int epoch_lmbp(mlp_network &network, const epoch_sets &sets, float penalty, float mup, float mdn,
               epoch_errors &errors);

}  // namespace ril
