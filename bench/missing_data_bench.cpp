// The missing-data words at the sizes the application reaches: frames of up
// to 10^6 records x 100 fields, and best-matching prototype classes against a
// map layer of 1,024 neurons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/command_modules.h"
#include "kernel/frames.h"
#include "kernel/kernel_state.h"
#include "kernel/namespace.h"
#include "kernel/scratch.h"
#include "kernel/tokens.h"

namespace {

using namespace ril;

struct bench_space {
    name_entry *root = nullptr;

    bench_space()
    {
        reset_kernel_state();
        create_root(&root);
        init_sys_entry(&root);
    }
    ~bench_space()
    {
        delete_root(&root);
        reset_kernel_state();
    }
    root_handle sys() { return &find_sys_record(root)->current; }

    int run(const std::string &line)
    {
        const char *args = nullptr;
        int code = tokenize_line(line.c_str(), &args, list_option_words, list_option_ends);
        if (code == 0)
            code = missing_data_commands(sys(), first_token(), nullptr);
        scratch_free_all(&command_scratch, nullptr);
        return code;
    }

    // A data frame of float fields "f0", "f1", ... with values in [0, 1); every
    // missing_every-th value is -9 (none when 0).
    void float_frame(const char *name, int records, int fields, uint32_t seed, int missing_every = 0)
    {
        create_data_frame(sys(), name);
        uint64_t k = 0;
        for (int f = 0; f < fields; f++) {
            auto *data = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, records * sizeof(float)));
            for (int r = 0; r < records; r++, k++) {
                seed = seed * 1103515245u + 12345u;
                data[r] = static_cast<float>(seed >> 8) / 16777216.0f;
                if (missing_every && k % missing_every == 0)
                    data[r] = -9.0f;
            }
            std::string field = "f" + std::to_string(f);
            insert_field(sys(), name, field.c_str(), TYPE_FLOAT, USAGE_FIELD, records, data);
        }
    }
};

constexpr int big_records = 1000000;
constexpr int big_fields = 100;

// One frame of 10^6 x 100 floats, made once for all the frame benchmarks.
bench_space &big_space()
{
    static bench_space *space = [] {
        auto *s = new bench_space;
        s->float_frame("big", big_records, big_fields, 12345u, 7);
        return s;
    }();
    return *space;
}

void set_per_value(benchmark::State &state, double values)
{
    state.counters["ns_per_value"] =
        benchmark::Counter(values, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A word over the big frame whose output out is removed after each run.
void run_frame_word(benchmark::State &state, const std::string &line, const char *out)
{
    bench_space &space = big_space();
    for (auto _ : state) {
        if (space.run(line) != 0)
            state.SkipWithError(line.c_str());
        state.PauseTiming();
        if (out)
            remove_path(space.sys(), out);
        state.ResumeTiming();
    }
    set_per_value(state, static_cast<double>(big_records) * big_fields);
}

void BM_Bmim(benchmark::State &state) { run_frame_word(state, "bmim -d big -dout o -md -9", "o"); }
void BM_Fmd(benchmark::State &state) { run_frame_word(state, "fmd -d big -d2 big -dout o -md -9", "o"); }
void BM_Mfbs(benchmark::State &state) { run_frame_word(state, "mfbs -d big -dout o -md -9 -scalar 1.5", "o"); }
void BM_Datadist(benchmark::State &state) { run_frame_word(state, "datadist -d big -d2 big -fout o", "o"); }
void BM_Mdatadist(benchmark::State &state) { run_frame_word(state, "mdatadist -d big -d2 big -d3 big -fout o -md -9", "o"); }
void BM_Cmp(benchmark::State &state) { run_frame_word(state, "cmp -d big -d2 big -md -9", nullptr); }
void BM_Rowstat(benchmark::State &state) { run_frame_word(state, "rowstat -d big -fout o -statfunc 2", "o"); }
void BM_BuildSvcld(benchmark::State &state) { run_frame_word(state, "build_svcld -d big -md -9 -cout o -clout c", "o"); }
BENCHMARK(BM_Bmim)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Fmd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mfbs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Datadist)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Mdatadist)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cmp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rowstat)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildSvcld)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under the words that make a new frame of the same size: zeroed
// heap blocks of 10^6 values for 100 fields, each written once and freed.
void BM_FreshOutputFloor(benchmark::State &state)
{
    for (auto _ : state) {
        std::vector<int32_t *> blocks;
        for (int f = 0; f < big_fields; f++) {
            auto *block = static_cast<int32_t *>(calloc(big_records, sizeof(int32_t)));
            for (int r = 0; r < big_records; r++)
                block[r] = r & 1;
            benchmark::DoNotOptimize(block);
            blocks.push_back(block);
        }
        state.PauseTiming();
        for (int32_t *block : blocks)
            free(block);
        state.ResumeTiming();
    }
    set_per_value(state, static_cast<double>(big_records) * big_fields);
}
BENCHMARK(BM_FreshOutputFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

// Series words over one field of 10^6 values.
void BM_Calcsr(benchmark::State &state)
{
    bench_space &space = big_space();
    for (auto _ : state) {
        if (space.run("calcsr -f big.f3 -fout o") != 0)
            state.SkipWithError("calcsr failed");
        state.PauseTiming();
        remove_path(space.sys(), "o");
        state.ResumeTiming();
    }
    set_per_value(state, big_records);
}
BENCHMARK(BM_Calcsr)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Calcsumfunc(benchmark::State &state)
{
    bench_space &space = big_space();
    for (auto _ : state) {
        if (space.run("calcsumfunc -f big.f3 -fout o -n 0") != 0)
            state.SkipWithError("calcsumfunc failed");
        state.PauseTiming();
        remove_path(space.sys(), "o");
        state.ResumeTiming();
    }
    set_per_value(state, big_records);
}
BENCHMARK(BM_Calcsumfunc)->Unit(benchmark::kMillisecond)->Iterations(3);

// Fields a scalar search that stops each prototype's sum at the best so far
// adds, for the first `sample` records: what "actually summed" counts.
double summed_fields(const std::vector<float> &protos, const std::vector<float> &data, int p,
                     int d, int sample)
{
    double summed = 0;
    for (int i = 0; i < sample; i++) {
        const float *x = &data[static_cast<size_t>(i) * d];
        float best = -1.0f;
        for (int j = 0; j < p; j++) {
            const float *w = &protos[static_cast<size_t>(j) * d];
            float sum = 0.0f;
            int k = 0;
            while (k < d) {
                sum += std::fabs(w[k] - x[k]);
                k++;
                if (best >= 0 && sum >= best)
                    break;
            }
            summed += k;
            if (sum < best || best < 0)
                best = sum;
        }
    }
    return summed / (static_cast<double>(sample) * p);
}

// bmpcl: 10^5 records x 1,024 prototypes x 20 fields, without -md (the
// classify-to-nearest-neuron path) and with it.
void BM_Bmpcl(benchmark::State &state)
{
    const bool with_code = state.range(0) != 0;
    const int records = with_code ? 10000 : 100000;
    const int prototypes = 1024;
    const int fields = 20;
    bench_space space;
    space.float_frame("protos", prototypes, fields, 99u);
    space.float_frame("data", records, fields, 7u);
    const std::string line = with_code ? "bmpcl -d protos -d2 data -cout k -md -9"
                                       : "bmpcl -d protos -d2 data -cout k";
    for (auto _ : state) {
        if (space.run(line) != 0)
            state.SkipWithError("bmpcl failed");
        state.PauseTiming();
        remove_path(space.sys(), "k");
        state.ResumeTiming();
    }
    double pairs = static_cast<double>(records) * prototypes;
    state.counters["ns_per_prototype_field"] = benchmark::Counter(
        pairs * fields, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!with_code) {
        // Row-major copies of both frames for the count of summed fields.
        std::vector<float> p(static_cast<size_t>(prototypes) * fields), x(static_cast<size_t>(2000) * fields);
        name_entry **pf = nullptr, **xf = nullptr;
        int usage = 0, n = 0;
        get_frame_items(space.sys(), "protos", &usage, &n, &pf);
        get_frame_items(space.sys(), "data", &usage, &n, &xf);
        for (int k = 0; k < fields; k++) {
            for (int j = 0; j < prototypes; j++)
                p[static_cast<size_t>(j) * fields + k] = static_cast<float *>(pf[k]->data)[j];
            for (int i = 0; i < 2000; i++)
                x[static_cast<size_t>(i) * fields + k] = static_cast<float *>(xf[k]->data)[i];
        }
        double per_pair = summed_fields(p, x, prototypes, fields, 2000);
        state.counters["summed_fields_per_pair"] = per_pair;
        state.counters["ns_per_summed_prototype_field"] = benchmark::Counter(
            pairs * per_pair, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}
BENCHMARK(BM_Bmpcl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
