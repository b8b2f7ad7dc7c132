// Fuzzifying at the size the image commands need: 10^6 values in 5 sets of
// the four types, through calcfz and through fuzzify_vector alone. The
// counter ns_per_value_set is the time per value and set.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "data/fuzzy_sets/fuzzy_sets.h"
#include "kernel/namespace/frames.h"

namespace {

using namespace ril_bench;

constexpr int fuzzy_values = 1000000;
constexpr int fuzzy_sets = 5;

// S over 0 .. 1: a Gaussian, a triangular, a trapezoidal and two smoothed
// trapezoidal sets, placed one by one; d.f0 holds values in [0, 1).
void build_fuzzy_structure(bench_space &space)
{
    space.float_frame("d", fuzzy_values, 1, 11, [](int, int) { return false; });
    const char *lines[] = {"mkfz S",
                           "addfzs S -fs g -t 2",
                           "addfzs S -fs t -t 3",
                           "addfzs S -fs r -t 4",
                           "addfzs S -fs s1 -t 8",
                           "addfzs S -fs s2 -t 8",
                           "initfz S",
                           "setfzs S -fs s2 -vals 3=0.3;"};
    for (const char *line : lines)
        space.execute(line);
}

void set_per_value_and_set(benchmark::State &state)
{
    state.counters["ns_per_value_set"] = per_item(static_cast<double>(fuzzy_values) * fuzzy_sets);
}

void BM_Calcfz(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    build_fuzzy_structure(space);
    space.time_execute(state, "calcfz S -f d.f0 -dout out", {"out"});
    set_per_value_and_set(state);
}
BENCHMARK(BM_Calcfz)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FuzzifyVector(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    build_fuzzy_structure(space);
    int usage = USAGE_VDATA, count = 0;
    name_entry **sets = nullptr;
    ril::get_frame_items(space.sys, "S.sets", &usage, &count, &sets);
    int type = TYPE_FLOAT, field_usage = USAGE_FIELD, length = 0;
    void *data = nullptr;
    ril::get_entry_data(space.sys, "d.f0", &type, &field_usage, &length, &data);
    const float *values = static_cast<const float *>(data);
    std::vector<float> degrees(static_cast<size_t>(count));
    for (auto _ : state) {
        float sum = 0;
        for (int j = 0; j < length; j++) {
            ril::fuzzify_vector(sets, count, values[j], degrees.data());
            sum += degrees[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    set_per_value_and_set(state);
}
BENCHMARK(BM_FuzzifyVector)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
