// Text reading and letter coding at realistic sizes: "loadtext" over a
// generated 10 MB file of documents (two passes of the word splitter, then
// one string per word and per gap), and "codetext" over 10^6 words in
// mode 1 (occurrence slots) and mode 4 (letter positions with neighbours).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench_data.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t file_bytes = 10u << 20;
constexpr int coded_words = 1000000;

struct word_source {
    uint32_t seed;
    uint32_t next()
    {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }
    // A word of 2 to 12 letters, now and then capitalised or with a Nordic letter.
    void word(std::string &out)
    {
        static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
        const uint32_t length = 2 + next() % 11;
        for (uint32_t k = 0; k < length; k++) {
            uint32_t r = next() % 100;
            char c = r < 3 ? static_cast<char>(228) : letters[next() % 26];
            out.push_back(k == 0 && r > 90 ? static_cast<char>(c - 32) : c);
        }
    }
};

// Documents "id;title;text" whose texts run over two or three lines, with
// commas, full stops, numbers and a hyphenated line end now and then.
std::string document_file()
{
    const std::string path =
        (fs::temp_directory_path() / ("ril_bench_" + std::to_string(::getpid()) + "_docs.txt")).string();
    std::string text = "id;title;text\n";
    word_source src{7};
    for (int doc = 0; text.size() < file_bytes; doc++) {
        text += std::to_string(doc) + ";";
        src.word(text);
        text += " ";
        src.word(text);
        text += ";";
        const int lines = 2 + static_cast<int>(src.next() % 2);
        for (int line = 0; line < lines; line++) {
            for (int w = 0; w < 12; w++) {
                uint32_t r = src.next() % 40;
                if (r == 0)
                    text += std::to_string(src.next() % 1000) + "." + std::to_string(src.next() % 100);
                else
                    src.word(text);
                text += r == 1 ? ", " : r == 2 ? ". " : " ";
            }
            src.word(text);
            if (line + 1 < lines)
                text += src.next() % 8 == 0 ? "-\n" : "\n";
        }
        text += ".\n";
    }
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

void BM_LoadText(benchmark::State &state)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    const std::string path = document_file();
    const double bytes = static_cast<double>(fs::file_size(path));
    space.time_execute(state, "loadtext " + path + " -dout w -aout a -asis 01 -astxt 2 -sep 59", {"w", "a"});
    state.counters["ns_per_byte"] = ril_bench::per_item(bytes);
    fs::remove(path);
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond)->Iterations(3);

// The string field "words" of 10^6 generated words.
void insert_words(root_handle sys)
{
    void *data = nullptr;
    ril::alloc_typed_vector(TYPE_STRING, coded_words, &data);
    char **items = static_cast<char **>(data);
    word_source src{11};
    std::string word;
    for (int k = 0; k < coded_words; k++) {
        word.clear();
        src.word(word);
        items[k] = ril::copy_text(word.data(), word.size());
    }
    ril::insert_field(sys, nullptr, "words", TYPE_STRING, USAGE_FIELD, coded_words, data);
}

void time_codetext(benchmark::State &state, const char *mode)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    insert_words(space.sys);
    space.time_execute(state, std::string("codetext -f words -dout c ") + mode, {"c"});
    state.counters["ns_per_word"] = ril_bench::per_item(coded_words);
}

void BM_CodeTextSlots(benchmark::State &state) { time_codetext(state, ""); }
BENCHMARK(BM_CodeTextSlots)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CodeTextPositions(benchmark::State &state) { time_codetext(state, "-lencod"); }
BENCHMARK(BM_CodeTextPositions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
