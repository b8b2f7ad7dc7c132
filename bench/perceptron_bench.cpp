// The perceptron's hot paths: one rprop epoch over 10^4 records with a
// 20-10-1 network (forward and backward pass per record; "ns_per_value" is
// the time per weight per record, target under 5 ns); one mbp epoch over
// 10^4 records through 50-100-1 (sigmoids, one linear output) on each
// vector path the machine has (the second argument: 0 scalar, 1 AVX2, 2
// AVX-512; bench/peers/mbp.py sets the same epochs beside scikit-learn),
// and the same with its hidden layer saturated beside it as drawn; and one
// Levenberg-Marquardt epoch with about 300 weights over 500 records (J^T J,
// the inversion and M; target under 100 ms per epoch).
// The words on top: an rprop command end to end over the same records and
// network for 200 epochs ("s_per_epoch" within 5 % of the epoch above),
// bp2t over 1000 records of 5 inputs with 3 steps per axis for 4000 epochs
// (target under 2 s), and one input search with the defaults on a network
// of 20 inputs and about 300 weights (target under 20 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/simd_path.h"
#include "methods/family/frame_matrix.h"
#include "numeric/levenberg_marquardt.h"
#include "methods/networks/network_frames.h"
#include "numeric/training_epochs.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

bool never_missing(int, int) { return false; }

// Training inputs and one target per record, from data frames as a trainer
// reads them.
struct training_data {
    float_matrix inputs;
    float_matrix targets;
    int records = 0;
};

training_data make_data(bench_space &space, int records, int fields)
{
    space.float_frame("di", records, fields, 11, never_missing);
    space.float_frame("do", records, 1, 12, never_missing);
    training_data d;
    int cols = 0, out_rows = 0, out_cols = 0;
    d.inputs = frame_to_matrix(space.sys, "di", &d.records, &cols);
    d.targets = frame_to_matrix(space.sys, "do", &out_rows, &out_cols);
    return d;
}

mlp_network make_network(int inputs, int hidden, int32_t output_type = activation_sigmoid)
{
    random_state = 1;
    const int32_t neurons[2] = {hidden, 1};
    const int32_t types[2] = {activation_sigmoid, output_type};
    mlp_network net;
    build_network(2, neurons, types, inputs, 1, 1, net);
    return net;
}

void BM_EpochRprop(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    const training_data data = make_data(space, records, 20);
    mlp_network net = make_network(20, 10);
    if (!data.inputs || net.empty()) {
        state.SkipWithError("setup");
        return;
    }
    set_step_sizes(net, 0.01f);
    const epoch_sets sets{{data.inputs.row_pointers(), data.targets.row_pointers(), data.records}, {}, {}};
    epoch_errors errors;
    for (auto _ : state) {
        epoch_rprop(net, sets, 1.1f, 0.8f, 1e-6f, 10.0f, 0.0f, errors);
        benchmark::DoNotOptimize(errors.train);
    }
    ril_bench::set_per_value(state, double(records) * double(network_weight_count(net)));
}
BENCHMARK(BM_EpochRprop)->Arg(10000)->Unit(benchmark::kMillisecond);

// Whether the processor has the path; else the benchmark is skipped.
bool path_available(benchmark::State &state, simd_path path)
{
    if (static_cast<int>(path) <= static_cast<int>(machine_simd_path()))
        return true;
    state.SkipWithError("the processor has no such path");
    return false;
}

// Epochs of mbp with step bs over `records` records through 50-100-1 on a
// path; `saturated`: with the hidden layer's biases from -25 down to -155
// first, its net inputs where a large step leaves them.
void time_mbp_epochs(benchmark::State &state, int records, simd_path path, float bs, bool saturated)
{
    if (!path_available(state, path))
        return;
    bench_space space(bench_space::echo_off);
    const training_data data = make_data(space, records, 50);
    mlp_network net = make_network(50, 100, activation_linear);
    if (!data.inputs || net.empty()) {
        state.SkipWithError("setup");
        return;
    }
    mlp_layer &hidden = net[0];
    for (int j = 0; saturated && j < hidden.neurons; j++)
        hidden.weights[j * hidden.row_length() + hidden.inputs] = -25.0f - 130.0f * static_cast<float>(j) / 99.0f;
    set_simd_path(path);
    const epoch_sets sets{{data.inputs.row_pointers(), data.targets.row_pointers(), data.records}, {}, {}};
    epoch_errors errors;
    for (auto _ : state) {
        epoch_mbp(net, sets, bs, 0.9f, 0.0f, errors);
        benchmark::DoNotOptimize(errors.train);
    }
    reset_simd_path();
    state.SetLabel(std::string(simd_path_name(path)) + (saturated ? ", saturated" : ""));
    ril_bench::set_per_value(state, double(records) * double(network_weight_count(net)));
}

void BM_EpochMbp(benchmark::State &state)
{
    time_mbp_epochs(state, static_cast<int>(state.range(0)), static_cast<simd_path>(state.range(1)), 0.2f, false);
}
BENCHMARK(BM_EpochMbp)->Args({10000, 0})->Args({10000, 1})->Args({10000, 2})->Unit(benchmark::kMillisecond);

// The same epoch with the hidden layer saturated (the second argument 1)
// and as drawn (0), on each vector path (the first argument, as above).
// The step is 0, so every epoch repeats the same work; the two times should
// be alike.
void BM_EpochMbpSaturated(benchmark::State &state)
{
    time_mbp_epochs(state, 10000, static_cast<simd_path>(state.range(0)), 0.0f, state.range(1) != 0);
}
BENCHMARK(BM_EpochMbpSaturated)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_EpochLmbp(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    const training_data data = make_data(space, records, 20);
    mlp_network net = make_network(20, 14);  // 14 * 21 + 15 = 309 weights
    lm_guard guard;
    if (!data.inputs || net.empty() || lm_init(records, network_weight_count(net), 0.001f) != 0) {
        state.SkipWithError("setup");
        return;
    }
    const epoch_sets sets{{data.inputs.row_pointers(), data.targets.row_pointers(), data.records}, {}, {}};
    epoch_errors errors;
    for (auto _ : state) {
        state.PauseTiming();
        // Keep lambda in its bounds so that every epoch does the full work.
        lm_init(records, network_weight_count(net), 0.001f);
        state.ResumeTiming();
        epoch_lmbp(net, sets, 0.0f, 10.0f, 0.1f, errors);
        benchmark::DoNotOptimize(errors.train);
    }
    state.counters["weights"] = double(network_weight_count(net));
}
BENCHMARK(BM_EpochLmbp)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_RpropCommand(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    make_data(space, 10000, 20);
    space.time_execute(state, "rprop -di di -do do -net 2 10 1 -nout N -em 200", {"N"});
    state.counters["s_per_epoch"] = benchmark::Counter(double(state.iterations()) * 200.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RpropCommand)->Unit(benchmark::kMillisecond);

void BM_Bp2t(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    make_data(space, 1000, 5);
    space.time_execute(state, "bp2t -di di -do do -neurons 3 -em 4000", {"dou2"});
}
BENCHMARK(BM_Bp2t)->Unit(benchmark::kMillisecond);

void BM_InputSearch(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    mlp_network net = make_network(20, 14);  // 309 weights
    store_network(space.sys, net, "net");
    space.add_floats("want", "y", {0.7f});
    space.time_execute(state, "inputsearch -n net -d want -dout found", {"found"});
}
BENCHMARK(BM_InputSearch)->Unit(benchmark::kMillisecond);

}  // namespace
