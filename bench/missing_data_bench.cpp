// The missing-data words at the sizes the application reaches: frames of up
// to 10^6 records x 100 fields, and best-matching prototype classes against a
// map layer of 1,024 neurons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"

namespace {

using namespace ril;
using namespace ril_bench;

constexpr int big_records = 1000000;
constexpr int big_fields = 100;

// One frame of 10^6 x 100 floats, made once for all the frame benchmarks.
bench_space &big_space()
{
    static bench_space *space = [] {
        auto *s = new bench_space;
        // Every seventh value, counted field by field, is missing.
        s->float_frame("big", big_records, big_fields, 12345u, [](int r, int f) {
            return (static_cast<uint64_t>(f) * big_records + static_cast<uint64_t>(r)) % 7 == 0;
        });
        return s;
    }();
    return *space;
}

// A word over the big frame whose outputs are removed after each run.
void run_frame_word(benchmark::State &state, const std::string &line,
                    std::initializer_list<const char *> outputs)
{
    big_space().time_missing_data(state, line, outputs);
    set_per_value(state, static_cast<double>(big_records) * big_fields);
}

void BM_Bmim(benchmark::State &state) { run_frame_word(state, "bmim -d big -dout o -md -9", {"o"}); }
void BM_Fmd(benchmark::State &state) { run_frame_word(state, "fmd -d big -d2 big -dout o -md -9", {"o"}); }
void BM_Mfbs(benchmark::State &state) { run_frame_word(state, "mfbs -d big -dout o -md -9 -scalar 1.5", {"o"}); }
void BM_Datadist(benchmark::State &state) { run_frame_word(state, "datadist -d big -d2 big -fout o", {"o"}); }
void BM_Mdatadist(benchmark::State &state) { run_frame_word(state, "mdatadist -d big -d2 big -d3 big -fout o -md -9", {"o"}); }
void BM_Cmp(benchmark::State &state) { run_frame_word(state, "cmp -d big -d2 big -md -9", {}); }
void BM_Rowstat(benchmark::State &state) { run_frame_word(state, "rowstat -d big -fout o -statfunc 2", {"o"}); }
void BM_BuildSvcld(benchmark::State &state) { run_frame_word(state, "build_svcld -d big -md -9 -cout o -clout c", {"o"}); }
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
    big_space().time_missing_data(state, "calcsr -f big.f3 -fout o", {"o"});
    set_per_value(state, big_records);
}
BENCHMARK(BM_Calcsr)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Calcsumfunc(benchmark::State &state)
{
    big_space().time_missing_data(state, "calcsumfunc -f big.f3 -fout o -n 0", {"o"});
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
    auto complete = [](int, int) { return false; };
    space.float_frame("protos", prototypes, fields, 99u, complete);
    space.float_frame("data", records, fields, 7u, complete);
    const std::string line = with_code ? "bmpcl -d protos -d2 data -cout k -md -9"
                                       : "bmpcl -d protos -d2 data -cout k";
    space.time_missing_data(state, line, {"k"});
    double pairs = static_cast<double>(records) * prototypes;
    state.counters["ns_per_prototype_field"] = per_item(pairs * fields);
    if (!with_code) {
        // Row-major copies of both frames for the count of summed fields.
        std::vector<float> p(static_cast<size_t>(prototypes) * fields), x(static_cast<size_t>(2000) * fields);
        name_entry **pf = nullptr, **xf = nullptr;
        int usage = 0, n = 0;
        get_frame_items(space.sys, "protos", &usage, &n, &pf);
        get_frame_items(space.sys, "data", &usage, &n, &xf);
        for (int k = 0; k < fields; k++) {
            for (int j = 0; j < prototypes; j++)
                p[static_cast<size_t>(j) * fields + k] = static_cast<float *>(pf[k]->data)[j];
            for (int i = 0; i < 2000; i++)
                x[static_cast<size_t>(i) * fields + k] = static_cast<float *>(xf[k]->data)[i];
        }
        double per_pair = summed_fields(p, x, prototypes, fields, 2000);
        state.counters["summed_fields_per_pair"] = per_pair;
        state.counters["ns_per_summed_prototype_field"] = per_item(pairs * per_pair);
    }
}
BENCHMARK(BM_Bmpcl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
