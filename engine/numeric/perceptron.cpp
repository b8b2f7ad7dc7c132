// The perceptron's layers: building them, the forward pass, the record error
// and the backward pass.
#include "numeric/perceptron.h"

#include <math.h>
#include <string.h>

#include <new>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {

namespace {

// e^r for the sigmoid, written once for one value and once for eight side by
// side with the same operations in the same order, so that both give the
// same bits: r = k ln2 + s with |s| <= ln2 / 2 (ln2 in two parts, k ln2_hi
// exact), e^s by its Taylor series to the 13th power, times 2^k made in the
// exponent's bits. Within a few units in the last place of a double, which
// the sigmoid's rounding to float does not see, and several times as fast
// as the library's exp eight at a time. For r from -708 to 701 (the caller
// takes the sigmoid's net inputs from -700 up); below -708, where e^r is
// subnormal and adds nothing to 1, 0; a NaN stays NaN.
constexpr double log2_e = 1.4426950408889634;
constexpr double ln2_hi = 6.93147180369123816490e-01;  // 32 bits: k * ln2_hi is exact
constexpr double ln2_lo = 1.90821492927058770002e-10;
constexpr double round_shift = 6755399441055744.0;    // 1.5 * 2^52: adding it rounds to a whole number
constexpr double smallest_exponent = -708.0;
constexpr double taylor[] = {1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                             1.0 / 362880.0,     1.0 / 40320.0,     1.0 / 5040.0,      1.0 / 720.0,
                             1.0 / 120.0,        1.0 / 24.0,        1.0 / 6.0,         0.5,
                             1.0,                1.0};

int64_t bits_of(double v)
{
    int64_t b;
    memcpy(&b, &v, sizeof b);
    return b;
}

double sigmoid_exp(double r)
{
    if (!(r >= smallest_exponent))
        return r != r ? r : 0.0;
    const double shifted = r * log2_e + round_shift;
    const double k = shifted - round_shift;
    const double s = (r - k * ln2_hi) - k * ln2_lo;
    double p = taylor[0];
    for (int i = 1; i < 14; i++)
        p = p * s + taylor[i];
    const int64_t scale_bits = (bits_of(shifted) - bits_of(round_shift) + 1023) << 52;
    double scale;
    memcpy(&scale, &scale_bits, sizeof scale);
    return p * scale;
}

}  // namespace

float sigmoid_activation(float x)
{
    // Below -700 the exponential would overflow a double; the output is 0.
    if (x < -700.0f)
        return 0.0f;
    return static_cast<float>(1.0 / (1.0 + sigmoid_exp(-static_cast<double>(x))));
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

// The widest registers the machine has (AVX-512), unless the tests ask for
// the four-lane paths every x86-64 has. Both do per lane what the scalar
// loops do, in the same order, so the results are the same to the bit.
bool four_lanes_only = false;

bool use_wide_lanes()
{
    static const bool has_avx512 = __builtin_cpu_supports("avx512f");
    return has_avx512 && !four_lanes_only;
}

using four_floats = float __attribute__((vector_size(4 * sizeof(float))));
using sixteen_floats = float __attribute__((vector_size(16 * sizeof(float))));
using eight_floats = float __attribute__((vector_size(8 * sizeof(float))));
using eight_doubles = double __attribute__((vector_size(8 * sizeof(double))));

// out[t] = 1 / (1 + e[t]) in double, rounded to float, for count values:
// eight at a time in the wide registers.
__attribute__((target("avx512f"))) void sigmoid_divisions_wide(const double *e, float *out, int count)
{
    int t = 0;
    const eight_doubles one = {1, 1, 1, 1, 1, 1, 1, 1};
    for (; t + 8 <= count; t += 8) {
        eight_doubles v;
        memcpy(&v, e + t, sizeof v);
        const eight_floats r = __builtin_convertvector(one / (one + v), eight_floats);
        memcpy(out + t, &r, sizeof r);
    }
    for (; t < count; t++)
        out[t] = static_cast<float>(1.0 / (1.0 + e[t]));
}

using eight_int64 = int64_t __attribute__((vector_size(8 * sizeof(int64_t))));

// e[t] = e^-net[t] as sigmoid_exp gives it, eight at a time in the wide
// registers; infinity for a net input below -700 (no exponential
// evaluated), which gives the output 0 through the same division.
__attribute__((target("avx512f"))) void sigmoid_exps_wide(const float *net, double *e, int count)
{
    const eight_doubles lowest = {smallest_exponent, smallest_exponent, smallest_exponent, smallest_exponent,
                                  smallest_exponent, smallest_exponent, smallest_exponent, smallest_exponent};
    const eight_doubles shift = {round_shift, round_shift, round_shift, round_shift,
                                 round_shift, round_shift, round_shift, round_shift};
    const eight_doubles zero = {}, huge = zero + HUGE_VAL;
    const eight_int64 shift_bits = eight_int64{} + bits_of(round_shift);
    int t = 0;
    for (; t + 8 <= count; t += 8) {
        eight_floats x;
        memcpy(&x, net + t, sizeof x);
        const eight_doubles r = -__builtin_convertvector(x, eight_doubles);
        const eight_int64 in_range = r >= lowest;
        const eight_doubles rr = in_range ? r : zero;
        const eight_doubles shifted = rr * log2_e + shift;
        const eight_doubles k = shifted - shift;
        const eight_doubles s = (rr - k * ln2_hi) - k * ln2_lo;
        eight_doubles p = zero + taylor[0];
        for (int i = 1; i < 14; i++)
            p = p * s + taylor[i];
        eight_int64 scale_bits;
        memcpy(&scale_bits, &shifted, sizeof scale_bits);
        scale_bits = (scale_bits - shift_bits + 1023) << 52;
        eight_doubles scale;
        memcpy(&scale, &scale_bits, sizeof scale);
        const eight_doubles below = r != r ? r : zero;
        eight_doubles v = in_range ? p * scale : below;
        v = r > 700.0 ? huge : v;
        memcpy(e + t, &v, sizeof v);
    }
    for (; t < count; t++)
        e[t] = net[t] < -700.0f ? HUGE_VAL : sigmoid_exp(-static_cast<double>(net[t]));
}

// The sigmoid of every net input, as sigmoid_activation gives it: the
// exponentials first, then the divisions side by side.
void sigmoid_layer(const float *net, float *out, int n)
{
    constexpr int group = 16;
    double e[group];
    const bool wide = use_wide_lanes();
    for (int j0 = 0; j0 < n; j0 += group) {
        const int count = n - j0 < group ? n - j0 : group;
        if (wide) {
            sigmoid_exps_wide(net + j0, e, count);
        } else {
            // Below -700 no exponential is evaluated: infinity in its place
            // gives the output 0 through the same division.
            for (int t = 0; t < count; t++) {
                const float x = net[j0 + t];
                e[t] = x < -700.0f ? HUGE_VAL : sigmoid_exp(-static_cast<double>(x));
            }
        }
        if (wide) {
            sigmoid_divisions_wide(e, out + j0, count);
            continue;
        }
        for (int t = 0; t < count; t++)
            out[j0 + t] = static_cast<float>(1.0 / (1.0 + e[t]));
    }
}

void activate_layer(mlp_layer &layer)
{
    const int n = layer.neurons;
    float *out = layer.output.get();
    const float *net = layer.net.get();
    if (layer.type == activation_sigmoid) {
        sigmoid_layer(net, out, n);
        return;
    }
    for (int j = 0; j < n; j++)
        out[j] = layer.activate(net[j]);
}

// Neurons j0 .. j0 + lanes - 1 of a layer from weights input by input
// (by_input: value k of neuron j at k * n + j, the bias at m * n + j): their
// sums build up side by side in one register, each still adding its terms
// in input order, the bias last.
template <class lanes_of_floats>
__attribute__((always_inline)) inline void net_lanes(const float *in, const float *by_input, size_t stride, int m,
                                                     int j0, float *net)
{
    lanes_of_floats sum = {}, w;
    for (int k = 0; k <= m; k++) {
        memcpy(&w, by_input + static_cast<size_t>(k) * stride + static_cast<size_t>(j0), sizeof w);
        sum += k < m ? in[k] * w : w;
    }
    memcpy(net + j0, &sum, sizeof sum);
}

// Neuron j the plain way.
float net_of(const float *in, const float *by_input, size_t stride, int m, int j)
{
    float sum = 0.0f;
    for (int k = 0; k < m; k++)
        sum += in[k] * by_input[static_cast<size_t>(k) * stride + static_cast<size_t>(j)];
    return sum + by_input[static_cast<size_t>(m) * stride + static_cast<size_t>(j)];
}

// Every neuron's net input: sixteen at a time in the wide registers, then
// four at a time, then one by one.
__attribute__((target("avx512f"))) void net_inputs_wide(const float *in, const float *by_input, int n, int m,
                                                        float *net)
{
    const size_t stride = static_cast<size_t>(n);
    int j = 0;
    for (; j + 16 <= n; j += 16)
        net_lanes<sixteen_floats>(in, by_input, stride, m, j, net);
    for (; j + 4 <= n; j += 4)
        net_lanes<four_floats>(in, by_input, stride, m, j, net);
    for (; j < n; j++)
        net[j] = net_of(in, by_input, stride, m, j);
}

void net_inputs(const float *in, const float *by_input, int n, int m, float *net)
{
    const size_t stride = static_cast<size_t>(n);
    int j = 0;
    for (; j + 4 <= n; j += 4)
        net_lanes<four_floats>(in, by_input, stride, m, j, net);
    for (; j < n; j++)
        net[j] = net_of(in, by_input, stride, m, j);
}

// The forward pass of a full layer from its weights input by input.
void forward_layer_by_input(mlp_layer &layer, const float *by_input)
{
    if (use_wide_lanes())
        net_inputs_wide(layer.input.get(), by_input, layer.neurons, layer.inputs, layer.net.get());
    else
        net_inputs(layer.input.get(), by_input, layer.neurons, layer.inputs, layer.net.get());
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
            sum = 0.0f;
            for (int k = 0; k < m; k++)
                sum += in[k] * w[k];
            sum += w[m];
        } else {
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

namespace {

// Every layer's forward pass, each feeding the next; the full layers from
// the pass's weights when one is given.
void forward_layers(mlp_network &network, const float *inputs, const record_pass *pass)
{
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

void backward_deltas(mlp_network &network, const float *targets)
{
    mlp_layer &last = network.back();
    for (int j = 0; j < last.neurons; j++) {
        const float y = last.output[j];
        last.delta[j] = last.derivative(y) * (y - targets[j]);
    }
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
    backward_deltas(network, targets);
    for (mlp_layer &layer : network)
        layer_gradient(layer, &layer == &network.back() || layer.full != 0);
}

namespace {

// Whether the pass keeps the layer's weights and sums input by input: every
// full layer, and the last layer (whose gradient is always the full one).
bool pass_keeps(const mlp_network &network, size_t i)
{
    return network[i].full != 0 || i + 1 == network.size();
}

}  // namespace

void begin_record_pass(const mlp_network &network, record_pass &pass)
{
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

namespace {

// sum[j] += d[j] * v / records for j < n, each term rounded as written.
template <class lanes_of_floats>
__attribute__((always_inline)) inline void add_terms_lanes(float *sum, const float *d, float v, float records,
                                                           int j)
{
    lanes_of_floats s, dv;
    memcpy(&s, sum + j, sizeof s);
    memcpy(&dv, d + j, sizeof dv);
    s += dv * v / records;
    memcpy(sum + j, &s, sizeof s);
}

__attribute__((always_inline)) inline void add_terms_four(float *__restrict sum, const float *__restrict d, float v,
                                                          float records, int n, int j)
{
    for (; j + 4 <= n; j += 4)
        add_terms_lanes<four_floats>(sum, d, v, records, j);
    for (; j < n; j++)
        sum[j] += d[j] * v / records;
}

// A full layer's g / records into the pass's sums (value k of neuron j at
// k * n + j, the bias as input m): the neurons side by side, or, for one
// neuron, its inputs side by side. The bias term is delta_j itself.
template <bool wide>
__attribute__((always_inline)) inline void add_layer_terms(float *__restrict sums, const float *__restrict d,
                                                           const float *__restrict in, int n, int m,
                                                           float records)
{
    if (n == 1) {
        const float d0 = d[0];
        int k = 0;
        if (wide)
            for (; k + 16 <= m; k += 16) {
                sixteen_floats s, x;
                memcpy(&s, sums + k, sizeof s);
                memcpy(&x, in + k, sizeof x);
                s += d0 * x / records;
                memcpy(sums + k, &s, sizeof s);
            }
        for (; k < m; k++)
            sums[k] += d0 * in[k] / records;
        sums[m] += d0 / records;
        return;
    }
    for (int k = 0; k <= m; k++) {
        // The bias row: delta_j / records, as delta_j * 1 would not be.
        float *sum = sums + static_cast<size_t>(k) * static_cast<size_t>(n);
        if (k == m) {
            for (int j = 0; j < n; j++)
                sum[j] += d[j] / records;
            break;
        }
        int j = 0;
        if (wide)
            for (; j + 16 <= n; j += 16)
                add_terms_lanes<sixteen_floats>(sum, d, in[k], records, j);
        add_terms_four(sum, d, in[k], records, n, j);
    }
}

__attribute__((target("avx512f"))) void add_layer_terms_wide(float *sums, const float *d, const float *in, int n,
                                                             int m, float records)
{
    add_layer_terms<true>(sums, d, in, n, m, records);
}

void add_layer_terms_four(float *sums, const float *d, const float *in, int n, int m, float records)
{
    add_layer_terms<false>(sums, d, in, n, m, records);
}

}  // namespace

void add_record_gradient(mlp_network &network, float records, record_pass &pass)
{
    const bool wide = use_wide_lanes();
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
        if (wide)
            add_layer_terms_wide(pass.gradient[i].data(), layer.delta.get(), layer.input.get(), layer.neurons,
                                 layer.inputs, records);
        else
            add_layer_terms_four(pass.gradient[i].data(), layer.delta.get(), layer.input.get(), layer.neurons,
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

void perceptron_four_lanes_only(bool on)
{
    four_lanes_only = on;
}

}  // namespace ril
