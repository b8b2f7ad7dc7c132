// Document codings and result pages: "nlargest" over 10^4 records of 10^3
// uniform float fields (a tenth of the records of the target size in both
// directions: 10^8 values would take 400 MB), "matchrec" at full size (10^4
// records, 10^3 patterns, 10^3 fields, patterns of a few positive fields),
// "idf" and "scalecod" over the nlargest frame, and "cldoc2www" of 10^4
// sentences of 15 words.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace {

// The two sizes serve both to build the frame and to divide the measured time: 10000 records by
// 1000 fields, or 10^7 values. data_frame is the number of fields in each record.
constexpr int frame_records = 10000;
constexpr int data_frame = 1000;

// Linear congruential generator modulo 2^32. A literal seed at each use gives a benchmark the same
// data on every run, so timings can be compared.
struct number_source {
    uint32_t seed;
    uint32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition. The lowest bits of such a generator
        // repeat after very few steps, so eight are dropped and the result is 0 to 2^24 - 1. From
        // seed 3 the state becomes 3310558080 and 12931867 is returned.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }
};

void uniform_frame(ril_bench::bench_space &space)
{
    space.float_frame("d", frame_records, data_frame, 11, [](int, int) { return false; });
}

void BM_Nlargest(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    uniform_frame(space);
    // The benchmark argument, 5 or 20, becomes the text after -nn, so each registered value
    // measures its own command line on an equal frame.
    const std::string nn = std::to_string(state.range(0));
    space.time_execute(state, "nlargest -d d -cout top -nn " + nn, {"top"});
    // The divisor ignores -nn: time is spread over all 10^7 input values, which lets the two
    // arguments be compared directly.
    ril_bench::set_per_value(state, double{frame_records} * data_frame);
}
BENCHMARK(BM_Nlargest)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NlargestByWeight(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    uniform_frame(space);
    // One weight per field, not per record, so its length must follow data_frame.
    std::vector<float> weights(data_frame);
    number_source src{3};
    // Weights are whole numbers from 0 to 999, the first one 867 from seed 3. The threshold of 0.5
    // in the command therefore lies between a weight of 0 and every other weight.
    for (float &w : weights)
        w = static_cast<float>(src.next() % 1000);
    space.add_floats("w", "weight", weights);
    space.time_execute(state, "nlargest -d d -cout top -nn 20 -f w.weight -thres 0.5", {"top"});
    ril_bench::set_per_value(state, double{frame_records} * data_frame);
}
BENCHMARK(BM_NlargestByWeight)->Unit(benchmark::kMillisecond)->Iterations(3);

// Records with about a third of their fields non-zero; patterns with 1 to 8
// positive fields. Counts the (record, pattern field) pairs tested.
void BM_Matchrec(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    constexpr int records = 10000;
    constexpr int patterns = 1000;
    constexpr int fields = 1000;
    number_source src{17};
    std::vector<int32_t> values(records);
    for (int f = 0; f < fields; f++) {
        // The second draw happens just when the first is divisible by 3, and gives 1 to 5.
        // Changing how often next() is called shifts all data that follows, the patterns included.
        for (int32_t &v : values)
            v = src.next() % 3 == 0 ? static_cast<int32_t>(1 + src.next() % 5) : 0;
        ril_bench::insert_ints(space.sys, "d", "f" + std::to_string(f), values);
    }
    // Indexed by field first and pattern second, because insert_ints below is given one whole
    // field at a time.
    std::vector<std::vector<int32_t>> pattern(fields, std::vector<int32_t>(patterns, 0));
    double tested = 0;
    for (int b = 0; b < patterns; b++) {
        const uint32_t positive = 1 + src.next() % 8;
        // Draws may hit the same field twice, so a pattern can end up with fewer distinct fields
        // than positive says. Each has at least one.
        for (uint32_t k = 0; k < positive; k++)
            pattern[src.next() % fields][static_cast<size_t>(b)] = 1;
    }
    // Pairs are counted from the finished matrix, where repeated draws have already merged,
    // instead of adding up positive. Each positive cell stands for one test against all 10000
    // records, so tested lies between 10^7 and 8 x 10^7.
    for (int f = 0; f < fields; f++) {
        for (int32_t v : pattern[static_cast<size_t>(f)])
            tested += v > 0 ? records : 0;
        ril_bench::insert_ints(space.sys, "p", "f" + std::to_string(f), pattern[static_cast<size_t>(f)]);
    }
    space.time_execute(state, "matchrec -d1 d -d2 p -dout m -pref q", {"m"});
    state.counters["ns_per_pair_tested"] = ril_bench::per_item(tested);
    state.counters["ns_per_record_and_pattern"] = ril_bench::per_item(double{records} * patterns);
}
BENCHMARK(BM_Matchrec)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Idf(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    uniform_frame(space);
    // The command names two results, w and x, and both must be in the list of outputs for
    // time_execute.
    space.time_execute(state, "idf -d d -fout w -dout x", {"w", "x"});
    ril_bench::set_per_value(state, double{frame_records} * data_frame);
}
BENCHMARK(BM_Idf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Scalecod(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    uniform_frame(space);
    space.time_execute(state, "scalecod -d d -dout s -range 2 -base 1", {"s"});
    ril_bench::set_per_value(state, double{frame_records} * data_frame);
}
BENCHMARK(BM_Scalecod)->Unit(benchmark::kMillisecond)->Iterations(3);

// 10^4 sentences of 15 words over a vocabulary of 500 entries; the coding
// holds one field per entry; every sentence is chosen.
void BM_Cldoc2www(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    constexpr int sentences = 10000;
    constexpr int per_sentence = 15;
    constexpr int words = sentences * per_sentence;
    constexpr int vocabulary = 500;
    number_source src{29};
    void *word_data = nullptr;
    void *punct_data = nullptr;
    // Both vectors have 150000 string slots, and the loop below fills every one before the vectors
    // are handed to insert_field.
    ril::alloc_typed_vector(TYPE_STRING, words, &word_data);
    ril::alloc_typed_vector(TYPE_STRING, words, &punct_data);
    std::vector<int32_t> entry(words);
    std::vector<int32_t> sentence_of(words);
    std::vector<std::vector<float>> coding(vocabulary, std::vector<float>(sentences, 0.0f));
    for (int w = 0; w < words; w++) {
        // Entries are numbered from 1 to 500, while the columns of coding start at 0; hence the -
        // 1 two lines down. Entry 500 is counted in column 499.
        entry[static_cast<size_t>(w)] = static_cast<int32_t>(1 + src.next() % vocabulary);
        sentence_of[static_cast<size_t>(w)] = w / per_sentence;
        // Adds instead of setting, so an entry that occurs twice in a sentence is coded as 2.
        // Integer division assigns words 0 to 14 to sentence 0 and word 15 to sentence 1.
        coding[static_cast<size_t>(entry[static_cast<size_t>(w)] - 1)][static_cast<size_t>(w / per_sentence)] += 1;
        const std::string word = "word" + std::to_string(entry[static_cast<size_t>(w)]);
        // The fifteenth word of a sentence ends it with a full stop and makes no draw. Of the
        // others, about one in seven is followed by a comma.
        const char *gap = w % per_sentence == per_sentence - 1 ? ". " : (src.next() % 7 ? " " : ", ");
        // Each slot needs its own copy of the text, since word is destroyed at the end of every
        // pass.
        static_cast<char **>(word_data)[w] = ril::copy_text(word.data(), word.size());
        static_cast<char **>(punct_data)[w] = ril::copy_text(gap, std::strlen(gap));
    }
    ril::create_data_frame(space.sys, "t");
    ril::insert_field(space.sys, "t", "word", TYPE_STRING, USAGE_FIELD, words, word_data);
    ril::insert_field(space.sys, "t", "punct", TYPE_STRING, USAGE_FIELD, words, punct_data);
    ril_bench::insert_ints(space.sys, "t", "doc", sentence_of);
    ril_bench::insert_ints(space.sys, "w", "entry", entry);
    std::vector<int32_t> begins(sentences);
    std::vector<int32_t> all(sentences);
    // begins holds the index of the first word of each sentence, such as 45 for sentence 3. all
    // lists every sentence number and is used twice, as the key field k.doc and as the members of
    // the chosen class.
    for (int s = 0; s < sentences; s++) {
        begins[static_cast<size_t>(s)] = s * per_sentence;
        all[static_cast<size_t>(s)] = s;
    }
    ril_bench::insert_ints(space.sys, "b", "begin", begins);
    ril_bench::insert_ints(space.sys, "k", "doc", all);
    // Field e0 holds the counts of entry 1 and e499 those of entry 500.
    for (int e = 0; e < vocabulary; e++)
        space.add_floats("s", "e" + std::to_string(e), coding[static_cast<size_t>(e)]);
    // The class structure is created before add_class puts the class all into it.
    ril::create_cldata(space.sys, "chosen");
    space.add_class("chosen", "all", all);
    const char *page = "document_coding_bench.html";
    // The list of outputs is empty because the result is a page on disk, which is removed once
    // after the timed runs.
    space.time_execute(state,
                       std::string("cldoc2www -td t -sd s -skey k -wind w.entry -sbind b.begin -cl chosen.all -o ") +
                           page,
                       {});
    std::remove(page);
    state.counters["ns_per_word"] = ril_bench::per_item(words);
}
BENCHMARK(BM_Cldoc2www)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
