// imvoronoi on 10^5 and 10^6 evenly spread sites, Voronoi edges and Delaunay
// triangles, through the executor; and gr2fr of 10^5 short edges. The sites
// come from a generator of the benchmark's own: the engine's random points
// repeat after 16384.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench_data.h"

namespace {

using ril_bench::bench_space;

void add_sites(bench_space &space, int count)
{
    std::vector<float> x(static_cast<size_t>(count)), y(static_cast<size_t>(count));
    uint64_t state = 88172645463325252ull;  // xorshift64
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<float>(state >> 40) / 16777216.0f * 10000.0f;
    };
    for (size_t i = 0; i < x.size(); ++i) {
        x[i] = next();
        y[i] = next();
    }
    space.add_floats("sites", "x", x);
    space.add_floats("sites", "y", y);
}

void BM_Imvoronoi(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    const int count = static_cast<int>(state.range(0));
    add_sites(space, count);
    if (state.range(1) != 0)
        space.time_execute(state, "imvoronoi -d sites -dout tri -t", {"tri"});
    else
        space.time_execute(state, "imvoronoi -d sites -dout edges -dout2 vertices", {"edges", "vertices"});
    state.counters["per_site"] = ril_bench::per_item(count);
}
BENCHMARK(BM_Imvoronoi)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->ArgNames({"sites", "triangles"})
    ->Unit(benchmark::kMillisecond);

// A chain of 10^5 edges of up to 16 steps over 10^5 + 1 vertices.
void BM_Gr2fr(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    const int32_t edges = 100000;
    std::vector<int32_t> x, y, g, begin, end;
    for (int32_t i = 0; i <= edges; ++i) {
        x.push_back(i);
        y.push_back((i * 13) % 17);
        g.push_back(i % 256);
    }
    for (int32_t i = 0; i < edges; ++i) {
        begin.push_back(i);
        end.push_back(i + 1);
    }
    ril_bench::insert_ints(space.sys, "gv", "x", x);
    ril_bench::insert_ints(space.sys, "gv", "y", y);
    ril_bench::insert_ints(space.sys, "gv", "gray", g);
    ril_bench::insert_ints(space.sys, "ge", "bgn", begin);
    ril_bench::insert_ints(space.sys, "ge", "end", end);
    space.time_execute(state, "gr2fr -vdata gv -edata ge -dout pts", {"pts"});
    state.counters["per_edge"] = ril_bench::per_item(edges);
}
BENCHMARK(BM_Gr2fr)->Unit(benchmark::kMillisecond);

}  // namespace
