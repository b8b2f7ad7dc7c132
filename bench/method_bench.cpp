// The method family's hot paths: a data frame of 10^6 records x 20 fields
// to a float matrix and back, field arithmetic over 10^7 values, and the
// option readers on a short and a long line. "ns_per_value" is the figure
// to compare with the targets.
//
// Every run at full size writes memory fresh from the system, so its figure
// includes the page faults of that memory: BM_FreshBlock measures them
// alone. The runs at 10^5 records reuse their memory from run to run and
// show the conversions' own cost.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "methods/family/frame_matrix.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

constexpr int fields = 20;
constexpr int long_field = 10000000;

bool never_missing(int, int) { return false; }

// Memory fresh from the system, written once: what a new 10^6 x 20 block
// costs before anything is computed into it.
void BM_FreshBlock(benchmark::State &state)
{
    const size_t count = size_t(state.range(0)) * fields;
    for (auto _ : state) {
        float_matrix m = alloc_float_matrix(static_cast<int>(state.range(0)), fields);
        float *p = m.data();
        for (size_t i = 0; i < count; i++)
            p[i] = static_cast<float>(i);
        benchmark::DoNotOptimize(p);
    }
    ril_bench::set_per_value(state, double(count));
}
BENCHMARK(BM_FreshBlock)->Arg(1000000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FrameToMatrix(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    space.float_frame("d", records, fields, 7, never_missing);
    for (auto _ : state) {
        int rows = 0, cols = 0;
        float_matrix m = frame_to_matrix(space.sys, "d", &rows, &cols);
        if (!m)
            state.SkipWithError("no matrix");
        benchmark::DoNotOptimize(m.data());
    }
    ril_bench::set_per_value(state, double(records) * fields);
}
BENCHMARK(BM_FrameToMatrix)->Arg(1000000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MatrixToFrame(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    space.float_frame("d", records, fields, 7, never_missing);
    int rows = 0, cols = 0;
    const float_matrix m = frame_to_matrix(space.sys, "d", &rows, &cols);
    for (auto _ : state) {
        if (matrix_to_frame(space.sys, m, rows, cols, "out") != 0)
            state.SkipWithError("matrix_to_frame");
        state.PauseTiming();
        space.drop("out");
        state.ResumeTiming();
    }
    ril_bench::set_per_value(state, double(records) * fields);
}
BENCHMARK(BM_MatrixToFrame)->Arg(1000000)->Arg(100000)->Unit(benchmark::kMillisecond);

// plus over two fields of 10^7 values: into an existing result (arg 1) or a
// new one (arg 0, removed untimed after each run).
void BM_PlusFields(benchmark::State &state)
{
    const bool existing = state.range(0) != 0;
    bench_space space(bench_space::echo_off);
    space.float_frame("f", long_field, 2, 3, never_missing);
    const method_call call{space.sys, "plus f.f0 f.f1 z", nullptr};
    if (existing && field_arithmetic_commands(call) != 0)
        state.SkipWithError("plus");
    for (auto _ : state) {
        if (field_arithmetic_commands(call) != 0)
            state.SkipWithError("plus");
        state.PauseTiming();
        if (!existing)
            space.drop("z");
        scratch_free_all(&command_scratch, nullptr);
        state.ResumeTiming();
    }
    ril_bench::set_per_value(state, double(long_field));
}
BENCHMARK(BM_PlusFields)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One float option looked for in a line of typical length and in a line of
// 8000 characters whose option stands last: linear in the line's length.
void BM_FloatOption(benchmark::State &state)
{
    std::string line = "bp -di train.in -do train.out -dout net";
    line += std::string(static_cast<size_t>(state.range(0)), ' ');
    line += " -eta 0.125";
    for (auto _ : state) {
        float eta = 0.1f;
        benchmark::DoNotOptimize(get_float_option(line.c_str(), "-eta", &eta));
        benchmark::DoNotOptimize(eta);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(line.size()));
}
BENCHMARK(BM_FloatOption)->Arg(0)->Arg(8000);

void BM_HasFlag(benchmark::State &state)
{
    std::string line = "fcm";
    for (int k = 0; k < 48; k++)
        line += " -w" + std::to_string(k);
    line += " -one";
    for (auto _ : state)
        benchmark::DoNotOptimize(has_flag(line.c_str(), "-one"));
}
BENCHMARK(BM_HasFlag);

}  // namespace
