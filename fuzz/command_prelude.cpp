#include "command_prelude.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <utility>

namespace ril::fuzz {
namespace {

const char survey_file[] =
    "ril_data\n"
    "name: survey\n"
    "date: Mon Dec 14 09:23:14 2026\n"
    "\n"
    "filetype: 1\n"
    "contents: 100\n"
    "delimitter: 9\n"
    "records: 12\n"
    "fields: 3\n"
    "field_info\n"
    "101 1 age 1.000000 0.000000\n"
    "101 2 income 1.000000 0.000000\n"
    "101 2 score 1.000000 0.000000\n"
    "end_of_hdr\n"
    "23\t1200.500000\t0.100000\t\n"
    "25\t1300.000000\t0.200000\t\n"
    "31\t2100.000000\t0.400000\t\n"
    "35\t2500.500000\t0.500000\t\n"
    "41\t3000.000000\t0.600000\t\n"
    "44\t3100.000000\t0.700000\t\n"
    "52\t3900.000000\t0.800000\t\n"
    "55\t4200.500000\t0.900000\t\n"
    "61\t4000.000000\t0.950000\t\n"
    "63\t-999.000000\t0.850000\t\n"
    "70\t2000.000000\t0.300000\t\n"
    "72\t1900.000000\t-999.000000\t\n";

const char map_file[] =
    "ril_som\n"
    "somname: m\n"
    "nodes: 21\n"
    "layers: 3\n"
    "weights: 2\n"
    "dimension: 2\n"
    "begin_weight_info\n"
    "0 x\n"
    "1 y\n"
    "end_of_weight_info\n"
    "neurons:\n"
    "neuron: 0 0 0.500000 0.500000\n"
    "neuron: 1 1 0.250000 0.250000\n"
    "neuron: 2 1 0.750000 0.250000\n"
    "neuron: 3 1 0.250000 0.750000\n"
    "neuron: 4 1 0.750000 0.750000\n"
    "neuron: 5 2 0.085000 0.085000\n"
    "neuron: 6 2 0.375000 0.145000\n"
    "neuron: 7 2 0.165000 0.355000\n"
    "neuron: 8 2 0.355000 0.415000\n"
    "neuron: 9 2 0.645000 0.125000\n"
    "neuron: 10 2 0.835000 0.085000\n"
    "neuron: 11 2 0.625000 0.395000\n"
    "neuron: 12 2 0.915000 0.355000\n"
    "neuron: 13 2 0.105000 0.665000\n"
    "neuron: 14 2 0.395000 0.625000\n"
    "neuron: 15 2 0.085000 0.835000\n"
    "neuron: 16 2 0.375000 0.895000\n"
    "neuron: 17 2 0.665000 0.605000\n"
    "neuron: 18 2 0.855000 0.665000\n"
    "neuron: 19 2 0.645000 0.875000\n"
    "neuron: 20 2 0.835000 0.835000\n"
    "end_of_neurons\n"
    "end_of_ril_som\n";

const char matrix_file[] =
    "ril_matrix\n"
    "name: S\n"
    "type: 2\n"
    "ndims: 2\n"
    "dimensions: 3 3\n"
    " 4 2 0.5\n"
    " 2 3 0.25\n"
    " 0.5 0.25 2\n";

const char points_file[] =
    "ril_data\n"
    "name: pts\n"
    "date: Mon Dec 14 09:23:14 2026\n"
    "\n"
    "filetype: 1\n"
    "contents: 100\n"
    "delimitter: 9\n"
    "records: 3\n"
    "fields: 3\n"
    "field_info\n"
    "101 2 x 1.000000 0.000000\n"
    "101 2 y 1.000000 0.000000\n"
    "101 1 frame 1.000000 0.000000\n"
    "end_of_hdr\n"
    "1.000000\t2.000000\t0\t\n"
    "4.000000\t6.000000\t0\t\n"
    "5.500000\t2.500000\t1\t\n";

const char *const prelude[] = {
    "load survey.dat",
    "load points.dat",
    "load m.som -n m",
    "loadm -in S.txt -out S",
    "imcreate -n im -t 2 -d 8 -w 16 -h 16",
    "im2image -gray im -dest pic",
    "mkgrp g -s m",
};

constexpr size_t max_line = 4096;

// cwd changes the process's directory; while loops as long as it is told.
const char *const skipped_words[] = {"cwd", "while"};

// Counts that set how long a word runs: iterations, epochs, passes, and
// sizes whose work grows with every iteration. A count in [from, to) skips
// the line; a size beyond what the request limit lets through (to) is
// refused at once and stays in. A null word stands for every word, and the
// first row that fits counts (sammon prints a line per iteration and works
// through every dimension in each; psl makes a field per dimension; a
// trainer's -continue passes double the epochs; a map's epochs run per
// layer, and its layers and dimension set (2^D)^L neurons for every epoch).
struct run_length {
    const char *word;
    const char *option;
    long long from;
    long long to;
};
constexpr long long any_count = 1LL << 31;
const run_length run_lengths[] = {
    {"sammon", "-imax", 1000, any_count}, {"sammon", "-dim", 100, 1000000},
    {"psl", "-dim", 100000, 1000000},     {"fcm", "-nclu", 10000, 1000000},
    {"smhsom", "-max", 10000, any_count}, {"som", "-m", 1000, any_count},
    {"somtr", "-m", 1000, any_count},     {"mdsomtr", "-m", 1000, any_count},
    {"som", "-l", 9, 32},                 {"somtr", "-l", 9, 32},
    {"mdsomtr", "-l", 9, 32},             {"som", "-D", 8, 32},
    {"somtr", "-D", 8, 32},               {"mdsomtr", "-D", 8, 32},
    {nullptr, "-em", 10000, any_count},   {nullptr, "-continue", 4, any_count},
    {nullptr, "-imax", 1000000, any_count}, {nullptr, "-gmax", 1000000, any_count},
    {nullptr, "-it", 1000000, any_count}, {nullptr, "-iterations", 1000000, any_count},
};

std::string without_quotes(const std::string &token)
{
    std::string bare;
    for (char c : token)
        if (c != '"' && c != '\'')
            bare += c;
    return bare;
}

bool names_a_skipped_word(const std::string &line)
{
    std::istringstream tokens(line);
    std::string token;
    while (tokens >> token) {
        const std::string bare = without_quotes(token);
        for (const char *word : skipped_words)
            if (bare == word)
                return true;
    }
    return false;
}

bool is_option(const std::string &token)
{
    return token.size() > 1 && token[0] == '-' && std::isalpha(static_cast<unsigned char>(token[1]));
}

void write_text(const char *name, const char *text)
{
    write_scratch_file(name, reinterpret_cast<const uint8_t *>(text), std::strlen(text));
}

// Whether a count after an option falls in what range(word, option) says
// (an empty range: none). The method family takes its words in any case.
template <class Range>
bool count_in_range(const std::string &line, Range range)
{
    std::istringstream tokens(line);
    std::string word, previous, token;
    tokens >> word;
    for (char &c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (tokens >> token) {
        if (is_option(previous)) {
            const auto [from, to] = range(word, previous);
            const long long count = count_value(without_quotes(token));
            if (count >= from && count < to)
                return true;
        }
        previous = token;
    }
    return false;
}

std::pair<long long, long long> run_length_range(const std::string &word, const std::string &option)
{
    for (const run_length &r : run_lengths)
        if ((!r.word || word == r.word) && option == r.option)
            return {r.from, r.to};
    return {0, 0};
}

// Whether a layer count after any "-net" makes a network that fits the fuzz
// host's request limit yet takes long to train: lmbp inverts a matrix of
// the weights in every epoch (cubic in them), so 10 neurons a layer already
// cost seconds there and 100 elsewhere; 10^7 never fit in 64 MB.
bool trains_a_large_network(const std::string &line)
{
    std::istringstream tokens(line);
    std::string word, token;
    tokens >> word;
    for (char &c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const long long large = word == "lmbp" ? 10 : 100;
    while (tokens >> token) {
        if (without_quotes(token) != "-net")
            continue;
        long long layers = tokens >> token ? count_value(without_quotes(token)) : -1;
        for (; layers > 0 && tokens >> token; layers--) {
            const long long neurons = count_value(without_quotes(token));
            if (neurons >= large && neurons < 10000000)
                return true;
        }
    }
    return false;
}

}  // namespace

void run_after_prelude(const std::string &line)
{
    enter_scratch_folder();
    write_text("survey.dat", survey_file);
    write_text("points.dat", points_file);
    write_text("m.som", map_file);
    write_text("S.txt", matrix_file);
    {
        engine_session engine;
        for (const char *step : prelude)
            if (engine.run(step) != 0)
                __builtin_trap();
        engine.run(line);
    }
    clear_scratch_folder();
}

bool line_allowed(const std::string &line)
{
    return line.size() <= max_line && stays_in_scratch_folder(line) && !names_a_skipped_word(line);
}

long long count_value(const std::string &token)
{
    size_t i = 0;
    while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i])))
        i++;
    if (i < token.size() && token[i] == '+')
        i++;
    if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i])))
        return -1;
    long long value = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); i++)
        value = std::min<long long>(value * 10 + (token[i] - '0'), INT32_MAX);
    return value;
}

bool types_a_large_count(const std::string &line)
{
    return count_in_range(line, [](const std::string &, const std::string &) {
        return std::pair<long long, long long>{1000000, any_count};
    });
}

bool types_a_long_run(const std::string &line)
{
    return count_in_range(line, run_length_range) || trains_a_large_network(line);
}

}  // namespace ril::fuzz
