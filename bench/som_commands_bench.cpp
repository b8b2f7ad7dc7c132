// The map commands at the sizes they meet: the record -> neuron look-up and
// the classification at 10^6 records, the spreading, U-matrix and smoothing
// over a 6-layer map (1,024 leaves), and editing and imputation at the end
// of a training.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "som/apply/classify.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"

namespace {

using namespace ril;

// Times the map commands and one look-up call on synthetic data that is the same in each run. A
// benchmark creates its own map_space, fills it with a map, records or classes, and then repeats
// one call or command line in the timed loop. Most of the setup draws on a fixed_random that
// starts from the same seed. Where a command creates entries, these are removed with the clock
// stopped before the next iteration. The name space is global kernel state as well as a tree, so
// it is reset before and after use.
struct fixed_random {
    uint32_t seed = 12345;
    float next()
    {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is in [0, 1) and never rounds up to
        // 1. For example, 4194304 / 16777216 = 0.25.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};

struct map_space {
    name_entry *root = nullptr;

    map_space()
    {
        reset_kernel_state();
        create_root(&root);
        init_sys_entry(&root);
    }
    ~map_space()
    {
        delete_root(&root);
        reset_kernel_state();
    }
    int run(const std::string &line)
    {
        const int code = run_command(&root, line.c_str(), nullptr, nullptr, 0, 0);
        // The scratch memory is emptied after each command, whether it succeeded or not, so blocks
        // do not pile up over a timed loop. A block in command_scratch must not be expected to
        // outlive a call of run.
        scratch_free_all(&command_scratch, nullptr);
        return code;
    }
    // The record still belongs to the name space, so the pointer must not be freed or kept after
    // the map is removed. Callers use the result at once without a test, so the map must have been
    // built before.
    som_record *map(const char *name)
    {
        som_record *record = nullptr;
        get_som_record(&root, name, &record);
        return record;
    }

    // A data frame of `records` x `fields` values around 40 centres; with
    // `missing` every fifth record misses one value (-999).
    void data(const char *frame, int records, int fields, bool missing = false)
    {
        fixed_random random;
        // The centres lie in one flat array, with the fields of centre 0 first, then those of
        // centre 1; field j of centre c is at c * fields + j.
        std::vector<float> centres(40 * static_cast<size_t>(fields));
        for (float &c : centres)
            c = random.next() * 10.0f;
        create_data_frame(&root, frame);
        std::vector<float *> columns(static_cast<size_t>(fields));
        for (float *&column : columns) {
            void *block = nullptr;
            alloc_typed_vector(TYPE_FLOAT, records, &block);
            column = static_cast<float *>(block);
        }
        for (int r = 0; r < records; r++) {
            // One centre is drawn per record and used for all its fields, which is what makes the
            // records cluster. A draw of 0.51 gives 20.4 and so centre 20; the noise then moves
            // each value by at most 0.5.
            const size_t centre = static_cast<size_t>(random.next() * 40.0f) % 40;
            for (int j = 0; j < fields; j++)
                columns[static_cast<size_t>(j)][r] = centres[centre * static_cast<size_t>(fields) + j] + random.next() - 0.5f;
            // The gap moves through the columns with the record number. With 20 fields, records 0,
            // 5, 10, 15 and 20 lose columns 0, 5, 10, 15 and 0, so the gaps fall in those four
            // columns. The -999 must match the -md option in BM_EditAndImpute.
            if (missing && r % 5 == 0)
                columns[static_cast<size_t>(r % fields)][r] = -999.0f;
        }
        for (int j = 0; j < fields; j++)
            insert_field(&root, frame, ("f" + std::to_string(j)).c_str(), TYPE_FLOAT, USAGE_FIELD, records,
                         columns[static_cast<size_t>(j)]);
    }

    // A built map of `layers` layers (D = 2) and a per-neuron frame whose
    // neurons lie near their fathers, as in a trained map.
    void built_map(const char *name, int layers, const char *weights, int fields)
    {
        run(std::string("som build -sout ") + name + " -l " + std::to_string(layers));
        const som_record &map = *this->map(name);
        fixed_random random;
        create_data_frame(&root, weights);
        for (int j = 0; j < fields; j++) {
            void *block = nullptr;
            alloc_typed_vector(TYPE_FLOAT, map.neuron_count, &block);
            float *w = static_cast<float *>(block);
            for (int32_t n = 0; n < map.neuron_count; n++) {
                const int layer = map.neuron_layer[static_cast<size_t>(n)];
                const int32_t father = n == 0 ? 0 : (n - 1) / 4;  // D = 2: sons 4f + 1 .. 4f + 4
                // A father has a lower number than its sons, so the ascending loop has already set
                // w[father]. The possible step halves with each layer: up to 2.5 either way on
                // layer 1, about 0.16 on layer 5. The root starts from 5, the middle of the range
                // the centres of data() are drawn from.
                w[n] = (n == 0 ? 5.0f : w[father]) + (random.next() - 0.5f) * 10.0f / static_cast<float>(1 << layer);
            }
            insert_field(&root, weights, ("f" + std::to_string(j)).c_str(), TYPE_FLOAT, USAGE_FIELD,
                         map.neuron_count, w);
        }
    }
};

// One call over every record of one layer: classes of a 6-layer map where
// each record sits in one class of every layer.
void BM_LayerNeuronOfRecords(benchmark::State &bench)
{
    const int32_t records = static_cast<int32_t>(bench.range(0));
    map_space space;
    space.run("som build -sout m -l 6");
    const int32_t neurons = space.map("m")->neuron_count;
    std::vector<int32_t> counts(static_cast<size_t>(neurons), 0);
    // Five slots per record, one for each layer below the root. The path is stored because the
    // class lists can be allocated only once the counts are complete.
    std::vector<int32_t> reached(static_cast<size_t>(records) * 5);
    fixed_random random;
    for (int32_t r = 0; r < records; r++) {
        int32_t n = 0;
        for (int layer = 1; layer < 6; layer++) {
            // Goes down to one of the four sons at random. From the root a draw of 0.6 gives 0 + 1
            // + 2 = 3, and from there a draw of 0.3 gives 12 + 1 + 1 = 14.
            n = 4 * n + 1 + static_cast<int32_t>(random.next() * 4.0f) % 4;
            reached[static_cast<size_t>(r) * 5 + static_cast<size_t>(layer - 1)] = n;
            counts[static_cast<size_t>(n)]++;
        }
    }
    // A neuron that no record reached keeps a null list and a count of 0; the root is always one
    // of these, as the paths start below it.
    std::vector<int *> lists(static_cast<size_t>(neurons), nullptr);
    std::vector<int32_t> filled(static_cast<size_t>(neurons), 0);
    for (int32_t n = 0; n < neurons; n++)
        if (counts[static_cast<size_t>(n)] > 0)
            lists[static_cast<size_t>(n)] = static_cast<int *>(std::malloc(sizeof(int) * static_cast<size_t>(counts[static_cast<size_t>(n)])));
    for (int32_t r = 0; r < records; r++)
        for (int k = 0; k < 5; k++) {
            // This second pass puts the records in their lists, with filled holding the next free
            // slot of each neuron. It ends equal to counts, and the lists are ascending because r
            // is.
            const int32_t n = reached[static_cast<size_t>(r) * 5 + static_cast<size_t>(k)];
            lists[static_cast<size_t>(n)][filled[static_cast<size_t>(n)]++] = r;
        }
    create_cldata_classes(&space.root, "c", neurons, "neuron_", counts.data(), lists.data());
    std::vector<int32_t> wanted(static_cast<size_t>(records)), out(static_cast<size_t>(records));
    for (int32_t r = 0; r < records; r++)
        wanted[static_cast<size_t>(r)] = r;
    // Layer 1 spreads the records over 4 long classes, layer 5 over 1,024 short ones of about
    // 1,000 records at a million.
    const int layer = static_cast<int>(bench.range(1));
    for (auto _ : bench) {
        layer_neuron_of_records(&space.root, "m", "c", layer, wanted.data(), records, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    bench.counters["ns_per_record"] = ril_bench::per_item(static_cast<double>(records) * 1e-9);
}
BENCHMARK(BM_LayerNeuronOfRecords)->Args({1000000, 5})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

// "somcl": records x fields through a 6-layer map.
void BM_Classify(benchmark::State &bench)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    map_space space;
    space.data("data", records, fields);
    space.built_map("m", 6, "w", fields);
    for (auto _ : bench) {
        if (space.run("somcl -s m -w w -d data -cout c") != 0)
            bench.SkipWithError("somcl failed");
        bench.PauseTiming();
        remove_path(&space.root, "c");
        bench.ResumeTiming();
    }
    bench.counters["us_per_record"] = ril_bench::per_item(static_cast<double>(records) * 1e-6);
}
BENCHMARK(BM_Classify)->Args({100000, 100})->Unit(benchmark::kSecond)->Iterations(3);
// The frame alone takes 10^6 * 100 * 4 bytes = 400 MB here, and a single iteration is run.
BENCHMARK(BM_Classify)->Args({1000000, 100})->Unit(benchmark::kSecond)->Iterations(1);

// The lattice tools over a 6-layer map with 1,024 leaves and 100 fields.
void BM_LatticeTool(benchmark::State &bench, const char *line, const char *output)
{
    map_space space;
    space.built_map("m", 6, "w", 100);
    void *seeds = nullptr;
    // The four classes are made without counts or lists and get their one member in the loop
    // below.
    create_cldata_classes(&space.root, "seeds", 4, "c", nullptr, nullptr);
    for (int i = 0; i < 4; i++) {
        alloc_typed_vector(TYPE_INT, 1, &seeds);
        // The five layers above the leaves hold 1 + 4 + 16 + 64 + 256 = 341 neurons, so the leaves
        // are 341 to 1364 and the seeds 341, 641, 941 and 1241. Another number of layers needs
        // other seeds.
        static_cast<int32_t *>(seeds)[0] = 341 + 300 * i;  // on the leaf layer
        set_class_indexes(&space.root, ("seeds.c" + std::to_string(i)).c_str(), 1, static_cast<int *>(seeds));
    }
    for (auto _ : bench) {
        if (space.run(line) != 0)
            bench.SkipWithError("the command failed");
        bench.PauseTiming();
        // The output passed to the benchmark must be the name the command line writes to, or the
        // result of one iteration is still there in the next.
        remove_path(&space.root, output);
        bench.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LatticeTool, somsprd, "somsprd -s m -w w -c seeds -cout grown", "grown")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LatticeTool, calcumat, "calcumat -s m -d w -umat u", "u")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LatticeTool, smhsom, "smhsom -s m -d w -dout smooth -max 50", "smooth")
    ->Unit(benchmark::kMillisecond);

// Editing and imputation on the last layer of a stepwise training:
// records, fields, layers.
void BM_EditAndImpute(benchmark::State &bench, const char *word)
{
    const int records = static_cast<int>(bench.range(0));
    const int fields = static_cast<int>(bench.range(1));
    const int layers = static_cast<int>(bench.range(2));
    map_space space;
    space.data("data", records, fields, true);
    // The training runs once, outside the timing, and leaves the map "m" that the timed command
    // works on.
    const std::string training = "som -d data -sout m -m 3 -md -999 -edout ed -eiout ei -icout ic -class -l " +
                                 std::to_string(layers) + " -stop " + std::to_string(layers);
    if (space.run(training) != 0) {
        bench.SkipWithError("training failed");
        return;
    }
    // The first letter of the word chooses the options: "edit" writes two outputs, "impute" one. A
    // further command starting with an e would get the options of edit.
    const std::string line = std::string(word) + (word[0] == 'e' ? " -s m -edout out -eiout out2" : " -s m -icout out");
    for (auto _ : bench) {
        if (space.run(line) != 0)
            bench.SkipWithError("the command failed");
        bench.PauseTiming();
        remove_path(&space.root, "out");
        remove_path(&space.root, "out2");
        bench.ResumeTiming();
    }
    bench.counters["us_per_record"] = ril_bench::per_item(static_cast<double>(records) * 1e-6);
}
// Of the 100,000 records, every fifth lacks a value, so 20,000 have a gap.
BENCHMARK_CAPTURE(BM_EditAndImpute, edit, "edit")->Args({100000, 20, 5})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditAndImpute, impute, "impute")->Args({100000, 20, 5})->Unit(benchmark::kMillisecond);

}  // namespace
