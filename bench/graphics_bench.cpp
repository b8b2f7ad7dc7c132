// Graphic structures: adding subgraphs (with the rebuild of the kinds "all"
// each add runs) and the update cycle's walk over a long spec list.
// Counters: "per_add" (time per added subgraph), "per_subgraph_spec" (time
// per add divided by subgraphs and bar specs present), "per_spec" (time per
// spec walked).
//
// The subgraph array grows by doubling into fresh memory, so where a page
// fault is expensive (some virtual machines) first-touch faults dominate
// the add figures. Running with
//   GLIBC_TUNABLES=glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4294967295
// keeps the heap between iterations and measures the adds themselves.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_data.h"
#include "graphics/graphic_settings.h"
#include "graphics/graphic_structure.h"
#include "kernel/namespace/namespace.h"

namespace {

using namespace ril;

// 10^5 adds to a vector-view structure: its three node settings are no kind
// of "all", so each add is the append and the search for rebuildable specs.
void BM_AddSubgraphs(benchmark::State &state)
{
    const int adds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ril_bench::bench_space space;
        create_graphic_structure(space.sys, "g");
        init_vector_graphic(space.sys, "g", nullptr);
        state.ResumeTiming();
        for (int i = 0; i < adds; i++) {
            int index = 0;
            benchmark::DoNotOptimize(add_subgraph(space.sys, "g", &index));
        }
        state.PauseTiming();
        remove_entry(space.sys, "g");
        state.ResumeTiming();
    }
    state.counters["per_add"] = ril_bench::per_item(adds);
}
BENCHMARK(BM_AddSubgraphs)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 10^4 adds with three bar specs present: each add rebuilds the bars over
// every subgraph made so far (n(n+1)/2 subgraph visits per bar spec).
void BM_AddSubgraphsWithBars(benchmark::State &state)
{
    const int adds = static_cast<int>(state.range(0));
    const int bars = 3;
    for (auto _ : state) {
        state.PauseTiming();
        ril_bench::bench_space space;
        create_graphic_structure(space.sys, "g");
        init_vector_graphic(space.sys, "g", nullptr);
        for (int b = 0; b < bars; b++)
            set_bar_spec(space.sys, "g", ("f" + std::to_string(b)).c_str(), -1, 1, SCALING_DATA, nullptr,
                         nullptr, nullptr);
        update_graphic(space.sys, "g");
        state.ResumeTiming();
        for (int i = 0; i < adds; i++) {
            int index = 0;
            benchmark::DoNotOptimize(add_subgraph(space.sys, "g", &index));
        }
        state.PauseTiming();
        remove_entry(space.sys, "g");
        state.ResumeTiming();
    }
    const double visits = static_cast<double>(adds) * (adds + 1) / 2.0 * bars;
    state.counters["per_add"] = ril_bench::per_item(adds);
    state.counters["per_subgraph_spec"] = ril_bench::per_item(visits);
}
BENCHMARK(BM_AddSubgraphsWithBars)->Arg(10000)->Unit(benchmark::kMillisecond);

// update_graphic over 10^4 specs of which one is flagged for a rebuild.
void BM_UpdateLongSpecList(benchmark::State &state)
{
    const int specs = static_cast<int>(state.range(0));
    ril_bench::bench_space space;
    create_graphic_structure(space.sys, "g");
    for (int s = 0; s < specs; s++)
        set_rlab_spec(space.sys, "g", ("r" + std::to_string(s)).c_str(), "1");
    update_graphic(space.sys, "g");
    graphic_structure *g = nullptr;
    find_graphic_structure(space.sys, "g", &g);
    primitive_spec &flagged = *g->specs[static_cast<size_t>(specs / 2)];
    for (auto _ : state) {
        flagged.flags = SPEC_REBUILD;
        benchmark::DoNotOptimize(update_graphic(space.sys, "g"));
    }
    state.counters["per_spec"] = ril_bench::per_item(specs);
}
BENCHMARK(BM_UpdateLongSpecList)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
