// Map training with missing values: one epoch's search and assignment, the
// sampled-neuron and donor imputations, a whole training; covariance and EM
// over data with missing values. Clustered data from a fixed generator with
// 20 % incomplete records (one or two missing values each).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/frames/data_frame.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "som/mdsomtr/mdsomtr.h"
#include "survey/missing_covariance.h"
#include "som/training/som_options.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace {

using namespace ril;
using namespace ril_bench;

constexpr float code_value = -999.0f;

// A name space with the data frame "data" of `records` x `fields` values
// around 40 centres; every fifth record misses one value, every tenth two.
struct md_space : bench_space {
    md_space(int records, int fields) { clustered_frame(&root, "data", records, fields, 4242, true, code_value); }
};

// A training state trained with three epochs per layer, as "mdsomtr" leaves
// it before the weight frame is written.
struct trained_map {
    som_training_state state;
    mdsomtr_state md;
    bool ok = false;

    trained_map(md_space &space, int layers)
    {
        set_som_defaults(&state);
        state.layers = layers;
        state.max_epochs = 0;
        md.missing_code = code_value;
        state.tree = std::make_unique<som_tree>();
        data_frame data;
        if (tssom_build_tree(&state, state.tree.get()) != 0 ||
            read_frame_members(&space.root, "data", USAGE_ANY, data) != 0)
            return;
        const int count = data.count();
        name_entry *const *fields = data.data();
        state.field_count = count;
        state.record_count = data.records;
        ok = alloc_training_vectors(&state, state.tree.get()) == 0 &&
             copy_training_data(&state, fields, count) == 0 &&
             build_present_masks(&state, state.tree.get(), &md) == 0 &&
             train_md_layers(&state, state.tree.get(), &md) == 0;
    }

    // The training released its threads; an epoch over `records` records
    // runs with a pool.
    void start_epoch_pool(int records)
    {
        const int32_t per_thread = som_min_records_per_thread();
        const int threads = std::min(som_thread_count(), std::max(1, records / per_thread));
        if (threads > 1)
            md.pool = std::make_unique<som_worker_pool>(threads);
    }
};

// records, fields, layers (the last one is searched), threads
void BM_MdSearchEpoch(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    const int layers = static_cast<int>(bench.range(2));
    set_som_thread_count(static_cast<int>(bench.range(3)));
    md_space space(records, fields);
    trained_map map(space, layers);
    if (!map.ok) {
        bench.SkipWithError("training failed");
        return;
    }
    som_tree *tree = map.state.tree.get();
    const int layer = layers - 1;
    map.md.estep = 255;  // no imputation: the search and the assignment alone
    map.start_epoch_pool(records);
    for (auto _ : bench) {
        reset_layer_accumulators(&map.state, tree, layer);
        std::fill(map.md.counts.begin(), map.md.counts.end(), 0);
        assign_records_md(&map.state, tree, layer, &map.md, 0);
        benchmark::DoNotOptimize(map.md.best_match.data());
    }
    // One search level looks at up to 20 candidates (a lattice's search set).
    bench.counters["ns_per_record_level"] = per_item(static_cast<double>(records) * layer * 1e-9);
    set_som_thread_count(0);
}
BENCHMARK(BM_MdSearchEpoch)
    ->Args({100000, 50, 5, 1})->Args({100000, 100, 5, 1})->Args({100000, 10, 4, 1})
    ->Args({100000, 50, 5, 0})
    ->Unit(benchmark::kMillisecond);

// records, fields, layers, estep, threads: the imputation step of one epoch on the last layer
void BM_MdImputation(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    const int layers = static_cast<int>(bench.range(2));
    const int estep = static_cast<int>(bench.range(3));
    set_som_thread_count(static_cast<int>(bench.range(4)));
    md_space space(records, fields);
    trained_map map(space, layers);
    if (!map.ok) {
        bench.SkipWithError("training failed");
        return;
    }
    som_tree *tree = map.state.tree.get();
    const int layer = layers - 1;
    map.start_epoch_pool(records);
    map.md.donor = static_cast<uint8_t>(estep < 0 ? 1 : 0);
    map.md.estep = static_cast<uint8_t>(estep < 0 ? 255 : estep);
    for (auto _ : bench) {
        run_imputation_step(&map.state, tree, layer, &map.md);
        benchmark::DoNotOptimize(map.md.vectors.data());
    }
    set_som_thread_count(0);
}
// estep -1 stands for "-donor".
BENCHMARK(BM_MdImputation)
    ->Args({100000, 50, 5, 4, 1})->Args({100000, 50, 5, 5, 1})->Args({100000, 50, 5, 4, 0})
    ->Args({100000, 20, 5, -1, 1})
    ->Args({100000, 50, 5, 3, 1})->Args({100000, 50, 5, 0, 1})
    ->Unit(benchmark::kMillisecond);

// A whole "mdsomtr": records, fields, layers, threads.
void BM_MdWholeTraining(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    const int layers = static_cast<int>(bench.range(2));
    set_som_thread_count(static_cast<int>(bench.range(3)));
    md_space space(records, fields);
    const std::string line = "mdsomtr -d data -md -999 -estep 4 -sout m -l " + std::to_string(layers);
    space.time_execute(bench, line, {"m", "m_W"});
    set_som_thread_count(0);
}
BENCHMARK(BM_MdWholeTraining)
    ->Args({100000, 50, 5, 1})->Args({100000, 50, 5, 0})
    ->Unit(benchmark::kSecond)->Iterations(1);

// records, fields: fldcovm and one EM iteration.
void BM_PairwiseCovariance(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    md_space space(records, fields);
    data_frame data;
    read_frame_members(&space.root, "data", USAGE_ANY, data);
    name_entry *const *members = data.data();
    const int count = data.count();
    const missing_code code = make_missing_code("-999");
    std::vector<double> means(static_cast<size_t>(fields), 5.0);
    std::vector<double> out;
    for (auto _ : bench) {
        pairwise_covariance(members, count, records, means.data(), code, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PairwiseCovariance)->Args({100000, 20})->Args({100000, 50})->Unit(benchmark::kMillisecond);

void BM_EmIteration(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    md_space space(records, fields);
    data_frame data;
    read_frame_members(&space.root, "data", USAGE_ANY, data);
    name_entry *const *members = data.data();
    const int count = data.count();
    const missing_code code = make_missing_code("-999");
    std::vector<float> means(static_cast<size_t>(fields), 5.0f);
    std::vector<float> covariance(static_cast<size_t>(fields) * fields, 0.1f);
    std::vector<float> new_means(static_cast<size_t>(fields));
    std::vector<float> moments(static_cast<size_t>(fields) * fields);
    std::vector<float> centred(moments.size());
    for (auto _ : bench) {
        em_moments_step(members, count, records, means.data(), covariance.data(), new_means.data(),
                        moments.data(), centred.data(), code);
        benchmark::DoNotOptimize(moments.data());
    }
}
BENCHMARK(BM_EmIteration)->Args({100000, 20})->Args({100000, 50})->Unit(benchmark::kMillisecond);

}  // namespace
