// The Levenberg-Marquardt epoch: its arrays, the step against a solve in
// double, the damping bounds, and steps that are not finite or overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kernel/numbers/random.h"
#include "kernel/platform/memory_limit.h"
#include "numeric/levenberg_marquardt.h"
#include "perceptron_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class LevenbergMarquardt : public KernelHost {
protected:
    // One linear neuron over one input: weights (w, b).
    static mlp_network linear_neuron(float w, float b)
    {
        mlp_network net = network_of({1}, {activation_linear}, 1);
        set_weights(net, {w, b});
        return net;
    }
    static epoch_sets training_only(const records &train) { return {train.set(), {}, {}}; }
    lm_guard guard;
};

TEST_F(LevenbergMarquardt, InitRefusesSizesThatCannotBeAllocated)
{
    EXPECT_EQ(0, lm_init(500, 300, 0.001f));
    EXPECT_EQ(0.001f, lm_lambda());
    const int64_t big = std::numeric_limits<int32_t>::max();
    const struct {
        int64_t records;
        int64_t weights;
    } refused[] = {{0, 10}, {10, 0}, {-1, 10}, {3, big}, {big, big}, {int64_t(1) << 40, 2}};
    for (const auto &c : refused) {
        EXPECT_EQ(ERR_NO_MEMORY, lm_init(c.records, c.weights, 1.0f)) << c.records << " x " << c.weights;
        EXPECT_EQ(0.0f, lm_lambda());  // no state left behind
    }
    // An epoch without a state of the network's size stops the training.
    mlp_network net = linear_neuron(0.5f, 0.0f);
    const records train({{1.0f}}, {{0.0f}});
    epoch_errors errors;
    EXPECT_EQ(1, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors));
    ASSERT_EQ(0, lm_init(2, 2, 1.0f));
    EXPECT_EQ(1, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors));
}

TEST_F(LevenbergMarquardt, ArraysTheMachineCannotHoldAnswerNoMemory)
{
    // With the request limit lifted, A and its inverse (2^40 floats each)
    // cannot be made: -2, as in a release build. The sanitizer run lets
    // new(nothrow) answer null for this instead of stopping the process.
    set_request_limit(1e18);
    EXPECT_EQ(ERR_NO_MEMORY, lm_init(2, int64_t(1) << 20, 1.0f));
    set_request_limit(0);
    EXPECT_EQ(0.0f, lm_lambda());
    // Within the limit the same sizes are refused before anything is made.
    EXPECT_EQ(ERR_NO_MEMORY, lm_init(2, int64_t(1) << 20, 1.0f));
}

// D = -2 (J^T J + lambda I)^-1 J^T e with e[r] = sqrt(E_r / N), J's rows the
// record gradients in weight order.
TEST_F(LevenbergMarquardt, StepMatchesADoubleSolve)
{
    random_state = 3;
    mlp_network net = network_of({3, 1}, {activation_tanh, activation_linear}, 2);
    float_rows in, out;
    for (int i = 0; i < 20; i++) {
        const float r = static_cast<float>(i);
        in.push_back({std::sin(0.7f * r), std::cos(1.3f * r)});
        out.push_back({0.5f * std::sin(0.7f * r) - 0.2f * std::cos(1.3f * r) * std::cos(1.3f * r)});
    }
    const records train(in, out);
    const int n = static_cast<int>(network_weight_count(net));
    const float lambda = 0.1f;

    std::vector<std::vector<double>> a(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n) + 1, 0.0));
    for (int r = 0; r < train.count; r++) {
        const float error = forward_error(net, train.inputs[r], train.targets[r]);
        backward_network(net, train.targets[r]);
        std::vector<double> j;
        for (const mlp_layer &layer : net)
            for (int64_t k = 0; k < layer.weight_count(); k++)
                j.push_back(layer.record_gradient[k]);
        const double e = std::sqrt(error / 20.0f);
        for (size_t p = 0; p < j.size(); p++) {
            for (size_t q = 0; q < j.size(); q++)
                a[p][q] += j[p] * j[q];
            a[p][j.size()] += j[p] * e;
        }
    }
    for (int p = 0; p < n; p++)
        a[static_cast<size_t>(p)][static_cast<size_t>(p)] += lambda;
    for (size_t p = 0; p < a.size(); p++) {  // Gauss-Jordan on the augmented matrix
        const double pivot = a[p][p];
        for (double &v : a[p])
            v /= pivot;
        for (size_t q = 0; q < a.size(); q++) {
            if (q == p)
                continue;
            const double f = a[q][p];
            for (size_t c = 0; c < a[q].size(); c++)
                a[q][c] -= f * a[p][c];
        }
    }
    double largest = 0.0;
    for (const auto &row : a)
        largest = std::max(largest, std::fabs(2.0 * row.back()));

    ASSERT_EQ(0, lm_init(20, n, lambda));
    epoch_errors errors;
    EXPECT_EQ(0, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors));
    const std::vector<float> d = steps_of(net);
    ASSERT_EQ(static_cast<size_t>(n), d.size());
    for (size_t p = 0; p < d.size(); p++)
        EXPECT_NEAR(-2.0 * a[p].back(), d[p], 1e-3 * largest) << p;
}

TEST_F(LevenbergMarquardt, LambdaAboveTheCeilingStopsAtOnce)
{
    mlp_network net = linear_neuron(0.5f, 0.25f);
    const records train({{1.0f}, {2.0f}}, {{0.0f}, {3.0f}});
    ASSERT_EQ(0, lm_init(2, 2, 2e10f));
    epoch_errors errors;
    errors.train = 7.0f;
    EXPECT_EQ(1, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors));
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f}), weights_of(net));
    EXPECT_EQ(7.0f, errors.train);
    EXPECT_EQ(2e10f, lm_lambda());
}

// A network that fits its records exactly: every step is 0 and fails.
TEST_F(LevenbergMarquardt, FailuresRaiseLambdaInFloatUntilItPassesTenThousand)
{
    const records train({{2.0f}, {-2.0f}}, {{1.0f}, {-1.0f}});
    mlp_network net = linear_neuron(0.5f, 0.0f);
    ASSERT_EQ(0, lm_init(2, 2, 0.001f));
    epoch_errors errors;
    float lambda = 0.001f;
    for (int epoch = 1; epoch <= 6; epoch++) {
        lambda *= 10.0f;
        EXPECT_EQ(0, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors)) << epoch;
        EXPECT_EQ(lambda, lm_lambda());
    }
    EXPECT_EQ(1, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors));
    EXPECT_GT(lm_lambda(), 1e4f);  // 0.001 * 10^7 rounds above 10000 in float
    EXPECT_EQ((std::vector<float>{0.5f, 0.0f}), weights_of(net));

    ASSERT_EQ(0, lm_init(2, 2, 100.0f));
    EXPECT_EQ(1, epoch_lmbp(net, training_only(train), 0.0f, 1000.0f, 0.1f, errors));
}

// Residuals of both signs, weighted by their size, point the step uphill:
// the step fails. It is taken back, unless lambda now passes 1e4.
TEST_F(LevenbergMarquardt, FailedStepStaysOnlyWhenLambdaPassesTheBound)
{
    const records train({{0.0f}, {0.0f}, {0.0f}, {0.0f}, {0.0f}}, {{-3.0f}, {1.0f}, {1.0f}, {1.0f}, {1.0f}});
    for (float mup : {10.0f, 1000.0f}) {
        mlp_network net = linear_neuron(0.5f, 0.0f);
        ASSERT_EQ(0, lm_init(5, 2, 100.0f));
        epoch_errors errors;
        errors.train = -1.0f;
        const int answer = epoch_lmbp(net, training_only(train), 0.0f, mup, 0.1f, errors);
        const float d = net[0].step[1];
        EXPECT_LT(d, 0.0f);
        EXPECT_EQ(0.0f, net[0].step[0]);
        if (mup == 10.0f) {
            EXPECT_EQ(0, answer);
            EXPECT_EQ(0.0f, net[0].weights[1]);
            EXPECT_EQ(13.0f / 2.0f / 5.0f, errors.train);
        } else {
            EXPECT_EQ(1, answer);
            EXPECT_EQ(d, net[0].weights[1]);
            EXPECT_EQ(-1.0f, errors.train);
        }
    }
}

TEST_F(LevenbergMarquardt, SuccessLowersLambdaAndStopsBelowTheFloor)
{
    const records train({{0.0f}, {0.0f}}, {{1.0f}, {1.0f}});
    const struct {
        float lambda;
        float mdn;
        int answer;
    } cases[] = {{0.001f, 0.1f, 0}, {1e-8f, 0.001f, 1}};
    for (const auto &c : cases) {
        mlp_network net = linear_neuron(0.5f, 0.0f);
        ASSERT_EQ(0, lm_init(2, 2, c.lambda));
        epoch_errors errors;
        EXPECT_EQ(c.answer, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, c.mdn, errors));
        EXPECT_EQ(c.lambda * c.mdn, lm_lambda());
        EXPECT_GT(net[0].step[1], 1.0f);
        EXPECT_EQ(net[0].step[1], net[0].weights[1]);  // the step stays
        EXPECT_EQ(c.answer == 0 ? 0.5f : 0.0f, errors.train);
    }
}

// A singular A (no damping, a weight without gradient) gives a non-finite
// step: the weights stay as they were and the epoch counts as failed.
TEST_F(LevenbergMarquardt, NonFiniteStepIsNotTaken)
{
    const records train({{0.0f}, {0.0f}}, {{1.0f}, {2.0f}});
    mlp_network net = linear_neuron(0.5f, 0.25f);
    ASSERT_EQ(0, lm_init(2, 2, 0.0f));
    epoch_errors errors;
    EXPECT_EQ(0, epoch_lmbp(net, training_only(train), 0.0f, 10.0f, 0.1f, errors));
    EXPECT_EQ((std::vector<float>{0.5f, 0.25f}), weights_of(net));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), steps_of(net));
    const float e0 = 0.75f * 0.75f / 2.0f;
    const float e1 = 1.75f * 1.75f / 2.0f;
    EXPECT_EQ((e0 + e1) / 2.0f, errors.train);

    // With damping too small to change J^T J's elements in float, A stays
    // singular; above the bound after the failure the answer is 1.
    const records one({{1.0f}}, {{-1.0f}});
    mlp_network other = linear_neuron(0.0f, 0.0f);
    ASSERT_EQ(0, lm_init(1, 2, 1e-8f));
    EXPECT_EQ(1, epoch_lmbp(other, training_only(one), 0.0f, 1e13f, 0.1f, errors));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), weights_of(other));
    EXPECT_EQ(1e-8f * 1e13f, lm_lambda());
}

// A finite step that overflows a layer's sum: the training error after it is
// not finite. The weights before the step come back, also when lambda now
// passes 1e4 (where a finite failed step would stay).
TEST_F(LevenbergMarquardt, StepThatOverflowsIsTakenBackFromACopy)
{
    // The tiny input makes the step of w huge; the third record, fitted
    // exactly before, then overflows.
    const records train({{1e-15f}, {0.0f}, {1e30f}}, {{-1.0f}, {1.0f}, {0.0f}});
    for (float mup : {10.0f, 1e35f}) {
        mlp_network net = linear_neuron(0.0f, 0.0f);
        ASSERT_EQ(0, lm_init(3, 2, 1e-30f));
        epoch_errors errors;
        const int answer = epoch_lmbp(net, training_only(train), 0.0f, mup, 0.1f, errors);
        const float d = net[0].step[0];
        EXPECT_TRUE(std::isfinite(d));
        EXPECT_GT(std::fabs(d), 1e10f);
        EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), weights_of(net)) << mup;
        EXPECT_EQ(1e-30f * mup, lm_lambda());
        EXPECT_EQ(mup > 1e4f ? 1 : 0, answer);
    }
}

}  // namespace
}  // namespace ril
