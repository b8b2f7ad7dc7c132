// The multilayer perceptron of the analysis methods: its in-memory form, its
// construction with random weights, the forward pass, the per-record error
// and gradient, the snapshot of the best weights and the initialisation
// methods. The trainers (their epochs in training_epochs.h and
// levenberg_marquardt.h) and the stored network (network_frames.h) work on it.
//
// Arithmetic is in 32-bit floats and every weighted sum is rounded after each
// term, in index order; the engine folders build with -ffp-contract=off, so no
// fused multiply-add changes a sum and results do not depend on the build.
#pragma once

#include <stdint.h>

#include <memory>
#include <vector>

namespace ril {

// Activation types of a layer.
constexpr int32_t activation_sigmoid = 0;
constexpr int32_t activation_linear = 1;
constexpr int32_t activation_tanh = 2;

// Most layers a network may have (the network option and stored networks).
constexpr int max_network_layers = 50;

// One layer of n neurons over m inputs. The seven per-weight arrays hold n
// rows of m + 1 floats, row j at j * (m + 1): the m input weights of neuron
// j, then its bias.
struct mlp_layer {
    int32_t neurons = 0;  // n
    int32_t inputs = 0;   // m: the input dimension for layer 0, else the previous layer's n
    int32_t full = 1;     // 0: neuron j sees input j only (layer 0 alone may be 0)
    int32_t type = activation_sigmoid;
    std::unique_ptr<float[]> weights;            // W
    std::unique_ptr<float[]> step;               // D, the change of the current epoch
    std::unique_ptr<float[]> previous_step;      // P
    std::unique_ptr<float[]> step_size;          // S, left unset by the build
    std::unique_ptr<float[]> gradient;           // G, averaged over an epoch's records
    std::unique_ptr<float[]> record_gradient;    // g, of the last backward pass
    std::unique_ptr<float[]> previous_gradient;  // Gp
    std::unique_ptr<float[]> delta;              // n: error term per neuron
    std::unique_ptr<float[]> input;              // m: the inputs of the current record
    std::unique_ptr<float[]> output;             // n: activations
    std::unique_ptr<float[]> net;                // n: weighted sums before activation
    float (*activate)(float) = nullptr;
    float (*derivative)(float) = nullptr;  // from the neuron's output y

    int64_t row_length() const { return int64_t(inputs) + 1; }
    int64_t weight_count() const { return int64_t(neurons) * row_length(); }
};

// Layer 0 first; the last layer is the output layer. Freeing the vector (or
// free_network) frees every layer array.
using mlp_network = std::vector<mlp_layer>;

// A set of records as the epochs read it: count rows of inputs and of
// targets (a float_matrix's row_pointers()). An absent set has count 0.
struct record_set {
    const float *const *inputs = nullptr;
    const float *const *targets = nullptr;
    int count = 0;
};

// Activations and their derivatives from the output y.
float sigmoid_activation(float x);  // exactly 0 below -700, no exponential evaluated
float sigmoid_derivative(float y);
float linear_activation(float x);
float linear_derivative(float y);
float tanh_activation(float x);
float tanh_derivative(float y);

// Builds layers 0 .. L-1 of neurons[i] neurons and activation types[i] over
// input_dim inputs, layer 0 one-to-one when first_full is 0. Weights are
// drawn u - 0.5 with u = next_random() / 32768, layer by layer, neuron by
// neuron, inputs first and the bias last; D, P, G, g, Gp and net are 0, S is
// left unset. Answers 0; -3 after printing "ERROR: Number of output layers
// neurons different from number of outputs.\n" when the last count is not
// output_dim; -3 for a shape no network can have (L outside 1 .. 50, a count
// or input_dim below 1, a type outside 0 .. 2, a one-to-one layer 0 whose
// count is not input_dim), nothing drawn; -2 when the arrays would pass the
// request limit or cannot be allocated. On failure out is empty.
int build_network(int layer_count, const int32_t *neurons, const int32_t *types, int input_dim,
                  int output_dim, int first_full, mlp_network &out);
// Frees every layer now.
void free_network(mlp_network &network);

// Number of weights, biases included: sum over layers of n * (m + 1).
int64_t network_weight_count(const mlp_network &network);
// Every weight row in layer, neuron order, into or out of a block of
// network_weight_count floats.
void copy_weights(const mlp_network &network, float *out);
void restore_weights(mlp_network &network, const float *in);
// Sum of the bias weights of every neuron of every layer.
float network_bias_sum(const mlp_network &network);

// Forward pass of one record of m inputs; the output layer's activations
// into outputs when given.
void forward_network(mlp_network &network, const float *inputs, float *outputs);
// The forward pass, then sum over the outputs of (y - t)^2, each difference
// rounded to float before squaring; not halved.
float forward_error(mlp_network &network, const float *inputs, const float *targets);
// delta and record_gradient of every layer: the gradient of 1/2 sum (y - t)^2
// for the record whose forward pass ran last.
void backward_network(mlp_network &network, const float *targets);
// The deltas alone (what backward_network computes before the gradients).
void backward_deltas(mlp_network &network, const float *targets);

// What the records of one pass share while the weights stay as they are:
// each full layer's weights and gradient sums input by input (value k of
// neuron j at k * n + j, the bias as input m), so that a layer's neurons are
// computed side by side in vector registers (perceptron_lanes.h, on the
// engine's vector path), each still in its own order.
// The values are those of forward_error and of adding each record's
// gradient g / records to G, to the bit.
struct record_pass {
    std::vector<std::vector<float>> weights;   // per layer, (m + 1) x n; empty for a one-to-one layer
    std::vector<std::vector<float>> gradient;  // the sums of g / records, laid out the same way
};
// Takes the network's weights; the sums start at zero.
void begin_record_pass(const mlp_network &network, record_pass &pass);
// forward_error on the pass's weights.
float forward_error(mlp_network &network, const record_pass &pass, const float *inputs, const float *targets);
// Adds g / records, g the gradient backward_network would make from the
// deltas of backward_deltas, to the pass's sums (a one-to-one layer's
// straight to its G, through record_gradient).
void add_record_gradient(mlp_network &network, float records, record_pass &pass);
// Every kept layer's G <- the pass's sums.
void end_record_pass(mlp_network &network, const record_pass &pass);

// The snapshot: one engine-wide copy of all weights of one network. One at a
// time; a new allocation replaces the old one. The owner of a training run
// holds a snapshot_guard, which frees it on every path.
int snapshot_alloc(const mlp_network &network);  // 0, or -2
// Copy the weights in and out; nothing happens when no snapshot of this
// network's weight count exists.
void snapshot_save(const mlp_network &network);
void snapshot_restore(mlp_network &network);
void snapshot_free();
// An epoch measures its test error on the weights before its update: a
// trainer holds those weights before each epoch (snapshot_hold) and, when
// the epoch's error is the best so far, makes them the snapshot
// (snapshot_keep_held; the block the snapshot had is held next).
void snapshot_hold(const mlp_network &network);
void snapshot_keep_held();

struct snapshot_guard {
    snapshot_guard() = default;
    ~snapshot_guard() { snapshot_free(); }
    snapshot_guard(const snapshot_guard &) = delete;
    snapshot_guard &operator=(const snapshot_guard &) = delete;
};

// Initialisation methods 0 (the build's weights), 1 (Nguyen-Widrow), 2
// (Russo) and 3 (MR, spreading layer 0's thresholds over the range of the
// training inputs). Prints the method's message and answers the method, or
// -1 for any other number (nothing printed, nothing changed).
int init_network(mlp_network &network, int method, const record_set &training);

}  // namespace ril
