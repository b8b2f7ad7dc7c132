// Hot paths of the distance tables, the nearest-record correction and the
// whole-frame preprocessing, at the sizes the engine is expected to handle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/distances/distance_tables.h"
#include "data/distances/nearest_record.h"
#include "data/preprocessing/preprocessing.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril_bench;

// A data frame of `fields` float fields "f0".. of `records` values drawn
// from 0..1; with incomplete_every > 0 one value of every such record
// (in turn of the fields) is -9999.
void add_frame(bench_space &space, const char *frame, int fields, int records, uint32_t seed,
               int incomplete_every = 0)
{
    // A fixed seed gives the same values on every run, so timings can be compared. Callers pass
    // different seeds where two frames must differ, as "a" and "b" do.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    ril::create_data_frame(space.sys, frame);
    for (int f = 0; f < fields; f++) {
        void *data = nullptr;
        // The vector comes from the engine's own allocator and is passed to insert_field below.
        // Nothing here frees it afterwards.
        ril::alloc_typed_vector(TYPE_FLOAT, records, &data);
        float *v = static_cast<float *>(data);
        for (int r = 0; r < records; r++) {
            v[r] = value(random);
            // The value is drawn before this test, so a frame with gaps otherwise holds the same
            // numbers as one without. With incomplete_every 10 and 20 fields, record 0 loses f0,
            // record 10 loses f1, record 190 loses f19 and record 200 starts again at f0. As draws
            // lie in 0..1, none can be mistaken for the marker.
            if (incomplete_every > 0 && r % incomplete_every == 0 && f == r / incomplete_every % fields)
                v[r] = -9999.0f;
        }
        std::string name = "f" + std::to_string(f);
        ril::insert_field(space.sys, frame, name.c_str(), TYPE_FLOAT, USAGE_FIELD, records, data);
    }
}

// 2,000 x 2,000 Euclidean cells over 20 float fields.
void BM_DistTable(benchmark::State &state)
{
    const int records = 2000;
    bench_space space(bench_space::echo_off);
    add_frame(space, "a", 20, records, 1);
    add_frame(space, "b", 20, records, 2);
    for (auto _ : state) {
        // Both results are dropped at the end of each pass, so the next one starts without "t" and
        // "avg". The drops fall inside the timed loop and count towards the result.
        if (ril::record_distance_table(space.sys, "a", "b", nullptr, nullptr, "t", nullptr, "avg",
                                       nullptr, ril::DIST_EUCLIDEAN, nullptr) != 0)
            state.SkipWithError("dist failed");
        space.drop("t");
        space.drop("avg");
    }
    // One pass fills 2,000 * 2,000 = 4,000,000 cells. The 20 fields are not divided out, so the
    // figure grows with the field count.
    state.counters["ns_per_cell"] = per_item(static_cast<double>(records) * records);
}
BENCHMARK(BM_DistTable)->Unit(benchmark::kMillisecond);

// Single linkage over 10^4 records of 10 fields; 8 classes of 600 records.
void BM_CldistSingleLinkage(benchmark::State &state)
{
    const int records = 10000;
    const int classes = 8;
    const int members = 600;
    bench_space space(bench_space::echo_off);
    add_frame(space, "d", 10, records, 3);
    ril::create_cldata(space.sys, "c");
    // Class k holds the consecutive records k * 600 to k * 600 + 599, so the classes do not
    // overlap. Class 7 ends at record 4,799, which leaves the upper 5,200 records outside every
    // class.
    for (int k = 0; k < classes; k++) {
        std::vector<int32_t> v;
        for (int m = 0; m < members; m++)
            v.push_back(k * members + m);
        space.add_class("c", std::to_string(k), v);
    }
    for (auto _ : state) {
        if (ril::distances_to_classes(space.sys, "d", "c", "o", nullptr, nullptr, 1, 0) != 0)
            state.SkipWithError("cldist failed");
        space.drop("o");
    }
    // Each record is set against each class member in each field: 10,000 * 8 * 600 * 10 =
    // 480,000,000 pairs per pass.
    state.counters["ns_per_field_pair"] = per_item(static_cast<double>(records) * classes * members * 10);
}
BENCHMARK(BM_CldistSingleLinkage)->Unit(benchmark::kMillisecond);

// 2 x 10^4 records of 20 fields, every tenth record missing one value.
void BM_MsdNearestRecord(benchmark::State &state)
{
    const int records = 20000;
    const int fields = 20;
    bench_space space(bench_space::echo_off);
    add_frame(space, "d", fields, records, 4, 10);
    for (auto _ : state) {
        // The text "-9999" has to match the number add_frame writes into the gaps, or no record
        // would count as incomplete.
        if (ril::fill_from_nearest_records(space.sys, "d", nullptr, "o", nullptr, "-9999", 1 << 30,
                                           0, 0) != 0)
            state.SkipWithError("msd failed");
        space.drop("o");
    }
    // Only the 2,000 incomplete records search for a neighbour, each among 20,000 records of 20
    // fields, which makes 800,000,000 field steps per pass.
    state.counters["ns_per_field"] = per_item(static_cast<double>(records / 10) * records * fields);
}
BENCHMARK(BM_MsdNearestRecord)->Unit(benchmark::kMillisecond);

// The linear words on 10^6 records of 10 fields.
enum linear_word { EQU, PREPRO, NORM, NOISE };

// The benchmark argument picks the word. The input frame is built outside the timed loop and has
// no gaps, since add_frame is called without incomplete_every.
void BM_LinearWord(benchmark::State &state)
{
    const int records = 1000000;
    const int fields = 10;
    bench_space space(bench_space::echo_off);
    add_frame(space, "d", fields, records, 5);
    for (auto _ : state) {
        int code = 0;
        switch (state.range(0)) {
        case EQU:
            code = ril::equalise_by_range(space.sys, "d", "o", nullptr, "-9999");
            break;
        case PREPRO:  // prepro -n -edev: deviation scaling, then unit length
            code = ril::equalise_by_deviation(space.sys, "d", "tmp", nullptr, "-9999");
            // The second step needs the first one's output, so it runs only after success, and
            // code keeps the first failure. The intermediate "tmp" is dropped either way.
            if (code == 0)
                code = ril::normalise_records(space.sys, "tmp", "o", "-9999");
            space.drop("tmp");
            break;
        case NORM:
            code = ril::normalise_records(space.sys, "d", "o", "-9999");
            break;
        case NOISE:
            code = ril::add_normal_noise(space.sys, "d", "o", 10.0f);
            break;
        }
        if (code != 0)
            state.SkipWithError("word failed");
        space.drop("o");
    }
    // The count is 10,000,000 values for each word. PREPRO makes two passes over them but is still
    // divided by the same number, so its figure covers both steps.
    state.counters["ns_per_value"] = per_item(static_cast<double>(records) * fields);
}
// The arguments are the enumerator values, so reports show them as numbers, /0 for EQU up to /3
// for NOISE. Reordering the enum changes which word a reported name stands for.
BENCHMARK(BM_LinearWord)->Arg(EQU)->Arg(PREPRO)->Arg(NORM)->Arg(NOISE)->Unit(benchmark::kMillisecond);

}  // namespace
