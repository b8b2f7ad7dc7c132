// The initialisation methods of a perceptron and the snapshot of its best
// weights.
#include "numeric/perceptron.h"

#include <math.h>

#include <new>
#include <utility>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "ril.h"

namespace ril {
namespace {

// Each call takes one number from the shared random sequence, so the count and order of calls
// decide which weight gets which value. 16384 gives 0.5.
float uniform_draw() { return static_cast<float>(next_random()) / 32768.0f; }

// Every weight of layers first .. last - 1, in build order.
template <class Visit>
void each_weight(mlp_network &network, size_t first, size_t last, Visit visit)
{
    // Biases are visited too, since weight_count includes them. The layer goes along so that a
    // visitor can use its sizes.
    for (size_t i = first; i < last && i < network.size(); i++) {
        mlp_layer &layer = network[i];
        const int64_t count = layer.weight_count();
        for (int64_t k = 0; k < count; k++)
            visit(layer, layer.weights[k]);
    }
}

// This system's Nguyen-Widrow variant: uniform weights in [-1, 1), then only
// the hidden layers 1 .. L-2 scaled to length beta.
void init_nguyen_widrow(mlp_network &network)
{
    const size_t layers = network.size();
    each_weight(network, 0, layers, [](mlp_layer &, float &w) { w = 2.0f * uniform_draw() - 1.0f; });
    // Without a layer between the first and the last, the sum of squares below would stay 0 and
    // beta / r would divide by zero.
    if (layers < 3)
        return;
    // One length is taken over the weights and biases of all middle layers together, not per
    // neuron or per layer.
    float squares = 0.0f;
    each_weight(network, 1, layers - 1, [&](mlp_layer &, float &w) { squares += w * w; });
    const float r = sqrtf(squares);
    float neurons = 0.0f;
    float inputs = 0.0f;
    // Layer 0 counts here although it is not scaled. With 2 inputs and layers of 4, 3 and 1
    // neurons, neurons = 4 + 3 = 7 and inputs = 2 + 4 = 6, so beta = 0.7 * 7^(1/6), about 0.968.
    for (size_t i = 0; i + 1 < layers; i++) {
        neurons += static_cast<float>(network[i].neurons);
        inputs += static_cast<float>(network[i].inputs);
    }
    const float beta = static_cast<float>(0.7 * pow(static_cast<double>(neurons), 1.0 / static_cast<double>(inputs)));
    const float scale = beta / r;
    each_weight(network, 1, layers - 1, [&](mlp_layer &, float &w) { w *= scale; });
}

void init_russo(mlp_network &network)
{
    // The bias is divided by the input count as well. For 4 inputs a draw of 0.75 gives (3.6 -
    // 2.4) / 4 = 0.3.
    each_weight(network, 0, network.size(), [](mlp_layer &layer, float &w) {
        w = (4.8f * uniform_draw() - 2.4f) / static_cast<float>(layer.inputs);
    });
}

// Spreads layer 0's thresholds over the range of the training inputs and
// cuts layer 1 off from layer 0.
void init_mr(mlp_network &network, const record_set &training)
{
    mlp_layer &first = network[0];
    // Becomes the largest absolute input over all records and columns; the start lies below any
    // absolute value, so the first number read replaces it.
    float a = -1e8f;
    for (int r = 0; r < training.count; r++) {
        for (int k = 0; k < first.inputs; k++) {
            const float v = fabsf(training.inputs[r][k]);
            if (v > a)
                a = v;
        }
    }
    const int64_t stride = first.row_length();
    // The range -a .. a is cut into one equal cell per neuron, and each bias is a cell's centre: a
    // = 2 with 4 neurons gives -1.5, -0.5, 0.5 and 1.5.
    const float spacing = 2.0f * a / static_cast<float>(first.neurons);
    for (int i = 0; i < first.neurons; i++) {
        float *row = first.weights.get() + i * stride;
        for (int k = 0; k < first.inputs; k++)
            row[k] = 1.0f;
        row[first.inputs] = -a + (static_cast<float>(i) + 0.5f) * spacing;
    }
    if (network.size() < 2)
        return;
    mlp_layer &second = network[1];
    const int64_t second_stride = second.row_length();
    for (int j = 0; j < second.neurons; j++) {
        float *row = second.weights.get() + j * second_stride;
        for (int k = 0; k < second.inputs; k++)
            row[k] = 0.0f;
    }
    // This is the bias of the last neuron; the other biases of this layer keep their values.
    second.weights[(second.neurons - 1) * second_stride + second.inputs] = 0.0f;
}

struct weight_snapshot {
    std::unique_ptr<float[]> values;
    std::unique_ptr<float[]> held;  // the weights before the current epoch
    int64_t count = 0;
};

weight_snapshot snapshot;

}  // namespace

int init_network(mlp_network &network, int method, const record_set &training)
{
    // Methods 1 and 2 redraw every weight, advancing the random sequence once per weight; 0 and 3
    // draw nothing.
    switch (method) {
    case 0:
        msg_fprintf(nullptr, "Network init -0.5 ... 0.5 random");
        break;
    case 1:
        msg_fprintf(nullptr, "Network init method Nguyen-Widrow");
        init_nguyen_widrow(network);
        break;
    case 2:
        msg_fprintf(nullptr, "Network init method Russo");
        init_russo(network);
        break;
    case 3:
        msg_fprintf(nullptr, "Network init method MR");
        init_mr(network, training);
        break;
    default:
        return -1;
    }
    return method;
}

int snapshot_alloc(const mlp_network &network)
{
    // Freeing first releases the old blocks before new ones are requested, and leaves no stale
    // snapshot if that fails.
    snapshot_free();
    const int64_t count = network_weight_count(network);
    // The blocks start zeroed, so a restore before any save would set every weight to 0.
    snapshot.values.reset(new (std::nothrow) float[static_cast<size_t>(count)]());
    snapshot.held.reset(new (std::nothrow) float[static_cast<size_t>(count)]());
    if (!snapshot.values || !snapshot.held) {
        snapshot_free();
        return ERR_NO_MEMORY;
    }
    snapshot.count = count;
    return 0;
}

void snapshot_save(const mlp_network &network)
{
    if (snapshot.values && snapshot.count == network_weight_count(network))
        copy_weights(network, snapshot.values.get());
}

void snapshot_hold(const mlp_network &network)
{
    if (snapshot.held && snapshot.count == network_weight_count(network))
        copy_weights(network, snapshot.held.get());
}

void snapshot_keep_held()
{
    // Only the pointers change hands, so keeping the best weights copies nothing. The next
    // snapshot_hold overwrites the former best.
    std::swap(snapshot.values, snapshot.held);
}

void snapshot_restore(mlp_network &network)
{
    if (snapshot.values && snapshot.count == network_weight_count(network))
        restore_weights(network, snapshot.values.get());
}

void snapshot_free()
{
    snapshot.values.reset();
    snapshot.held.reset();
    snapshot.count = 0;
}

void copy_weights(const mlp_network &network, float *out)
{
    for (const mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        for (int64_t k = 0; k < count; k++)
            *out++ = layer.weights[k];
    }
}

// Must walk the layers in the same order as copy_weights. Only the weights return; steps and
// gradients stay as they are.
void restore_weights(mlp_network &network, const float *in)
{
    for (mlp_layer &layer : network) {
        const int64_t count = layer.weight_count();
        for (int64_t k = 0; k < count; k++)
            layer.weights[k] = *in++;
    }
}

}  // namespace ril
