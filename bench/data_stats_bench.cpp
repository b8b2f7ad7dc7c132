// Field and class statistics at the sizes the engine is expected to handle:
// class statistics over 10^6 records x 20 fields in 1000 classes, a field
// percentile over 10^6 records, and cmpquar with 10^5 reference and
// compared values.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/statistics/class_stats.h"
#include "data/statistics/field_stats.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril_bench;

std::vector<float> random_floats(std::mt19937 &random, int n)
{
    std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
    std::vector<float> v(static_cast<size_t>(n));
    for (float &x : v)
        x = value(random);
    return v;
}

constexpr int class_records = 1000000;
constexpr int class_fields = 20;
constexpr int class_count = 1000;

// d: 20 float fields of 10^6 records; c: every record in one of 1000
// classes drawn at random, so members are read in no useful order.
void build_class_data(bench_space &space)
{
    std::mt19937 random(7);
    for (int f = 0; f < class_fields; f++)
        space.add_floats("d", "f" + std::to_string(f), random_floats(random, class_records));
    std::vector<std::vector<int32_t>> classes(class_count);
    for (int r = 0; r < class_records; r++)
        classes[random() % class_count].push_back(r);
    ril::create_cldata(space.sys, "c");
    for (int j = 0; j < class_count; j++)
        space.add_class("c", std::to_string(j), classes[static_cast<size_t>(j)]);
}

// Time per class member per field per statistic.
void BM_ClassStatistics(benchmark::State &state)
{
    const int statistics = static_cast<int>(state.range(0));
    const int passes = static_cast<int>(state.range(1));  // field statistics among them
    bench_space space(bench_space::echo_off);
    build_class_data(space);
    for (auto _ : state) {
        int code = ril::clstat_run(space.sys, "d", "c", "o", "-9999", nullptr, statistics);
        if (code != 0)
            state.SkipWithError("clstat failed");
        state.PauseTiming();
        space.drop("o");
        state.ResumeTiming();
    }
    state.counters["ns_per_member_field_stat"] = per_item(static_cast<double>(class_records) * class_fields * passes);
}
BENCHMARK(BM_ClassStatistics)
    ->Args({ril::CLSTAT_SUM, 1})
    ->Args({ril::CLSTAT_VAR, 1})
    ->Args({ril::CLSTAT_SUM | ril::CLSTAT_AVG | ril::CLSTAT_MIN | ril::CLSTAT_MAX |
                ril::CLSTAT_VAR | ril::CLSTAT_ADEV | ril::CLSTAT_HITS | ril::CLSTAT_NAME |
                ril::CLSTAT_ID,
            6})
    ->Args({ril::CLSTAT_MED, 1})
    ->Args({ril::CLSTAT_ALL, 9})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// fldquar over one field of 10^6 records: time per record.
void BM_Fldquar(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    std::mt19937 random(3);
    space.add_floats("d", "x", random_floats(random, n));
    for (auto _ : state) {
        int code = ril::percentile_fields(space.sys, "d", 50.0f, "q", "-9999", nullptr, 0);
        if (code != 0)
            state.SkipWithError("fldquar failed");
        state.PauseTiming();
        space.drop("q");
        state.ResumeTiming();
    }
    state.counters["ns_per_record"] = per_item(static_cast<double>(n));
}
BENCHMARK(BM_Fldquar)->Arg(1000000)->Unit(benchmark::kMillisecond);

// cmpquar with N reference and N compared values.
void BM_Cmpquar(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    std::mt19937 random(5);
    space.add_floats("r", "x", random_floats(random, n));
    space.add_floats("t", "x", random_floats(random, n));
    for (auto _ : state) {
        int code = ril::member_percentile_ranks(space.sys, "r", "t", "o");
        if (code != 0)
            state.SkipWithError("cmpquar failed");
        state.PauseTiming();
        space.drop("o");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Cmpquar)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
