// The perceptron: activations, the build and its random draws, the forward
// and backward passes, the snapshot and the initialisation methods.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/numbers/random.h"
#include "kernel/platform/flushed_denormals.h"
#include "numeric/perceptron.h"
#include "numeric/perceptron_lanes.h"
#include "perceptron_fixtures.h"
#include "testing/kernel_host.h"
#include "testing/simd_paths.h"

namespace ril {
namespace {

class Perceptron : public KernelHost {};

TEST(PerceptronActivation, ValuesAndDerivativesFromTheOutput)
{
    const struct {
        float (*f)(float);
        float x;
        float expected;
    } cases[] = {
        {sigmoid_activation, 0.0f, 0.5f},
        {sigmoid_activation, 2.0f, static_cast<float>(1.0 / (1.0 + std::exp(-2.0)))},
        {sigmoid_activation, -700.5f, 0.0f},
        {sigmoid_activation, -3e38f, 0.0f},
        {sigmoid_activation, -INFINITY, 0.0f},
        {tanh_activation, 0.5f, static_cast<float>(std::tanh(0.5))},
        {linear_activation, -3.25f, -3.25f},
        {sigmoid_derivative, 0.25f, 0.1875f},
        {tanh_derivative, 0.5f, 0.75f},
        {linear_derivative, 7.0f, 1.0f},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, c.f(c.x)) << c.x;
}

// The sigmoid's own exponential against the library's: over the whole
// range of net inputs the output is the same float or its neighbour, and
// nearly always the same.
TEST(PerceptronActivation, SigmoidAgreesWithTheLibraryExponential)
{
    int same = 0, count = 0;
    for (double x = -700.0; x <= 760.0; x += 0.0137) {
        const float in = static_cast<float>(x);
        const float want = static_cast<float>(1.0 / (1.0 + std::exp(-static_cast<double>(in))));
        const float got = sigmoid_activation(in);
        count++;
        same += got == want;
        ASSERT_TRUE(got == want || got == std::nextafter(want, 0.0f) || got == std::nextafter(want, 2.0f))
            << in << ": " << got << " against " << want;
    }
    EXPECT_GE(same, count - count / 1000);
    EXPECT_EQ(1.0f, sigmoid_activation(INFINITY));
    EXPECT_TRUE(std::isnan(sigmoid_activation(NAN)));
}

// A layer of sigmoids gives every neuron what sigmoid_activation gives its
// net input, bit for bit, on every vector path, side by side and in the
// last few: 70 neurons (a group of 32 with values beyond the exponential's
// range, one of 32 within it, 6 over), one input of 1, each neuron's weight
// its net input.
TEST_F(Perceptron, ALayerOfSigmoidsIsTheActivationOfEachNeuronInEveryLaneWidth)
{
    std::vector<float> nets = {0.0f, -0.0f, 1e-3f, -700.0f, -700.5f, -3e38f, 744.0f, 760.0f, INFINITY,
                               -INFINITY, NAN, 2.0f, -2.0f, 36.7f, -36.7f, 0.5f};
    for (int j = 0; static_cast<int>(nets.size()) < 70; j++)
        nets.push_back(static_cast<float>(j * 7 % 53) * 1.37f - 30.0f);
    const int n = static_cast<int>(nets.size());
    on_every_simd_path([&](simd_path path) {
        mlp_network net = network_of({n}, {activation_sigmoid}, 1);
        std::vector<float> weights;
        for (float v : nets) {
            weights.push_back(v);
            weights.push_back(0.0f);
        }
        set_weights(net, weights);
        const float one = 1.0f;
        std::vector<float> out(static_cast<size_t>(n));
        forward_network(net, &one, out.data());
        for (int j = 0; j < n; j++) {
            const float want = sigmoid_activation(nets[static_cast<size_t>(j)]);
            const float got = out[static_cast<size_t>(j)];
            // A NaN's sign means nothing.
            EXPECT_TRUE(std::isnan(want) ? std::isnan(got) : std::memcmp(&want, &got, sizeof got) == 0)
                << "neuron " << j << " of net input " << nets[static_cast<size_t>(j)] << ": " << got << " against "
                << want << " " << on_path(path);
        }
    });
}

// A record pass adds every gradient term divided by the record count; on
// the AVX2 path some of a row's terms go through the count's reciprocal
// instead. On every path each sum must be the plain loop's,
// sum += d * v / records, to the bit (a NaN as a NaN): for counts whose
// reciprocal gives exact quotients (3, 40, 10000) and counts whose does not
// (7, 1000), and for rows the reciprocal must leave to the divider (terms
// subnormal, beyond 2^100, infinite or NaN) beside ordinary ones and zeros.
// The same with subnormal numbers flushed to zero, as the epochs run: there
// the rows of tiny deltas (a saturated layer's) take the reciprocal scaled,
// and quotients below the normal floats must still be the divider's 0.
TEST(PerceptronLanes, GradientTermsAreTheDividedTermsOnEveryPath)
{
    // 37 neurons: three registers of eight, then eight, four and one over.
    const int n = 37;
    const std::vector<float> inputs = {0.75f, -0.0f, 1e-20f, 3e35f, -2.5f, INFINITY, NAN, 1.0e-3f, 0.0f, 1e-30f};
    const int m = static_cast<int>(inputs.size());
    uint32_t seed = 17;
    auto uniform = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    };
    // Six records' deltas: ordinary; with zeros; some of 1e-20 and 1e10
    // in size; one NaN among ordinary ones; all near 1e-30 (a saturated
    // layer's); near the smallest normal float, whose quotients are not.
    std::vector<std::vector<float>> deltas(6, std::vector<float>(n));
    for (int j = 0; j < n; j++) {
        deltas[0][static_cast<size_t>(j)] = uniform();
        deltas[1][static_cast<size_t>(j)] = j % 3 == 0 ? (j % 2 ? -0.0f : 0.0f) : uniform();
        deltas[2][static_cast<size_t>(j)] = uniform() * (j % 4 == 1 ? 1e-20f : j % 4 == 2 ? 1e10f : 1.0f);
        deltas[3][static_cast<size_t>(j)] = j == 30 ? NAN : uniform();
        deltas[4][static_cast<size_t>(j)] = uniform() * 1e-30f;
        deltas[5][static_cast<size_t>(j)] = uniform() * 4e-38f;
    }
    auto same = [](float a, float b) { return std::isnan(a) ? std::isnan(b) : std::memcmp(&a, &b, sizeof a) == 0; };
    for (const bool flushed : {false, true})
        for (const float records : {3.0f, 7.0f, 40.0f, 1000.0f, 10000.0f}) {
            std::optional<flushed_denormals> flush;
            if (flushed)
                flush.emplace();
            std::vector<float> plain(static_cast<size_t>((m + 1) * n), 0.0f);
            for (const std::vector<float> &d : deltas) {
                for (size_t k = 0; k < inputs.size(); k++)
                    for (size_t j = 0; j < d.size(); j++)
                        plain[k * d.size() + j] += d[j] * inputs[k] / records;
                for (size_t j = 0; j < d.size(); j++)
                    plain[inputs.size() * d.size() + j] += d[j] / records;
            }
            on_every_simd_path([&](simd_path path) {
                std::vector<float> sums(plain.size(), 0.0f);
                for (const std::vector<float> &d : deltas)
                    gradient_term_lanes(sums.data(), d.data(), inputs.data(), n, m, records);
                for (size_t i = 0; i < sums.size(); i++)
                    ASSERT_TRUE(same(plain[i], sums[i]))
                        << "row " << i / n << ", neuron " << i % n << ", " << records << " records "
                        << (flushed ? "flushed " : "") << on_path(path) << ": " << sums[i] << " against "
                        << plain[i];
            });
        }
}

TEST_F(Perceptron, BuildDrawsEveryWeightInOrderAndClearsTheRest)
{
    random_state = 1234;
    mlp_network net = network_of({3, 1}, {activation_tanh, activation_linear}, 2);
    ASSERT_EQ(2u, net.size());
    EXPECT_EQ(2, net[0].inputs);
    EXPECT_EQ(3, net[1].inputs);
    EXPECT_EQ(tanh_activation, net[0].activate);
    EXPECT_EQ(linear_derivative, net[1].derivative);
    EXPECT_EQ(1, net[0].full);

    // Layer by layer, neuron by neuron, inputs first and bias last: 9 + 4 draws.
    const std::vector<float> u = uniform_draws(1234, 14);
    const std::vector<float> w = weights_of(net);
    ASSERT_EQ(13u, w.size());
    for (size_t i = 0; i < w.size(); i++)
        EXPECT_EQ(u[i] - 0.5f, w[i]) << i;
    EXPECT_EQ(static_cast<int32_t>(u[12] * 32768.0f), random_state);

    for (const mlp_layer &layer : net) {
        for (int64_t k = 0; k < layer.weight_count(); k++) {
            EXPECT_EQ(0.0f, layer.step[k]);
            EXPECT_EQ(0.0f, layer.previous_step[k]);
            EXPECT_EQ(0.0f, layer.gradient[k]);
            EXPECT_EQ(0.0f, layer.record_gradient[k]);
            EXPECT_EQ(0.0f, layer.previous_gradient[k]);
        }
        for (int j = 0; j < layer.neurons; j++)
            EXPECT_EQ(0.0f, layer.net[j]);
    }

    random_state = 1234;
    const mlp_network again = network_of({3, 1}, {activation_tanh, activation_linear}, 2);
    EXPECT_EQ(w, weights_of(again));
}

TEST_F(Perceptron, BuildRefusesImpossibleShapesWithoutDrawing)
{
    const struct {
        std::vector<int32_t> neurons;
        std::vector<int32_t> types;
        int inputs;
        int outputs;
        int full;
        bool message;
    } cases[] = {
        {{3, 2}, {0, 0}, 2, 1, 1, true},           // last layer is not the output size
        {{}, {}, 2, 1, 1, false},                  // no layer
        {std::vector<int32_t>(51, 1), std::vector<int32_t>(51, 0), 2, 1, 1, false},
        {{0, 1}, {0, 0}, 2, 1, 1, false},          // an empty layer
        {{3, 1}, {0, 3}, 2, 1, 1, false},          // unknown activation
        {{3, 1}, {0, 0}, 0, 1, 1, false},          // no inputs
        {{3, 1}, {0, 0}, 2, 1, 0, false},          // one-to-one over another count
    };
    for (const auto &c : cases) {
        clear_printed();
        random_state = 77;
        mlp_network net;
        EXPECT_EQ(ERR_BAD_PARAMETERS, build_network(static_cast<int>(c.neurons.size()), c.neurons.data(),
                                                    c.types.data(), c.inputs, c.outputs, c.full, net));
        EXPECT_TRUE(net.empty());
        EXPECT_EQ(77, random_state);
        EXPECT_EQ(c.message ? "ERROR: Number of output layers neurons different from number of outputs. " : "",
                  printed_text());
    }
}

TEST_F(Perceptron, ForwardPassAndErrorThroughTwoLayers)
{
    mlp_network net = network_of({2, 1}, {activation_tanh, activation_sigmoid}, 2);
    set_weights(net, {0.5f, -1.0f, 0.25f, 2.0f, 0.0f, -0.5f, 1.0f, -2.0f, 0.1f});
    const float in[2] = {1.0f, 0.5f};
    float out = -1.0f;
    forward_network(net, in, &out);

    const float y0 = tanh_activation(0.25f);
    const float y1 = tanh_activation(1.5f);
    float sum = 0.0f;
    sum += y0 * 1.0f;
    sum += y1 * -2.0f;
    sum += 0.1f;
    EXPECT_EQ(y0, net[0].output[0]);
    EXPECT_EQ(1.5f, net[0].net[1]);
    EXPECT_EQ(y1, net[1].input[1]);
    EXPECT_EQ(sigmoid_activation(sum), out);

    const float target = 0.2f;
    const float d = out - target;
    EXPECT_EQ(d * d, forward_error(net, in, &target));  // not halved
}

// The backward pass against central differences of 1/2 (y - t)^2.
TEST_F(Perceptron, BackwardPassIsTheGradientOfHalfTheError)
{
    random_state = 99;
    mlp_network net = network_of({4, 3, 2}, {activation_tanh, activation_sigmoid, activation_linear}, 3);
    const float in[3] = {0.3f, -0.8f, 0.5f};
    const float target[2] = {0.4f, -0.2f};
    forward_network(net, in, nullptr);
    backward_network(net, target);

    for (size_t l = 0; l < net.size(); l++) {
        mlp_layer &layer = net[l];
        for (int64_t k = 0; k < layer.weight_count(); k++) {
            const float kept = layer.weights[k];
            const float h = 1e-2f;
            layer.weights[k] = kept + h;
            const double up = forward_error(net, in, target) / 2.0;
            layer.weights[k] = kept - h;
            const double down = forward_error(net, in, target) / 2.0;
            layer.weights[k] = kept;
            const double numeric = (up - down) / (2.0 * h);
            EXPECT_NEAR(numeric, layer.record_gradient[k], 2e-3 + 1e-2 * std::fabs(numeric))
                << "layer " << l << " weight " << k;
        }
    }
}

TEST_F(Perceptron, OneToOneFirstLayerUsesItsOwnInputOnly)
{
    random_state = 5;
    mlp_network net = network_of({3, 1}, {activation_sigmoid, activation_linear}, 3, 0);
    EXPECT_EQ(0, net[0].full);
    // Weights off the diagonal take no part.
    for (int j = 0; j < 3; j++)
        for (int k = 0; k < 3; k++)
            if (j != k)
                net[0].weights[j * 4 + k] = 100.0f;

    const float a[3] = {0.1f, 0.2f, 0.3f};
    const float b[3] = {0.1f, 0.2f, 0.9f};
    forward_network(net, a, nullptr);
    const std::vector<float> first(net[0].output.get(), net[0].output.get() + 3);
    EXPECT_EQ(sigmoid_activation(0.2f * net[0].weights[5] + net[0].weights[7]), first[1]);
    forward_network(net, b, nullptr);
    EXPECT_EQ(first[0], net[0].output[0]);
    EXPECT_EQ(first[1], net[0].output[1]);
    EXPECT_NE(first[2], net[0].output[2]);

    const float target = 1.0f;
    backward_network(net, &target);
    for (int j = 0; j < 3; j++) {
        const float *g = net[0].record_gradient.get() + j * 4;
        for (int k = 0; k < 3; k++) {
            if (k == j)
                EXPECT_EQ(net[0].delta[j] * b[j], g[k]);
            else
                EXPECT_EQ(0.0f, g[k]);
        }
        EXPECT_EQ(net[0].delta[j], g[3]);
        EXPECT_NE(0.0f, g[3]);
    }
}

TEST_F(Perceptron, SnapshotKeepsOneCopyOfTheWeights)
{
    random_state = 11;
    mlp_network net = network_of({3, 2}, {0, 0}, 2);
    mlp_network other = network_of({2, 2}, {0, 0}, 2);
    const std::vector<float> kept = weights_of(net);
    {
        snapshot_guard guard;
        ASSERT_EQ(0, snapshot_alloc(net));
        snapshot_save(net);
        net[1].weights[2] = 42.0f;
        snapshot_restore(net);
        EXPECT_EQ(kept, weights_of(net));

        // A network of another size neither reads nor writes it.
        const std::vector<float> others = weights_of(other);
        snapshot_restore(other);
        EXPECT_EQ(others, weights_of(other));
    }
    // The guard freed it: nothing to restore from.
    net[1].weights[2] = 42.0f;
    snapshot_restore(net);
    EXPECT_EQ(42.0f, net[1].weights[2]);
}

TEST_F(Perceptron, InitMessagesAndUnknownMethods)
{
    const struct {
        int method;
        int answer;
        const char *message;
    } cases[] = {
        {0, 0, "Network init -0.5 ... 0.5 random"},
        {1, 1, "Network init method Nguyen-Widrow"},
        {2, 2, "Network init method Russo"},
        {3, 3, "Network init method MR"},
        {4, -1, ""},
        {-1, -1, ""},
    };
    const records data({{0.5f, -0.5f}}, {{1.0f}});
    for (const auto &c : cases) {
        random_state = 3;
        mlp_network net = network_of({2, 1}, {0, 0}, 2);
        const std::vector<float> drawn = weights_of(net);
        clear_printed();
        EXPECT_EQ(c.answer, init_network(net, c.method, data.set()));
        EXPECT_EQ(c.message, printed_text());
        if (c.answer <= 0) {
            EXPECT_EQ(drawn, weights_of(net));
        }
    }
}

TEST_F(Perceptron, NguyenWidrowScalesOnlyTheHiddenLayersBetweenFirstAndLast)
{
    const records none;
    // One and two layers: every weight drawn again as 2u - 1, nothing scaled.
    for (const std::vector<int32_t> &shape : {std::vector<int32_t>{1}, std::vector<int32_t>{3, 1}}) {
        random_state = 21;
        mlp_network net = network_of(shape, std::vector<int32_t>(shape.size(), 0), 2);
        const int count = static_cast<int>(weights_of(net).size());
        const std::vector<float> u = uniform_draws(random_state, count);
        EXPECT_EQ(1, init_network(net, 1, none.set()));
        const std::vector<float> w = weights_of(net);
        for (int i = 0; i < count; i++) {
            EXPECT_EQ(2.0f * u[static_cast<size_t>(i)] - 1.0f, w[static_cast<size_t>(i)]);
            EXPECT_GE(w[static_cast<size_t>(i)], -1.0f);
            EXPECT_LT(w[static_cast<size_t>(i)], 1.0f);
        }
    }

    // Three layers (3, 4, 1) over 2 inputs: layer 1 scaled to length
    // beta = 0.7 * N^(1/M) with N = 3 + 4 neurons and M = 2 + 3 inputs.
    random_state = 21;
    mlp_network net = network_of({3, 4, 1}, {0, 0, 0}, 2);
    const std::vector<float> u = uniform_draws(random_state, 9 + 16 + 5);
    EXPECT_EQ(1, init_network(net, 1, none.set()));
    const std::vector<float> w = weights_of(net);
    double length = 0.0;
    for (size_t i = 0; i < w.size(); i++) {
        const float uniform = 2.0f * u[i] - 1.0f;
        if (i < 9 || i >= 25)
            EXPECT_EQ(uniform, w[i]) << i;
        else
            length += double(w[i]) * w[i];
    }
    EXPECT_NEAR(0.7 * std::pow(7.0, 1.0 / 5.0), std::sqrt(length), 1e-5);
}

TEST_F(Perceptron, RussoDrawsOverTheInputCount)
{
    const records none;
    random_state = 8;
    mlp_network net = network_of({3, 1}, {0, 0}, 4);
    const std::vector<float> u = uniform_draws(random_state, 15 + 4);
    EXPECT_EQ(2, init_network(net, 2, none.set()));
    const std::vector<float> w = weights_of(net);
    for (size_t i = 0; i < w.size(); i++) {
        const float m = i < 15 ? 4.0f : 3.0f;
        EXPECT_EQ((4.8f * u[i] - 2.4f) / m, w[i]) << i;
    }
}

TEST_F(Perceptron, MrSpreadsFirstLayerThresholdsOverTheInputRange)
{
    // Inputs in [-2, 1], read from data frames as a trainer reads them.
    const records data = records_from_frames(host(), "di", "do", {{0.5f, -2.0f, 1.0f}, {0.0f, 1.0f, -1.5f}},
                                             {{0.0f, 1.0f, 0.0f}});
    random_state = 30;
    mlp_network net = network_of({4, 2, 1}, {0, 0, 0}, 2);
    const std::vector<float> drawn = weights_of(net);
    EXPECT_EQ(3, init_network(net, 3, data.set()));

    const float biases[4] = {-1.5f, -0.5f, 0.5f, 1.5f};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(1.0f, net[0].weights[i * 3 + 0]);
        EXPECT_EQ(1.0f, net[0].weights[i * 3 + 1]);
        EXPECT_EQ(biases[i], net[0].weights[i * 3 + 2]);
    }
    // Layer 1 cut off from layer 0; its last bias cleared, the first kept.
    for (int j = 0; j < 2; j++)
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(0.0f, net[1].weights[j * 5 + k]);
    EXPECT_EQ(drawn[12 + 4], net[1].weights[4]);
    EXPECT_EQ(0.0f, net[1].weights[9]);
    // Later layers keep their draws.
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(drawn[22 + static_cast<size_t>(k)], net[2].weights[k]);

    // A single layer has no layer 1 to clear.
    mlp_network single = network_of({1}, {0}, 2);
    EXPECT_EQ(3, init_network(single, 3, data.set()));
    EXPECT_EQ(0.0f, single[0].weights[2]);  // -2 + 0.5 * 4
}

}  // namespace
}  // namespace ril
