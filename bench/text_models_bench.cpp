// Transition models and hyphenation over 10^6 generated Finnish-like words
// (two to four syllables, about eight letters): "fihyph" (the pattern
// buckets at every position), "codeprob" (two passes; its output is one
// float per word for every letter pair in use), and the one-pass counters
// "textprob" and "text3dprob".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace {

constexpr int word_count = 1000000;

struct syllable_source {
    uint32_t seed;
    uint32_t next()
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }
    // Two to four syllables of consonant, vowel (sometimes a long one or a
    // diphthong) and now and then a closing consonant.
    void word(std::string &out)
    {
        static const char *const consonants[] = {"k", "t", "s", "l", "n", "m", "p", "r", "h", "v", "j", "d", "st"};
        static const char *const vowels[] = {"a", "e", "i", "o", "u", "y", "\xe4", "\xf6", "aa", "ai", "ie", "uo", "ei"};
        static const char *const closing[] = {"n", "s", "t", "l", "r"};
        const uint32_t syllables = 2 + next() % 3;
        for (uint32_t k = 0; k < syllables; k++) {
            if (k > 0 || next() % 4 != 0)
                out += consonants[next() % 13];
            out += vowels[next() % 13];
            if (next() % 5 == 0)
                out += closing[next() % 5];
        }
    }
};

// The string field "words" of 10^6 generated words; answers their letters.
double insert_words(root_handle sys)
{
    void *data = nullptr;
    ril::alloc_typed_vector(TYPE_STRING, word_count, &data);
    char **items = static_cast<char **>(data);
    syllable_source src{5};
    std::string word;
    double letters = 0;
    for (int k = 0; k < word_count; k++) {
        word.clear();
        src.word(word);
        letters += static_cast<double>(word.size());
        items[k] = ril::copy_text(word.data(), word.size());
    }
    ril::insert_field(sys, nullptr, "words", TYPE_STRING, USAGE_FIELD, word_count, data);
    return letters;
}

void BM_Fihyph(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    const double letters = insert_words(space.sys);
    space.time_execute(state, "fihyph -f words -fout h", {"h"});
    state.counters["ns_per_word"] = ril_bench::per_item(word_count);
    state.counters["letters_per_word"] = letters / word_count;
}
BENCHMARK(BM_Fihyph)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CodeProb(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    insert_words(space.sys);
    space.time_execute(state, "codeprob -f words -dout cp -aout avg", {"cp", "avg"});
    state.counters["ns_per_word"] = ril_bench::per_item(word_count);
    // The output is one float per word for each of these pairs.
    space.execute("codeprob -f words -dout cp");
    ril::data_frame cp;
    ril::read_frame_members(space.sys, "cp", USAGE_DATA, cp);
    state.counters["fields"] = cp.count();
}
BENCHMARK(BM_CodeProb)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under codeprob: its output alone, as many zeroed float fields of
// 10^6 values as the generated words use pairs. The blocks freed between
// iterations are reused, so the cost of fresh pages (paid by a command's
// first large output) is not in this figure.
void BM_CodeProbOutputAlone(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    insert_words(space.sys);
    space.execute("codeprob -f words -dout cp");
    ril::data_frame cp;
    ril::read_frame_members(space.sys, "cp", USAGE_DATA, cp);
    const int fields = cp.count();
    space.drop("cp");
    std::vector<void *> columns(static_cast<std::size_t>(fields));
    for (auto _ : state) {
        for (void *&column : columns)
            if (ril::alloc_typed_vector(TYPE_FLOAT, word_count, &column) != 0)
                state.SkipWithError("alloc_typed_vector");
        state.PauseTiming();
        for (void *column : columns)
            ril::free_typed_vector(TYPE_FLOAT, word_count, column);
        state.ResumeTiming();
    }
    state.counters["ns_per_word"] = ril_bench::per_item(word_count);
    state.counters["fields"] = fields;
}
BENCHMARK(BM_CodeProbOutputAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TextProb(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    const double letters = insert_words(space.sys);
    space.time_execute(state, "textprob -f words -dout tp", {"tp"});
    state.counters["ns_per_char"] = ril_bench::per_item(letters);
}
BENCHMARK(BM_TextProb)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Text3dProb(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    const double letters = insert_words(space.sys);
    space.time_execute(state, "text3dprob -f words -dout t3", {"t3"});
    state.counters["ns_per_char"] = ril_bench::per_item(letters);
}
BENCHMARK(BM_Text3dProb)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
