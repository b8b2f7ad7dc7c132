#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "data/data_module.h"
#include "kernel/interpreter/tokens.h"

namespace {

// The data module's refusal of a word that is not in its table.
void BM_ModuleRefusesWord(benchmark::State &state)
{
    ret_buffer *reply = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(ril::data_commands(ril::module_call{nullptr, "nosuchword", &reply, "", nullptr, 0}));
}
BENCHMARK(BM_ModuleRefusesWord);

// A data word's line read into its options, up to the handler's first lookup
// (which fails: the frame does not exist): the cost every data word pays.
const char *const option_lines[] = {
    "clquar -d nosuch -c c -dout o -v 25 -ext q -md -9 -sw w",  // texts and a float
    "clstat -d nosuch -c c -dout o -md -9 -all",                // many flags
    "concseq -d nosuch -dout o -len 4 -step1 2 -step2 1 -empty", // ints and a check
};

void BM_DataWordOptions(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    const char *line = option_lines[state.range(0)];
    const char *rest = nullptr;
    if (ril::tokenize_line(line, &rest, ril::list_option_words, ril::list_option_ends) != 0) {
        state.SkipWithError("tokenize failed");
        return;
    }
    ret_buffer *reply = nullptr;
    for (auto _ : state) {
        const char *word = ril::first_token();
        int code = ril::data_commands(ril::module_call{space.sys, word, &reply, rest, nullptr, 0});
        if (code >= 0 || code == ERR_BAD_PARAMETERS)
            state.SkipWithError("the line did not reach its handler");
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_DataWordOptions)->DenseRange(0, 2);

}  // namespace
