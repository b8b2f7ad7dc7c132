// Matrix files through "loadm". A loaded matrix must be what the file's
// own lines say, read here apart from the reader: the header's lines one by
// one (ril_matrix, name:, type:, ndims:, then after any blank lines the
// dimensions line of just ndims dimensions, ended by a line end), then one
// line a row (blank lines aside) of just the header's last dimension of
// words, each ended by a line end, each value the number its word reads as.
// A refused file's refusal names the line. A loaded matrix is also written
// back with "savem" and loaded again: it must come back as it was.
#include <cerrno>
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

// The whole word as a number of the C library, or false.
bool whole_number(const std::string &word, long long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtoll(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && errno == 0;
}

// The number after the first blank of a header line, as the C library
// reads it.
long long number_after_blank(std::string_view line)
{
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return -1;
    return std::strtoll(std::string(line.substr(blank + 1)).c_str(), nullptr, 10);
}

bool starts_with(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Checks the loaded matrix against the header lines of the text and
// answers where its values begin.
std::size_t check_header_as_written(const matrix_record *m, std::string_view text)
{
    line_walk lines{text, 0};
    std::string_view line;
    bool ended = false;
    const char *const keys[] = {"ril_matrix", "name:", "type:", "ndims:"};
    std::string_view keyed[4];
    for (int k = 0; k < 4; k++) {
        if (!lines.next(line, ended) || !ended)
            report(std::string("loaded a file without a whole ") + keys[k] + " line");
        if (k == 0 ? line != keys[0] : !starts_with(line, keys[k]) || line.find(' ') == std::string_view::npos)
            report(std::string("loaded a file whose line ") + std::to_string(k + 1) + " is no " + keys[k] + " line");
        keyed[k] = line;
    }
    if (number_after_blank(keyed[2]) != m->value_type)
        report("loaded another value type than the type line gives");
    if (number_after_blank(keyed[3]) != m->ndims)
        report("loaded another dimension count than the ndims line gives");
    std::vector<std::string> words;
    do {
        if (!lines.next(line, ended))
            report("loaded a file without a dimensions line");
        words = words_of(line);
    } while (words.empty());
    if (!ended)
        report("loaded a file whose dimensions line has no line end");
    if (!starts_with(words[0], "dimensions:"))
        report("loaded a file whose dimensions line is no dimensions: line");
    words[0].erase(0, 11);
    if (words[0].empty())
        words.erase(words.begin());
    if (words.size() != static_cast<std::size_t>(m->ndims))
        report("loaded a file whose dimensions line holds " + std::to_string(words.size()) +
               " dimensions, where ndims gives " + std::to_string(m->ndims));
    for (std::size_t k = 0; k < words.size(); k++) {
        long long dimension = 0;
        if (!whole_number(words[k], dimension) || dimension != m->dims[k])
            report("loaded dimension " + std::to_string(k + 1) + " other than \"" + words[k] + "\"");
    }
    return lines.at;
}

// A refusal names the line it finds wrong (or says the file is empty).
void check_refusal_names_a_line(std::string_view text)
{
    matrix_record *m = nullptr;
    std::string problem;
    const int rc = read_matrix_text(text.data(), text.size(), &m, &problem);
    free_matrix_record(m);
    if (rc != 0 && !problem.empty() && !starts_with(problem, "line ") && !starts_with(problem, "it ends ") &&
        problem != "it is empty")
        report("a refusal that names no line: \"" + problem + "\"");
    if (rc == ERR_GENERAL && problem.empty())
        report("a refusal that says nothing");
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

// The file's text past a byte-order mark, which loadm reads past too.
std::string_view text_of(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    if (starts_with(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

void check_as_written(ril::fuzz::engine_session &engine, std::string_view text)
{
    name_entry *e = nullptr;
    if (find_entry(engine.host(), "m", &e) != 0 || !e || e->usage != USAGE_MATRIX || !e->data)
        report("loaded no matrix entry");
    const matrix_record *m = static_cast<const matrix_record *>(e->data);
    const std::size_t values_at = check_header_as_written(m, text);
    const int outer = m->ndims - 1;
    const int32_t row_length = m->dims[outer];
    if (row_length == 0 || matrix_value_count(m) == 0)
        return;
    line_walk lines{text, values_at};
    std::string_view line;
    bool ended = false;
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
            check_as_written(engine, text_of(data, size));
            check_matrix_round_trip(engine, "m");
        } else {
            check_refusal_names_a_line(text_of(data, size));
        }
    }
    clear_scratch_folder();
    return 0;
}
