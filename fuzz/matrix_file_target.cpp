// Matrix files through "loadm". A loaded matrix must be what the file's
// own lines say, read here apart from the reader: after the header, one
// line a row (blank lines aside) of just the header's last dimension of
// words, each ended by a line end, each value the number its word reads
// as. It is also written back with "savem" and loaded again: it must come
// back as it was.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_host.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "round_trip.h"

namespace {

using namespace ril;

[[noreturn]] void report(const std::string &what)
{
    std::fprintf(stderr, "matrix file: %s\n", what.c_str());
    std::abort();
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The lines of the text from `at` on, each without its line end (a CR
// before the LF dropped), and whether a line end followed it.
struct line_walk {
    std::string_view text;
    std::size_t at;

    bool next(std::string_view &line, bool &ended)
    {
        if (at >= text.size())
            return false;
        std::size_t stop = text.find('\n', at);
        ended = stop != std::string_view::npos;
        if (!ended)
            stop = text.size();
        line = text.substr(at, stop - at);
        at = ended ? stop + 1 : stop;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    }
};

std::vector<std::string> words_of(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_space(line[i]))
            i++;
        const std::size_t start = i;
        while (i < line.size() && !is_space(line[i]))
            i++;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Whether the loaded value is the number the word reads as; a word the C
// library reads otherwise than whole is not judged here.
bool value_matches(const std::string &word, int32_t value_type, const void *value)
{
    char *end = nullptr;
    if (value_type == MATRIX_INT) {
        const long read = std::strtol(word.c_str(), &end, 10);
        return *end != '\0' || read == *static_cast<const int32_t *>(value);
    }
    const float read = std::strtof(word.c_str(), &end);
    const float loaded = *static_cast<const float *>(value);
    return *end != '\0' || (std::isnan(read) && std::isnan(loaded)) || std::memcmp(&read, &loaded, sizeof read) == 0;
}

void check_rows_as_written(ril::fuzz::engine_session &engine, const uint8_t *data, size_t size)
{
    name_entry *e = nullptr;
    if (find_entry(engine.host(), "m", &e) != 0 || !e || e->usage != USAGE_MATRIX || !e->data)
        return;
    const matrix_record *m = static_cast<const matrix_record *>(e->data);
    const char *text = reinterpret_cast<const char *>(data);
    matrix_header h;
    // A file that begins with a byte-order mark is read past it: judged by
    // the reader's own tests, not here.
    if (read_matrix_header(text, size, h) != 0)
        return;
    const int outer = m->ndims - 1;
    const int32_t row_length = m->dims[outer];
    if (row_length == 0 || matrix_value_count(m) == 0)
        return;
    line_walk lines{std::string_view(text, size), h.values_at};
    std::string_view line;
    bool ended = false;
    lines.next(line, ended);  // the rest of the dimensions line
    if (!words_of(line).empty())
        report("loaded a file whose dimensions line holds more than the dimensions");
    std::vector<int32_t> index(static_cast<std::size_t>(m->ndims), 0);
    const std::size_t item_size = m->value_type == MATRIX_INT ? sizeof(int32_t) : sizeof(float);
    long row = 0;
    do {
        std::vector<std::string> words;
        do {
            if (!lines.next(line, ended))
                report("loaded row " + std::to_string(row + 1) + ", which the file does not hold");
            words = words_of(line);
        } while (words.empty());
        if (!ended)
            report("loaded row " + std::to_string(row + 1) + " from a last line without its line end");
        if (words.size() != static_cast<std::size_t>(row_length))
            report("loaded row " + std::to_string(row + 1) + " from a line of " + std::to_string(words.size()) +
                   " words, where a row holds " + std::to_string(row_length));
        const char *items = static_cast<const char *>(matrix_element(m, index.data()));
        for (std::size_t j = 0; j < words.size(); j++)
            if (!value_matches(words[j], m->value_type, items + j * item_size))
                report("loaded another value than \"" + words[j] + "\" in row " + std::to_string(row + 1));
        row++;
    } while (next_matrix_index(index.data(), m->dims, outer));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace ril::fuzz;
    enter_scratch_folder();
    write_scratch_file("input.txt", data, size);
    {
        engine_session engine;
        if (engine.run("loadm -in input.txt -out m") == 0) {
            check_rows_as_written(engine, data, size);
            check_matrix_round_trip(engine, "m");
        }
    }
    clear_scratch_folder();
    return 0;
}
