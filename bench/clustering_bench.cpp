// Hot paths of the clusterers: the merge loop of hclust -al at N = 2000
// (target under 2 s), the two-means splits of hclust -2m at N = 10^4
// (under 1 s), fcm at N = 10^5, 20 clusters, 10 fields and 50 passes (under
// 3 s), and one k-means pass at N = 10^5, k = 20, 10 fields (under 20 ms).
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <vector>

#include "bench_data.h"
#include "numeric/float_matrix.h"
#include "methods/family/frame_matrix.h"
#include "numeric/kmeans_clustering.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

// Five complete fields around the 40 centres; the last argument, the missing code, has no effect
// while incomplete is false. The outputs t, n and v are removed after each run, outside the
// timing.
void BM_HclustAverageLink(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    ril_bench::clustered_frame(space.sys, "d", static_cast<int>(state.range(0)), 5, 3, false, 0.0f);
    space.time_execute(state, "hclust -al -d d -dout t -cout n -clvis v", {"t", "n", "v"});
}
BENCHMARK(BM_HclustAverageLink)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_HclustSingleLinkOnALine(benchmark::State &state)
{
    // A chain as deep as the records: every merge rescans many rows.
    bench_space space(bench_space::echo_off);
    // Record i lies at i * 0.5, so 2000 records run from 0 to 999.5 and neighbours are all exactly
    // 0.5 apart, which leaves the single-link merges tied.
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        values[static_cast<size_t>(i)] = static_cast<float>(i) * 0.5f;
    space.add_floats("d", "v", values);
    space.time_execute(state, "hclust -sl -d d -dout t -clvis v", {"t", "v"});
}
BENCHMARK(BM_HclustSingleLinkOnALine)->Arg(2000)->Unit(benchmark::kMillisecond);

// Uses the same generator arguments as the average-link benchmark apart from the record count, so
// the two differ in method and size but not in the kind of data.
void BM_HclustTwoMeans(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    ril_bench::clustered_frame(space.sys, "d", static_cast<int>(state.range(0)), 5, 3, false, 0.0f);
    space.time_execute(state, "hclust -2m -d d -dout t -cout n -clvis v", {"t", "n", "v"});
}
BENCHMARK(BM_HclustTwoMeans)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FcmCommand(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    ril_bench::clustered_frame(space.sys, "d", 100000, 10, 5, false, 0.0f);
    // Seeds the engine's random numbers once, before the timed loop; the iterations after the
    // first are not seeded again.
    space.execute("srand 1");
    space.time_execute(state, "fcm -d d -dout c -cout cl -nclu 20 -fi 2 -eps 0 -imax 50", {"c", "cl"});
}
BENCHMARK(BM_FcmCommand)->Unit(benchmark::kMillisecond);

void BM_KmeansPass(benchmark::State &state)
{
    const int records = 100000, fields = 10, k = 20;
    bench_space space(bench_space::echo_off);
    ril_bench::clustered_frame(space.sys, "d", records, fields, 5, false, 0.0f);
    int rows = 0, cols = 0;
    float_matrix x = frame_to_matrix(space.sys, "d", &rows, &cols);
    float_matrix centres = alloc_float_matrix(k, fields);
    std::vector<int32_t> cluster_of;
    // Runs before the timing because the loop needs a filled cluster_of: each pass first rebuilds
    // the centres from the current assignment and then assigns the records to those centres, so a
    // pass continues from the one before.
    run_kmeans(x, records, fields, k, 3, cluster_of, centres);
    for (auto _ : state) {
        kmeans_centres(x, cluster_of, fields, k, centres);
        benchmark::DoNotOptimize(kmeans_assign(x, centres, records, fields, k, cluster_of));
    }
    // One pass in 20 ms, the target above, would show here as 20 ms / 10^5 = 200 ns per record.
    state.counters["ns_per_record"] = ril_bench::per_item(records);
}
BENCHMARK(BM_KmeansPass)->Unit(benchmark::kMillisecond);

// Runs on the same frame as BM_KmeansPass but through the whole command, so reading the line,
// fetching the frame and storing both outputs are part of the time.
void BM_KmeansCommand(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    ril_bench::clustered_frame(space.sys, "d", 100000, 10, 5, false, 0.0f);
    space.time_execute(state, "kmeans -d d -cout cl -dout c -k 20", {"c", "cl"});
}
BENCHMARK(BM_KmeansCommand)->Unit(benchmark::kMillisecond);

}  // namespace
