// The perceptron's layers: building them, the forward pass, the record error
// and the backward pass.
#include "numeric/perceptron.h"

#include <math.h>

#include <new>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {

float sigmoid_activation(float x)
{
    // Below -700 the exponential would overflow a double; the output is 0.
    if (x < -700.0f)
        return 0.0f;
    return static_cast<float>(1.0 / (1.0 + exp(-static_cast<double>(x))));
}

float sigmoid_derivative(float y) { return y * (1.0f - y); }
float linear_activation(float x) { return x; }
float linear_derivative(float) { return 1.0f; }
float tanh_activation(float x) { return static_cast<float>(tanh(static_cast<double>(x))); }
float tanh_derivative(float y) { return 1.0f - y * y; }

namespace {

void set_activation(mlp_layer &layer)
{
    switch (layer.type) {
    case activation_linear:
        layer.activate = linear_activation;
        layer.derivative = linear_derivative;
        break;
    case activation_tanh:
        layer.activate = tanh_activation;
        layer.derivative = tanh_derivative;
        break;
    default:
        layer.activate = sigmoid_activation;
        layer.derivative = sigmoid_derivative;
        break;
    }
}

std::unique_ptr<float[]> zeroed_floats(int64_t count)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(count)]());
}

bool allocate_layer(mlp_layer &layer)
{
    const int64_t w = layer.weight_count();
    layer.weights = zeroed_floats(w);
    layer.step = zeroed_floats(w);
    layer.previous_step = zeroed_floats(w);
    layer.step_size = zeroed_floats(w);
    layer.gradient = zeroed_floats(w);
    layer.record_gradient = zeroed_floats(w);
    layer.previous_gradient = zeroed_floats(w);
    layer.delta = zeroed_floats(layer.neurons);
    layer.input = zeroed_floats(layer.inputs);
    layer.output = zeroed_floats(layer.neurons);
    layer.net = zeroed_floats(layer.neurons);
    return layer.weights && layer.step && layer.previous_step && layer.step_size && layer.gradient &&
           layer.record_gradient && layer.previous_gradient && layer.delta && layer.input && layer.output &&
           layer.net;
}

bool valid_shape(int layer_count, const int32_t *neurons, const int32_t *types, int input_dim, int first_full)
{
    if (layer_count < 1 || layer_count > max_network_layers || input_dim < 1)
        return false;
    for (int i = 0; i < layer_count; i++) {
        if (neurons[i] < 1 || types[i] < activation_sigmoid || types[i] > activation_tanh)
            return false;
    }
    // A one-to-one neuron j reads input j: the counts must agree.
    return first_full != 0 || neurons[0] == input_dim;
}

// Whether every array of every layer (seven per weight, three per neuron,
// one per input) stays within the request limit: the counts are typed.
bool network_fits(int layer_count, const int32_t *neurons, int input_dim)
{
    double floats = 0.0;
    for (int i = 0; i < layer_count; i++) {
        const double n = neurons[i], m = i == 0 ? input_dim : neurons[i - 1];
        floats += 7.0 * n * (m + 1.0) + 3.0 * n + m;
    }
    return request_fits(floats, sizeof(float));
}

// Net input and activation of every neuron of a layer from its input array.
void forward_layer(mlp_layer &layer)
{
    const int n = layer.neurons;
    const int m = layer.inputs;
    const int64_t stride = layer.row_length();
    const float *in = layer.input.get();
    for (int j = 0; j < n; j++) {
        const float *w = layer.weights.get() + j * stride;
        float sum;
        if (layer.full) {
            sum = 0.0f;
            for (int k = 0; k < m; k++)
                sum += in[k] * w[k];
            sum += w[m];
        } else {
            sum = in[j] * w[j] + w[m];
        }
        layer.net[j] = sum;
        layer.output[j] = layer.activate(sum);
    }
}

// g[j][k] = delta_j * input_k, g[j][m] = delta_j (one-to-one: only g[j][j]).
void layer_gradient(mlp_layer &layer, bool full)
{
    const int n = layer.neurons;
    const int m = layer.inputs;
    const int64_t stride = layer.row_length();
    const float *in = layer.input.get();
    for (int j = 0; j < n; j++) {
        float *g = layer.record_gradient.get() + j * stride;
        const float d = layer.delta[j];
        if (full) {
            for (int k = 0; k < m; k++)
                g[k] = d * in[k];
        } else {
            for (int k = 0; k < m; k++)
                g[k] = 0.0f;
            g[j] = d * in[j];
        }
        g[m] = d;
    }
}

}  // namespace

int build_network(int layer_count, const int32_t *neurons, const int32_t *types, int input_dim,
                  int output_dim, int first_full, mlp_network &out)
{
    out.clear();
    if (!valid_shape(layer_count, neurons, types, input_dim, first_full))
        return ERR_BAD_PARAMETERS;
    if (neurons[layer_count - 1] != output_dim) {
        msg_fprintf(nullptr, "ERROR: Number of output layers neurons different from number of outputs.\n");
        return ERR_BAD_PARAMETERS;
    }
    if (!network_fits(layer_count, neurons, input_dim))
        return ERR_NO_MEMORY;
    mlp_network network(static_cast<size_t>(layer_count));
    for (int i = 0; i < layer_count; i++) {
        mlp_layer &layer = network[static_cast<size_t>(i)];
        layer.neurons = neurons[i];
        layer.inputs = i == 0 ? input_dim : neurons[i - 1];
        layer.type = types[i];
        layer.full = 1;
        set_activation(layer);
        if (!allocate_layer(layer))
            return ERR_NO_MEMORY;
    }
    network[0].full = first_full;
    for (mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        for (int64_t k = 0; k < count; k++)
            layer.weights[k] = static_cast<float>(next_random()) / 32768.0f - 0.5f;
    }
    out = std::move(network);
    return 0;
}

void free_network(mlp_network &network)
{
    mlp_network().swap(network);
}

int64_t network_weight_count(const mlp_network &network)
{
    int64_t total = 0;
    for (const mlp_layer &layer : network)
        total += layer.weight_count();
    return total;
}

float network_bias_sum(const mlp_network &network)
{
    float sum = 0.0f;
    for (const mlp_layer &layer : network) {
        const int64_t stride = layer.row_length();
        for (int j = 0; j < layer.neurons; j++)
            sum += layer.weights[j * stride + layer.inputs];
    }
    return sum;
}

void forward_network(mlp_network &network, const float *inputs, float *outputs)
{
    mlp_layer &first = network.front();
    for (int k = 0; k < first.inputs; k++)
        first.input[k] = inputs[k];
    for (size_t i = 0; i < network.size(); i++) {
        forward_layer(network[i]);
        if (i + 1 < network.size()) {
            mlp_layer &next = network[i + 1];
            for (int k = 0; k < next.inputs; k++)
                next.input[k] = network[i].output[k];
        }
    }
    if (outputs) {
        const mlp_layer &last = network.back();
        for (int k = 0; k < last.neurons; k++)
            outputs[k] = last.output[k];
    }
}

float forward_error(mlp_network &network, const float *inputs, const float *targets)
{
    forward_network(network, inputs, nullptr);
    const mlp_layer &last = network.back();
    float sum = 0.0f;
    for (int k = 0; k < last.neurons; k++) {
        const float d = last.output[k] - targets[k];
        sum += d * d;
    }
    return sum;
}

void backward_network(mlp_network &network, const float *targets)
{
    mlp_layer &last = network.back();
    for (int j = 0; j < last.neurons; j++) {
        const float y = last.output[j];
        last.delta[j] = last.derivative(y) * (y - targets[j]);
    }
    layer_gradient(last, true);
    for (size_t i = network.size() - 1; i-- > 0;) {
        mlp_layer &layer = network[i];
        const mlp_layer &next = network[i + 1];
        const int64_t next_stride = next.row_length();
        for (int j = 0; j < layer.neurons; j++) {
            float sum = 0.0f;
            for (int r = 0; r < next.neurons; r++)
                sum += next.weights[r * next_stride + j] * next.delta[r];
            layer.delta[j] = layer.derivative(layer.output[j]) * sum;
        }
        layer_gradient(layer, layer.full != 0);
    }
}

}  // namespace ril
