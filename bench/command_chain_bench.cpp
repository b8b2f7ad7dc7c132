#include <benchmark/benchmark.h>

#include "data/data_module.h"

namespace {

// The data module's refusal of a word that is not in its table.
void BM_ModuleRefusesWord(benchmark::State &state)
{
    ret_buffer *reply = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(ril::data_commands(ril::module_call{nullptr, "nosuchword", &reply, "", nullptr, 0}));
}
BENCHMARK(BM_ModuleRefusesWord);

}  // namespace
