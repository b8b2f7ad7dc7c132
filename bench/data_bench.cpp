// Hot paths of the data commands: record sorting, joins, record distances and
// the edit distance, at the sizes the engine is expected to handle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/sorting/joins.h"
#include "data/distances/record_distance.h"
#include "data/sorting/sorting.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace {


// A field entry over a vector the benchmark owns (no name space).
struct bench_field {
    // Borrows its data from the vectors below and owns none of it. The object must stay where it
    // is, and its vectors unchanged, for as long as a benchmark uses the entry.
    name_entry entry{};
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::vector<char *> pointers;

    // Takes the vector by value and moves it in before reading data(), so the entry points at the
    // member's storage and not at the caller's.
    void as_ints(std::vector<int32_t> v)
    {
        ints = std::move(v);
        entry.type = TYPE_INT;
        entry.count = static_cast<int32_t>(ints.size());
        entry.data = ints.data();
    }
    void as_floats(std::vector<float> v)
    {
        floats = std::move(v);
        entry.type = TYPE_FLOAT;
        entry.count = static_cast<int32_t>(floats.size());
        entry.data = floats.data();
    }
    void as_strings(std::vector<std::string> v)
    {
        texts = std::move(v);
        pointers.clear();
        // The pointers are taken only after the texts have reached their final place: a short
        // string may keep its characters inside the string object, so moving the object would
        // change their address.
        for (std::string &t : texts)
            pointers.push_back(t.data());
        entry.type = TYPE_STRING;
        entry.count = static_cast<int32_t>(texts.size());
        entry.data = pointers.data();
    }
};

void BM_SortRecordsOneIntKey(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(1);
    std::vector<int32_t> keys(static_cast<size_t>(n));
    // Drawing n keys from n possible values leaves many duplicates, so the sort meets ties as well
    // as distinct keys.
    for (int32_t &k : keys)
        k = static_cast<int32_t>(random() % static_cast<unsigned>(n));
    bench_field key;
    key.as_ints(keys);
    name_entry *fields[] = {&key.entry};
    std::vector<int32_t> records(static_cast<size_t>(n));
    for (auto _ : state) {
        // The sort permutes records, so each iteration starts again from the order 0 .. n - 1. The
        // refill is inside the timing and is part of the figure.
        for (int r = 0; r < n; r++)
            records[static_cast<size_t>(r)] = r;
        ril::sort_records(fields, 1, records.data(), 0, n - 1, 1);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortRecordsOneIntKey)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortRecordsThreeMixedKeys(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 random(2);
    std::vector<std::string> regions(static_cast<size_t>(n));
    std::vector<int32_t> years(static_cast<size_t>(n));
    std::vector<float> incomes(static_cast<size_t>(n));
    // 50 regions and 70 years make 3500 pairs, so at 10^6 records about 285 share both and the
    // third key, the income, has to settle their order.
    for (int r = 0; r < n; r++) {
        regions[static_cast<size_t>(r)] = "region" + std::to_string(random() % 50);
        years[static_cast<size_t>(r)] = 1950 + static_cast<int32_t>(random() % 70);
        incomes[static_cast<size_t>(r)] = static_cast<float>(random() % 100000) * 0.5f;
    }
    bench_field region;
    bench_field year;
    bench_field income;
    region.as_strings(regions);
    year.as_ints(years);
    income.as_floats(incomes);
    // The order of this array is the order of the keys: region first, then year, then income.
    name_entry *fields[] = {&region.entry, &year.entry, &income.entry};
    std::vector<int32_t> records(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int r = 0; r < n; r++)
            records[static_cast<size_t>(r)] = r;
        ril::sort_records(fields, 3, records.data(), 0, n - 1, 1);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortRecordsThreeMixedKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Two frames of n records with about ten records per key, joined on the key.
void BM_Join(benchmark::State &state)
{
    // Builds a root of its own without bench_space, so it also has to delete the root and reset
    // the kernel state itself at the end.
    const int n = static_cast<int>(state.range(0));
    name_entry *root = nullptr;
    ril::create_root(&root);
    ril::init_sys_entry(&root);
    root_handle sys = &ril::find_sys_record(root)->current;
    std::mt19937 random(3);
    for (const char *frame : {"a", "b"}) {
        ril::create_data_frame(sys, frame);
        void *key = nullptr;
        void *id = nullptr;
        ril::alloc_typed_vector(TYPE_INT, n, &key);
        ril::alloc_typed_vector(TYPE_INT, n, &id);
        for (int r = 0; r < n; r++) {
            // With n = 10000 there are 1000 keys and about ten records per key in each frame, so a
            // key yields about 100 pairs and the join about 100000. n must be at least 10, or the
            // divisor becomes 0.
            static_cast<int32_t *>(key)[r] = static_cast<int32_t>(random() % static_cast<unsigned>(n / 10));
            static_cast<int32_t *>(id)[r] = r;
        }
        ril::insert_field(sys, frame, "key", TYPE_INT, USAGE_FIELD, n, key);
        // The two id fields have different names, so both can stand side by side in the joined
        // frame.
        ril::insert_field(sys, frame, frame[0] == 'a' ? "ida" : "idb", TYPE_INT, USAGE_FIELD, n, id);
    }
    // The join takes its key fields and its carried fields as separate frames. These four hold
    // links to the fields of a and b, so one frame's key and id can be passed apart.
    ril::create_data_frame(sys, "ka");
    ril::link_field(sys, "ka", "a.key");
    ril::create_data_frame(sys, "kb");
    ril::link_field(sys, "kb", "b.key");
    ril::create_data_frame(sys, "va");
    ril::link_field(sys, "va", "a.ida");
    ril::create_data_frame(sys, "vb");
    ril::link_field(sys, "vb", "b.idb");
    int64_t pairs = 0;
    for (auto _ : state) {
        int code = ril::join_frames(sys, "va", "vb", "ka", "kb", "o", 0);
        if (code != 0)
            state.SkipWithError("join failed");
        int count = 0;
        // The length of one output field is the number of joined pairs. It is read before the
        // removal below, which frees the name o for the next iteration.
        ril::get_entry_data(sys, "o.ida", nullptr, nullptr, &count, nullptr);
        pairs = count;
        ril::remove_entry(sys, "o");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    ril::delete_root(&root);
    ril::reset_kernel_state();
}
BENCHMARK(BM_Join)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Twenty float fields of 64 records with values from 0 to 9.99. list points into the object's own
// fields, so it has to be used where it was built and not copied.
struct twenty_floats {
    bench_field fields[20];
    name_entry *list[20];

    twenty_floats()
    {
        std::mt19937 random(4);
        for (int k = 0; k < 20; k++) {
            std::vector<float> values(64);
            for (float &v : values)
                v = static_cast<float>(random() % 1000) * 0.01f;
            fields[k].as_floats(values);
            list[k] = &fields[k].entry;
        }
    }
};

void BM_RecordDistance20Floats(benchmark::State &state)
{
    twenty_floats f;
    float out = 0.0f;
    int i = 0;
    for (auto _ : state) {
        // The mask keeps both indices within the 64 records, and the step of 17 means a record is
        // not compared with itself: i = 50 pairs record 50 with 67 & 63 = 3.
        ril::record_distance(f.list, i & 63, f.list, (i + 17) & 63, 20, &out);
        benchmark::DoNotOptimize(out);
        i++;
    }
}
BENCHMARK(BM_RecordDistance20Floats);

// Walks the same fields and record pairs as the distance benchmark, so the two times can be
// compared directly.
void BM_RecordDifference20Floats(benchmark::State &state)
{
    twenty_floats f;
    float out = 0.0f;
    int i = 0;
    for (auto _ : state) {
        ril::record_difference(f.list, i & 63, f.list, (i + 17) & 63, 20, &out, 1);
        benchmark::DoNotOptimize(out);
        i++;
    }
}
BENCHMARK(BM_RecordDifference20Floats);

void BM_Levenshtein1000(benchmark::State &state)
{
    std::mt19937 random(5);
    std::vector<std::string> texts(2);
    // Two texts of 1000 letters drawn from a to d, so about one letter pair in four matches. They
    // become records 0 and 1 of a single string field.
    for (std::string &t : texts) {
        for (int k = 0; k < 1000; k++)
            t += static_cast<char>('a' + random() % 4);
    }
    bench_field field;
    field.as_strings(texts);
    name_entry *list[] = {&field.entry};
    int32_t out = 0;
    for (auto _ : state) {
        ril::levenshtein(list, 0, 0, list, 0, 1, &out);
        benchmark::DoNotOptimize(out);
    }
    // The edit distance of two 1000-letter texts has a table of 1000 x 1000 cells. The iterations
    // are multiplied in by hand because kIsRate only divides by the time; 1 ms per iteration would
    // show as 1 ns per cell.
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1000.0 * 1000.0,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Levenshtein1000)->Unit(benchmark::kMicrosecond);

}  // namespace
