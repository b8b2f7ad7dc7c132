// Time warping of two 4000-value series (counter "per_cell": the (n+1)(m+1)
// cells of the table, each one point distance), and smooth's Gaussian
// methods 2 and 4 on a 200-point grid over 10^5 values (counter "per_pair":
// grid points times values).
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdint.h>

#include <vector>

#include "bench_data.h"
#include "image/series/time_warp.h"
#include "image/series/value_smoothing.h"

namespace {

using namespace ril;

// A wandering series: a slow wave plus noise.
std::vector<float> series(int32_t n, uint32_t seed)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        v[static_cast<size_t>(i)] =
            static_cast<float>(sin(i * 0.01 + seed % 7) + static_cast<double>((seed >> 8) & 0xFF) / 512.0);
    }
    return v;
}

void BM_timewarp(benchmark::State &state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const std::vector<float> a = series(n, 1), b = series(n, 2);
    warp_points p, q;
    if (series_points(a.data(), n, b.data(), n, p, q) != 0) {
        state.SkipWithError("series refused");
        return;
    }
    for (auto _ : state) {
        warp_path path;
        benchmark::DoNotOptimize(align_points(p, q, path));
        benchmark::DoNotOptimize(path.length);
    }
    const double cells = static_cast<double>(n + 1) * (n + 1);
    state.counters["per_cell"] = ril_bench::per_item(cells);
}
BENCHMARK(BM_timewarp)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_smooth(benchmark::State &state)
{
    const int32_t method = static_cast<int32_t>(state.range(0));
    const int32_t count = 100000;
    const std::vector<float> v = series(count, 3);
    smoothing_options o;
    o.size = 200;
    o.method = method;
    o.variance = 0.01;
    for (auto _ : state) {
        smoothed_values out;
        benchmark::DoNotOptimize(smooth_values(v.data(), count, o, out));
        benchmark::DoNotOptimize(out.fx.data());
    }
    state.counters["per_pair"] = ril_bench::per_item(static_cast<double>(o.size) * count);
}
BENCHMARK(BM_smooth)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
