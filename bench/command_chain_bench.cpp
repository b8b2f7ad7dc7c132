#include <benchmark/benchmark.h>

#include "kernel/command_modules.h"

namespace {

// One module's refusal of a word that is not its own.
void BM_ModuleRefusesWord(benchmark::State &state)
{
    ret_buffer *reply = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(ril::empty_commands(nullptr, "nosuchword", &reply));
}
BENCHMARK(BM_ModuleRefusesWord);

}  // namespace
