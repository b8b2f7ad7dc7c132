// The map-model evaluation at the sizes it meets: the bin-count search over
// 10^6 values, modelcomp over a 6-layer D = 2 map (1,365 neurons) with 10^5
// records of 20 fields, and nclosest of 10^4 records against a 1,024-neuron
// layer over 50 fields (both scaled down by 10 from the targets' sizes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_data.h"
#include "som/map/som_record.h"
#include "text/model_evaluation.h"

namespace {

using namespace ril;
using namespace ril_bench;

void BM_BestBinCount(benchmark::State &state)
{
    const int64_t n = state.range(0);
    std::vector<float> values(static_cast<size_t>(n));
    uint32_t seed = 99;
    double lo = 1e30;
    double hi = -1e30;
    for (float &v : values) {
        seed = seed * 1664525u + 1013904223u;
        const double u = (static_cast<double>(seed >> 8) + 0.5) / 16777216.0;
        v = static_cast<float>(std::sqrt(-2.0 * std::log(u)));  // a skewed spread
        lo = std::min(lo, static_cast<double>(v));
        hi = std::max(hi, static_cast<double>(v));
    }
    const int levels = static_cast<int>(std::floor(std::log2(static_cast<double>(n)))) + 1;
    for (auto _ : state) {
        bin_choice choice;
        benchmark::DoNotOptimize(best_bin_count(values.data(), n, lo, hi, -1, false, false, &choice));
        benchmark::DoNotOptimize(choice.bins);
    }
    // ns per value and level tried.
    set_per_value(state, static_cast<double>(n) * (levels - 1));
}
BENCHMARK(BM_BestBinCount)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A map of `layers` layers (D = 2) whose weights are drawn in [0, 1).
void random_map(bench_space &space, int layers, int fields)
{
    space.execute("som build -l " + std::to_string(layers) + " -D 2 -sout m");
    int neurons = 0;
    for (int l = 0; l < layers; l++)
        neurons += 1 << (2 * l);
    space.float_frame("m_W", neurons, fields, 7, [](int, int) { return false; });
    // A built map has no data fields until trained.
    som_record *record = nullptr;
    if (get_som_record(space.sys, "m", &record) == 0)
        record->data_dim = fields;
}

void BM_Modelcomp(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    const int records = static_cast<int>(state.range(0));
    random_map(space, 6, 20);
    space.float_frame("d", records, 20, 3, [](int, int) { return false; });
    space.execute("somcl -s m -d d -cout cl");
    space.time_execute(state, "modelcomp -s m -d d -c cl -dout mc", {"mc"});
    // Values quantised per level: the data, then per layer its weights and residuals.
    set_per_value(state, 6.0 * records * 20);
}
BENCHMARK(BM_Modelcomp)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Nclosest(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    const int records = static_cast<int>(state.range(0));
    random_map(space, 6, 50);
    space.float_frame("d", records, 50, 3, [](int, int) { return false; });
    space.time_execute(state, "nclosest -s m -d d -cout nc -l 5 -nn 3", {"nc"});
    // Neuron-fields: records x 1,024 neurons x 50 fields.
    set_per_value(state, static_cast<double>(records) * 1024 * 50);
}
BENCHMARK(BM_Nclosest)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
