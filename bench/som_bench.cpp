// Tree building and map file input and output at the sizes maps reach in use.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "bench_data.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "som/map/lattice.h"
#include "som/map/som_file.h"
#include "som/map/som_record.h"

namespace {

using namespace ril;

// Times the building of a map's neuron tree, and the writing and reading of a map file. The tree
// benchmark needs no name space: it builds a new som_tree in each iteration, so releasing the tree
// is timed too. The two file benchmarks each set up a map_space, which holds a map record and its
// weight frame and names a temporary file. Reading needs a file to exist, so that benchmark writes
// one before its loop starts.
void BM_BuildTree(benchmark::State &state)
{
    const int layers = static_cast<int>(state.range(0));
    const int topology = static_cast<int>(state.range(1));
    for (auto _ : state) {
        som_tree tree;
        if (build_som_tree(&tree, layers, 2, topology) != 0)
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(tree.search_slots.data());
    }
    state.counters["neurons"] = som_neuron_total(2, layers);
}
BENCHMARK(BM_BuildTree)->Args({6, SOM_LATTICE})->Args({8, SOM_LATTICE})->Args({8, SOM_RING})
    ->Unit(benchmark::kMillisecond);

// A name space holding one map of 7 layers (5,461 neurons) and 100 weights.
struct map_space {
    name_entry *root = nullptr;
    std::string file;

    map_space()
    {
        reset_kernel_state();
        create_root(&root);
        init_sys_entry(&root);
        som_tree tree;
        build_som_tree(&tree, 7, 2, SOM_LATTICE);
        som_record *record = new_som_record();
        record->neuron_count = tree.total;
        record->layer_count = 7;
        record->map_dim = 2;
        record->data_dim = 100;
        // Both vectors must have their full size before copy_neuron_positions, which gets bare
        // pointers and cannot grow them.
        record->neuron_index.resize(tree.total);
        record->neuron_layer.resize(tree.total);
        copy_neuron_positions(&tree, record->neuron_index.data(), record->neuron_layer.data());
        // The record goes in together with the function that frees it, so the destructor has no
        // separate release for it.
        insert_struct(&root, "map", USAGE_SOM, record, free_som_record);
        create_data_frame(&root, "map_W");
        unsigned seed = 12345;
        for (int j = 0; j < 100; j++) {
            auto *data = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, tree.total * sizeof(float)));
            for (int n = 0; n < tree.total; n++) {
                seed = seed * 1103515245u + 12345u;
                // The quotient lies in [0, 1), which gives weights from -100 up to just under 100;
                // a quotient of 0.5 becomes 0.
                data[n] = static_cast<float>(seed >> 8) / 16777216.0f * 200.0f - 100.0f;
            }
            std::string name = std::to_string(j);
            name += "_w";
            insert_field(&root, "map_W", name.c_str(), TYPE_FLOAT, USAGE_FIELD, tree.total, data);
        }
        // The process id keeps two runs at the same time from writing to one file.
        file = "/tmp/ril_som_bench_" + std::to_string(getpid()) + ".som";
    }
    ~map_space()
    {
        std::remove(file.c_str());
        delete_root(&root);
        reset_kernel_state();
    }
    // 1 + 4 + 16 + ... + 4096 = 5461 neurons in 7 layers, times 100 weights. It is a fixed number,
    // so it has to change together with the layers or fields set in the constructor.
    static constexpr double numbers = 5461.0 * 100.0;
};

void BM_WriteMapFile(benchmark::State &state)
{
    map_space space;
    for (auto _ : state)
        if (write_som_file(&space.root, space.file.c_str(), "map") != 0)
            state.SkipWithError("write failed");
    state.counters["ns_per_number"] = ril_bench::per_item(map_space::numbers);
}
BENCHMARK(BM_WriteMapFile)->Unit(benchmark::kMillisecond);

void BM_ReadMapFile(benchmark::State &state)
{
    map_space space;
    write_som_file(&space.root, space.file.c_str(), "map");
    for (auto _ : state) {
        if (read_som_file(&space.root, space.file.c_str(), "copy") != 0)
            state.SkipWithError("read failed");
        // Reading makes both a map and its weight frame under the new name. They are removed with
        // the clock stopped, so each read starts without them and the removal is not counted.
        state.PauseTiming();
        remove_path(&space.root, "copy");
        remove_path(&space.root, "copy_W");
        state.ResumeTiming();
    }
    state.counters["ns_per_number"] = ril_bench::per_item(map_space::numbers);
}
BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);

}  // namespace
