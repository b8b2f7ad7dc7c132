// One epoch of batch training of a perceptron: the training, test and
// validation errors, and the weights changed by a trainer's rule.
//
// Every epoch clears G, then for each training record adds half its error to
// the training sum, runs the backward pass and adds g / N to G element by
// element; it sums half the errors of the test and validation records on the
// weights as they were; then applies its rule. Errors are the sums over the
// record counts; the out value of a set without records is left unchanged.
//
// Every epoch runs with subnormal numbers flushed to zero
// (kernel/platform/flushed_denormals.h): a saturated sigmoid's output and
// the gradients through it shrink below the floats' normal range, where the
// arithmetic would otherwise slow several times; they count as 0 instead,
// less than any weight of 2^-100 or more can take up. Epochs without such
// values are the same to the bit either way.
//
// Kept as the trainers rely on them, though textbooks differ: epoch_bp and
// epoch_abp accumulate D from epoch to epoch and never clear it; epoch_mbp
// and epoch_mlbp apply bs twice (once in D, once in apply_step); undo_step
// subtracts D, not the change apply_step made.
#pragma once

#include "numeric/perceptron.h"

namespace ril {

struct epoch_sets {
    record_set train;
    record_set test;
    record_set valid;
};

struct epoch_errors {
    float train = 0.0f;
    float test = 0.0f;
    float valid = 0.0f;
};

// Over every weight of every layer, biases included:
// W <- W + a * (D - penalty * W)
void apply_step(mlp_network &network, float a, float penalty);
// W <- W - D
void undo_step(mlp_network &network);
// P <- D; Gp <- G
void keep_step(mlp_network &network);
// S <- value
void set_step_sizes(mlp_network &network, float value);

// D <- D - G; apply_step(bs, penalty). 0.
int epoch_bp(mlp_network &network, const epoch_sets &sets, float bs, float penalty, epoch_errors &errors);
// D <- -bs * G + momentum * P; apply_step(bs, penalty); P <- D. 0.
int epoch_mbp(mlp_network &network, const epoch_sets &sets, float bs, float momentum, float penalty,
              epoch_errors &errors);
// D <- (1 - momentum) * P - bs * momentum * G; apply_step(bs, penalty); then
// the acceptance test: when the new training sum over the old exceeds
// accept, undo_step and 0; else keep_step and 1.
int epoch_mlbp(mlp_network &network, const epoch_sets &sets, float bs, float momentum, float accept,
               float penalty, epoch_errors &errors);
// D <- D - G; apply_step(bs, penalty); the acceptance test. 1 kept, 0 taken back.
int epoch_abp(mlp_network &network, const epoch_sets &sets, float bs, float accept, float penalty,
              epoch_errors &errors);
// The sign rule on s = G * Gp per weight (s > 0: S grows by mup up to smax;
// s = 0: S kept; both D = -sign(G) * S; s < 0: S shrinks by mdn down to smin,
// G = 0, D = 0), Gp <- G after each neuron's row; apply_step(1, penalty). 0.
int epoch_rprop(mlp_network &network, const epoch_sets &sets, float mup, float mdn, float smin, float smax,
                float penalty, epoch_errors &errors);
// S <- S * mup when G * Gp >= 0, else S * mdn; D <- -S * G; Gp <- G after
// each neuron's row; apply_step(1, penalty). 0.
int epoch_sabp(mlp_network &network, const epoch_sets &sets, float mup, float mdn, float penalty,
               epoch_errors &errors);

// Pieces the Levenberg-Marquardt epoch shares.
struct epoch_sums {
    float train = 0.0f;
    float test = 0.0f;
    float valid = 0.0f;
};
// Half the summed errors of a set's records on the current weights.
float set_error_sum(mlp_network &network, const record_set &set);
// The sums over the record counts, for the sets that have records.
void set_epoch_errors(const epoch_sets &sets, const epoch_sums &sums, epoch_errors &errors);

}  // namespace ril
