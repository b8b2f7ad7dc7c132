// The grid network of bp2t: its placement, forward pass, gradient and the
// two update rules.
#include "numeric/grid_network.h"

#include <math.h>

#include <algorithm>

#include "ril.h"

namespace ril {
namespace {

// Records whose target exceeds this place the grid.
constexpr float grid_target = 0.9f;

// The smallest and largest value of input axis over the records whose
// target exceeds 0.9; they stay 10000 and -10000 when none does.
void axis_range(const record_set &train, int axis, float &lo, float &hi)
{
    lo = 10000.0f;
    hi = -10000.0f;
    for (int r = 0; r < train.count; r++) {
        // Written as a negated comparison so that a NaN target also leaves the record out.
        if (!(train.targets[r][0] > grid_target))
            continue;
        lo = std::min(lo, train.inputs[r][axis]);
        hi = std::max(hi, train.inputs[r][axis]);
    }
}

bool any_grid_record(const record_set &train)
{
    for (int r = 0; r < train.count; r++) {
        if (train.targets[r][0] > grid_target)
            return true;
    }
    return false;
}

// Sign rule on one weight.
void sign_step(float &w, float g, float &previous, float &step, const sign_rule &rule, float penalty)
{
    const float product = g * previous;
    if (product > 0.0f) {
        step = std::min(step * rule.mup, rule.smax);
        previous = g;
    } else if (product < 0.0f) {
        step = std::max(step * rule.mdn, rule.smin);
        // Forgetting the gradient after a sign change makes the next product 0, so the shortened
        // step is used once more unchanged before it can grow or shrink again.
        previous = 0.0f;
    } else {
        previous = g;
    }
    const float sign = g > 0.0f ? 1.0f : -1.0f;
    const float moved = w - sign * step;
    // The penalty is taken from the weight as it was before the step, and is not scaled by the
    // step size.
    w = moved - penalty * w;
}

}  // namespace

int build_grid_network(grid_network &net, const record_set &train, int inputs, int per_axis, std::string &reason)
{
    // Tested before the axes: with no such record, axis_range would return hi below lo and the
    // caller would get the message about a single value instead.
    if (!any_grid_record(train)) {
        reason = "No training record has a target above 0.9.";
        return ERR_BAD_PARAMETERS;
    }
    const int hidden = inputs * per_axis;
    // Each hidden unit's row holds one weight per input followed by its bias at index inputs; the
    // output weights likewise end with a bias.
    const size_t row = static_cast<size_t>(inputs) + 1;
    net.hidden_count = hidden;
    net.input_count = inputs;
    net.hidden_weights.assign(static_cast<size_t>(hidden) * row, 0.0f);
    net.hidden_outputs.assign(static_cast<size_t>(hidden), 0.0f);
    net.output_weights.assign(static_cast<size_t>(hidden) + 1, 0.0f);
    net.hidden_gradient.assign(net.hidden_weights.size(), 0.0f);
    net.output_gradient.assign(net.output_weights.size(), 0.0f);
    const float ln9 = logf(9.0f);
    const float slope = logf(1.0f / 9.0f) - ln9;
    for (int i = 0; i < inputs; i++) {
        float lo = 0.0f, hi = 0.0f;
        axis_range(train, i, lo, hi);
        // A zero width would make f zero and the division by it below meaningless. The network's
        // arrays are already resized by now, so after an error its contents are not usable.
        if (!(hi > lo)) {
            reason = "Input " + std::to_string(i) + " has one value over the records with a target above 0.9.";
            return ERR_BAD_PARAMETERS;
        }
        // The axis is cut into per_axis cells of width f, and g starts at the middle of the first.
        // For lo 0, hi 6 and per_axis 3, f is 2 and g takes 1, 3, 5.
        const float f = (hi - lo) / static_cast<float>(per_axis);
        float g = lo + f / 2.0f;
        for (int j = 0; j < per_axis; j++) {
            float *w = net.hidden_row(i * per_axis + j);
            // Only the unit's own axis gets a weight; the others keep the 0 from assign. As slope
            // is -2 ln 9, this is -ln 9 / f, about -1.0986 for f = 2.
            w[i] = slope / (2.0f * f);
            w[inputs] = ln9 / w[i] / (g - f);
            // The divisor g - f can be exactly 0: lo 1, hi 5 and two cells give f = 2 and a first
            // g of 2, hence an infinite bias.
            if (!isfinite(w[i]) || !isfinite(w[inputs])) {
                reason = "The grid of input " + std::to_string(i) + " gives a weight that is not finite.";
                return ERR_BAD_PARAMETERS;
            }
            g += f;
        }
    }
    // k counts through all axes without restarting, so with an odd per_axis the first unit of the
    // second axis starts at -1.
    for (int k = 0; k < hidden; k++)
        net.output_weights[static_cast<size_t>(k)] = k % 2 == 0 ? 1.0f : -1.0f;
    net.output_weights[static_cast<size_t>(hidden)] = 0.0f;
    return 0;
}

// Call after build_grid_network, whose weight arrays set the sizes here, and before the first
// grid_sign_update. The zero previous gradients make the first update use the starting step as it
// is.
void start_sign_rule(grid_network &net, float step)
{
    net.hidden_previous_gradient.assign(net.hidden_weights.size(), 0.0f);
    net.hidden_step_size.assign(net.hidden_weights.size(), step);
    net.output_previous_gradient.assign(net.output_weights.size(), 0.0f);
    net.output_step_size.assign(net.output_weights.size(), step);
}

// The output is linear: no activation is applied to y. The hidden outputs are kept in net because
// grid_gradient reads them straight after the call.
float grid_forward(grid_network &net, const float *inputs)
{
    const int a = net.input_count;
    float y = 0.0f;
    for (int k = 0; k < net.hidden_count; k++) {
        const float *w = net.hidden_row(k);
        float sum = 0.0f;
        for (int l = 0; l < a; l++)
            sum += inputs[l] * w[l];
        sum += w[a];
        const float h = sigmoid_activation(sum);
        net.hidden_outputs[static_cast<size_t>(k)] = h;
        y += h * net.output_weights[static_cast<size_t>(k)];
    }
    y += net.output_weights[static_cast<size_t>(net.hidden_count)];
    net.output = y;
    return y;
}

float grid_error_sum(grid_network &net, const record_set &set)
{
    float sum = 0.0f;
    for (int r = 0; r < set.count; r++) {
        const float d = grid_forward(net, set.inputs[r]) - set.targets[r][0];
        sum += d * d;
    }
    // The half cancels the 2 from differentiating the square, which is why grid_gradient uses the
    // plain difference d.
    return sum / 2.0f;
}

// Sums the gradient over the whole set with the weights held still; an update rule applies it
// afterwards. The penalty is left out here, as the update rules add it themselves.
void grid_gradient(grid_network &net, const record_set &train)
{
    std::fill(net.hidden_gradient.begin(), net.hidden_gradient.end(), 0.0f);
    std::fill(net.output_gradient.begin(), net.output_gradient.end(), 0.0f);
    const int a = net.input_count;
    const size_t row = static_cast<size_t>(a) + 1;
    for (int r = 0; r < train.count; r++) {
        const float *x = train.inputs[r];
        const float d = grid_forward(net, x) - train.targets[r][0];
        for (int k = 0; k < net.hidden_count; k++) {
            const float h = net.hidden_outputs[static_cast<size_t>(k)];
            const float v = net.output_weights[static_cast<size_t>(k)];
            net.output_gradient[static_cast<size_t>(k)] += h * d;
            // The sigmoid's derivative expressed through its output, so no second evaluation is
            // needed. With h 0.5, v 2 and d 0.1, s is 0.25 and the bias gradient grows by 0.05.
            const float s = h * (1.0f - h);
            float *g = net.hidden_gradient.data() + static_cast<size_t>(k) * row;
            for (int l = 0; l < a; l++)
                g[l] += d * v * s * x[l];
            g[a] += s * v * d;
        }
        net.output_gradient[static_cast<size_t>(net.hidden_count)] += d;
    }
}

void grid_plain_update(grid_network &net, float bs, float penalty)
{
    for (size_t i = 0; i < net.output_weights.size(); i++) {
        float &w = net.output_weights[i];
        // The penalty is scaled by bs along with the gradient, and biases are penalised too. With
        // w 1, bs 0.1, penalty 0.01 and gradient 0.5, w becomes 0.949.
        w = w - bs * (penalty * w + net.output_gradient[i]);
    }
    for (size_t i = 0; i < net.hidden_weights.size(); i++) {
        float &w = net.hidden_weights[i];
        w = w - bs * (penalty * w + net.hidden_gradient[i]);
    }
}

// Needs the arrays from start_sign_rule and a fresh grid_gradient before each call. The gradients
// are already complete, so updating the hidden weights first does not affect the output weights'
// step.
void grid_sign_update(grid_network &net, const sign_rule &rule, float penalty)
{
    for (size_t i = 0; i < net.hidden_weights.size(); i++)
        sign_step(net.hidden_weights[i], net.hidden_gradient[i], net.hidden_previous_gradient[i],
                  net.hidden_step_size[i], rule, penalty);
    for (size_t i = 0; i < net.output_weights.size(); i++)
        sign_step(net.output_weights[i], net.output_gradient[i], net.output_previous_gradient[i],
                  net.output_step_size[i], rule, penalty);
}

}  // namespace ril
