// The training epochs: the common frame (gradient, errors on the unchanged
// weights), the step operations and each trainer's rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "kernel/numbers/random.h"
#include "kernel/platform/flushed_denormals.h"
#include "numeric/training_epochs.h"
#include "perceptron_fixtures.h"
#include "testing/kernel_host.h"
#include "testing/simd_paths.h"

namespace ril {
namespace {

class TrainingEpochs : public KernelHost {
protected:
    // One linear neuron over one input that every record holds as 0: only
    // the bias moves (index 1), and its gradient is the bias less the target.
    mlp_network bias_neuron(float bias)
    {
        mlp_network net = network_of({1}, {activation_linear}, 1);
        set_weights(net, {0.75f, bias});
        return net;
    }
    static float bias_of(const mlp_network &net) { return net[0].weights[1]; }
    static epoch_sets training_only(const records &train) { return {train.set(), {}, {}}; }
};

TEST_F(TrainingEpochs, GradientIsTheRecordMeanAndErrorsUseTheWeightsBeforeTheStep)
{
    random_state = 17;
    mlp_network net = network_of({3, 2}, {activation_sigmoid, activation_linear}, 2);
    const records train({{0.1f, 0.2f}, {0.9f, -0.3f}, {-0.5f, 0.5f}, {0.3f, 0.3f}},
                        {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.5f, 0.5f}, {0.2f, 0.8f}});
    const records test({{0.4f, -0.1f}, {0.0f, 0.7f}}, {{1.0f, 1.0f}, {0.0f, 0.0f}});
    const records valid({{0.6f, 0.6f}}, {{0.3f, 0.1f}});

    // What the epoch must find, computed record by record beforehand.
    std::vector<float> mean(weights_of(net).size(), 0.0f);
    float train_sum = 0.0f;
    for (int r = 0; r < train.count; r++) {
        train_sum += forward_error(net, train.inputs[r], train.targets[r]) / 2.0f;
        backward_network(net, train.targets[r]);
        size_t i = 0;
        for (const mlp_layer &layer : net)
            for (int64_t k = 0; k < layer.weight_count(); k++)
                mean[i++] += layer.record_gradient[k] / 4.0f;
    }
    const float test_sum = (forward_error(net, test.inputs[0], test.targets[0]) / 2.0f) +
                           forward_error(net, test.inputs[1], test.targets[1]) / 2.0f;
    const float valid_sum = forward_error(net, valid.inputs[0], valid.targets[0]) / 2.0f;

    epoch_errors errors;
    EXPECT_EQ(0, epoch_bp(net, {train.set(), test.set(), valid.set()}, 0.5f, 0.0f, errors));
    EXPECT_EQ(mean, gradients_of(net));
    EXPECT_EQ(train_sum / 4.0f, errors.train);
    EXPECT_EQ(test_sum / 2.0f, errors.test);
    EXPECT_EQ(valid_sum, errors.valid);

    // Without test and validation records their out values stay.
    errors.test = 123.0f;
    errors.valid = 456.0f;
    EXPECT_EQ(0, epoch_bp(net, training_only(train), 0.5f, 0.0f, errors));
    EXPECT_EQ(123.0f, errors.test);
    EXPECT_EQ(456.0f, errors.valid);
    EXPECT_NE(train_sum / 4.0f, errors.train);
}

// The epoch sums a layer's neurons side by side in vector registers (of
// four, eight or sixteen lanes, several registers at a time): its gradient
// and error sums must be the plain record loop's (forward_error,
// backward_network, each g / N added) to the bit, on every vector path the
// machine has, for a table of shapes (neuron counts below, at and beyond a
// register's four, eight and sixteen lanes and four registers of them, a
// single output over more inputs than sixteen, one-to-one first layers,
// every activation) and of inputs (random, full of zeros and ties, and
// beyond the sigmoid's -700 bound).
TEST_F(TrainingEpochs, GradientPassMatchesThePlainRecordLoopToTheBit)
{
    const struct {
        std::vector<int32_t> neurons, types;
        int inputs, first_full;
    } shapes[] = {
        {{20, 1}, {activation_sigmoid, activation_linear}, 10, 1},
        {{7, 5, 2}, {activation_tanh, activation_sigmoid, activation_linear}, 3, 1},
        {{9, 6}, {activation_sigmoid, activation_sigmoid}, 4, 1},
        {{4, 3}, {activation_sigmoid, activation_tanh}, 4, 0},
        {{3}, {activation_sigmoid}, 3, 0},
        {{1, 1}, {activation_linear, activation_sigmoid}, 1, 1},
        {{16, 35, 1}, {activation_sigmoid, activation_tanh, activation_linear}, 18, 1},
        {{37, 2}, {activation_sigmoid, activation_sigmoid}, 5, 1},
        {{100, 1}, {activation_sigmoid, activation_linear}, 5, 1},
    };
    // The saturating inputs make subnormal numbers, which the epoch
    // flushes to zero: the plain loop is run so for them. The others make
    // none, and the epoch's sums are the plain loop's as it stands.
    const struct {
        const char *name;
        float (*value)(int record, int k, uint32_t &seed);
        bool subnormal;
    } inputs[] = {
        {"random",
         [](int, int, uint32_t &seed) {
             seed = seed * 1103515245u + 12345u;
             return static_cast<float>((seed >> 8) & 0xFFFF) / 32768.0f - 1.0f;
         },
         false},
        {"ties", [](int record, int k, uint32_t &) { return static_cast<float>((record / 3 + k) % 3 - 1); }, false},
        {"saturating", [](int record, int k, uint32_t &) { return (record + k) % 2 ? 800.0f : -900.0f; }, true},
    };
    auto bits = [](const std::vector<float> &v) {
        std::vector<uint32_t> out(v.size());
        memcpy(out.data(), v.data(), v.size() * sizeof(float));
        return out;
    };
    // 12 records have a reciprocal that divides exactly, 13 have not.
    for (const int count : {12, 13}) {
        on_every_simd_path([&](simd_path path) {
            for (const auto &shape : shapes)
                for (const auto &in : inputs) {
                    random_state = 5;
                    mlp_network net = network_of(shape.neurons, shape.types, shape.inputs, shape.first_full);
                    uint32_t seed = 9;
                    float_rows x(count, std::vector<float>(static_cast<size_t>(shape.inputs)));
                    float_rows t(count, std::vector<float>(static_cast<size_t>(shape.neurons.back())));
                    for (int r = 0; r < count; r++) {
                        for (int k = 0; k < shape.inputs; k++)
                            x[static_cast<size_t>(r)][static_cast<size_t>(k)] = in.value(r, k, seed);
                        for (float &target : t[static_cast<size_t>(r)])
                            target = in.value(r + 1, 0, seed);
                    }
                    const records train(x, t);
                    std::vector<float> plain(weights_of(net).size(), 0.0f);
                    float plain_sum = 0.0f;
                    std::optional<flushed_denormals> flush;
                    if (in.subnormal)
                        flush.emplace();
                    for (int r = 0; r < count; r++) {
                        plain_sum += forward_error(net, train.inputs[r], train.targets[r]) / 2.0f;
                        backward_network(net, train.targets[r]);
                        size_t i = 0;
                        for (const mlp_layer &layer : net)
                            for (int64_t k = 0; k < layer.weight_count(); k++)
                                plain[i++] += layer.record_gradient[k] / static_cast<float>(count);
                    }
                    flush.reset();
                    epoch_errors errors;
                    EXPECT_EQ(0, epoch_bp(net, {train.set(), train.set(), {}}, 0.5f, 0.0f, errors));
                    const std::string where = std::to_string(count) + " records, " +
                                              std::to_string(shape.neurons.size()) + " layers, " +
                                              std::to_string(shape.neurons[0]) + " first, " + in.name +
                                              " " + on_path(path);
                    EXPECT_EQ(bits(plain), bits(gradients_of(net))) << where;
                    EXPECT_EQ(bits({plain_sum / static_cast<float>(count)}), bits({errors.train})) << where;
                    EXPECT_EQ(bits({plain_sum / static_cast<float>(count)}), bits({errors.test})) << where;
                }
        });
    }
}

// A sigmoid driven to a net input of -88 to -95 puts out e^-88 .. e^-95
// (6e-39 to 5e-42): subnormal floats, as are the gradient terms through it,
// and such numbers take the processor many times the time of normal ones.
// Every epoch flushes them to zero: after an epoch of each rule, on every
// vector path, no array of the network holds a subnormal number (outputs,
// net inputs, deltas, gradients, steps, weights), the saturated neurons put
// out 0, and the thread's floating-point mode is back as it was.
TEST_F(TrainingEpochs, SaturatedNeuronsLeaveNoSubnormalNumbers)
{
    using rule = int (*)(mlp_network &, const epoch_sets &, epoch_errors &);
    const struct {
        const char *name;
        rule run;
    } rules[] = {
        {"bp", [](mlp_network &n, const epoch_sets &s, epoch_errors &e) { return epoch_bp(n, s, 0.5f, 0.0f, e); }},
        {"mbp",
         [](mlp_network &n, const epoch_sets &s, epoch_errors &e) { return epoch_mbp(n, s, 0.5f, 0.9f, 0.0f, e); }},
        {"mlbp",
         [](mlp_network &n, const epoch_sets &s, epoch_errors &e) {
             return epoch_mlbp(n, s, 0.5f, 0.9f, 1.04f, 0.0f, e);
         }},
        {"abp",
         [](mlp_network &n, const epoch_sets &s, epoch_errors &e) { return epoch_abp(n, s, 0.5f, 1.04f, 0.0f, e); }},
        {"rprop",
         [](mlp_network &n, const epoch_sets &s, epoch_errors &e) {
             return epoch_rprop(n, s, 1.2f, 0.5f, 1e-6f, 50.0f, 0.0f, e);
         }},
        {"sabp",
         [](mlp_network &n, const epoch_sets &s, epoch_errors &e) { return epoch_sabp(n, s, 1.2f, 0.5f, 0.0f, e); }},
    };
    auto subnormals = [](const mlp_network &net) {
        int count = 0;
        auto add = [&count](const std::unique_ptr<float[]> &values, int64_t n) {
            for (int64_t k = 0; k < n; k++)
                count += std::fpclassify(values[k]) == FP_SUBNORMAL;
        };
        for (const mlp_layer &layer : net) {
            for (const auto *values : {&layer.weights, &layer.step, &layer.previous_step, &layer.step_size,
                                       &layer.gradient, &layer.previous_gradient})
                add(*values, layer.weight_count());
            for (const auto *values : {&layer.delta, &layer.output, &layer.net})
                add(*values, layer.neurons);
            add(layer.input, layer.inputs);
        }
        return count;
    };
    const records train({{0.5f, -0.5f}, {-0.25f, 1.0f}, {1.0f, 0.75f}}, {{1.0f}, {0.0f}, {0.5f}});
    ASSERT_FALSE(denormals_flushed());
    on_every_simd_path([&](simd_path path) {
        for (const auto &r : rules) {
            mlp_network net = network_of({4, 1}, {activation_sigmoid, activation_linear}, 2);
            // Net inputs of -95, -90, about -88 and -1; output weights of 0.5.
            set_weights(net, {0, 0, -95, 0, 0, -90, 0.01f, 0, -88, 0.5f, 0.5f, -1, 0.5f, 0.5f, 0.5f, 0.5f, 0});
            set_step_sizes(net, 0.125f);
            epoch_errors errors;
            r.run(net, {train.set(), train.set(), {}}, errors);
            EXPECT_EQ(0, subnormals(net)) << r.name << " " << on_path(path);
            EXPECT_EQ(0.0f, net[0].output[0]) << r.name << " " << on_path(path);
            EXPECT_FALSE(denormals_flushed()) << r.name << " " << on_path(path);
        }
    });
}

TEST_F(TrainingEpochs, StepOperations)
{
    mlp_network net = network_of({1}, {activation_linear}, 1);
    set_weights(net, {2.0f, -4.0f});
    net[0].step[0] = 0.5f;
    net[0].step[1] = 1.0f;
    net[0].gradient[0] = 3.0f;
    apply_step(net, 0.5f, 0.25f);  // W + a * (D - penalty * W)
    EXPECT_EQ((std::vector<float>{2.0f + 0.5f * (0.5f - 0.5f), -4.0f + 0.5f * (1.0f + 1.0f)}), weights_of(net));
    undo_step(net);
    EXPECT_EQ((std::vector<float>{1.5f, -4.0f}), weights_of(net));
    keep_step(net);
    EXPECT_EQ(1.0f, net[0].previous_step[1]);
    EXPECT_EQ(3.0f, net[0].previous_gradient[0]);
    set_step_sizes(net, 0.125f);
    EXPECT_EQ(0.125f, net[0].step_size[0]);
    EXPECT_EQ(0.125f, net[0].step_size[1]);
}

// D is never cleared: with a nearly constant gradient the moves grow
// -bs G, -2 bs G, -3 bs G.
TEST_F(TrainingEpochs, BpAccumulatesItsStep)
{
    mlp_network net = bias_neuron(0.0f);
    const records train({{0.0f}, {0.0f}}, {{100.0f}, {100.0f}});
    const float bs = 1e-4f;
    epoch_errors errors;
    float accumulated = 0.0f;
    float before = bias_of(net);
    for (int epoch = 1; epoch <= 3; epoch++) {
        EXPECT_EQ(0, epoch_bp(net, training_only(train), bs, 0.0f, errors));
        accumulated -= net[0].gradient[1];
        EXPECT_EQ(accumulated, net[0].step[1]);
        EXPECT_EQ(before + bs * accumulated, bias_of(net));
        EXPECT_NEAR(epoch * 100.0 * bs, bias_of(net) - before, 1e-3 * epoch * 100.0 * bs);
        before = bias_of(net);
    }
}

TEST_F(TrainingEpochs, MbpAppliesTheStepSizeTwice)
{
    mlp_network net = bias_neuron(0.0f);
    const records train({{0.0f}}, {{10.0f}});
    epoch_errors errors;
    // Momentum 0: the weight moves by -bs^2 G.
    EXPECT_EQ(0, epoch_mbp(net, training_only(train), 0.1f, 0.0f, 0.0f, errors));
    const float g1 = net[0].gradient[1];
    EXPECT_EQ(-10.0f, g1);
    EXPECT_EQ(0.1f * (-0.1f * g1), bias_of(net));
    EXPECT_EQ(net[0].step[1], net[0].previous_step[1]);

    // Momentum 0.5 adds half the previous step.
    const float before = bias_of(net);
    const float p = net[0].previous_step[1];
    EXPECT_EQ(0, epoch_mbp(net, training_only(train), 0.1f, 0.5f, 0.0f, errors));
    const float d = -0.1f * net[0].gradient[1] + 0.5f * p;
    EXPECT_EQ(d, net[0].step[1]);
    EXPECT_EQ(before + 0.1f * d, bias_of(net));
}

TEST_F(TrainingEpochs, MlbpMomentumOneIgnoresTheOldStepAndZeroRepeatsIt)
{
    const records train({{0.0f}}, {{10.0f}});
    epoch_errors errors;
    mlp_network net = bias_neuron(0.0f);
    net[0].previous_step[0] = 0.3f;
    net[0].previous_step[1] = 0.7f;
    EXPECT_EQ(1, epoch_mlbp(net, training_only(train), 0.1f, 1.0f, 1e30f, 0.0f, errors));
    EXPECT_EQ(0.0f, net[0].step[0]);
    EXPECT_EQ(-0.1f * net[0].gradient[1], net[0].step[1]);

    net = bias_neuron(0.0f);
    net[0].previous_step[0] = 0.3f;
    net[0].previous_step[1] = 0.7f;
    EXPECT_EQ(1, epoch_mlbp(net, training_only(train), 0.1f, 0.0f, 1e30f, 0.0f, errors));
    EXPECT_EQ(0.3f, net[0].step[0]);
    EXPECT_EQ(0.7f, net[0].step[1]);
    EXPECT_EQ(0.75f + 0.1f * 0.3f, net[0].weights[0]);
}

// With ac 1.01 a step that raises the training error by 0.5 % is kept, one
// that raises it by 2 % is taken back by subtracting D.
TEST_F(TrainingEpochs, AcceptanceTestKeepsSmallRisesOnly)
{
    // The bias starts at 0 against the target 1 (G = -1, E = 0.5); the step
    // size is chosen so that the new error is the ratio times the old.
    const struct {
        bool mlbp;
        double ratio;
        int answer;
    } cases[] = {{false, 1.005, 1}, {false, 1.02, 0}, {true, 1.005, 1}, {true, 1.02, 0}};
    const records train({{0.0f}}, {{1.0f}});
    for (const auto &c : cases) {
        mlp_network net = bias_neuron(0.0f);
        epoch_errors errors;
        int answer;
        float bs;
        if (c.mlbp) {  // D = -bs G = bs, the bias becomes bs^2
            bs = static_cast<float>(std::sqrt(1.0 + std::sqrt(c.ratio)));
            answer = epoch_mlbp(net, training_only(train), bs, 1.0f, 1.01f, 0.0f, errors);
        } else {  // D = -G = 1, the bias becomes bs
            bs = static_cast<float>(1.0 + std::sqrt(c.ratio));
            answer = epoch_abp(net, training_only(train), bs, 1.01f, 0.0f, errors);
        }
        EXPECT_EQ(c.answer, answer) << c.mlbp << " " << c.ratio;
        EXPECT_EQ(0.5f, errors.train);
        const float d = net[0].step[1];
        const float stepped = bs * d;
        if (c.answer == 1) {
            EXPECT_EQ(stepped, bias_of(net));
            EXPECT_EQ(d, net[0].previous_step[1]);
            EXPECT_EQ(-1.0f, net[0].previous_gradient[1]);
        } else {
            EXPECT_EQ(stepped - d, bias_of(net));  // not back at 0
            EXPECT_EQ(0.0f, net[0].previous_step[1]);
        }
    }
}

TEST_F(TrainingEpochs, RpropGrowsStepsWhileTheSignHoldsUpToTheCeiling)
{
    mlp_network net = bias_neuron(0.0f);
    const records train({{0.0f}}, {{1000.0f}});
    set_step_sizes(net, 0.01f);
    epoch_errors errors;
    float expected = 0.01f;
    for (int epoch = 0; epoch < 5; epoch++) {
        if (epoch > 0) {
            expected *= 1.1f;
            if (expected > 0.0125f)
                expected = 0.0125f;
        }
        const float before = bias_of(net);
        EXPECT_EQ(0, epoch_rprop(net, training_only(train), 1.1f, 0.5f, 1e-6f, 0.0125f, 0.0f, errors));
        EXPECT_EQ(expected, net[0].step_size[1]) << epoch;
        EXPECT_EQ(before + expected, bias_of(net)) << epoch;
        // The input weight has no gradient: it keeps its step and stays.
        EXPECT_EQ(0.01f, net[0].step_size[0]);
        EXPECT_EQ(0.75f, net[0].weights[0]);
    }
}

TEST_F(TrainingEpochs, RpropFlipHoldsTheWeightAndShrinksTheStepToTheFloor)
{
    mlp_network net = bias_neuron(0.0f);
    const records train({{0.0f}}, {{0.005f}});
    set_step_sizes(net, 0.01f);
    epoch_errors errors;
    const epoch_sets sets = training_only(train);
    epoch_rprop(net, sets, 1.1f, 0.5f, 0.008f, 10.0f, 0.0f, errors);
    EXPECT_EQ(0.01f, bias_of(net));  // past the target: the sign flips

    epoch_rprop(net, sets, 1.1f, 0.5f, 0.008f, 10.0f, 0.0f, errors);
    EXPECT_EQ(0.01f, bias_of(net));
    EXPECT_EQ(0.008f, net[0].step_size[1]);  // 0.005 is below the floor
    EXPECT_EQ(0.0f, net[0].gradient[1]);
    EXPECT_EQ(0.0f, net[0].previous_gradient[1]);

    // Gp is 0 now: the next epoch steps with the shrunk size.
    epoch_rprop(net, sets, 1.1f, 0.5f, 0.008f, 10.0f, 0.0f, errors);
    EXPECT_EQ(0.01f - 0.008f, bias_of(net));
}

TEST_F(TrainingEpochs, SabpScalesEachStepByTheGradientsAgreement)
{
    mlp_network net = bias_neuron(0.0f);
    const records train({{0.0f}}, {{0.005f}});
    set_step_sizes(net, 1.0f);
    epoch_errors errors;
    EXPECT_EQ(0, epoch_sabp(net, training_only(train), 1.1f, 0.8f, 0.0f, errors));
    EXPECT_EQ(1.1f, net[0].step_size[1]);  // G Gp = 0 counts as agreement
    const float first = -1.1f * -0.005f;
    EXPECT_EQ(first, net[0].step[1]);
    EXPECT_EQ(first, bias_of(net));

    EXPECT_EQ(0, epoch_sabp(net, training_only(train), 1.1f, 0.8f, 0.0f, errors));
    EXPECT_EQ(1.1f * 0.8f, net[0].step_size[1]);  // the sign flipped
    const float g = net[0].gradient[1];
    EXPECT_GT(g, 0.0f);
    EXPECT_EQ(first + -(1.1f * 0.8f) * g, bias_of(net));
    EXPECT_EQ(g, net[0].previous_gradient[1]);
}

}  // namespace
}  // namespace ril
