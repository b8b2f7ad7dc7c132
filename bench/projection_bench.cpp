// Hot paths of the projections: the Sammon step at N = 2000, p = 2, the
// Jacobi eigen-decomposition of a 200 x 200 covariance, the covariance of
// 10^5 records x 50 fields and their scores on its axes (maplin).
//
// Sammon: "ns_per_pair" is the time of one iteration over the N (N - 1) / 2
// pairs it visits (each once, for both its points), the figure to compare
// with the target of 15 ns; the whole command (distance table and frames
// included) is timed beside it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "numeric/covariance.h"
#include "numeric/float_matrix.h"
#include "methods/family/frame_matrix.h"
#include "methods/family/frame_records.h"
#include "numeric/jacobi_eigen.h"
#include "numeric/sammon_mapping.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

constexpr int sammon_records = 2000;
constexpr int sammon_fields = 5;
constexpr int sammon_iterations = 30;

bool never_missing(int, int) { return false; }

// The clustered records as rows and a start configuration in [0, 1).
struct sammon_case {
    sammon_targets targets;
    sammon_config start;

    explicit sammon_case(bench_space &space)
    {
        ril_bench::clustered_frame(space.sys, "d", sammon_records, sammon_fields, 11, false, 0.0f);
        int rows = 0, cols = 0;
        float_matrix x = frame_to_matrix(space.sys, "d", &rows, &cols);
        compute_sammon_targets(x, rows, cols, targets);
        start.n = rows;
        start.p = 2;
        start.values.resize(2 * static_cast<size_t>(rows));
        uint32_t seed = 5;
        for (float &v : start.values) {
            seed = seed * 1103515245u + 12345u;
            v = static_cast<float>(seed >> 8) / 16777216.0f;
        }
    }
};

void BM_SammonSteps(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    sammon_case c(space);
    sammon_work work;
    sammon_config next;
    for (auto _ : state) {
        sammon_config y = c.start;
        for (int i = 0; i < sammon_iterations; i++) {
            benchmark::DoNotOptimize(sammon_step(c.targets, y, next, 0.3f, work));
            std::swap(y, next);
        }
    }
    const double pairs = double(sammon_records) * (sammon_records - 1) / 2;
    state.counters["ns_per_pair"] = ril_bench::per_item(pairs * sammon_iterations);
}
BENCHMARK(BM_SammonSteps)->Unit(benchmark::kMillisecond);

void BM_SammonCommand(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    ril_bench::clustered_frame(space.sys, "d", sammon_records, sammon_fields, 11, false, 0.0f);
    space.time_execute(state, "sammon -d d -dout s -imax 30", {"s"});
}
BENCHMARK(BM_SammonCommand)->Unit(benchmark::kMillisecond);

void BM_JacobiEigen(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    space.float_frame("d", 3 * m, m, 3, never_missing);
    int rows = 0, cols = 0;
    float_matrix x = frame_to_matrix(space.sys, "d", &rows, &cols);
    float_matrix cov = alloc_float_matrix(m, m);
    symmetric_covariance(x, cov, rows, m);
    std::vector<float> packed(packed_size(m));
    std::vector<float> vectors(static_cast<size_t>(m) * static_cast<size_t>(m));
    std::vector<float> values(static_cast<size_t>(m));
    for (auto _ : state) {
        pack_lower_triangle(cov.row_pointers(), packed.data(), m);
        jacobi_eigen(packed.data(), vectors.data(), values.data(), m);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_JacobiEigen)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_CovarCommand(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    space.float_frame("d", records, 50, 7, never_missing);
    space.time_execute(state, "covar -d d -dout c", {"c"});
}
BENCHMARK(BM_CovarCommand)->Arg(100000)->Unit(benchmark::kMillisecond);

// The scores of 10^5 records x 50 fields on the 50 axes of pca.
void BM_MaplinCommand(benchmark::State &state)
{
    const int records = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    space.float_frame("d", records, 50, 7, never_missing);
    space.execute("covar -d d -dout c");
    space.execute("pca -d c -dout axes");
    space.time_execute(state, "maplin -d d -dout scores -m axes", {"scores"});
    state.counters["ns_per_madd"] = ril_bench::per_item(static_cast<double>(records) * 50 * 50);
}
BENCHMARK(BM_MaplinCommand)->Arg(100000)->Unit(benchmark::kMillisecond);

// The covariance alone.
void BM_Covariance(benchmark::State &state)
{
    const int records = 100000, fields = 50;
    bench_space space(bench_space::echo_off);
    space.float_frame("d", records, fields, 7, never_missing);
    int rows = 0, cols = 0;
    float_matrix x = frame_to_matrix(space.sys, "d", &rows, &cols);
    float_matrix cov = alloc_float_matrix(fields, fields);
    for (auto _ : state) {
        symmetric_covariance(x, cov, rows, cols);
        benchmark::DoNotOptimize(cov.data());
    }
}
BENCHMARK(BM_Covariance)->Unit(benchmark::kMillisecond);

}  // namespace
