// The perceptron's layers: building them, the forward pass, the record error
// and the backward pass.
#include "numeric/perceptron.h"

#include <math.h>

#include <new>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "numeric/perceptron_lanes.h"
#include "ril.h"

namespace ril {

float sigmoid_activation(float x)
{
    // Below -700 the exponential would overflow a double; the output is 0.
    if (x < -700.0f)
        return 0.0f;
    // At x = -700 exactly this line still runs: exp(700) is about 1e304, under the double limit of
    // about 1.8e308. The quotient is formed in double and rounded to float once.
    return static_cast<float>(1.0 / (1.0 + sigmoid_exp(-static_cast<double>(x))));
}

// Like the other two derivatives, this takes the neuron's output y, not its net input, so the
// backward pass needs only layer.output. An output of 0.5 gives 0.25; an output rounded to exactly
// 0 or 1 gives 0 and stops the error there.
float sigmoid_derivative(float y) { return y * (1.0f - y); }
float linear_activation(float x) { return x; }
float linear_derivative(float) { return 1.0f; }
float tanh_activation(float x) { return static_cast<float>(tanh(static_cast<double>(x))); }
float tanh_derivative(float y) { return 1.0f - y * y; }

namespace {

// The default branch is the sigmoid's. build_network rejects types outside the known range
// beforehand, so an unknown type does not silently become a sigmoid there.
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

// Gives null instead of throwing when memory runs out, so callers must test the result. The
// trailing parentheses zero the elements.
std::unique_ptr<float[]> zeroed_floats(int64_t count)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(count)]());
}

// Needs layer.neurons and layer.inputs set first, since they give the sizes. On failure the arrays
// already made stay owned by the layer and are freed with it.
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
    // The layer count is checked before the loop reads neurons and types, and build_network relies
    // on it when it indexes the last layer.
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
    // Counted in double so that huge typed counts cannot overflow an integer product. With 3
    // inputs and layers of 2 and 1 neurons: 7*2*4 + 3*2 + 3 = 65, then 7*1*3 + 3*1 + 2 = 26,
    // together 91 floats. The factors must follow allocate_layer when an array is added there.
    double floats = 0.0;
    for (int i = 0; i < layer_count; i++) {
        const double n = neurons[i], m = i == 0 ? input_dim : neurons[i - 1];
        floats += 7.0 * n * (m + 1.0) + 3.0 * n + m;
    }
    return request_fits(floats, sizeof(float));
}

void activate_layer(mlp_layer &layer)
{
    const int n = layer.neurons;
    float *out = layer.output.get();
    const float *net = layer.net.get();
    // A sigmoid layer is computed as a whole and bypasses its activate pointer, so changing that
    // pointer alone has no effect here.
    if (layer.type == activation_sigmoid) {
        sigmoid_lanes(net, out, n);
        return;
    }
    for (int j = 0; j < n; j++)
        out[j] = layer.activate(net[j]);
}

// The forward pass of a full layer from its weights input by input.
void forward_layer_by_input(mlp_layer &layer, const float *by_input)
{
    // by_input is laid out as begin_record_pass writes it: the weight of input k into neuron j at
    // k * neurons + j, with the biases as the last row.
    net_input_lanes(layer.input.get(), by_input, layer.neurons, layer.inputs, layer.net.get());
    activate_layer(layer);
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
            // The products are added in input order and the bias last; another order could round
            // differently in float.
            sum = 0.0f;
            for (int k = 0; k < m; k++)
                sum += in[k] * w[k];
            sum += w[m];
        } else {
            // Neuron j uses just its own input and the bias. Reading in[j] stays in range because
            // valid_shape demands as many neurons as inputs for a one-to-one layer.
            sum = in[j] * w[j] + w[m];
        }
        layer.net[j] = sum;
    }
    activate_layer(layer);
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
        // With delta 0.5 and inputs 2 and 3, a full row becomes 1, 1.5, 0.5; the one-to-one row of
        // neuron 1 becomes 0, 1.5, 0.5.
        if (full) {
            for (int k = 0; k < m; k++)
                g[k] = d * in[k];
        } else {
            // The zeros are needed because readers such as fill_jacobian and add_record_gradient
            // take the whole array, unconnected weights included.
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
    // out is emptied first and filled only after everything has succeeded, so a failed call leaves
    // an empty network, never a partly built one.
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
    // Only the first layer can be one-to-one; the loop above made every layer full.
    // backward_deltas depends on this, as it takes each later layer to be connected to all neurons
    // before it.
    network[0].full = first_full;
    for (mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        // A draw of 0 gives -0.5, 16384 gives 0 and 32767 just under 0.5. Unequal starting weights
        // matter: neurons of a layer that started alike would get the same gradients and stay
        // alike. The draws run in storage order, so changing the loop order changes the network a
        // given random sequence produces.
        for (int64_t k = 0; k < count; k++)
            layer.weights[k] = static_cast<float>(next_random()) / 32768.0f - 0.5f;
    }
    out = std::move(network);
    return 0;
}

void free_network(mlp_network &network)
{
    // Swapping with a temporary releases the container's own storage too, which clear() need not
    // do.
    mlp_network().swap(network);
}

// epoch_lmbp compares this total with the size its arrays were made for and stops the training
// when they differ.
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

namespace {

// Every layer's forward pass, each feeding the next; the full layers from
// the pass's weights when one is given.
void forward_layers(mlp_network &network, const float *inputs, const record_pass *pass)
{
    // The inputs are copied, not referenced, because the gradient step reads layer.input after
    // this pass. Each layer's input, net and output stay valid for the backward pass until the
    // next record overwrites them.
    mlp_layer &first = network.front();
    for (int k = 0; k < first.inputs; k++)
        first.input[k] = inputs[k];
    for (size_t i = 0; i < network.size(); i++) {
        mlp_layer &layer = network[i];
        if (pass && layer.full)
            forward_layer_by_input(layer, pass->weights[i].data());
        else
            forward_layer(layer);
        if (i + 1 < network.size()) {
            mlp_layer &next = network[i + 1];
            for (int k = 0; k < next.inputs; k++)
                next.input[k] = layer.output[k];
        }
    }
}

// Sum over the outputs of (y - t)^2.
float output_error(const mlp_network &network, const float *targets)
{
    const mlp_layer &last = network.back();
    // The sum is neither halved nor averaged. Outputs 0.8 and 0.1 against targets 1 and 0 give
    // 0.04 + 0.01 = 0.05, of which fill_jacobian adds half to its total.
    float sum = 0.0f;
    for (int k = 0; k < last.neurons; k++) {
        const float d = last.output[k] - targets[k];
        sum += d * d;
    }
    return sum;
}

}  // namespace

void forward_network(mlp_network &network, const float *inputs, float *outputs)
{
    forward_layers(network, inputs, nullptr);
    if (outputs) {
        const mlp_layer &last = network.back();
        for (int k = 0; k < last.neurons; k++)
            outputs[k] = last.output[k];
    }
}

float forward_error(mlp_network &network, const float *inputs, const float *targets)
{
    forward_layers(network, inputs, nullptr);
    return output_error(network, targets);
}

// Must follow a forward pass of the same record with the weights unchanged, since it reads the
// outputs that pass left behind.
void backward_deltas(mlp_network &network, const float *targets)
{
    mlp_layer &last = network.back();
    for (int j = 0; j < last.neurons; j++) {
        const float y = last.output[j];
        // This is the derivative of half the squared error by the net input. A sigmoid output of
        // 0.8 with target 1 gives 0.16 * -0.2 = -0.032.
        last.delta[j] = last.derivative(y) * (y - targets[j]);
    }
    // The test comes before the decrement, so the unsigned index does not wrap: three layers visit
    // 1, then 0, and a single layer skips the loop.
    for (size_t i = network.size() - 1; i-- > 0;) {
        mlp_layer &layer = network[i];
        const mlp_layer &next = network[i + 1];
        const int64_t next_stride = next.row_length();
        const int n = layer.neurons;
        // Each neuron's sum over the next layer's neurons in their order,
        // the neurons side by side.
        float *__restrict delta = layer.delta.get();
        for (int j = 0; j < n; j++)
            delta[j] = 0.0f;
        for (int r = 0; r < next.neurons; r++) {
            const float *__restrict w = next.weights.get() + r * next_stride;
            const float d = next.delta[r];
            // Stopping at n leaves out w[n], the next layer's bias, which carries no error back to
            // this layer.
            for (int j = 0; j < n; j++)
                delta[j] += w[j] * d;
        }
        const float *__restrict y = layer.output.get();
        if (layer.type == activation_sigmoid) {
            for (int j = 0; j < n; j++)
                delta[j] = sigmoid_derivative(y[j]) * delta[j];
        } else {
            for (int j = 0; j < n; j++)
                delta[j] = layer.derivative(y[j]) * delta[j];
        }
    }
}

void backward_network(mlp_network &network, const float *targets)
{
    // The deltas of all layers must be ready before the gradients are formed. record_gradient is
    // overwritten, not added to, so a caller takes it before the next record.
    backward_deltas(network, targets);
    for (mlp_layer &layer : network)
        layer_gradient(layer, &layer == &network.back() || layer.full != 0);
}

namespace {

// Whether the pass keeps the layer's weights and sums input by input: every
// full layer, and the last layer (whose gradient is always the full one).
bool pass_keeps(const mlp_network &network, size_t i)
{
    // The three functions of a pass must agree on this choice, because the pass's vectors stay
    // empty for a layer it does not keep.
    return network[i].full != 0 || i + 1 == network.size();
}

}  // namespace

void begin_record_pass(const mlp_network &network, record_pass &pass)
{
    // The pass holds a copy of the weights, so it must be begun again after they change, or
    // forward_error would use the old ones.
    pass.weights.assign(network.size(), {});
    pass.gradient.assign(network.size(), {});
    for (size_t i = 0; i < network.size(); i++) {
        if (!pass_keeps(network, i))
            continue;
        const mlp_layer &layer = network[i];
        const size_t n = static_cast<size_t>(layer.neurons), rows = static_cast<size_t>(layer.inputs) + 1;
        std::vector<float> &w = pass.weights[i];
        w.resize(rows * n);
        for (size_t j = 0; j < n; j++)
            for (size_t k = 0; k < rows; k++)
                w[k * n + j] = layer.weights[j * rows + k];
        pass.gradient[i].assign(rows * n, 0.0f);
    }
}

float forward_error(mlp_network &network, const record_pass &pass, const float *inputs, const float *targets)
{
    forward_layers(network, inputs, &pass);
    return output_error(network, targets);
}

void add_record_gradient(mlp_network &network, float records, record_pass &pass)
{
    // Runs after forward_error and backward_deltas for the record, whose inputs and deltas it
    // reads. Kept layers gather in the pass, while a one-to-one layer adds straight onto what
    // layer.gradient already holds.
    for (size_t i = 0; i < network.size(); i++) {
        mlp_layer &layer = network[i];
        if (!pass_keeps(network, i)) {
            // One-to-one: through g into G, the plain way.
            layer_gradient(layer, false);
            const int64_t count = layer.weight_count();
            float *gradient = layer.gradient.get();
            const float *g = layer.record_gradient.get();
            for (int64_t k = 0; k < count; k++)
                gradient[k] += g[k] / records;
            continue;
        }
        // g[j][k] = delta_j * input_k (the bias: delta_j), each divided by
        // the record count and added.
        gradient_term_lanes(pass.gradient[i].data(), layer.delta.get(), layer.input.get(), layer.neurons,
                            layer.inputs, records);
    }
}

void end_record_pass(mlp_network &network, const record_pass &pass)
{
    for (size_t i = 0; i < network.size(); i++) {
        if (!pass_keeps(network, i))
            continue;
        mlp_layer &layer = network[i];
        const size_t n = static_cast<size_t>(layer.neurons), rows = static_cast<size_t>(layer.inputs) + 1;
        const std::vector<float> &g = pass.gradient[i];
        for (size_t j = 0; j < n; j++)
            for (size_t k = 0; k < rows; k++)
                layer.gradient[j * rows + k] = g[k * n + j];
    }
}

}  // namespace ril
