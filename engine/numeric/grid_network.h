// The grid network of bp2t: one hidden layer of sigmoid neurons over a
// inputs and one linear output. Its hidden neurons start as threshold steps
// along each input axis, n per axis, spread over the range of the inputs of
// the records whose target exceeds 0.9.
//
// Arithmetic is in 32-bit floats, sums in index order; gradients are summed
// over the training records, not averaged.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "numeric/perceptron.h"

namespace ril {

struct grid_network {
    int hidden_count = 0;  // H = a * n
    int input_count = 0;   // a
    std::vector<float> hidden_weights;  // H rows of a + 1, bias last
    std::vector<float> hidden_outputs;  // H
    std::vector<float> output_weights;  // H + 1, bias last
    float output = 0.0f;
    std::vector<float> hidden_gradient;  // as hidden_weights
    std::vector<float> output_gradient;  // as output_weights
    // The sign rule's state, made only for it.
    std::vector<float> hidden_previous_gradient, hidden_step_size;
    std::vector<float> output_previous_gradient, output_step_size;

    float *hidden_row(int k) { return hidden_weights.data() + static_cast<size_t>(k) * (input_count + 1); }
};

struct sign_rule {
    float mup = 1.1f;
    float mdn = 0.8f;
    float smin = 0.00001f;
    float smax = 10.0f;
};

// Places the grid over the training set (one target per record). 0, or -3
// with why in reason: no record's target exceeds 0.9, an axis whose range
// is empty, or a weight that is not finite.
int build_grid_network(grid_network &net, const record_set &train, int inputs, int per_axis,
                       std::string &reason);
// The sign rule's state: every previous gradient 0, every step size step.
void start_sign_rule(grid_network &net, float step);

// The network's output for one record.
float grid_forward(grid_network &net, const float *inputs);
// Half the summed squared output differences over the set's records.
float grid_error_sum(grid_network &net, const record_set &set);
// The gradients summed over the set's records.
void grid_gradient(grid_network &net, const record_set &train);
// w <- w - bs * (penalty * w + g) over every weight.
void grid_plain_update(grid_network &net, float bs, float penalty);
// The sign rule over every hidden and output weight; a zero gradient counts
// as negative.
void grid_sign_update(grid_network &net, const sign_rule &rule, float penalty);

}  // namespace ril
