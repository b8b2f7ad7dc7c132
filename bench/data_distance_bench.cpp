// Hot paths of the distance tables, the nearest-record correction and the
// whole-frame preprocessing, at the sizes the engine is expected to handle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/distance_tables.h"
#include "data/nearest_record.h"
#include "data/preprocessing.h"
#include "kernel/frames.h"
#include "kernel/kernel_state.h"
#include "kernel/messages.h"
#include "kernel/namespace.h"
#include "kernel/scratch.h"

namespace {

// A name space with a root and "/sys", freed with the object.
struct bench_space {
    name_entry *root = nullptr;
    root_handle sys = nullptr;

    bench_space()
    {
        ril::create_root(&root);
        ril::init_sys_entry(&root);
        sys = &ril::find_sys_record(root)->current;
        ril::echo_flag = 0;
    }
    ~bench_space()
    {
        ril::delete_root(&root);
        ril::reset_kernel_state();
    }

    // A data frame of `fields` float fields "f0".. of `records` values drawn
    // from 0..1; with incomplete_every > 0 one value of every such record
    // (in turn of the fields) is -9999.
    void add_frame(const char *frame, int fields, int records, uint32_t seed, int incomplete_every = 0)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        ril::create_data_frame(sys, frame);
        for (int f = 0; f < fields; f++) {
            void *data = nullptr;
            ril::alloc_typed_vector(TYPE_FLOAT, records, &data);
            float *v = static_cast<float *>(data);
            for (int r = 0; r < records; r++) {
                v[r] = value(random);
                if (incomplete_every > 0 && r % incomplete_every == 0 &&
                    f == r / incomplete_every % fields)
                    v[r] = -9999.0f;
            }
            std::string name = "f" + std::to_string(f);
            ril::insert_field(sys, frame, name.c_str(), TYPE_FLOAT, USAGE_FIELD, records, data);
        }
    }
    void add_class(const char *cldata, const std::string &name, const std::vector<int32_t> &values)
    {
        ril::create_cldata(sys, cldata);
        int32_t *data = static_cast<int32_t *>(
            ril::scratch_alloc(&ril::command_scratch, nullptr, values.size() * 4 + 4));
        std::memcpy(data, values.data(), values.size() * 4);
        ril::insert_class(sys, cldata, name.c_str(), static_cast<int>(values.size()), data);
    }
    void drop(const char *path)
    {
        ril::remove_entry(sys, path);
        ril::scratch_free_all(&ril::command_scratch, nullptr);
    }
};

// 2,000 x 2,000 Euclidean cells over 20 float fields.
void BM_DistTable(benchmark::State &state)
{
    const int records = 2000;
    bench_space space;
    space.add_frame("a", 20, records, 1);
    space.add_frame("b", 20, records, 2);
    for (auto _ : state) {
        if (ril::cmd_dist(space.sys, "a", "b", nullptr, nullptr, "t", nullptr, "avg", nullptr,
                          ril::DIST_EUCLIDEAN, nullptr) != 0)
            state.SkipWithError("dist failed");
        space.drop("t");
        space.drop("avg");
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(records) * records, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_DistTable)->Unit(benchmark::kMillisecond);

// Single linkage over 10^4 records of 10 fields; 8 classes of 600 records.
void BM_CldistSingleLinkage(benchmark::State &state)
{
    const int records = 10000;
    const int classes = 8;
    const int members = 600;
    bench_space space;
    space.add_frame("d", 10, records, 3);
    for (int k = 0; k < classes; k++) {
        std::vector<int32_t> v;
        for (int m = 0; m < members; m++)
            v.push_back(k * members + m);
        space.add_class("c", std::to_string(k), v);
    }
    for (auto _ : state) {
        if (ril::cmd_cldist(space.sys, "d", "c", "o", nullptr, nullptr, 1, 0) != 0)
            state.SkipWithError("cldist failed");
        space.drop("o");
    }
    state.counters["ns_per_field_pair"] = benchmark::Counter(
        static_cast<double>(records) * classes * members * 10,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CldistSingleLinkage)->Unit(benchmark::kMillisecond);

// 2 x 10^4 records of 20 fields, every tenth record missing one value.
void BM_MsdNearestRecord(benchmark::State &state)
{
    const int records = 20000;
    const int fields = 20;
    bench_space space;
    space.add_frame("d", fields, records, 4, 10);
    for (auto _ : state) {
        if (ril::cmd_msd(space.sys, "d", nullptr, "o", nullptr, "-9999", 1 << 30, 0, 0) != 0)
            state.SkipWithError("msd failed");
        space.drop("o");
    }
    state.counters["ns_per_field"] = benchmark::Counter(
        static_cast<double>(records / 10) * records * fields,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MsdNearestRecord)->Unit(benchmark::kMillisecond);

// The linear words on 10^6 records of 10 fields.
enum linear_word { EQU, PREPRO, NORM, NOISE };

void BM_LinearWord(benchmark::State &state)
{
    const int records = 1000000;
    const int fields = 10;
    bench_space space;
    space.add_frame("d", fields, records, 5);
    for (auto _ : state) {
        int code = 0;
        switch (state.range(0)) {
        case EQU:
            code = ril::equalise_by_range(space.sys, "d", "o", nullptr, "-9999");
            break;
        case PREPRO:  // prepro -n -edev: deviation scaling, then unit length
            code = ril::equalise_by_deviation(space.sys, "d", "tmp", nullptr, "-9999");
            if (code == 0)
                code = ril::normalise_records(space.sys, "tmp", "o", "-9999");
            space.drop("tmp");
            break;
        case NORM:
            code = ril::normalise_records(space.sys, "d", "o", "-9999");
            break;
        case NOISE:
            code = ril::cmd_noise(space.sys, "d", "o", 10.0f);
            break;
        }
        if (code != 0)
            state.SkipWithError("word failed");
        space.drop("o");
    }
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(records) * fields,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LinearWord)->Arg(EQU)->Arg(PREPRO)->Arg(NORM)->Arg(NOISE)->Unit(benchmark::kMillisecond);

}  // namespace
