// Map training: one epoch per record on a given layer, complete and with 20 %
// incomplete records, the full-layer search, and whole trainings with the
// defaults, on clustered data from a fixed generator.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace {

using namespace ril;
using namespace ril_bench;

constexpr float missing_code = -999.0f;

// A name space with the data frame "data" of `records` x `fields` clustered
// values; with `incomplete`, every fifth record misses one or two values.
struct training_space : bench_space {
    training_space(int records, int fields, bool incomplete)
    {
        clustered_frame(&root, "data", records, fields, 12345, incomplete, missing_code);
    }
    som_record *map(const char *name)
    {
        som_record *record = nullptr;
        get_som_record(&root, name, &record);
        return record;
    }
};

// Trains layers 0 .. layer - 1 stepwise, then prepares `layer` as the
// training would and runs its epochs once, so every lookup entry lies on
// the layer above.
som_record *prepare_layer(training_space &space, int layer, bool incomplete, const char *extra = "")
{
    std::string line = "som -d data -l 6 -m 3 -sout m -stop " + std::to_string(layer) + " " + extra;
    if (incomplete)
        line += " -md -999";
    if (space.execute(line) != 0)
        return nullptr;
    som_record *record = space.map("m");
    som_training_state *state = record->training.get();
    som_tree *tree = state->tree.get();
    correct_lookup(state, tree, layer - 1);
    init_layer_from_fathers(state, tree, layer);
    state->max_epochs = 0;  // every call runs the minimum of three epochs
    int epochs = 0;
    train_layer_epochs(&space.root, state, tree, layer, nullptr, &epochs);
    return record;
}

void epoch_benchmark(benchmark::State &bench, bool incomplete, const char *extra = "")
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    const int layer = static_cast<int>(bench.range(2));
    set_som_thread_count(static_cast<int>(bench.range(3)));
    training_space space(records, fields, incomplete);
    som_record *record = prepare_layer(space, layer, incomplete, extra);
    if (!record) {
        bench.SkipWithError("training failed");
        return;
    }
    som_training_state *state = record->training.get();
    int epochs = 0;
    for (auto _ : bench) {
        train_layer_epochs(&space.root, state, state->tree.get(), layer, nullptr, &epochs);
        benchmark::DoNotOptimize(state->tree->move_max);
    }
    bench.counters["us_per_record_epoch"] = per_item(static_cast<double>(records) * epochs * 1e-6);
    set_som_thread_count(0);
}

void BM_EpochComplete(benchmark::State &bench) { epoch_benchmark(bench, false); }
void BM_EpochIncomplete(benchmark::State &bench) { epoch_benchmark(bench, true); }
void BM_EpochFullSearch(benchmark::State &bench) { epoch_benchmark(bench, false, "-F"); }

// records, fields, layer, threads
BENCHMARK(BM_EpochComplete)
    ->Args({100000, 20, 3, 1})->Args({100000, 20, 5, 1})
    ->Args({100000, 100, 3, 1})->Args({100000, 100, 5, 1})
    ->Args({100000, 100, 5, 4})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EpochIncomplete)
    ->Args({100000, 20, 3, 1})->Args({100000, 20, 5, 1})
    ->Args({100000, 100, 5, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EpochFullSearch)
    ->Args({20000, 20, 3, 1})->Args({20000, 20, 4, 1})->Args({20000, 20, 5, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole training with the defaults: records, fields, layers, threads.
void BM_WholeTraining(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    const int layers = static_cast<int>(bench.range(2));
    set_som_thread_count(static_cast<int>(bench.range(3)));
    training_space space(records, fields, false);
    const std::string line = "som -d data -sout m -l " + std::to_string(layers);
    som_pool_time_sums() = som_pool_times{};
    space.time_execute(bench, line, {"m", "m_W"});
    // Per thread the processor seconds spent in its shares, and the calling
    // thread's wait for the others after its own share (per training).
    const som_pool_times &times = som_pool_time_sums();
    const double runs = static_cast<double>(bench.iterations());
    for (int t = 0; t < static_cast<int>(bench.range(3)); t++)
        bench.counters["work_s_" + std::to_string(t)] = times.working[t] / runs;
    bench.counters["wait_s"] = times.waiting / runs;
    bench.counters["pool_runs"] = static_cast<double>(times.runs) / runs;
    set_som_thread_count(0);
}
BENCHMARK(BM_WholeTraining)
    ->Args({100000, 20, 5, 1})
    ->Args({1000000, 100, 6, 1})->Args({1000000, 100, 6, 4})
    ->Args({200000, 50, 6, 1})->Args({200000, 50, 6, 2})->Args({200000, 50, 6, 4})
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
